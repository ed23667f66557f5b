// SPDX-License-Identifier: MIT
// Frames and blocks: the plotting order, repeated corners, swapped corners and what a grid keeps of a
// shape that runs off its edges.
#include <gtest/gtest.h>

#include "model/rasterisers.h"
#include "plot_recorder.h"

namespace {

using ShapeFunction = void (*)(int16_t, int16_t, int16_t, int16_t, PlotFn);

// Runs one shape and returns its cells in plotting order, repeats included. With a grid given,
// each cell is also stored there as it is plotted; the null default only records.
CellList Shape(ShapeFunction plot, int x0, int y0, int x1, int y1, TCellGrid* grid = nullptr) {
    TPlotRecorder recorder;
    recorder.Grid = grid;
    plot(static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1), static_cast<int16_t>(y1),
         recorder.Fn());
    return recorder.Cells;
}

struct ShapeCase {
    int X0, Y0, X1, Y1;
    CellList Cells;
};

TEST(PlotFrame, CellsInOrderForEitherCornerOrder) {
    // A frame plots the top and bottom cell of each column, left to right, then the left and right
    // cell of each row, top to bottom, so corners come twice. Columns 2 to 4 and rows 1 to 3 give
    // 2 * 3 + 2 * 3 = 12 entries. A frame one row high keeps both passes: 5,5 to 7,5 gives 2 * 3 +
    // 2 * 1 = 8.
    const ShapeCase cases[] = {
        {2,
         1,
         4,
         3,
         {{2, 1}, {2, 3}, {3, 1}, {3, 3}, {4, 1}, {4, 3}, {2, 1}, {4, 1}, {2, 2}, {4, 2}, {2, 3}, {4, 3}}},
        {5, 5, 7, 5, {{5, 5}, {5, 5}, {6, 5}, {6, 5}, {7, 5}, {7, 5}, {5, 5}, {7, 5}}},
        {6, 2, 6, 4, {{6, 2}, {6, 4}, {6, 2}, {6, 2}, {6, 3}, {6, 3}, {6, 4}, {6, 4}}},
        {3, 3, 3, 3, {{3, 3}, {3, 3}, {3, 3}, {3, 3}}},
    };
    for (const ShapeCase& c : cases) {
        EXPECT_EQ(Shape(PlotFrame, c.X0, c.Y0, c.X1, c.Y1), c.Cells)
            << c.X0 << "," << c.Y0 << "-" << c.X1 << "," << c.Y1;
        EXPECT_EQ(Shape(PlotFrame, c.X1, c.Y1, c.X0, c.Y0), c.Cells) << "swapped";
        EXPECT_EQ(Shape(PlotFrame, c.X0, c.Y1, c.X1, c.Y0), c.Cells) << "other diagonal";
    }
}

TEST(PlotBlock, CellsColumnByColumnForEitherCornerOrder) {
    // Lists are compared, not sets, so the column-first order and the absence of repeats are both
    // checked.
    const ShapeCase cases[] = {
        {2, 1, 3, 3, {{2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}}},
        {4, 4, 4, 4, {{4, 4}}},
        {-1, 0, 1, 0, {{-1, 0}, {0, 0}, {1, 0}}},
    };
    for (const ShapeCase& c : cases) {
        EXPECT_EQ(Shape(PlotBlock, c.X0, c.Y0, c.X1, c.Y1), c.Cells)
            << c.X0 << "," << c.Y0 << "-" << c.X1 << "," << c.Y1;
        EXPECT_EQ(Shape(PlotBlock, c.X1, c.Y1, c.X0, c.Y0), c.Cells) << "swapped";
    }
}

// Shapes are not clipped: every cell reaches the per-cell operation and the grid keeps the part inside.
TEST(Rectangles, CellsOffTheGridArePlottedButNotStored) {
    struct Case {
        const char* Name;
        ShapeFunction Plot;
        int X0, Y0, X1, Y1;
        size_t Plots;
        CellSet Stored;
    };
    // Only the top edge and the left edge of this frame meet the grid; its right column 45 and
    // bottom row 30 lie outside.
    CellSet frameL = RectCells(35, 20, 39, 20);
    frameL.merge(RectCells(35, 21, 35, 24));
    // Plots counts calls, repeats and outside cells included: the first frame spans 11 columns and
    // 11 rows, so 2 * 11 + 2 * 11 = 44. The last lies wholly below row 24, so nothing is stored.
    const Case cases[] = {
        {"frame", PlotFrame, 35, 20, 45, 30, 44, frameL},
        {"block", PlotBlock, 38, 23, 41, 26, 16, RectCells(38, 23, 39, 24)},
        {"block", PlotBlock, -2, -3, 1, 0, 16, RectCells(0, 0, 1, 0)},
        {"frame", PlotFrame, 2, 30, 5, 26, 18, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Name << " " << c.X0 << "," << c.Y0 << "-" << c.X1 << "," << c.Y1);
        // A fresh grid for each case, or cells stored by an earlier shape would count as this
        // one's.
        TCellGrid grid;
        EXPECT_EQ(Shape(c.Plot, c.X0, c.Y0, c.X1, c.Y1, &grid).size(), c.Plots);
        EXPECT_EQ(StoredCells(grid), c.Stored);
    }
}

TEST(Rectangles, WholeGridCoversEveryCellOrTheOutline) {
    TCellGrid grid;
    CellList block = Shape(PlotBlock, 39, 24, 0, 0, &grid);
    EXPECT_EQ(block.size(), 1000u);
    EXPECT_EQ(StoredCells(grid), RectCells(0, 0, 39, 24));

    TCellGrid framed;
    CellList frame = Shape(PlotFrame, 0, 24, 39, 0, &framed);
    // The four corners are counted twice here: 130 plots, but 126 distinct cells in the outline
    // below.
    EXPECT_EQ(frame.size(), 2u * 40 + 2u * 25);
    CellSet outline = RectCells(0, 0, 39, 24);
    for (const CellXY& inner : RectCells(1, 1, 38, 23)) outline.erase(inner);
    EXPECT_EQ(StoredCells(framed), outline);
}

// The canvas hands over a member function; its result, if any, is ignored.
TEST(PlotFn, ReachesAMemberFunctionInOrder) {
    struct TWindowLike {
        TCellGrid Grid;
        CellList Seen;
        bool PlotCell(int16_t col, int16_t row) {
            Seen.emplace_back(col, row);
            return Grid.Put(col, row, Cell{0x81, 0xA1});
        }
    } window;
    // The corners arrive with the rows reversed, yet row 23 comes first. Column 40 is seen by the
    // member function but Put leaves it out of the grid.
    PlotBlock(38, 24, 40, 23, MakePlotFn<&TWindowLike::PlotCell>(&window));
    EXPECT_EQ(window.Seen, (CellList{{38, 23}, {38, 24}, {39, 23}, {39, 24}, {40, 23}, {40, 24}}));
    EXPECT_EQ(StoredCells(window.Grid), RectCells(38, 23, 39, 24));
}

}   // namespace
