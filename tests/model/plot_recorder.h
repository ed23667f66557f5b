// SPDX-License-Identifier: MIT
// Test helper: a per-cell operation that records every plotted cell in order, and optionally stores a
// character into a grid through Put, as the canvas window does.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "model/cell_grid.h"
#include "model/rasterisers.h"

using CellXY = std::pair<int, int>;   // (col, row)
using CellList = std::vector<CellXY>;
using CellSet = std::set<CellXY>;

struct TPlotRecorder {
    CellList Cells;
    TCellGrid* Grid = nullptr;
    Cell Brush{0x81, 0xA1};   // a black circle, so stored cells differ from blanks

    void operator()(int16_t col, int16_t row) {
        Cells.emplace_back(col, row);
        if (Grid) Grid->Put(col, row, Brush);
    }
    PlotFn Fn() { return MakePlotFn(*this); }
    CellSet Distinct() const { return CellSet(Cells.begin(), Cells.end()); }
};

// Every cell of the grid that no longer holds a blank.
inline CellSet StoredCells(const TCellGrid& grid) {
    CellSet stored;
    for (int col = 0; col < GRID_COLS; ++col) {
        for (int row = 0; row < GRID_ROWS; ++row) {
            if (grid.Get(static_cast<int16_t>(col), static_cast<int16_t>(row)) != BLANK_CELL)
                stored.emplace(col, row);
        }
    }
    return stored;
}

// The cells of a rectangle, both ends included.
inline CellSet RectCells(int left, int top, int right, int bottom) {
    CellSet cells;
    for (int col = left; col <= right; ++col) {
        for (int row = top; row <= bottom; ++row) cells.emplace(col, row);
    }
    return cells;
}
