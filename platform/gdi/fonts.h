// SPDX-License-Identifier: MIT
// The one bitmap font of the platform: 8 x 16 single-byte and 16 x 16 double-byte glyphs for code page
// 932, compiled in (platform/gdi/glyphs/glyph_tables.h, made at build time from the Shinonome and Unifont
// packages). Not a font manager: there is one face and one size, and no font file is opened.
#pragma once

#include <cstdint>

#include "platform/gdi/glyphs/glyph_tables.h"

namespace gdi {

constexpr int FONT_HEIGHT = glyphs::GLYPH_HEIGHT;
constexpr int FONT_ASCENT = 14;
constexpr int FONT_DESCENT = 2;
constexpr int FONT_HALF_WIDTH = 8;
constexpr int FONT_FULL_WIDTH = 16;

// One glyph: row r's pixel x is bit (15 - x) of Rows[r]; Width is 8 or 16.
using TGlyph = glyphs::TGlyph;

const TGlyph& SingleByteGlyph(uint8_t byte);
const TGlyph& DoubleByteGlyph(uint8_t lead, uint8_t trail);
const TGlyph& PlaceholderGlyph(int width);   // the visible box drawn for a character no font has

// Shift-JIS lead and trail to a JIS X 0208 code (row * 256 + cell); false when the pair is not in
// its 94 x 94 rows.
bool SjisToJis(uint8_t lead, uint8_t trail, uint16_t& jis);

}   // namespace gdi
