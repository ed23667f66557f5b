// SPDX-License-Identifier: MIT
// The picture: a fixed 40 x 25 field of double-byte cells stored in half-columns, plus its text export.
// Plain data: no window, no device, no heap memory. The shapes that fill it live in rasterisers.h.
#pragma once

#include <cstdint>

constexpr int16_t GRID_COLS = 40;
constexpr int16_t GRID_ROWS = 25;
// The longest region text, its closing NUL included: 25 rows of (40 cells x 2 bytes + CR + LF), plus 1.
constexpr int REGION_TEXT_SIZE = GRID_ROWS * (GRID_COLS * 2 + 2) + 1;

// One cell: the lead and trail byte of a code-page-932 character, stored and returned unchanged.
struct Cell {
    uint8_t Lead;
    uint8_t Trail;

    // The first two bytes of a character string (lead, trail, NUL).
    static constexpr Cell FromChar(const char* chr) {
        return Cell{static_cast<uint8_t>(chr[0]), static_cast<uint8_t>(chr[1])};
    }
    // Writes the cell as a 3-byte character string: lead, trail, NUL.
    constexpr void ToChar(char out[3]) const {
        out[0] = static_cast<char>(Lead);
        out[1] = static_cast<char>(Trail);
        out[2] = '\0';
    }
    friend constexpr bool operator==(Cell, Cell) = default;
};

// The ideographic space: every cell of a new or cleared picture, and what erasing stores.
constexpr Cell BLANK_CELL{0x81, 0x40};

// Two opposite corners sorted into left <= right and top <= bottom; nothing is clamped.
struct TCellRect {
    int16_t Left;
    int16_t Top;
    int16_t Right;
    int16_t Bottom;
    friend constexpr bool operator==(const TCellRect&, const TCellRect&) = default;
};

TCellRect NormalizeCorners(int16_t col1, int16_t row1, int16_t col2, int16_t row2);

class TCellGrid {
public:
    // Half-column 2*col holds the lead bytes of column col (row 0 first), half-column 2*col+1 its trail
    // bytes: the lead byte of (col, row) is Bytes[50*col + row], its trail byte Bytes[50*col + 25 + row].
    uint8_t Bytes[GRID_COLS * 2 * GRID_ROWS];

    TCellGrid() { Fill(BLANK_CELL); }

    // Every cell becomes cell, column by column, rows top to bottom within each column.
    void Fill(Cell cell);
    // Stores cell at (col, row) and answers true; outside the grid changes nothing and answers false.
    bool Put(int16_t col, int16_t row, Cell cell);
    // The cell at (col, row); a cell outside the grid reads as BLANK_CELL.
    Cell Get(int16_t col, int16_t row) const;
    // Writes the rectangle between the two corners as text, one line per row ending in CR LF, then a NUL.
    // Corners outside the grid are clamped on their outer side only. The buffer holds at least
    // REGION_TEXT_SIZE bytes; nothing beyond the NUL is written. Answers the bytes written, NUL included.
    int RegionText(int16_t col1, int16_t row1, int16_t col2, int16_t row2, char* buffer) const;

private:
    static bool InGrid(int16_t col, int16_t row) {
        return col >= 0 && col < GRID_COLS && row >= 0 && row < GRID_ROWS;
    }
    static int LeadIndex(int col, int row) { return col * 2 * GRID_ROWS + row; }
};
