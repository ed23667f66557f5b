// SPDX-License-Identifier: MIT
// The cell grid: storage layout, bounds of Put, Fill, corner sorting and the exact bytes of RegionText.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "model/cell_grid.h"

namespace {

// Checks the grid through its public calls and, beside them, through its raw Bytes, so that a
// fault shared by Put and Get still shows. The RegionText tests go through RegionBytes, which
// guards the end of the buffer, and compare with byte lists built by hand from AppendPair and
// BlankRows. DRAWN serves as the cell that differs from the blank in both bytes, which makes a
// missed or misplaced write visible.
constexpr Cell DRAWN{0x84, 0xAA};   // the heavy horizontal box-drawing character

TEST(CellGrid, NewGridIsBlankEverywhere) {
    TCellGrid grid;
    for (int16_t col = 0; col < GRID_COLS; ++col) {
        for (int16_t row = 0; row < GRID_ROWS; ++row)
            ASSERT_EQ(grid.Get(col, row), BLANK_CELL) << col << "," << row;
    }
    // Literal values, because the loop above would still pass if BLANK_CELL itself changed.
    EXPECT_EQ(BLANK_CELL.Lead, 0x81);
    EXPECT_EQ(BLANK_CELL.Trail, 0x40);
}

TEST(CellGrid, PutStoresInsideAndRefusesOutside) {
    struct Case {
        int16_t Col, Row;
        bool Stored;
    };
    // The corners, one step past each edge, and the 16-bit extremes. Some refused cells would land
    // inside the array if unchecked: (3, 25) gives index 50 * 3 + 25 = 175, which is the trail
    // byte of (3, 0).
    const Case cases[] = {
        {0, 0, true},    {39, 24, true},  {39, 0, true},          {0, 24, true},      {40, 0, false},
        {-1, 5, false},  {3, 25, false},  {0, -1, false},         {-32768, 0, false}, {0, 32767, false},
        {40, 25, false}, {-1, -1, false}, {32767, -32768, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.Col << ", " << c.Row << ")");
        TCellGrid grid;
        TCellGrid before = grid;
        EXPECT_EQ(grid.Put(c.Col, c.Row, DRAWN), c.Stored);
        if (c.Stored) {
            EXPECT_EQ(grid.Get(c.Col, c.Row), DRAWN);
            // The expected change is made by hand in the copy: a column takes 50 bytes, 25 leads
            // and then 25 trails.
            before.Bytes[50 * c.Col + c.Row] = DRAWN.Lead;
            before.Bytes[50 * c.Col + 25 + c.Row] = DRAWN.Trail;
        }
        // Nothing but the stored cell's two bytes changes.
        EXPECT_EQ(std::memcmp(grid.Bytes, before.Bytes, sizeof grid.Bytes), 0);
    }
}

TEST(CellGrid, BytesAreLaidOutInHalfColumns) {
    struct Case {
        int16_t Col, Row;
        int LeadIndex, TrailIndex;
    };
    // For (20, 13) the lead is at 50 * 20 + 13 = 1013 and the trail 25 further on, at 1038; (39,
    // 24) ends on the last byte, 1999.
    const Case cases[] = {
        {1, 2, 52, 77}, {0, 0, 0, 25}, {0, 24, 24, 49}, {39, 24, 1974, 1999}, {20, 13, 1013, 1038}};
    // 40 columns x 25 rows x 2 bytes; the second assertion shows that the object holds nothing
    // besides them.
    static_assert(sizeof(TCellGrid::Bytes) == 2000);
    static_assert(sizeof(TCellGrid) == 2000);
    for (const Case& c : cases) {
        TCellGrid grid;
        ASSERT_TRUE(grid.Put(c.Col, c.Row, DRAWN));
        EXPECT_EQ(grid.Bytes[c.LeadIndex], 0x84) << c.Col << "," << c.Row;
        EXPECT_EQ(grid.Bytes[c.TrailIndex], 0xAA) << c.Col << "," << c.Row;
        EXPECT_EQ(grid.Get(c.Col, c.Row), DRAWN);
    }
}

TEST(CellGrid, AnyTwoBytesTravelUnchanged) {
    // NUL, 0xFF and CR LF pairs: the grid must store bytes without reading them as characters.
    const Cell cells[] = {{0x41, 0x00}, {0x00, 0x00}, {0xFF, 0xFF}, {0x0D, 0x0A}};
    for (Cell cell : cells) {
        TCellGrid grid;
        ASSERT_TRUE(grid.Put(7, 11, cell));
        EXPECT_EQ(grid.Get(7, 11), cell);
        // Filled beforehand, so that the check of chr[2] proves ToChar writes the terminator.
        char chr[3] = {'x', 'x', 'x'};
        grid.Get(7, 11).ToChar(chr);
        EXPECT_EQ(Cell::FromChar(chr), cell);
        EXPECT_EQ(chr[2], '\0');
    }
}

TEST(CellGrid, GetOutsideAnswersBlank) {
    TCellGrid grid;
    // With no blank cell stored, a blank answer can come only from the bounds check and not from a
    // neighbouring cell.
    grid.Fill(DRAWN);
    const std::array<std::array<int16_t, 2>, 5> outside{{{40, 0}, {-1, 0}, {0, 25}, {0, -1}, {-32768, 32767}}};
    for (auto [col, row] : outside) EXPECT_EQ(grid.Get(col, row), BLANK_CELL) << col << "," << row;
}

TEST(CellGrid, FillSetsEveryCellAndBlankRestoresANewGrid) {
    TCellGrid grid;
    grid.Fill(DRAWN);
    for (int16_t col = 0; col < GRID_COLS; ++col) {
        for (int16_t row = 0; row < GRID_ROWS; ++row) ASSERT_EQ(grid.Get(col, row), DRAWN) << col << "," << row;
    }
    grid.Fill(BLANK_CELL);
    TCellGrid fresh;
    EXPECT_EQ(std::memcmp(grid.Bytes, fresh.Bytes, sizeof grid.Bytes), 0);
}

TEST(NormalizeCorners, SortsWithoutClamping) {
    struct Case {
        int16_t Col1, Row1, Col2, Row2;
        TCellRect Expected;
    };
    // Columns and rows sort independently: (5, 2) and (3, 7) swap the columns, keep the rows and
    // give 3, 2, 5, 7. Values outside the grid must come back as they are, since clipping is not
    // this function's work.
    const Case cases[] = {
        {5, 2, 3, 7, {3, 2, 5, 7}},
        {3, 7, 5, 2, {3, 2, 5, 7}},
        {4, 4, 4, 4, {4, 4, 4, 4}},
        {45, -3, -2, 30, {-2, -3, 45, 30}},
        // The widest pairs still sort: the difference does not wrap.
        {-32768, 32767, 32767, -32768, {-32768, -32768, 32767, 32767}},
        {32767, -32768, -32768, 32767, {-32768, -32768, 32767, 32767}},
    };
    for (const Case& c : cases) {
        TCellRect rect = NormalizeCorners(c.Col1, c.Row1, c.Col2, c.Row2);
        EXPECT_EQ(rect, c.Expected) << c.Col1 << "," << c.Row1 << " " << c.Col2 << "," << c.Row2 << " gave "
                                    << rect.Left << "," << rect.Top << "," << rect.Right << "," << rect.Bottom;
    }
}

// RegionText into a buffer one block larger than needed, filled with a canary; answers the written bytes
// and checks that nothing after them was touched.
std::vector<uint8_t> RegionBytes(const TCellGrid& grid, int16_t c1, int16_t r1, int16_t c2, int16_t r2) {
    constexpr uint8_t CANARY = 0xA5;
    std::vector<char> buffer(REGION_TEXT_SIZE * 2, static_cast<char>(CANARY));
    int count = grid.RegionText(c1, r1, c2, r2, buffer.data());
    // The count includes the closing NUL, so even an empty region answers 1.
    EXPECT_GE(count, 1);
    EXPECT_LE(count, REGION_TEXT_SIZE);
    for (size_t i = static_cast<size_t>(count); i < buffer.size(); ++i) {
        // Compared as unsigned, because where char is signed the stored 0xA5 reads back as a
        // negative number.
        if (static_cast<uint8_t>(buffer[i]) != CANARY) {
            ADD_FAILURE() << "byte " << i << " beyond the NUL was written";
            break;
        }
    }
    return std::vector<uint8_t>(buffer.begin(), buffer.begin() + count);
}

void AppendPair(std::vector<uint8_t>& bytes, uint8_t first, uint8_t second) {
    bytes.push_back(first);
    bytes.push_back(second);
}

// The text of a blank region: rows * (2 * cols + 2) + 1 bytes, so 5 x 5 gives 61. With no columns,
// each row would still be a bare CR LF.
std::vector<uint8_t> BlankRows(int rows, int cols) {
    std::vector<uint8_t> bytes;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) AppendPair(bytes, 0x81, 0x40);
        AppendPair(bytes, 0x0D, 0x0A);
    }
    bytes.push_back(0x00);
    return bytes;
}

TEST(RegionText, ExactBytesOfABlankGrid) {
    struct Case {
        int16_t Col1, Row1, Col2, Row2;
        std::vector<uint8_t> Expected;
    };
    const std::vector<uint8_t> twoByTwo{0x81, 0x40, 0x81, 0x40, 0x0D, 0x0A, 0x81,
                                        0x40, 0x81, 0x40, 0x0D, 0x0A, 0x00};
    const std::vector<uint8_t> twoEmptyRows{0x0D, 0x0A, 0x0D, 0x0A, 0x00};
    const std::vector<uint8_t> nulOnly{0x00};
    // Corners are sorted and then clipped: 35..45 by 20..30 leaves columns 35..39 and rows 20..24.
    // The two directions differ when nothing is left: rows inside the grid keep their line ends
    // though no column remains, while rows outside it give no line at all.
    const Case cases[] = {
        {0, 0, 1, 1, twoByTwo},
        {1, 1, 0, 0, twoByTwo},
        {1, 0, 0, 1, twoByTwo},
        {5, 5, 5, 5, {0x81, 0x40, 0x0D, 0x0A, 0x00}},
        {0, 0, 39, 24, BlankRows(25, 40)},
        {35, 20, 45, 30, BlankRows(5, 5)},   // 61 bytes
        {-3, -2, 1, 0, BlankRows(1, 2)},     // 7 bytes
        {-32768, -32768, 32767, 32767, BlankRows(25, 40)},
        {41, 3, 45, 4, twoEmptyRows},   // wholly right of the grid
        {-5, 3, -1, 4, twoEmptyRows},   // wholly left of it
        {2, 26, 3, 30, nulOnly},        // wholly below
        {2, -5, 3, -1, nulOnly},        // wholly above
        {45, 30, 41, 26, nulOnly},      // beyond both edges
    };
    TCellGrid grid;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Col1 << "," << c.Row1 << " - " << c.Col2 << "," << c.Row2);
        EXPECT_EQ(RegionBytes(grid, c.Col1, c.Row1, c.Col2, c.Row2), c.Expected);
    }
    // Ties the constant to the largest region: 25 * (40 * 2 + 2) + 1 = 2051 bytes.
    EXPECT_EQ(BlankRows(25, 40).size(), static_cast<size_t>(REGION_TEXT_SIZE));
}

TEST(RegionText, RowsReadLeftToRightFromTheStoredCells) {
    // Every cell distinct, so any mix-up of rows, columns or lead and trail shows.
    TCellGrid grid;
    // Leads run from 0x88 to 0xA0 and trails from 0x40 to 0x67; the ranges do not meet, so a
    // swapped pair cannot pass for another cell.
    for (int16_t col = 0; col < GRID_COLS; ++col) {
        for (int16_t row = 0; row < GRID_ROWS; ++row)
            grid.Put(col, row, Cell{static_cast<uint8_t>(0x88 + row), static_cast<uint8_t>(0x40 + col)});
    }
    struct Case {
        int16_t Col1, Row1, Col2, Row2, Left, Top, Right, Bottom;
    };
    // The last four numbers are the sorted and clipped rectangle, written out rather than
    // computed. In the last case 37..50 by 22..40 becomes 37..39 by 22..24.
    const Case cases[] = {
        {0, 0, 39, 24, 0, 0, 39, 24},
        {39, 24, 0, 0, 0, 0, 39, 24},
        {12, 3, 9, 7, 9, 3, 12, 7},
        {37, 22, 50, 40, 37, 22, 39, 24},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> expected;
        for (int row = c.Top; row <= c.Bottom; ++row) {
            for (int col = c.Left; col <= c.Right; ++col)
                AppendPair(expected, static_cast<uint8_t>(0x88 + row), static_cast<uint8_t>(0x40 + col));
            AppendPair(expected, 0x0D, 0x0A);
        }
        expected.push_back(0x00);
        EXPECT_EQ(RegionBytes(grid, c.Col1, c.Row1, c.Col2, c.Row2), expected)
            << c.Col1 << "," << c.Row1 << " - " << c.Col2 << "," << c.Row2;
    }
}

TEST(RegionText, ANulCellIsExportedAndTheCountIsUnchanged) {
    TCellGrid grid;
    grid.Put(1, 0, Cell{0x41, 0x00});
    // Three cells, CR LF and the final NUL make 9 bytes; the NUL at index 3 is data and must not
    // end the export.
    const std::vector<uint8_t> expected{0x81, 0x40, 0x41, 0x00, 0x81, 0x40, 0x0D, 0x0A, 0x00};
    EXPECT_EQ(RegionBytes(grid, 0, 0, 2, 0), expected);
    char buffer[REGION_TEXT_SIZE];
    grid.RegionText(0, 0, 2, 0, buffer);
    EXPECT_EQ(std::string(buffer), "\x81\x40\x41");   // a NUL-terminated reader stops after the 0x41
}

}   // namespace
