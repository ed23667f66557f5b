// SPDX-License-Identifier: MIT
// Straight lines: the cells in the order plotted, including the lines whose extended-precision rounding
// ends one cell off the end, run through every available arithmetic.
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/rasterisers.h"
#include "plot_recorder.h"

namespace {

using LineFunction = void (*)(int16_t, int16_t, int16_t, int16_t, PlotFn);

struct LineImpl {
    const char* Name;
    LineFunction Plot;
};

const LineImpl LINE_IMPLS[] = {
    {"PlotLine", PlotLine},
    {"PlotLineSoft", PlotLineSoft},
#if KIVREL_NATIVE_EXTENDED
    {"PlotLineNative", PlotLineNative},
#endif
};

CellList Line(LineFunction plot, int x0, int y0, int x1, int y1) {
    TPlotRecorder recorder;
    plot(static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1), static_cast<int16_t>(y1),
         recorder.Fn());
    return recorder.Cells;
}

CellList Row(int row, int fromCol, int toCol) {
    CellList cells;
    for (int col = fromCol; col <= toCol; ++col) cells.emplace_back(col, row);
    return cells;
}

struct LineCase {
    int X0, Y0, X1, Y1;
    CellList Cells;
};

TEST(PlotLine, CellsInOrder) {
    const LineCase cases[] = {
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}}},
        {4, 1, 0, 0, {{4, 1}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}},
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {5, 0, 0, 3, {{5, 0}, {4, 0}, {3, 1}, {2, 1}, {1, 2}, {0, 3}}},
        {2, 2, 2, 5, {{2, 2}, {2, 3}, {2, 4}, {2, 5}}},
        {2, 5, 2, 2, {{2, 5}, {2, 4}, {2, 3}, {2, 2}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {3, 3, 3, 3, {}},
        {0, 0, 4, -1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, -1}}},
        {30, 2, 45, 2, Row(2, 30, 45)},
        {0,
         8,
         13,
         1,
         {{0, 8},
          {1, 7},
          {2, 6},
          {3, 6},
          {4, 5},
          {5, 5},
          {6, 4},
          {7, 4},
          {8, 3},
          {9, 3},
          {10, 2},
          {11, 2},
          {12, 1},
          {13, 0}}},
        {13,
         1,
         0,
         8,
         {{13, 1},
          {12, 1},
          {11, 2},
          {10, 2},
          {9, 3},
          {8, 3},
          {7, 4},
          {6, 4},
          {5, 5},
          {4, 5},
          {3, 6},
          {2, 6},
          {1, 7},
          {0, 8}}},
        {3, 0, 0, -3, {{3, 0}, {2, -1}, {1, -2}, {0, -3}}},
        {0, 0, -2, 6, {{0, 0}, {0, 1}, {0, 2}, {-1, 3}, {-1, 4}, {-1, 5}, {-2, 6}}},
    };
    for (const LineImpl& impl : LINE_IMPLS) {
        for (const LineCase& c : cases) {
            EXPECT_EQ(Line(impl.Plot, c.X0, c.Y0, c.X1, c.Y1), c.Cells)
                << impl.Name << " (" << c.X0 << ", " << c.Y0 << ") to (" << c.X1 << ", " << c.Y1 << ")";
        }
    }
}

// Lines whose rounded arithmetic lands a hair on the zero side of a whole number at their last cells.
TEST(PlotLine, RoundingNearTheEnd) {
    struct Case {
        int X0, Y0, X1, Y1;
        size_t Count;
        CellList Tail;   // the last cells, in order
    };
    const Case cases[] = {
        {0, 8, 13, 1, 14, {{12, 1}, {13, 0}}},   // ends off the end cell (13, 1)
        {13, 1, 0, 8, 14, {{1, 7}, {0, 8}}},     // the other way ends on it
        {8, 0, 1, 13, 14, {{0, 13}}},            // not (1, 13)
        {0, 0, 21, 15, 22, {{19, 13}, {20, 14}, {21, 14}}},
        {0, 0, 22, 15, 23, {{22, 15}}},             // double precision would end on (22, 14)
        {0, 0, 23, 13, 24, {{22, 12}, {23, 12}}},   // exact arithmetic would end on (23, 13)
    };
    for (const LineImpl& impl : LINE_IMPLS) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << impl.Name << " (" << c.X0 << ", " << c.Y0 << ") to (" << c.X1 << ", " << c.Y1 << ")");
            CellList cells = Line(impl.Plot, c.X0, c.Y0, c.X1, c.Y1);
            ASSERT_EQ(cells.size(), c.Count);
            EXPECT_EQ(CellList(cells.end() - static_cast<long>(c.Tail.size()), cells.end()), c.Tail);
        }
    }
}

// Against exact rational arithmetic: one cell per step of the longer extent, and the shorter coordinate
// is the exact truncation except where the exact value is a nonzero whole number, where it may be one step
// closer to zero.
TEST(PlotLine, AgreesWithExactArithmeticExceptAtWholeNumbers) {
    const CellXY anchors[] = {{0, 0}, {39, 24}, {17, 9}, {39, 0}, {-30, 50}};
    int offByOne = 0;
    for (auto [x0, y0] : anchors) {
        for (int x1 = -40; x1 <= 80; ++x1) {
            for (int y1 = -40; y1 <= 80; ++y1) {
                int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
                CellList cells = Line(PlotLine, x0, y0, x1, y1);
                if (dx == 0 && dy == 0) {
                    ASSERT_TRUE(cells.empty());
                    continue;
                }
                bool wide = dx > dy;
                int longer = wide ? dx : dy;
                ASSERT_EQ(cells.size(), static_cast<size_t>(longer + 1)) << x1 << "," << y1;
                int longStep = wide ? (x1 > x0 ? 1 : -1) : (y1 > y0 ? 1 : -1);
                int shortFrom = wide ? y0 : x0, shortDelta = wide ? y1 - y0 : x1 - x0;
                for (int i = 0; i <= longer; ++i) {
                    auto [col, row] = cells[static_cast<size_t>(i)];
                    int along = wide ? col : row, across = wide ? row : col;
                    ASSERT_EQ(along, (wide ? x0 : y0) + longStep * i);
                    // exact value (shortFrom * longer + shortDelta * i) / longer, truncated toward zero
                    int numerator = shortFrom * longer + shortDelta * i;
                    int exact = numerator / longer;
                    if (across == exact) continue;
                    ++offByOne;
                    bool whole = numerator % longer == 0;
                    int towardZero = exact > 0 ? exact - 1 : exact + 1;
                    ASSERT_TRUE(whole && exact != 0 && across == towardZero)
                        << "(" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ") step " << i << " gave "
                        << across << ", exact " << numerator << "/" << longer;
                }
            }
        }
    }
    EXPECT_GT(offByOne, 0);   // the rounding effect exists in this range (the named lines above show some)
}

}   // namespace
