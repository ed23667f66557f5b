// SPDX-License-Identifier: MIT
// Rectangle and the brush fills: outline in the pen inside the bounds, inside in the brush, right and
// bottom exclusive, the hollow brush, unsorted corners, and R2_NOT drawn twice restoring the screen.
#include "pixel_check.h"

#include "platform/gdi/gdi.h"

using gditest::MatchesPicture;
using gditest::TCanvas;

namespace {

// Draws rectangles on small canvases and compares the whole surface, so a stray pixel outside the
// shape fails as well as a wrong one inside. Most pictures start from grey, which tells an
// untouched pixel from one the white brush filled. The inverting test has no picture: a second
// canvas drawn with the same pen in copy mode shows which pixels the outline should cover.
const gditest::TPalette GREY_PALETTE{{'g', 0x808080}, {'#', 0x000000}, {'.', 0xFFFFFF}, {'r', 0xFF0000}};

TEST(Rectangles, OutlineInsideBoundsAndExclusiveRightBottom) {
    TCanvas canvas(8, 7, 0x808080);
    // Columns 1 to 5 and rows 1 to 4 are covered; the one-pixel outline leaves columns 2 to 4 of
    // rows 2 and 3 to the brush.
    Rectangle(canvas.Dc, 1, 1, 6, 5);   // default pen black, default brush white
    EXPECT_TRUE(MatchesPicture(canvas.Surface,
                               {"gggggggg", "g#####gg", "g#...#gg", "g#...#gg", "g#####gg", "gggggggg", "gggggggg"},
                               GREY_PALETTE));
}

TEST(Rectangles, HollowBrushAndUnsortedCorners) {
    TCanvas canvas(8, 7, 0x808080);
    SelectObject(canvas.Dc, HBRUSH(GetStockObject(HOLLOW_BRUSH)));
    Rectangle(canvas.Dc, 6, 5, 1, 1);
    EXPECT_TRUE(MatchesPicture(canvas.Surface,
                               {"gggggggg", "g#####gg", "g#ggg#gg", "g#ggg#gg", "g#####gg", "gggggggg", "gggggggg"},
                               GREY_PALETTE));
}

TEST(Rectangles, WidePenAndColouredBrush) {
    TCanvas canvas(8, 8, 0x808080);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(canvas.Dc, pen);
    SelectObject(canvas.Dc, brush);
    // The bounds cover columns 0 to 6 and rows 1 to 6. A pen two wide stays inside them, so red is
    // left in columns 2 to 4 of rows 3 and 4.
    Rectangle(canvas.Dc, 0, 1, 7, 7);
    EXPECT_TRUE(MatchesPicture(
        canvas.Surface,
        {"gggggggg", "#######g", "#######g", "##rrr##g", "##rrr##g", "#######g", "#######g", "gggggggg"},
        GREY_PALETTE));
    // A pen or brush must not be deleted while a device context has it selected, so the stock ones
    // go back in first.
    SelectObject(canvas.Dc, HPEN(GetStockObject(BLACK_PEN)));
    SelectObject(canvas.Dc, HBRUSH(GetStockObject(WHITE_BRUSH)));
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST(Rectangles, FillFrameInvertAndPatBlt) {
    TCanvas canvas(8, 5);
    RECT r{1, 1, 7, 4};
    FrameRect(canvas.Dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    RECT inner{2, 2, 4, 3};
    FillRect(canvas.Dc, &inner, HBRUSH(GetStockObject(BLACK_BRUSH)));
    // Columns 3 and 4 flip from top to bottom. In row 2 the filled pixel at column 3 turns white
    // and the empty one at column 4 turns black.
    RECT flip{3, 0, 5, 5};
    InvertRect(canvas.Dc, &flip);
    SelectObject(canvas.Dc, HBRUSH(GetStockObject(BLACK_BRUSH)));
    PatBlt(canvas.Dc, 8, 5, -1, -1, PATCOPY);   // negative extents: the pixel (7, 4)
    EXPECT_TRUE(MatchesPicture(canvas.Surface, {"...##...", ".##..##.", ".##.#.#.", ".##..##.", "...##..#"}));
}

struct TRectCase {
    const char* Name;
    int Width, Left, Top, Right, Bottom;
};

// Degenerate and narrow shapes bring the sides of the outline onto each other, where drawing them
// one by one would invert a shared pixel twice.
const TRectCase NOT_RECTS[] = {
    {"sorted_thin", 1, 2, 3, 15, 12},   {"unsorted_thin", 1, 15, 12, 2, 3}, {"sorted_wide", 2, 2, 3, 15, 12},
    {"unsorted_wide", 2, 15, 3, 2, 12}, {"degenerate_wide", 2, 8, 8, 8, 8}, {"degenerate_thin", 1, 8, 8, 8, 8},
    {"line_high_wide", 2, 5, 2, 5, 14}, {"narrow_wide", 2, 4, 4, 7, 6},     {"off_surface_wide", 2, -4, -4, 30, 9},
    {"wider_pen", 3, 1, 1, 18, 17},
};

// With a hollow brush only the outline is inverted, each pixel once (compare a copy-pen outline), and
// a second drawing restores the screen exactly.
TEST(Rectangles, NotTwiceRestoresWithHollowBrush) {
    for (const TRectCase& c : NOT_RECTS) {
        SCOPED_TRACE(c.Name);
        // The covered canvas starts white and keeps the default copy mode, so its black pixels
        // mark the outline.
        TCanvas canvas(20, 20), covered(20, 20);
        gditest::FillPattern(canvas.Surface);
        gdi::TSurface before = canvas.Surface;
        HPEN pen = CreatePen(PS_SOLID, c.Width, RGB(0, 0, 0));
        for (HDC dc : {canvas.Dc, covered.Dc}) {
            SelectObject(dc, pen);
            SelectObject(dc, HBRUSH(GetStockObject(NULL_BRUSH)));
        }
        SetROP2(canvas.Dc, R2_NOT);
        Rectangle(canvas.Dc, c.Left, c.Top, c.Right, c.Bottom);
        Rectangle(covered.Dc, c.Left, c.Top, c.Right, c.Bottom);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                // The mask drops the top byte that ~ sets: 0x049695 inverts to 0xFB696A. A pixel
                // inverted twice equals its old value, so it fails here where the covered canvas
                // is black.
                bool inverted = canvas.Surface.At(x, y) == (~before.At(x, y) & 0xFFFFFF);
                ASSERT_EQ(inverted, covered.Surface.At(x, y) == 0) << "at " << x << "," << y;
            }
        Rectangle(canvas.Dc, c.Left, c.Top, c.Right, c.Bottom);
        EXPECT_TRUE(gditest::SameSurface(canvas.Surface, before, c.Name));
        // Both contexts share the pen, so both must let go of it before it is deleted.
        for (HDC dc : {canvas.Dc, covered.Dc}) SelectObject(dc, HPEN(GetStockObject(BLACK_PEN)));
        DeleteObject(pen);
    }
}

}   // namespace
