// SPDX-License-Identifier: MIT
// Clipping: ExcludeClipRect and IntersectClipRect in logical coordinates, the window layer's visible
// region, and nothing written outside the surface whatever the coordinates.
#include "pixel_check.h"

#include <algorithm>
#include <random>

#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface_dc.h"

using gditest::MatchesPicture;

namespace {

TEST(Clipping, ExcludedRectangleIsSkippedByEveryPrimitive) {
    gdi::TSurface s(8, 6, 0xFFFFFF);
    HDC dc = gditest::WholeSurfaceDC(s, POINT{1, 1});   // logical (0, 0) is surface (1, 1)
    EXPECT_EQ(ExcludeClipRect(dc, 1, 1, 4, 3), COMPLEXREGION);
    SelectObject(dc, HBRUSH(GetStockObject(BLACK_BRUSH)));
    Rectangle(dc, -1, -1, 6, 4);
    EXPECT_TRUE(MatchesPicture(s, {"#######.", "#######.", "##...##.", "##...##.", "#######.", "........"}));
    SetBkColor(dc, RGB(0, 0, 0));
    TextOut(dc, 0, 0, "\x81\x40", 2);   // ideographic space, opaque black background
    MoveTo(dc, 0, 1);
    SelectObject(dc, HPEN(GetStockObject(WHITE_PEN)));
    LineTo(dc, 6, 1);
    EXPECT_TRUE(MatchesPicture(s, {"#######.", "########", "#......#", "##...###", "########", ".#######"}))
        << "text fills around the hole, the white line shows only outside it";
    gdi::DeleteSurfaceDC(dc);
}

TEST(Clipping, RegionResultsAndVisibleRegionReplacement) {
    gdi::TSurface s(10, 4, 0xFFFFFF);
    HDC dc = gditest::WholeSurfaceDC(s);
    EXPECT_EQ(IntersectClipRect(dc, 2, 0, 8, 4), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(dc, 2, 0, 5, 4), SIMPLEREGION);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 8);
    // The window layer changes the visible region; the context's own clipping stays.
    gdi::TRegion visible(RECT{0, 0, 10, 4});
    visible.Subtract(RECT{0, 1, 10, 3});
    gdi::SetDCClip(dc, visible);
    RECT all{0, 0, 10, 4};
    FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_TRUE(MatchesPicture(s, {".....###..", "..........", "..........", ".....###.."}));
    EXPECT_EQ(ExcludeClipRect(dc, 0, 0, 10, 4), NULLREGION);
    gdi::DeleteSurfaceDC(dc);
}

// A visible region larger than the surface (a window reaching beyond its framebuffer) and coordinates
// far outside: only surface pixels change (the sanitizer build catches a stray write).
TEST(Clipping, NothingIsWrittenOutsideTheSurface) {
    gdi::TSurface s(6, 4, 0xFFFFFF);
    HDC dc = gdi::CreateSurfaceDC(&s, POINT{-3, -2}, gdi::TRegion(RECT{-100, -100, 100, 100}));
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    SelectObject(dc, pen);
    SelectObject(dc, HBRUSH(GetStockObject(BLACK_BRUSH)));
    Rectangle(dc, -30000, -30000, 30000, 4);
    MoveTo(dc, -32000, 32000);
    LineTo(dc, 32000, -32000);
    TextOut(dc, 6, 4, "\x81\xA1\x81\xA1", 4);
    for (int x : {-20000, -100, 8}) TextOut(dc, x, x, "AB", 2);
    SetPixel(dc, 9, 6, RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 9, 6), CLR_INVALID);
    EXPECT_EQ(gdi::ColorOf(s.At(0, 0)), RGB(0, 0, 0));
    SelectObject(dc, HPEN(GetStockObject(BLACK_PEN)));
    DeleteObject(pen);
    gdi::DeleteSurfaceDC(dc);
}

TEST(Clipping, DirtyRectanglesCoverWhatWasDrawnAndMerge) {
    gdi::TSurface s(640, 480, 0xFFFFFF);
    s.TakeDirty();
    HDC dc = gditest::WholeSurfaceDC(s);
    for (int col = 0; col < 40; ++col)
        for (int row = 0; row < 25; ++row) TextOut(dc, col * 16, 36 + row * 16, "\x81\x40", 2);
    std::vector<RECT> dirty = s.TakeDirty();
    ASSERT_EQ(dirty.size(), 1u);
    EXPECT_EQ(dirty[0].left, 0);
    EXPECT_EQ(dirty[0].top, 36);
    EXPECT_EQ(dirty[0].right, 640);
    EXPECT_EQ(dirty[0].bottom, 436);
    EXPECT_FALSE(s.HasDirty());
    SetPixel(dc, 1, 1, RGB(0, 0, 0));
    SetPixel(dc, 600, 400, RGB(0, 0, 0));
    EXPECT_EQ(s.TakeDirty().size(), 2u);
    gdi::DeleteSurfaceDC(dc);
}

// A rubber-band preview across the surface (a 2-pixel R2_NOT line or frame, the window's top strip
// excluded) leaves dirty rectangles that cover every changed pixel, and not the whole surface: the
// display would otherwise be sent the full picture at each mouse move.
TEST(Clipping, PreviewDirtyRectanglesCoverTheChangeTightly) {
    struct {
        const char* Name;
        bool Line;
        long MaxArea;
    } cases[] = {{"diagonal line", true, 640L * 400 / 4}, {"frame", false, 5L * 2 * (624 + 392) * 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        gdi::TSurface s(640, 440, 0);
        gditest::FillPattern(s);
        const gdi::TSurface before = s;
        s.TakeDirty();
        HDC dc = gditest::WholeSurfaceDC(s);
        ExcludeClipRect(dc, 0, 0, 640, 36);
        HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
        SelectObject(dc, pen);
        SelectObject(dc, HBRUSH(GetStockObject(NULL_BRUSH)));
        SetROP2(dc, R2_NOT);
        if (c.Line) {
            MoveTo(dc, 8, 20);
            LineTo(dc, 632, 428);
        } else {
            Rectangle(dc, 8, 20, 632, 428);
        }
        std::vector<RECT> dirty = s.TakeDirty();
        long area = 0;
        for (const RECT& r : dirty) area += long(r.right - r.left) * (r.bottom - r.top);
        EXPECT_LE(area, c.MaxArea);
        EXPECT_LE(dirty.size(), 40u) << "a display call each: a few dozen at most";
        int changed = 0;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                if (s.At(x, y) != before.At(x, y)) {
                    ++changed;
                    auto holds = [&](const RECT& r) {
                        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                    };
                    ASSERT_TRUE(std::any_of(dirty.begin(), dirty.end(), holds))
                        << "pixel " << x << "," << y << " changed outside every dirty rectangle";
                }
        EXPECT_GT(changed, 1000);
        SelectObject(dc, HPEN(GetStockObject(BLACK_PEN)));
        DeleteObject(pen);
        gdi::DeleteSurfaceDC(dc);
    }
}

// Boxes of every shape (within one band of rows or over many, overlapping, touching, off the surface)
// come back covering every pixel marked, inside the surface, and the list is empty afterwards.
TEST(Clipping, TakenDirtyRectanglesCoverEveryMarkedBox) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> xs(-10, 110), ys(-10, 90), sizes(1, 40), small(1, 6);
    for (int round = 0; round < 200; ++round) {
        gdi::TSurface s(100, 80);
        s.TakeDirty();
        std::vector<RECT> marked;
        const int count = round % 40 + 1;
        for (int i = 0; i < count; ++i) {
            const int x = xs(rng), y = ys(rng), w = i % 2 ? small(rng) : sizes(rng),
                      h = i % 3 ? small(rng) : sizes(rng);
            marked.push_back(RECT{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + w),
                                  static_cast<int16_t>(y + h)});
            s.MarkDirty(marked.back());
        }
        const std::vector<RECT> dirty = s.TakeDirty();
        EXPECT_FALSE(s.HasDirty());
        EXPECT_TRUE(s.TakeDirty().empty());
        for (const RECT& d : dirty)
            ASSERT_TRUE(d.left >= 0 && d.top >= 0 && d.right <= 100 && d.bottom <= 80 && d.left < d.right &&
                        d.top < d.bottom);
        for (const RECT& m : marked)
            for (int y = std::max<int>(m.top, 0); y < std::min<int>(m.bottom, 80); ++y)
                for (int x = std::max<int>(m.left, 0); x < std::min<int>(m.right, 100); ++x) {
                    auto holds = [&](const RECT& r) {
                        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                    };
                    ASSERT_TRUE(std::any_of(dirty.begin(), dirty.end(), holds))
                        << "round " << round << " pixel " << x << "," << y;
                }
    }
}

// A vertical line and a column of boxes each come back as one rectangle, whatever rows they cross.
TEST(Clipping, ColumnsComeBackWhole) {
    gdi::TSurface s(64, 300);
    s.TakeDirty();
    HDC dc = gditest::WholeSurfaceDC(s);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    SelectObject(dc, pen);
    SetROP2(dc, R2_NOT);
    MoveTo(dc, 20, 3);
    LineTo(dc, 20, 290);   // rows 3 .. 289, the square one up and one left
    std::vector<RECT> dirty = s.TakeDirty();
    auto same = [](const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    ASSERT_EQ(dirty.size(), 1u);
    EXPECT_TRUE(same(dirty[0], RECT{19, 2, 21, 290}));
    for (int y = 5; y < 290; y += 5)
        s.MarkDirty(RECT{40, static_cast<int16_t>(y), 44, static_cast<int16_t>(y + 5)});
    dirty = s.TakeDirty();
    ASSERT_EQ(dirty.size(), 1u);
    EXPECT_TRUE(same(dirty[0], RECT{40, 5, 44, 290}));
    SelectObject(dc, HPEN(GetStockObject(BLACK_PEN)));
    DeleteObject(pen);
    gdi::DeleteSurfaceDC(dc);
}

}   // namespace
