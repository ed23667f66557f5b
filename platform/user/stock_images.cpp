// SPDX-License-Identifier: MIT
// The system's stock cursors and icons, built from simple shapes. See stock_images.h.
#include "platform/user/stock_images.h"

#include <cmath>
#include <cstdlib>
#include <map>

namespace user {

namespace {

// Draws the stock pictures pixel by pixel on a 32 x 32 grid. Each drawing starts from a blank
// image that shows nothing, and Put (cursors) or Paint (icons) sets single pixels, where a later
// one replaces an earlier one, so the order of the shapes matters. StockCursorImage and
// StockIconImage build their whole set at the first call and then hand out pointers into it, which
// stay good as long as the program runs. The colours are indices into STANDARD_PALETTE.
enum : uint8_t { BLACK = 0, RED = 9, YELLOW = 11, BLUE = 12, WHITE = 15, NAVY = 4 };

TCursorImage BlankCursor(int hotX, int hotY) {
    TCursorImage c;
    c.HotX = hotX;
    c.HotY = hotY;
    // AND 1 with XOR 0 keeps the screen, so pixels that are not drawn stay transparent.
    c.AndBits.assign(32 * 32, 1);
    c.XorBits.assign(32 * 32, 0);
    return c;
}

void Put(TCursorImage& c, int x, int y, char kind) {   // '#' black, 'o' white, '~' invert
    if (x < 0 || y < 0 || x >= 32 || y >= 32) return;
    int i = y * 32 + x;
    // The two bits together give the kind: '#' is AND 0 XOR 0, 'o' is AND 0 XOR 1, and '~' is AND
    // 1 XOR 1.
    c.AndBits[i] = kind == '~' ? 1 : 0;
    c.XorBits[i] = kind == '#' ? 0 : 1;
}

TCursorImage Arrow() {
    TCursorImage c = BlankCursor(0, 0);
    for (int y = 0; y < 17; ++y) {
        // The head widens by one pixel a row, from 1 at y 0 to 12 at y 11, then narrows by two: 10
        // at y 12, down to 2 at y 16.
        int width = y < 12 ? y + 1 : 12 - (y - 11) * 2;
        for (int x = 0; x < std::max(width, 1); ++x) Put(c, x, y, x == 0 || x == width - 1 || y == 11 ? '#' : 'o');
    }
    // Drawn after the head, so it covers the head's pixels where they meet. It moves right one
    // pixel every two rows, from x 4..6 at y 12 to x 7..9 at y 18.
    for (int y = 12; y < 19; ++y) {   // the tail
        Put(c, 4 + (y - 12) / 2, y, '#');
        Put(c, 5 + (y - 12) / 2, y, 'o');
        Put(c, 6 + (y - 12) / 2, y, '#');
    }
    return c;
}

TCursorImage IBeam() {
    TCursorImage c = BlankCursor(4, 8);
    for (int y = 0; y < 17; ++y) Put(c, 4, y, '~');
    // The end bars cover x 1..7 on rows 0 and 16, and the stem already holds x 4. The hot spot (4,
    // 8) is the middle of the stem.
    for (int x = 1; x < 8; ++x)
        if (x != 4) Put(c, x, 0, '~'), Put(c, x, 16, '~');
    return c;
}

TCursorImage Hourglass() {
    TCursorImage c = BlankCursor(8, 11);
    for (int y = 0; y < 23; ++y) {
        // Rows 0, 1, 21 and 22 are solid bars 17 pixels wide. Between them the glass narrows
        // towards row 11: at y 2 half is 9 * 7 / 10 + 1 = 7, at y 11 it is 1, which leaves three
        // pixels.
        int half = y < 2 || y > 20 ? 8 : std::abs(11 - y) * 7 / 10 + 1;
        for (int x = 8 - half; x <= 8 + half; ++x)
            Put(c, x, y, (y < 2 || y > 20 || x == 8 - half || x == 8 + half) ? '#' : 'o');
    }
    return c;
}

TIconImage BlankIcon() {
    TIconImage i;
    i.ColourIndices.assign(32 * 32, BLACK);
    // With the mask at 1 the black fill does not show; Paint clears the mask for each pixel it
    // colours.
    i.Mask.assign(32 * 32, 1);
    return i;
}

void Paint(TIconImage& i, int x, int y, uint8_t colour) {
    if (x < 0 || y < 0 || x >= 32 || y >= 32) return;
    i.ColourIndices[y * 32 + x] = colour;
    i.Mask[y * 32 + x] = 0;
}

TIconImage Disk(uint8_t fill) {
    TIconImage i = BlankIcon();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // 15.5 is the centre of pixels 0..31. On row 15, x 1 lies just over 14.5 away and
            // stays clear, x 2 just over 13.5 away and is rim, and x 3 is fill.
            double d = std::hypot(x - 15.5, y - 15.5);
            if (d <= 14.5) Paint(i, x, y, d > 13.5 ? uint8_t(BLACK) : fill);
        }
    return i;
}

// A glyph drawn at twice its size from rows of '#'.
void Glyph(TIconImage& i, int left, int top, std::initializer_list<const char*> rows, uint8_t colour) {
    // Each '#' becomes a 2 x 2 block, d counting its four pixels. With left 10 and top 6, column 1
    // of the first row covers x 12..13 and y 6..7.
    int y = top;
    for (const char* row : rows) {
        for (int x = 0; row[x]; ++x)
            if (row[x] == '#')
                for (int d = 0; d < 4; ++d) Paint(i, left + 2 * x + d % 2, y + d / 2, colour);
        y += 2;
    }
}

TIconImage Stop() {
    TIconImage i = Disk(RED);
    // Two crossing strokes, each three pixels wide: one falls from (10, 10) to (22, 22), the other
    // rises from (10, 21) to (22, 9).
    for (int k = -6; k <= 6; ++k)
        for (int t = -1; t <= 1; ++t) {
            Paint(i, 16 + k + t, 16 + k, WHITE);
            Paint(i, 16 + k + t, 15 - k, WHITE);
        }
    return i;
}

TIconImage Question() {
    TIconImage i = Disk(WHITE);
    Glyph(i, 10, 6, {".###.", "#...#", "....#", "...#.", "..#..", "..#..", ".....", "..#.."}, BLUE);
    return i;
}

TIconImage Information() {
    TIconImage i = Disk(WHITE);
    Glyph(i, 13, 6, {".#.", "...", "##.", ".#.", ".#.", ".#.", ".#.", "###"}, BLUE);
    return i;
}

TIconImage Exclamation() {
    TIconImage i = BlankIcon();
    for (int y = 2; y < 30; ++y) {
        // The triangle gains a pixel on each side every two rows: x 15..16 at y 2, x 2..29 at y
        // 29. The loop's end is exclusive, so the right edge is at 15 + half.
        int half = (y - 2) / 2 + 1;
        for (int x = 16 - half; x < 16 + half; ++x)
            Paint(i, x, y, (y == 29 || x == 16 - half || x == 15 + half) ? BLACK : YELLOW);
    }
    // The mark goes over the yellow already painted: a bar on rows 10..21, then a dot on rows
    // 24..26.
    for (int y = 10; y < 22; ++y) Paint(i, 15, y, BLACK), Paint(i, 16, y, BLACK);
    for (int y = 24; y < 27; ++y) Paint(i, 15, y, BLACK), Paint(i, 16, y, BLACK);
    return i;
}

TIconImage Application() {
    TIconImage i = BlankIcon();
    // The frame is tested first, so the title bar fills only rows 4..8 inside it and white takes
    // the rest.
    for (int y = 3; y < 29; ++y)
        for (int x = 2; x < 30; ++x)
            Paint(i, x, y,
                  (x == 2 || x == 29 || y == 3 || y == 28) ? uint8_t(BLACK)
                  : y < 9                                  ? uint8_t(NAVY)
                                                           : uint8_t(WHITE));
    return i;
}

}   // namespace

const TCursorImage* StockCursorImage(WORD id) {
    // Cursors and icons need separate maps because their ids overlap: 32512 is the arrow here and
    // the application icon in StockIconImage.
    static const std::map<WORD, TCursorImage> cursors = {{32512, Arrow()}, {32513, IBeam()}, {32514, Hourglass()}};
    auto it = cursors.find(id);
    return it == cursors.end() ? nullptr : &it->second;
}

const TIconImage* StockIconImage(WORD id) {
    static const std::map<WORD, TIconImage> icons = {{32512, Application()},
                                                     {32513, Stop()},
                                                     {32514, Question()},
                                                     {32515, Exclamation()},
                                                     {32516, Information()}};
    auto it = icons.find(id);
    return it == icons.end() ? nullptr : &it->second;
}

}   // namespace user
