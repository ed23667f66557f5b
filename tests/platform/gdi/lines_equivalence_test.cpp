// SPDX-License-Identifier: MIT
// Pen lines drawn by LineTo against the plain form of the rule in the source (gdi::DrawLineByPoints:
// the 1-pixel line point by point, a w x w square at each point, the union mixed once within the clip).
// Thousands of random lines of widths 1-3 in every direction, on and off the surface, with clip regions,
// and fewer of wider pens (rows of more than eight pixels, the ends' rows cut off by the stroke's box).
#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "pixel_check.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/lines.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface_dc.h"

namespace {

struct TLineRun {
    int Width, X0, Y0, X1, Y1;
    POINT Origin;
    std::vector<RECT> Clip;
};

// Draws the line with R2_NOT on a patterned surface and checks every pixel against the plain form's
// stroke, that the dirty rectangles hold every changed pixel, and that a second stroke restores the
// surface.
::testing::AssertionResult SameAsModel(const TLineRun& run, int width, int height) {
    gdi::TSurface surface(width, height);
    gditest::FillPattern(surface);
    const gdi::TSurface before = surface;
    gdi::TRegion clip;
    for (const RECT& r : run.Clip) clip.Unite(r);
    HDC dc = gdi::CreateSurfaceDC(&surface, run.Origin, clip);
    HPEN pen = CreatePen(PS_SOLID, run.Width, RGB(0, 0, 0));
    SelectObject(dc, pen);
    SetROP2(dc, R2_NOT);
    surface.TakeDirty();
    MoveTo(dc, run.X0, run.Y0);
    LineTo(dc, run.X1, run.Y1);
    const std::vector<RECT> dirty = surface.TakeDirty();
    gdi::TSurface model = before;   // the plain form's stroke on a copy of the surface before
    HDC modelDc = gdi::CreateSurfaceDC(&model, run.Origin, clip);
    SelectObject(modelDc, pen);
    SetROP2(modelDc, R2_NOT);
    gdi::DrawLineByPoints(*gdi::LookupDC(modelDc), run.X0 + run.Origin.x, run.Y0 + run.Origin.y,
                          run.X1 + run.Origin.x, run.Y1 + run.Origin.y);
    SelectObject(modelDc, HPEN(GetStockObject(BLACK_PEN)));
    gdi::DeleteSurfaceDC(modelDc);
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    for (int y = 0; y < height && result; ++y)
        for (int x = 0; x < width && result; ++x) {
            const bool expected = model.At(x, y) != before.At(x, y);
            const bool inverted = surface.At(x, y) == (~before.At(x, y) & 0xFFFFFF);
            const bool same = surface.At(x, y) == before.At(x, y);
            if (expected ? !inverted : !same) {
                result = ::testing::AssertionFailure()
                         << "pixel " << x << "," << y << (expected ? " not inverted" : " changed");
                break;
            }
            if (!expected) continue;
            bool inDirty = false;
            for (const RECT& r : dirty) inDirty |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            if (!inDirty) result = ::testing::AssertionFailure() << "pixel " << x << "," << y << " not dirty";
        }
    MoveTo(dc, run.X0, run.Y0);
    LineTo(dc, run.X1, run.Y1);
    if (result && !gditest::SameSurface(surface, before)) result = ::testing::AssertionFailure() << "not restored";
    SelectObject(dc, HPEN(GetStockObject(BLACK_PEN)));
    DeleteObject(pen);
    gdi::DeleteSurfaceDC(dc);
    if (!result)
        result << " (width " << run.Width << " from " << run.X0 << "," << run.Y0 << " to " << run.X1 << ","
               << run.Y1 << " origin " << run.Origin.x << "," << run.Origin.y << ", " << run.Clip.size()
               << " clip rects)";
    return result;
}

RECT RandomRect(std::mt19937& rng, int width, int height) {
    std::uniform_int_distribution<int> xs(0, width), ys(0, height);
    int l = xs(rng), r = xs(rng), t = ys(rng), b = ys(rng);
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return RECT{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r), static_cast<int16_t>(b)};
}

// Every short line in every direction, on the whole surface, for each width.
TEST(LinesModel, EveryShortLineMatches) {
    const int size = 24;
    const std::vector<RECT> whole{RECT{0, 0, size, size}};
    for (int w = 1; w <= 4; ++w)
        for (int dy = -9; dy <= 9; ++dy)
            for (int dx = -9; dx <= 9; ++dx)
                ASSERT_TRUE(SameAsModel(TLineRun{w, 12, 12, 12 + dx, 12 + dy, POINT{}, whole}, size, size));
}

// Random long lines, partly off the surface, through an origin and a clip region of up to three rects.
TEST(LinesModel, RandomClippedLinesMatch) {
    std::mt19937 rng(20261220);
    const int width = 70, height = 90;
    std::uniform_int_distribution<int> xs(-30, width + 30), ys(-30, height + 30), widths(1, 3), counts(0, 3);
    std::uniform_int_distribution<int> origins(-8, 8);
    for (int i = 0; i < 3000; ++i) {
        TLineRun run{widths(rng), xs(rng), ys(rng), xs(rng), ys(rng), POINT{}, {}};
        if (i % 2) run.Origin = POINT{static_cast<int16_t>(origins(rng)), static_cast<int16_t>(origins(rng))};
        const int rects = i % 3 == 0 ? 0 : counts(rng);
        if (rects == 0) run.Clip.push_back(RECT{0, 0, width, height});
        for (int k = 0; k < rects; ++k) run.Clip.push_back(RandomRect(rng, width, height));
        ASSERT_TRUE(SameAsModel(run, width, height));
    }
}

// Wide pens, on and off the surface, through clip regions of up to three rectangles.
TEST(LinesModel, WidePensMatch) {
    std::mt19937 rng(41);
    const int width = 60, height = 70;
    std::uniform_int_distribution<int> xs(-20, width + 20), ys(-20, height + 20), widths(4, 12), counts(1, 3);
    for (int i = 0; i < 400; ++i) {
        TLineRun run{widths(rng), xs(rng), ys(rng), xs(rng), ys(rng), POINT{}, {}};
        const int rects = i % 2 ? counts(rng) : 0;
        if (rects == 0) run.Clip.push_back(RECT{0, 0, width, height});
        for (int k = 0; k < rects; ++k) run.Clip.push_back(RandomRect(rng, width, height));
        ASSERT_TRUE(SameAsModel(run, width, height));
    }
}

// Far ends: the row arithmetic must not overflow (the sanitizer build also catches a stray write).
TEST(LinesModel, FarEndsMatch) {
    const std::vector<RECT> whole{RECT{0, 0, 40, 48}};
    const TLineRun runs[] = {{9, -32000, -31000, 32000, 31000, POINT{}, whole},
                             {2, 31000, 5, -31000, 40, POINT{}, whole},
                             {5, 20, -32000, 22, 32000, POINT{}, whole},
                             {3, -32000, 32000, 32000, -32000, POINT{}, whole}};
    for (const TLineRun& run : runs) ASSERT_TRUE(SameAsModel(run, 40, 48));
}

// A pen far wider than the surface, its line far off it: every pixel is inverted once, then restored.
TEST(LinesModel, PenWiderThanTheSurfaceInvertsItOnce) {
    struct {
        int X0, Y0, X1, Y1;
    } cases[] = {{-32000, 10, 32000, 12}, {20, -32000, 22, 32000}, {-200, -190, 200, 210}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.X0);
        gdi::TSurface s(40, 48);
        gditest::FillPattern(s);
        const gdi::TSurface before = s;
        HDC dc = gditest::WholeSurfaceDC(s);
        HPEN pen = CreatePen(PS_SOLID, 300, RGB(0, 0, 0));
        SelectObject(dc, pen);
        SetROP2(dc, R2_NOT);
        MoveTo(dc, c.X0, c.Y0);
        LineTo(dc, c.X1, c.Y1);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 40; ++x) ASSERT_EQ(s.At(x, y), ~before.At(x, y) & 0xFFFFFF) << x << "," << y;
        MoveTo(dc, c.X0, c.Y0);
        LineTo(dc, c.X1, c.Y1);
        EXPECT_TRUE(gditest::SameSurface(s, before));
        SelectObject(dc, HPEN(GetStockObject(BLACK_PEN)));
        DeleteObject(pen);
        gdi::DeleteSurfaceDC(dc);
    }
}

// Long shallow and steep lines with the slopes of a full-window preview, where rows hold long runs.
TEST(LinesModel, LongLinesMatch) {
    std::mt19937 rng(7);
    const int width = 300, height = 200;
    std::uniform_int_distribution<int> xs(-20, width + 20), ys(-20, height + 20), widths(1, 3);
    for (int i = 0; i < 300; ++i) {
        TLineRun run{widths(rng), xs(rng), ys(rng), xs(rng), ys(rng), POINT{}, {RECT{0, 0, width, height}}};
        ASSERT_TRUE(SameAsModel(run, width, height));
    }
}

}   // namespace
