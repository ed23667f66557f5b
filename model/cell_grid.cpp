// SPDX-License-Identifier: MIT
// The cell grid's operations: fill, put, get, the rectangle's text, and corner sorting.
// Half-column layout and bounds rules are described in cell_grid.h.
#include "model/cell_grid.h"

TCellRect NormalizeCorners(int16_t col1, int16_t row1, int16_t col2, int16_t row2) {
    // The differences are taken in int, so even the widest corner pairs sort correctly.
    TCellRect rect{col2, row2, col1, row1};
    if (col2 - col1 > 0) {
        rect.Left = col1;
        rect.Right = col2;
    }
    if (row2 - row1 > 0) {
        rect.Top = row1;
        rect.Bottom = row2;
    }
    return rect;
}

void TCellGrid::Fill(Cell cell) {
    for (int col = 0; col < GRID_COLS; ++col) {
        for (int row = 0; row < GRID_ROWS; ++row) {
            Bytes[LeadIndex(col, row)] = cell.Lead;
            Bytes[LeadIndex(col, row) + GRID_ROWS] = cell.Trail;
        }
    }
}

bool TCellGrid::Put(int16_t col, int16_t row, Cell cell) {
    if (!InGrid(col, row)) return false;
    Bytes[LeadIndex(col, row)] = cell.Lead;
    Bytes[LeadIndex(col, row) + GRID_ROWS] = cell.Trail;
    return true;
}

Cell TCellGrid::Get(int16_t col, int16_t row) const {
    if (!InGrid(col, row)) return BLANK_CELL;
    return Cell{Bytes[LeadIndex(col, row)], Bytes[LeadIndex(col, row) + GRID_ROWS]};
}

int TCellGrid::RegionText(int16_t col1, int16_t row1, int16_t col2, int16_t row2, char* buffer) const {
    TCellRect rect = NormalizeCorners(col1, row1, col2, row2);
    // Clamp on the outer side only: a rectangle wholly beside the grid keeps its empty range.
    int left = rect.Left < 0 ? 0 : rect.Left;
    int right = rect.Right > GRID_COLS - 1 ? GRID_COLS - 1 : rect.Right;
    int top = rect.Top < 0 ? 0 : rect.Top;
    int bottom = rect.Bottom > GRID_ROWS - 1 ? GRID_ROWS - 1 : rect.Bottom;

    int count = 0;
    for (int row = top; row <= bottom; ++row) {
        // Walking half-columns gives each column's lead byte, then its trail byte.
        for (int half = 2 * left; half <= 2 * right + 1; ++half)
            buffer[count++] = static_cast<char>(Bytes[half * GRID_ROWS + row]);
        buffer[count++] = '\r';
        buffer[count++] = '\n';
    }
    buffer[count++] = '\0';
    return count;
}
