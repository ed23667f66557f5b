// SPDX-License-Identifier: MIT
// Glyph lookup in the compiled-in tables; a character that no font has draws the placeholder box.
#include "platform/gdi/fonts.h"

#include "platform/gdi/gdi.h"

namespace gdi {

// Turns character bytes into glyphs through the number tables, where 0 means no glyph and selects
// a box of the right width, built once on first use.
const TGlyph& PlaceholderGlyph(int width) {
    static const TGlyph half = [] {
        TGlyph g{{}, FONT_HALF_WIDTH};
        // 0x7E00 sets pixels 1 to 6 and 0x4200 only pixels 1 and 6: a hollow box.
        for (int y = 2; y <= 13; ++y) g.Rows[y] = y == 2 || y == 13 ? 0x7E00 : 0x4200;
        return g;
    }();
    static const TGlyph full = [] {
        TGlyph g{{}, FONT_FULL_WIDTH};
        for (int y = 2; y <= 13; ++y) g.Rows[y] = y == 2 || y == 13 ? 0x3FFC : 0x2004;
        return g;
    }();
    return width == FONT_HALF_WIDTH ? half : full;
}

const TGlyph& SingleByteGlyph(uint8_t byte) {
    const uint16_t n = glyphs::GLYPH_SINGLE_BYTE[byte];
    return n != 0 ? glyphs::GLYPHS[n] : PlaceholderGlyph(FONT_HALF_WIDTH);
}

const TGlyph& DoubleByteGlyph(uint8_t lead, uint8_t trail) {
    // Must precede the slot computation: lead 0x20 would give a negative index, and 0xFD one past
    // the table's 60 rows.
    if (!IsDBCSLeadByte(lead)) return PlaceholderGlyph(FONT_FULL_WIDTH);
    const uint16_t n = glyphs::GLYPH_DOUBLE_BYTE[glyphs::DoubleByteSlot(lead, trail)];
    return n != 0 ? glyphs::GLYPHS[n] : PlaceholderGlyph(FONT_FULL_WIDTH);
}

}   // namespace gdi
