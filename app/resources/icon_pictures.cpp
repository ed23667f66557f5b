// SPDX-License-Identifier: MIT
// The two icons as text pictures, 32 x 32, '.' transparent and letters for the standard palette's colours
// (see picture_text.h). ICON_1 is the application icon, ICON_2 the publisher's logo. ICON_1 is drawn once
// more at 16 x 16 for the desktop's smallest icon size, where it cannot be a whole multiple of itself.
#include "app/resources/picture_text.h"
#include "app/resources/pictures.h"

namespace {

// ICON_1: five character cells joined into a large ┳, like a text picture of heavy box lines. Each cell is
// 8 x 8 pixels counting its one-pixel yellow frame, and neighbouring cells share their frame line, so the
// cells start 7 pixels apart: three across at (5, 5), (12, 5) and (19, 5), and two under the middle one at
// (12, 12) and (12, 19). Inside its frame each cell is yellow with a black ┳ cut into it: a bar two pixels
// high across the cell on the two rows under its top line, and a stem two pixels wide (the cell's middle
// columns 3 and 4) from there down to the row above its bottom line. A one-pixel black outline surrounds
// the whole figure (corners included), so the top arm spans columns 4 to 27, rows 4 to 13, and the stem
// columns 11 to 20, rows 13 to 27. Only black, bright yellow and transparent occur.
const TPictureRows ICON_1 = {
    //  0         1         2         3
    "00 ................................", "01 ................................",
    "02 ................................", "03 ................................",
    "04 ....########################....", "05 ....#YYYYYYYYYYYYYYYYYYYYYY#....",
    "06 ....#Y######Y######Y######Y#....", "07 ....#Y######Y######Y######Y#....",
    "08 ....#YYY##YYYYY##YYYYY##YYY#....", "09 ....#YYY##YYYYY##YYYYY##YYY#....",
    "10 ....#YYY##YYYYY##YYYYY##YYY#....", "11 ....#YYY##YYYYY##YYYYY##YYY#....",
    "12 ....#YYYYYYYYYYYYYYYYYYYYYY#....", "13 ....########Y######Y########....",
    "14 ...........#Y######Y#...........", "15 ...........#YYY##YYY#...........",
    "16 ...........#YYY##YYY#...........", "17 ...........#YYY##YYY#...........",
    "18 ...........#YYY##YYY#...........", "19 ...........#YYYYYYYY#...........",
    "20 ...........#Y######Y#...........", "21 ...........#Y######Y#...........",
    "22 ...........#YYY##YYY#...........", "23 ...........#YYY##YYY#...........",
    "24 ...........#YYY##YYY#...........", "25 ...........#YYY##YYY#...........",
    "26 ...........#YYYYYYYY#...........", "27 ...........##########...........",
    "28 ................................", "29 ................................",
    "30 ................................", "31 ................................",
};

// ICON_1 at 16 x 16, built the same way with 5 x 5 cells 4 pixels apart: three across at (1, 1), (5, 1) and
// (9, 1), two under the middle one at (5, 5) and (5, 9); in each a one-pixel bar on the row under its top
// line and a one-pixel stem down its middle column; the outline spans columns and rows 0 to 14.
const TPictureRows ICON_1_SMALL = {
    //  0         1
    "00 ###############.", "01 #YYYYYYYYYYYYY#.", "02 #Y###Y###Y###Y#.", "03 #YY#YYY#YYY#YY#.",
    "04 #YY#YYY#YYY#YY#.", "05 #YYYYYYYYYYYYY#.", "06 #####Y###Y#####.", "07 ....#YY#YY#.....",
    "08 ....#YY#YY#.....", "09 ....#YYYYY#.....", "10 ....#Y###Y#.....", "11 ....#YY#YY#.....",
    "12 ....#YY#YY#.....", "13 ....#YYYYY#.....", "14 ....#######.....",
};

// ICON_2: the publisher's logo, an open book on a dark blue disc under a small yellow star.
const TPictureRows ICON_2 = {
    //  0         1         2         3
    "00 ................................", "01 ..............####..............",
    "02 ..........####bbbb####..........", "03 ........###bbbbbbbbbb###........",
    "04 .......##bbbbbbbbbbbbbb##.......", "05 ......#bbbbbbbbYYbbbbbbbb#......",
    "06 .....#bbbbbbbbbYYbbbbbbbbb#.....", "07 ....#bbbbbbbbbYYYYbbbbbbbbb#....",
    "08 ...##bbbbbbbbbbYYbbbbbbbbbb##...", "09 ...#bbbbbbbbbbbbbbbbbbbbbbbb#...",
    "10 ..##bb########bbbb########bb##..", "11 ..#bbb#WWWWWWW#bb#WWWWWWW#bbb#..",
    "12 ..#bbb#WWWWWWWW##WWWWWWWW#bbb#..", "13 ..#bbb#WssssssW##WssssssW#bbb#..",
    "14 .#bbbb#WWWWWWWW##WWWWWWWW#bbbb#.", "15 .#bbbb#WssssssW##WssssssW#bbbb#.",
    "16 .#bbbb#WWWWWWWW##WWWWWWWW#bbbb#.", "17 .#bbbb#WssssssW##WssssssW#bbbb#.",
    "18 ..#bbb#WWWWWWWW##WWWWWWWW#bbb#..", "19 ..#bbb#WssssssW##WssssssW#bbb#..",
    "20 ..#bbb#WWWWWWWW##WWWWWWWW#bbb#..", "21 ..##bb#WWWWWWWW##WWWWWWWW#bb##..",
    "22 ...#bb####################bb#...", "23 ...##bbbbbbbbbbbbbbbbbbbbbb##...",
    "24 ....#bbbbbbbbbbbbbbbbbbbbbb#....", "25 .....#bbbbbbbbbbbbbbbbbbbb#.....",
    "26 ......#bbbbbbbbbbbbbbbbbb#......", "27 .......##bbbbbbbbbbbbbb##.......",
    "28 ........###bbbbbbbbbb###........", "29 ..........####bbbb####..........",
    "30 ..............####..............", "31 ................................",
};

}   // namespace

// Each picture is decoded once, when first asked for: the pictures never change.
user::TIconImage ApplicationIconImage() {
    static const user::TIconImage image = DecodeIconPicture(ICON_1);
    return image;
}

user::TIconImage SmallApplicationIconImage() {
    static const user::TIconImage image = DecodeIconPicture(ICON_1_SMALL, 16);
    return image;
}

user::TIconImage PublisherLogoImage() {
    static const user::TIconImage image = DecodeIconPicture(ICON_2);
    return image;
}
