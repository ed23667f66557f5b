// SPDX-License-Identifier: MIT
// The harness's picture of one cell (what the program fuzzer compares the screen with, cell by cell) is
// exactly that cell's part of the whole grid's picture, for cells of every kind: a cell's paint covers
// its cell and nothing beyond, whatever its two bytes.
#include <gtest/gtest.h>

#include "tests/app/program_fixture.h"

namespace {

using CellPicture = TProgramTest;

TEST_F(CellPicture, IsTheCellsPartOfTheGridPicture) {
    const Cell cells[] = {
        BLANK_CELL,
        {0x81, 0x9C} /* ● */,
        {0x84, 0xB4} /* ╋ */,
        {0x88, 0x9F} /* 亜 */,
        {0x87, 0x40} /* ① */,
        {0xFA, 0x40} /* ⅰ */,
        {0x41, 0x42} /* AB */,
        {0xB1, 0xB2} /* ｱｲ */,
        {0x81, 0x00} /* a lead byte alone */,
        {0x00, 0x00},
        {0xFF, 0xFF},
        {0x7F, 0x80},
    };
    const int result = Run({[&] {
        const TPictureWindow& w = Main();
        TCellGrid grid;
        int n = 0;
        for (int16_t row = 0; row < GRID_ROWS; ++row)
            for (int16_t col = 0; col < GRID_COLS; ++col) grid.Put(col, row, cells[n++ % std::size(cells)]);
        const gdi::TSurface whole = harness::GridPicture(grid, w.CellWidth(), w.CellHeight());
        for (int16_t row = 0; row < GRID_ROWS; ++row)
            for (int16_t col = 0; col < GRID_COLS; ++col) {
                const gdi::TSurface one = harness::CellPicture(grid.Get(col, row), w.CellWidth(), w.CellHeight());
                int differing = 0;
                for (int y = 0; y < w.CellHeight(); ++y)
                    for (int x = 0; x < w.CellWidth(); ++x)
                        differing += one.At(x, y) != whole.At(col * w.CellWidth() + x, row * w.CellHeight() + y);
                EXPECT_EQ(differing, 0) << "cell " << col << "," << row;
            }
    }});
    EXPECT_EQ(result, 0);
}

}   // namespace
