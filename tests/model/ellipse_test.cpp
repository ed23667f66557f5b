// SPDX-License-Identifier: MIT
// Ellipses in double precision: offsets per step, the cells they reach, the step count that depends on
// the accumulated angle, and RoundOffset's asymmetric rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "model/rasterisers.h"
#include "plot_recorder.h"

namespace {

CellList Ellipse(int x0, int y0, int x1, int y1) {
    TPlotRecorder recorder;
    PlotEllipse(static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1),
                static_cast<int16_t>(y1), recorder.Fn());
    return recorder.Cells;
}

// The (o, p) of each step, read back from its first plot, (ceil(cx) + o, ceil(cy) + p).
CellList Offsets(const CellList& cells, int x0, int y0, int x1, int y1) {
    int plusCol = static_cast<int>(std::ceil((x0 + x1) / 2.0));
    int plusRow = static_cast<int>(std::ceil((y0 + y1) / 2.0));
    CellList offsets;
    for (size_t i = 0; i < cells.size(); i += 4)
        offsets.emplace_back(cells[i].first - plusCol, cells[i].second - plusRow);
    return offsets;
}

CellSet Columns(int row, std::initializer_list<int> cols) {
    CellSet cells;
    for (int col : cols) cells.emplace(col, row);
    return cells;
}

CellSet Union(std::initializer_list<CellSet> parts) {
    CellSet all;
    for (const CellSet& part : parts) all.insert(part.begin(), part.end());
    return all;
}

TEST(PlotEllipse, SmallerThanTwoPlotsNothing) {
    const int ends[][2] = {{10, 10}, {11, 10}, {11, 11}, {10, 11}, {9, 9}, {9, 10}};
    for (auto [x1, y1] : ends) EXPECT_TRUE(Ellipse(10, 10, x1, y1).empty()) << x1 << "," << y1;
}

TEST(PlotEllipse, OffsetsAndCells) {
    struct Case {
        int X0, Y0, X1, Y1;
        CellList Offsets;
        CellList FirstPlots;   // the plots of the first steps, in order
        CellSet Cells;         // the distinct cells plotted
    };
    const Case cases[] = {
        {10,
         10,
         12,
         10,
         {{1, 0}, {0, 0}, {-1, 0}},
         {{12, 10},
          {12, 10},
          {10, 10},
          {10, 10},
          {11, 10},
          {11, 10},
          {11, 10},
          {11, 10},
          {10, 10},
          {10, 10},
          {12, 10},
          {12, 10}},
         RectCells(10, 10, 12, 10)},
        {10, 10, 12, 12, {{1, 0}, {0, 1}, {-1, 0}}, {}, {{11, 10}, {10, 11}, {12, 11}, {11, 12}}},
        {10,
         5,
         20,
         5,
         {{5, 0}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {0, 0}, {-2, 0}, {-3, 0}, {-5, 0}, {-5, 0}},
         {},
         Columns(5, {10, 11, 12, 13, 15, 17, 18, 19, 20})},
        {10, 10, 10, 14, {{0, 0}, {0, 1}, {0, 2}, {0, 1}, {0, 0}}, {}, RectCells(10, 10, 10, 14)},
        {10,
         5,
         20,
         15,
         {{5, 0}, {5, 2}, {4, 3}, {3, 4}, {2, 5}, {0, 5}, {-2, 5}, {-3, 4}, {-5, 3}, {-5, 2}},
         {{20, 10}, {20, 10}, {10, 10}, {10, 10}, {20, 12}, {20, 8}, {10, 8}, {10, 12}},
         Union({Columns(5, {13, 15, 17}), Columns(6, {12, 18}), Columns(7, {10, 11, 19, 20}), Columns(8, {10, 20}),
                Columns(10, {10, 20}), Columns(12, {10, 20}), Columns(13, {10, 11, 19, 20}), Columns(14, {12, 18}),
                Columns(15, {13, 15, 17})})},
        {5,
         5,
         16,
         10,
         {{5, 0}, {5, 1}, {4, 1}, {3, 2}, {2, 2}, {0, 2}, {-2, 2}, {-3, 2}, {-5, 1}, {-5, 1}},
         {},
         Union({RectCells(7, 5, 14, 5), Columns(6, {5, 6, 15, 16}), Columns(7, {5, 16}), Columns(8, {5, 16}),
                Columns(9, {5, 6, 15, 16}), RectCells(7, 10, 14, 10)})},
        // T(0.5 - 1) = T(-0.5) = 0 puts the top cell at row 0.
        {2, 2, 0, -1, {{1, 0}, {0, 1}, {-1, 0}}, {}, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.X0 << ", " << c.Y0 << ") to (" << c.X1 << ", " << c.Y1 << ")");
        CellList cells = Ellipse(c.X0, c.Y0, c.X1, c.Y1);
        ASSERT_EQ(cells.size(), 4 * c.Offsets.size());
        EXPECT_EQ(Offsets(cells, c.X0, c.Y0, c.X1, c.Y1), c.Offsets);
        EXPECT_EQ(CellList(cells.begin(), cells.begin() + static_cast<long>(c.FirstPlots.size())), c.FirstPlots);
        EXPECT_EQ(CellSet(cells.begin(), cells.end()), c.Cells);
    }
}

// After 2R additions of the step the angle lands on or just past the limit, so some radii make one step
// fewer. The count depends on R alone, whatever the proportions.
TEST(PlotEllipse, StepCountFollowsTheAccumulatedAngle) {
    struct Case {
        int R, Steps;
    };
    const Case cases[] = {
        {1, 3},   {2, 5},  {3, 7},  {4, 9},   {6, 13},  {7, 15},  {9, 19},  {10, 21}, {12, 25}, {13, 27},
        {18, 37}, {5, 10}, {8, 16}, {11, 22}, {14, 28}, {15, 30}, {16, 32}, {17, 34}, {19, 38},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ellipse(0, 0, 2 * c.R, 0).size(), 4u * c.Steps) << "flat, R = " << c.R;
        EXPECT_EQ(Ellipse(3, 2 * c.R + 1, 0, 0).size(), 4u * c.Steps) << "tall, odd extent, R = " << c.R;
        EXPECT_EQ(Ellipse(0, 0, 2 * c.R, 2 * c.R).size(), 4u * c.Steps) << "circle, R = " << c.R;
    }
}

struct TBounds {
    int Left, Top, Right, Bottom;
    friend bool operator==(const TBounds&, const TBounds&) = default;
};

std::ostream& operator<<(std::ostream& out, const TBounds& b) {
    return out << "cols " << b.Left << ".." << b.Right << " rows " << b.Top << ".." << b.Bottom;
}

TBounds BoundsOf(const CellList& cells) {
    TBounds b{cells[0].first, cells[0].second, cells[0].first, cells[0].second};
    for (auto [col, row] : cells) {
        b.Left = std::min(b.Left, col);
        b.Right = std::max(b.Right, col);
        b.Top = std::min(b.Top, row);
        b.Bottom = std::max(b.Bottom, row);
    }
    return b;
}

TEST(PlotEllipse, ReachOnTheShorterExtent) {
    // Tall: at t = 0 the cosine is exactly 1, so 2.5 rounds up and the plus side passes the corner column.
    CellList tall = Ellipse(0, 0, 5, 20);
    EXPECT_EQ(Offsets(tall, 0, 0, 5, 20)[0], CellXY(3, 0));
    EXPECT_EQ(BoundsOf(tall), (TBounds{0, 0, 6, 20}));
    // Flat, same proportions: near the quarter turn the value is a hair below 2.5 and rounds down.
    CellList flat = Ellipse(0, 0, 20, 5);
    EXPECT_EQ(BoundsOf(flat), (TBounds{0, 0, 20, 5}));
    CellList flatOffsets = Offsets(flat, 0, 0, 20, 5);
    EXPECT_EQ(std::max_element(flatOffsets.begin(), flatOffsets.end(),
                               [](CellXY a, CellXY b) { return a.second < b.second; })
                  ->second,
              2);
}

TEST(PlotEllipse, WholeGrid) {
    TPlotRecorder recorder;
    TCellGrid grid;
    recorder.Grid = &grid;
    PlotEllipse(0, 0, 39, 24, recorder.Fn());
    const CellList& cells = recorder.Cells;
    ASSERT_EQ(cells.size(), 152u);   // 38 steps
    EXPECT_EQ(CellList(cells.begin(), cells.begin() + 4), (CellList{{39, 12}, {39, 12}, {0, 12}, {0, 12}}));
    CellSet distinct = recorder.Distinct();
    EXPECT_EQ(distinct.size(), 118u);
    EXPECT_EQ(StoredCells(grid), distinct);   // all inside the grid
    auto cellsWhere = [&](auto pred) {
        CellSet out;
        std::copy_if(distinct.begin(), distinct.end(), std::inserter(out, out.end()), pred);
        return out;
    };
    EXPECT_EQ(cellsWhere([](CellXY c) { return c.second == 0; }), RectCells(16, 0, 23, 0));
    EXPECT_EQ(cellsWhere([](CellXY c) { return c.second == 24; }), RectCells(16, 24, 23, 24));
    EXPECT_EQ(cellsWhere([](CellXY c) { return c.first == 0; }), RectCells(0, 10, 0, 14));
    EXPECT_EQ(cellsWhere([](CellXY c) { return c.first == 39; }), RectCells(39, 10, 39, 14));
    // Swapping the corners gives the same cells in the same order: the shape depends on the extents only.
    EXPECT_EQ(Ellipse(39, 24, 0, 0), cells);
}

TEST(RoundOffset, HalvesUpAtOrAboveZeroAlwaysDownBelow) {
    struct Case {
        double V;
        int16_t Expected;
    };
    const Case cases[] = {
        {2.5, 3},          {2.49, 2},          {1.2, 1},     {0.5, 1},
        {0.0, 0},          {-0.0, 0},          {-0.2, -1},   {-1.0, -1},
        {-2.5, -3},        {-2.7, -3},         {-3.0, -3},   {0.49999999999999994, 0},
        {32767.0, 32767},  {-32768.0, -32768}, {1e9, 32767}, {-1e9, -32768},
        {std::nan(""), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundOffset(c.V), c.Expected) << c.V;
}

}   // namespace
