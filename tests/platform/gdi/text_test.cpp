// SPDX-License-Identifier: MIT
// TextOut with the 16-dot fonts: cell sizes, opaque and transparent backgrounds, heavy box lines that
// join their neighbours, the fallback font for codes outside JIS X 0208, and placeholders.
#include "pixel_check.h"

#include <algorithm>

#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface_dc.h"

using gditest::TCanvas;

namespace {

constexpr uint32_t WHITE = 0xFFFFFF, RED = 0xFF0000, BLACK = 0;

// The bounding box of pixels not equal to background; empty (right <= left) when none.
RECT InkBox(const gdi::TSurface& s, uint32_t background) {
    RECT r{32767, 32767, -1, -1};
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.At(x, y) != background) {
                r.left = std::min<int16_t>(r.left, x), r.top = std::min<int16_t>(r.top, y);
                r.right = std::max<int16_t>(r.right, x + 1), r.bottom = std::max<int16_t>(r.bottom, y + 1);
            }
    return r;
}

TEST(Text, SjisToJisArithmetic) {
    struct {
        uint16_t Sjis, Jis;
    } cases[] = {
        {0x8140, 0x2121}, {0x819C, 0x217C}, {0x84AA, 0x282C}, {0x84B4, 0x2836}, {0x889F, 0x3021},
        {0x9FFC, 0x5E7E}, {0xE040, 0x5F21}, {0xEAA4, 0x7426}, {0x8740, 0x2D21}, {0x829F, 0x2421},
    };
    for (auto c : cases) {
        uint16_t jis = 0;
        EXPECT_TRUE(gdi::SjisToJis(c.Sjis >> 8, c.Sjis & 0xFF, jis)) << std::hex << c.Sjis;
        EXPECT_EQ(jis, c.Jis) << std::hex << c.Sjis;
    }
    uint16_t jis = 0;
    for (uint16_t bad : {0x8130, 0x817F, 0x81FD, 0xF040, 0xFC40, 0x4141})
        EXPECT_FALSE(gdi::SjisToJis(bad >> 8, bad & 0xFF, jis)) << std::hex << bad;
}

TEST(Text, OpaqueCellsAndTextColour) {
    TCanvas canvas(40, 20);
    SetBkColor(canvas.Dc, RGB(255, 0, 0));
    TextOut(canvas.Dc, 2, 1, "\x81\x40", 2);   // ideographic space: background only
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(canvas.Surface.At(x, y), (x >= 2 && x < 18 && y >= 1 && y < 17) ? RED : WHITE)
                << x << "," << y;
    TextOut(canvas.Dc, 18, 1, "\x81\x9C", 2);   // ●: black ink on red, inside its cell only
    int ink = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 18; x < 40; ++x) {
            uint32_t p = canvas.Surface.At(x, y);
            bool inCell = x < 34 && y >= 1 && y < 17;
            ASSERT_TRUE(inCell ? (p == RED || p == BLACK) : p == WHITE) << x << "," << y;
            ink += p == BLACK;
        }
    EXPECT_GT(ink, 100) << "the circle is filled";
    EXPECT_EQ(canvas.Surface.At(26, 9), BLACK) << "its centre is inked";
}

TEST(Text, TransparentLeavesTheBackgroundAndMixModeIsIgnored) {
    TCanvas canvas(20, 16, 0x123456);
    SetBkMode(canvas.Dc, TRANSPARENT);
    SetROP2(canvas.Dc, R2_NOT);
    SetTextColor(canvas.Dc, RGB(0, 0, 0));
    TextOut(canvas.Dc, 0, 0, "\x81\x9C", 2);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) {
            uint32_t p = canvas.Surface.At(x, y);
            ASSERT_TRUE(p == 0x123456 || (p == BLACK && x < 16)) << x << "," << y;
        }
    EXPECT_EQ(canvas.Surface.At(8, 8), BLACK);
}

// Three heavy horizontals and two heavy verticals: the strokes run through the cell edges unbroken.
TEST(Text, HeavyBoxDrawingJoinsWithoutAGap) {
    TCanvas canvas(48, 32);
    TextOut(canvas.Dc, 0, 0, "\x84\xAA\x84\xAA\x84\xAA", 6);   // ━━━
    int fullRows = 0;
    for (int y = 0; y < 16; ++y) {
        int black = 0;
        for (int x = 0; x < 48; ++x) black += canvas.Surface.At(x, y) == BLACK;
        EXPECT_TRUE(black == 0 || black == 48) << "row " << y;
        fullRows += black == 48;
    }
    EXPECT_EQ(fullRows, 2) << "heavy lines are 2 pixels thick";

    TCanvas column(16, 32);
    TextOut(column.Dc, 0, 0, "\x84\xAB", 2);   // ┃ over ┃
    TextOut(column.Dc, 0, 16, "\x84\xAB", 2);
    int fullColumns = 0;
    for (int x = 0; x < 16; ++x) {
        int black = 0;
        for (int y = 0; y < 32; ++y) black += column.Surface.At(x, y) == BLACK;
        fullColumns += black == 32;
    }
    EXPECT_EQ(fullColumns, 2);

    TCanvas cross(16, 16);
    TextOut(cross.Dc, 0, 0, "\x84\xB4", 2);   // ╋ reaches all four edges
    RECT box = InkBox(cross.Surface, WHITE);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 16);
    EXPECT_EQ(box.bottom, 16);
}

TEST(Text, SingleBytesAreHalfCellsAndExtentsAddUp) {
    TCanvas canvas(40, 16);
    SetBkColor(canvas.Dc, RGB(255, 0, 0));
    TextOut(canvas.Dc, 0, 0,
            "A\x82\xA0"
            "B",
            4);   // A あ B
    EXPECT_EQ(InkBox(canvas.Surface, WHITE).right, 32);
    EXPECT_EQ(GetTextExtent(canvas.Dc,
                            "A\x82\xA0"
                            "B",
                            4),
              static_cast<DWORD>(MAKELONG(32, 16)));
    EXPECT_EQ(GetTextExtent(canvas.Dc, "A\x82", 2), static_cast<DWORD>(MAKELONG(16, 16)));
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(canvas.Dc, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmAveCharWidth, 8);
    EXPECT_EQ(tm.tmAscent, 14);
    EXPECT_EQ(tm.tmDescent, 2);
    EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
}

// A lead byte with its trail outside count draws one visible placeholder cell and reads no further.
TEST(Text, LoneLeadByteIsAPlaceholderCell) {
    TCanvas canvas(24, 16);
    const char text[] = {'A', '\x82', '\xA0'};
    TextOut(canvas.Dc, 0, 0, text, 2);
    RECT box = InkBox(canvas.Surface, WHITE);
    EXPECT_LE(box.right, 16);
    int ink = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x) ink += canvas.Surface.At(x, y) == BLACK;
    EXPECT_GT(ink, 10);
}

struct TGlyphCase {
    const char* Name;
    const char Bytes[3];
    int InkLeft, InkRight;   // expected ink columns lie within [InkLeft, InkRight)
};

// Outside JIS X 0208: NEC row 13 and the IBM extensions come from Unifont; an 8-pixel-wide Unifont
// glyph is centred in the cell; a code no font has shows the placeholder box.
TEST(Text, FallbackGlyphsAndPlaceholder) {
    const TGlyphCase cases[] = {
        {"circled_one_8740", "\x87\x40", 0, 16},
        {"small_roman_one_FA40", "\xFA\x40", 4, 12},
        {"ibm_kanji_ED40", "\xED\x40", 0, 16},
    };
    for (const TGlyphCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCanvas canvas(16, 16);
        TextOut(canvas.Dc, 0, 0, c.Bytes, 2);
        RECT box = InkBox(canvas.Surface, WHITE);
        ASSERT_LT(box.left, box.right) << "no ink";
        EXPECT_GE(box.left, c.InkLeft);
        EXPECT_LE(box.right, c.InkRight);
    }
    const gdi::TGlyph& userDefined = gdi::DoubleByteGlyph(0xF0, 0x40);
    const gdi::TGlyph& placeholder = gdi::PlaceholderGlyph(16);
    EXPECT_TRUE(std::equal(std::begin(userDefined.Rows), std::end(userDefined.Rows), std::begin(placeholder.Rows)));
    int ink = 0;
    for (uint16_t row : placeholder.Rows) ink += __builtin_popcount(row);
    EXPECT_GT(ink, 20);
}

// Cells cut by the surface edge or by a clip region show exactly the visible part of the whole cell.
TEST(Text, ClippedCellsShowTheVisiblePartOfTheWholeCell) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
        SCOPED_TRACE(mode);
        TCanvas whole(40, 20, 0x00FF00);
        SetBkMode(whole.Dc, mode);
        SetBkColor(whole.Dc, RGB(255, 0, 0));
        TextOut(whole.Dc, 3, 2,
                "\x81\xA1"
                "A\x8F\x49",
                5);
        gdi::TSurface cut(40, 20, 0x00FF00);
        gdi::TRegion visible(RECT{0, 0, 40, 20});
        visible.Subtract(RECT{5, 0, 9, 20});
        visible.Subtract(RECT{20, 6, 40, 11});
        HDC dc = gdi::CreateSurfaceDC(&cut, POINT{-7, -4}, visible);
        SetBkMode(dc, mode);
        SetBkColor(dc, RGB(255, 0, 0));
        TextOut(dc, 10, 6,
                "\x81\xA1"
                "A\x8F\x49",
                5);
        gdi::DeleteSurfaceDC(dc);
        gdi::TSurface expected = whole.Surface;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                if (!visible.Contains(x, y)) expected.Pixels()[y * 40 + x] = 0x00FF00;
        EXPECT_TRUE(gditest::SameSurface(cut, expected, mode == OPAQUE ? "opaque" : "transparent"));
    }
}

}   // namespace
