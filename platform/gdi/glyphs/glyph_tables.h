// SPDX-License-Identifier: MIT
// The glyphs of the 16-dot system font as plain data, generated at build time from the Debian font
// packages by tools/glyph_tables.cpp: half-width 8 x 16 glyphs by byte, full-width 16 x 16 glyphs by
// code-page-932 pair. Needs nothing beyond the C++ standard library, so any build of the program can link
// it (target kivrel_glyphs). Not a font loader: the glyphs are fixed when the program is built.
#pragma once

#include <cstdint>

namespace glyphs {

constexpr int GLYPH_HEIGHT = 16;
constexpr int GLYPH_LEAD_BYTES = 60;   // the lead bytes of code page 932: 0x81..0x9F and 0xE0..0xFC

// One glyph: row r's pixel x is bit (15 - x) of Rows[r]; Width is 8 (a single byte) or 16 (a pair).
struct TGlyph {
    uint16_t Rows[GLYPH_HEIGHT];
    uint8_t Width;
};

// The place of a pair in GLYPH_DOUBLE_BYTE; lead must be a lead byte.
constexpr int DoubleByteSlot(uint8_t lead, uint8_t trail) {
    return (lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31) * 256 + trail;
}

// Numbers of glyphs in GLYPHS, 0 where no font has the character (the caller draws its placeholder);
// GLYPHS[0] is blank and stands for nothing. Lead bytes have no single-byte glyph.
extern const uint16_t GLYPH_SINGLE_BYTE[256];
extern const uint16_t GLYPH_DOUBLE_BYTE[GLYPH_LEAD_BYTES * 256];
extern const TGlyph GLYPHS[];
extern const int GLYPH_COUNT;

}   // namespace glyphs
