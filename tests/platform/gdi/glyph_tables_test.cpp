// SPDX-License-Identifier: MIT
// The compiled-in glyphs are exactly those the program drew when it read the font files with FreeType at
// run time: a digest of every glyph it can show, in code order, recorded from that loader (Debian 12's
// xfonts-shinonome 1:0.9.11-3 and xfonts-unifont 1:15.0.01-2). A font package that draws a character
// differently, or a generator that renders, centres or indexes differently, changes the digest.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"

namespace {

struct TDigest {
    uint64_t Value = 0xCBF29CE484222325u;   // FNV-1a, 64 bits
    void Add(uint8_t byte) { Value = (Value ^ byte) * 0x100000001B3u; }
    void Add(const gdi::TGlyph& g) {
        for (uint16_t row : g.Rows) Add(static_cast<uint8_t>(row)), Add(static_cast<uint8_t>(row >> 8));
        Add(g.Width);
    }
};

TEST(GlyphTables, EveryGlyphIsTheOneTheFontFilesGave) {
    TDigest digest;
    int glyphs = 0;
    for (int b = 0; b < 256; ++b)
        if (!IsDBCSLeadByte(static_cast<BYTE>(b)))
            digest.Add(gdi::SingleByteGlyph(static_cast<uint8_t>(b))), ++glyphs;
    for (int lead = 0; lead < 256; ++lead) {
        if (!IsDBCSLeadByte(static_cast<BYTE>(lead))) continue;
        for (int trail = 0; trail < 256; ++trail)
            digest.Add(gdi::DoubleByteGlyph(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail))), ++glyphs;
    }
    EXPECT_EQ(glyphs, 196 + 60 * 256);
    EXPECT_EQ(digest.Value, 0x8BDE95BF0FBE968Fu);
}

}   // namespace
