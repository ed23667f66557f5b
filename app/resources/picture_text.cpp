// SPDX-License-Identifier: MIT
// Decoding of the text pictures into cursor masks and icon palette indices. Each row is "NN " followed by
// exactly one pixel character per column; the row number places it, and rows left out stay transparent.
#include "app/resources/picture_text.h"

#include <cstring>
#include <string>

namespace {

constexpr int PICTURE_SIZE = 32;

struct TColourKey {
    char Key;
    uint32_t Rgb;
};

// Case matters in the keys: 's' is dark grey and 'S' light grey. '.' has no entry because
// DecodeIconPicture skips it before the lookup.
constexpr TColourKey ICON_COLOURS[] = {
    {'#', 0x000000}, {'r', 0x800000}, {'g', 0x008000}, {'y', 0x808000}, {'b', 0x000080}, {'m', 0x800080},
    {'c', 0x008080}, {'S', 0xC0C0C0}, {'s', 0x808080}, {'R', 0xFF0000}, {'G', 0x00FF00}, {'Y', 0xFFFF00},
    {'B', 0x0000FF}, {'M', 0xFF00FF}, {'C', 0x00FFFF}, {'W', 0xFFFFFF},
};

// Always throws, so callers need no return after it; a null row is replaced by "(null)" because a
// std::string cannot be built from a null pointer.
[[noreturn]] void Fail(const char* row, const std::string& why) {
    throw TPictureError("picture row \"" + std::string(row ? row : "(null)") + "\": " + why);
}

// Checks one row's number and length (size pixels) and returns its number; marks it as seen.
int RowNumberOf(const char* row, std::vector<bool>& seen, int size = PICTURE_SIZE) {
    // The null test must come before strlen. The exact length, 35 characters for 32 pixels or 19
    // for 16, is what keeps the decoders' reads of row[3 + x] inside the string.
    if (row == nullptr || std::strlen(row) != 3 + static_cast<size_t>(size))
        Fail(row, "a row is its two-digit number, a space and " + std::to_string(size) + " pixels");
    if (row[0] < '0' || row[0] > '9' || row[1] < '0' || row[1] > '9' || row[2] != ' ')
        Fail(row, "a row starts with its two-digit number and a space");
    int number = (row[0] - '0') * 10 + (row[1] - '0');
    // Two digits can reach 99, so the range is checked before the number indexes seen, which the
    // callers make size entries long.
    if (number >= size) Fail(row, "row number out of range");
    if (seen[number]) Fail(row, "row given twice");
    seen[number] = true;
    return number;
}

}   // namespace

// The match is exact over all 32 bits, so a value with a non-zero top byte is not found and
// throws.
int StandardPaletteIndex(uint32_t rgb) {
    for (int i = 0; i < 16; ++i)
        if (user::STANDARD_PALETTE[i] == rgb) return i;
    throw TPictureError("colour not in the standard palette");
}

user::TCursorImage DecodeCursorPicture(const TPictureRows& rows, int hotX, int hotY) {
    user::TCursorImage image;
    image.Width = image.Height = PICTURE_SIZE;
    image.HotX = hotX;
    image.HotY = hotY;
    // Every pixel starts as AND 1, XOR 0, which is transparent, so rows missing from the picture
    // need no further work.
    image.AndBits.assign(PICTURE_SIZE * PICTURE_SIZE, 1);
    image.XorBits.assign(PICTURE_SIZE * PICTURE_SIZE, 0);
    std::vector<bool> seen(PICTURE_SIZE, false);
    for (const char* row : rows) {
        int y = RowNumberOf(row, seen);
        for (int x = 0; x < PICTURE_SIZE; ++x) {
            uint8_t andBit, xorBit;
            switch (row[3 + x]) {
            case '#': andBit = 0, xorBit = 0; break;
            case 'o': andBit = 0, xorBit = 1; break;
            case '.': andBit = 1, xorBit = 0; break;
            case '~': andBit = 1, xorBit = 1; break;
            default: Fail(row, std::string("unknown cursor pixel '") + row[3 + x] + "'");
            }
            // Pixels are stored row by row: row 2, column 5 lands at 2 * 32 + 5 = 69.
            image.AndBits[y * PICTURE_SIZE + x] = andBit;
            image.XorBits[y * PICTURE_SIZE + x] = xorBit;
        }
    }
    return image;
}

user::TIconImage DecodeIconPicture(const TPictureRows& rows, int size) {
    user::TIconImage image;
    image.Width = image.Height = size;
    image.ColourIndices.assign(size * size, 0);
    // A mask of 1 means transparent and 0 means drawn; the mask, not colour index 0, tells the two
    // apart.
    image.Mask.assign(size * size, 1);
    std::vector<bool> seen(size, false);
    for (const char* row : rows) {
        int y = RowNumberOf(row, seen, size);
        for (int x = 0; x < size; ++x) {
            char key = row[3 + x];
            if (key == '.') continue;
            const TColourKey* found = nullptr;
            for (const TColourKey& c : ICON_COLOURS)
                if (c.Key == key) found = &c;
            if (found == nullptr) Fail(row, std::string("unknown icon pixel '") + key + "'");
            const int index = StandardPaletteIndex(found->Rgb);
            // The cast loses nothing, since StandardPaletteIndex returns 0 to 15 or throws.
            image.ColourIndices[y * size + x] = static_cast<uint8_t>(index);
            image.Mask[y * size + x] = 0;
        }
    }
    return image;
}
