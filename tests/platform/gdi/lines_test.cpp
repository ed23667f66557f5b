// SPDX-License-Identifier: MIT
// Pen lines: the start pixel is covered and the end left out, later lines overwrite earlier ones, wide
// pens stamp a square, and R2_NOT drawn twice restores the screen for every width.
#include "pixel_check.h"

#include "platform/gdi/gdi.h"

using gditest::MatchesPicture;
using gditest::TCanvas;

namespace {

struct TLineCase {
    const char* Name;
    int Width, X0, Y0, X1, Y1;
    std::vector<std::string> Picture;
};

const TLineCase LINE_CASES[] = {
    {"horizontal", 1, 1, 1, 5, 1, {"......", ".####.", "......", "......", "......", "......"}},
    {"vertical_upwards", 1, 3, 5, 3, 1, {"......", "......", "...#..", "...#..", "...#..", "...#.."}},
    {"diagonal", 1, 1, 1, 5, 5, {"......", ".#....", "..#...", "...#..", "....#.", "......"}},
    {"leftwards", 1, 4, 2, 0, 2, {"......", "......", ".####.", "......", "......", "......"}},
    {"zero_length_thin", 1, 2, 2, 2, 2, {"......", "......", "......", "......", "......", "......"}},
    // A 2-pixel pen stamps a 2 x 2 square whose top left is one pixel up and left of each point.
    {"wide_horizontal", 2, 2, 3, 5, 3, {"......", "......", ".####.", ".####.", "......", "......"}},
    {"wide_vertical", 2, 4, 1, 4, 4, {"...##.", "...##.", "...##.", "...##.", "......", "......"}},
    {"wide_diagonal", 2, 2, 2, 5, 5, {"......", ".##...", ".###..", "..###.", "...##.", "......"}},
    {"zero_length_wide", 2, 3, 3, 3, 3, {"......", "......", "......", "......", "......", "......"}},
};

TEST(Lines, CoverTheStartAndLeaveOutTheEnd) {
    for (const TLineCase& c : LINE_CASES) {
        SCOPED_TRACE(c.Name);
        TCanvas canvas(6, 6);
        HPEN pen = CreatePen(PS_SOLID, c.Width, RGB(0, 0, 0));
        HPEN old = SelectObject(canvas.Dc, pen);
        MoveTo(canvas.Dc, c.X0, c.Y0);
        LineTo(canvas.Dc, c.X1, c.Y1);
        EXPECT_TRUE(MatchesPicture(canvas.Surface, c.Picture, gditest::DefaultPalette(), c.Name));
        SelectObject(canvas.Dc, old);
        DeleteObject(pen);
    }
}

TEST(Lines, LaterLineOverwritesEarlierAndPositionFollows) {
    TCanvas canvas(6, 3);
    MoveTo(canvas.Dc, 0, 1);
    LineTo(canvas.Dc, 6, 1);
    SelectObject(canvas.Dc, HPEN(GetStockObject(WHITE_PEN)));
    LineTo(canvas.Dc, 6, 2);   // from the end of the first line: covers (6, 1), outside
    MoveTo(canvas.Dc, 2, 1);
    LineTo(canvas.Dc, 4, 1);
    EXPECT_EQ(MoveTo(canvas.Dc, 0, 0), static_cast<DWORD>(MAKELONG(4, 1)));
    EXPECT_TRUE(MatchesPicture(canvas.Surface, {"......", "##..##", "......"}));
}

struct TStroke {
    int Width, X0, Y0, X1, Y1;
};

const TStroke NOT_STROKES[] = {
    {1, 0, 0, 19, 13}, {1, 18, 2, 3, 17}, {2, 0, 0, 19, 13},   {2, 18, 2, 3, 17}, {2, 5, 1, 6, 18},
    {2, 1, 9, 19, 10}, {2, 7, 7, 7, 7},   {2, -5, -3, 25, 30}, {3, 2, 17, 17, 2}, {2, 10, 0, 10, 19},
};

// R2_NOT twice restores, and one stroke inverts exactly the pixels a copy-pen stroke covers: a pixel
// mixed twice in one call would be left unchanged and show here.
TEST(Lines, NotTwiceRestoresAndInvertsEachPixelOnce) {
    for (const TStroke& s : NOT_STROKES) {
        SCOPED_TRACE(testing::Message()
                     << "width " << s.Width << " from " << s.X0 << "," << s.Y0 << " to " << s.X1 << "," << s.Y1);
        TCanvas canvas(20, 20), covered(20, 20);
        gditest::FillPattern(canvas.Surface);
        gdi::TSurface before = canvas.Surface;
        HPEN pen = CreatePen(PS_SOLID, s.Width, RGB(0, 0, 0));
        SelectObject(canvas.Dc, pen);
        SelectObject(covered.Dc, pen);
        SetROP2(canvas.Dc, R2_NOT);
        MoveTo(canvas.Dc, s.X0, s.Y0);
        LineTo(canvas.Dc, s.X1, s.Y1);
        MoveTo(covered.Dc, s.X0, s.Y0);
        LineTo(covered.Dc, s.X1, s.Y1);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                bool inverted = canvas.Surface.At(x, y) == (~before.At(x, y) & 0xFFFFFF);
                ASSERT_EQ(inverted, covered.Surface.At(x, y) == 0) << "at " << x << "," << y;
            }
        MoveTo(canvas.Dc, s.X0, s.Y0);
        LineTo(canvas.Dc, s.X1, s.Y1);
        EXPECT_TRUE(gditest::SameSurface(canvas.Surface, before));
        SelectObject(canvas.Dc, HPEN(GetStockObject(BLACK_PEN)));
        SelectObject(covered.Dc, HPEN(GetStockObject(BLACK_PEN)));
        DeleteObject(pen);
    }
}

struct TMixCase {
    const char* Name;
    int Mode;
    uint32_t Result;   // a red pen over 0x123456
};

// Each mix mode combines the pen and the screen per bit; XOR with the same pen twice restores.
TEST(Lines, MixModesCombinePenAndScreen) {
    const TMixCase cases[] = {
        {"copy", R2_COPYPEN, 0xFF0000}, {"xor", R2_XORPEN, 0xED3456},  {"not", R2_NOT, 0xEDCBA9},
        {"black", R2_BLACK, 0x000000},  {"white", R2_WHITE, 0xFFFFFF}, {"nop", R2_NOP, 0x123456},
    };
    for (const TMixCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCanvas canvas(6, 3, 0x123456);
        HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        SelectObject(canvas.Dc, red);
        EXPECT_EQ(SetROP2(canvas.Dc, c.Mode), R2_COPYPEN);
        EXPECT_EQ(GetROP2(canvas.Dc), c.Mode);
        MoveTo(canvas.Dc, 1, 1);
        LineTo(canvas.Dc, 5, 1);
        EXPECT_EQ(canvas.Surface.At(1, 1), c.Result);
        EXPECT_EQ(canvas.Surface.At(4, 1), c.Result);
        EXPECT_EQ(canvas.Surface.At(5, 1), 0x123456u) << "the end is left out";
        EXPECT_EQ(canvas.Surface.At(1, 0), 0x123456u);
        if (c.Mode == R2_XORPEN) {
            MoveTo(canvas.Dc, 1, 1);
            LineTo(canvas.Dc, 5, 1);
            EXPECT_EQ(canvas.Surface.At(2, 1), 0x123456u) << "xor twice restores";
        }
        SelectObject(canvas.Dc, HPEN(GetStockObject(BLACK_PEN)));
        DeleteObject(red);
    }
    TCanvas canvas(2, 1);
    EXPECT_EQ(SetROP2(canvas.Dc, 0), 0) << "not a mix mode";
    EXPECT_EQ(SetROP2(canvas.Dc, 17), 0);
    EXPECT_EQ(GetROP2(canvas.Dc), R2_COPYPEN);
}

// The mix mode applies to the brush of Rectangle as well as to its outline.
TEST(Lines, XorRectangleMixesOutlineAndFill) {
    TCanvas canvas(5, 5, 0x123456);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(canvas.Dc, blue);
    SelectObject(canvas.Dc, HPEN(GetStockObject(WHITE_PEN)));
    SetROP2(canvas.Dc, R2_XORPEN);
    Rectangle(canvas.Dc, 0, 0, 4, 4);
    EXPECT_EQ(canvas.Surface.At(0, 0), 0xEDCBA9u) << "white pen: inverted";
    EXPECT_EQ(canvas.Surface.At(2, 2), 0x1234A9u) << "blue brush: blue bits flipped";
    EXPECT_EQ(canvas.Surface.At(4, 4), 0x123456u);
    Rectangle(canvas.Dc, 0, 0, 4, 4);
    EXPECT_EQ(canvas.Surface.At(0, 0), 0x123456u);
    EXPECT_EQ(canvas.Surface.At(2, 2), 0x123456u);
    SelectObject(canvas.Dc, HBRUSH(GetStockObject(WHITE_BRUSH)));
    DeleteObject(blue);
}

}   // namespace
