// SPDX-License-Identifier: MIT
// Fuzz body of the picture model: a sequence of operations (lines, frames, blocks, ellipses, region text,
// puts, fills, corner sorting) over 16-bit corners, each checked against the shape rules: how many cells
// a shape plots and in what order, where they may lie, the text's length and bytes, and that nothing is
// written outside the text buffer (an exact-size heap block, so AddressSanitizer sees any overrun).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_targets.h"
#include "model/cell_grid.h"
#include "model/rasterisers.h"

namespace {

using TCells = std::vector<std::pair<int, int>>;

constexpr int MAX_OPS = 32;
constexpr int64_t COST_BUDGET = 150000;   // per input (about 20 ms under the sanitizers): one full-range shape
constexpr int SOFT_LINE_LIMIT = 2048;
constexpr int MAX_BLOCK_EXTENT = 255;   // a block's side is capped (a full-range block is 4e9 plots)

struct TRecorder {
    TCells Cells;
    void operator()(int16_t col, int16_t row) { Cells.emplace_back(col, row); }
};

// Four ways to read a coordinate, so inputs reach the grid, its edges and the ends of the 16-bit range.
int16_t MapCoord(int16_t raw, int mode) {
    uint16_t u = static_cast<uint16_t>(raw);
    switch (mode) {
    case 0: return raw;
    case 1: return static_cast<int16_t>(u % 72 - 16);                                 // around the grid
    case 2: return static_cast<int16_t>(raw % 2001);                                  // within +-2000
    default: return static_cast<int16_t>(u & 1 ? 32767 - u % 48 : -32768 + u % 48);   // near the ends
    }
}

int16_t Capped(int16_t from, int16_t to, int cap) {
    int d = to - from;
    if (d > cap || d < -cap) d %= cap + 1;
    return static_cast<int16_t>(from + d);
}

TCells Record(void (*shape)(int16_t, int16_t, int16_t, int16_t, PlotFn), int16_t x0, int16_t y0, int16_t x1,
              int16_t y1) {
    TRecorder rec;
    shape(x0, y0, x1, y1, MakePlotFn(rec));
    return rec.Cells;
}

void CheckLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    TCells cells = Record(PlotLine, x0, y0, x1, y1);
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    if (std::max(dx, dy) <
        SOFT_LINE_LIMIT)   // the software arithmetic is slow; the exact check below holds for both
        FUZZ_CHECK(cells == Record(PlotLineSoft, x0, y0, x1, y1));
    if (dx == 0 && dy == 0) {
        FUZZ_CHECK(cells.empty());
        return;
    }
    bool wide = dx > dy;
    int steps = wide ? dx : dy;
    FUZZ_CHECK(cells.size() == static_cast<size_t>(steps) + 1);
    if (cells.size() != static_cast<size_t>(steps) + 1) return;
    // Along the longer extent one cell per step; across it T(exact), except where the exact value is
    // whole, where rounding may land a hair toward zero and the cell moves one step toward zero.
    int a0 = wide ? x0 : y0, b0 = wide ? y0 : x0, a1 = wide ? x1 : y1, b1 = wide ? y1 : x1;
    int sa = a1 - a0 > 0 ? 1 : -1;
    for (int i = 0; i <= steps; ++i) {
        auto [c, r] = cells[static_cast<size_t>(i)];
        int along = wide ? c : r, across = wide ? r : c;
        FUZZ_CHECK(along == static_cast<int16_t>(a0 + sa * i));
        int64_t num = static_cast<int64_t>(b0) * steps + static_cast<int64_t>(b1 - b0) * i;
        int64_t exact = num / steps;   // truncation toward zero
        if (num % steps != 0 || exact == 0)
            FUZZ_CHECK(across == exact);
        else
            FUZZ_CHECK(across == exact || across == exact - (exact > 0 ? 1 : -1));
    }
    FUZZ_CHECK(cells.front() == std::make_pair(static_cast<int>(x0), static_cast<int>(y0)));
}

void CheckFrame(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    TCellRect r = NormalizeCorners(x0, y0, x1, y1);
    TCells cells = Record(PlotFrame, x0, y0, x1, y1);
    size_t w = static_cast<size_t>(r.Right - r.Left) + 1, h = static_cast<size_t>(r.Bottom - r.Top) + 1;
    FUZZ_CHECK(cells.size() == 2 * w + 2 * h);
    if (cells.size() != 2 * w + 2 * h) return;
    for (size_t k = 0; k < cells.size(); ++k) {
        std::pair<int, int> want;
        if (k < 2 * w)
            want = {r.Left + static_cast<int>(k / 2), k % 2 ? r.Bottom : r.Top};
        else
            want = {(k - 2 * w) % 2 ? r.Right : r.Left, r.Top + static_cast<int>((k - 2 * w) / 2)};
        FUZZ_CHECK(cells[k] == want);
    }
}

void CheckBlock(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    TCellRect r = NormalizeCorners(x0, y0, x1, y1);
    TCells cells = Record(PlotBlock, x0, y0, x1, y1);
    size_t w = static_cast<size_t>(r.Right - r.Left) + 1, h = static_cast<size_t>(r.Bottom - r.Top) + 1;
    FUZZ_CHECK(cells.size() == w * h);
    for (size_t k = 0; k < cells.size() && k < w * h; ++k)
        FUZZ_CHECK(cells[k] == std::make_pair(r.Left + static_cast<int>(k / h), r.Top + static_cast<int>(k % h)));
}

void CheckEllipse(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    TCells cells = Record(PlotEllipse, x0, y0, x1, y1);
    int radius = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / 2;
    if (radius == 0) {
        FUZZ_CHECK(cells.empty());
        return;
    }
    size_t steps = cells.size() / 4;
    FUZZ_CHECK(cells.size() % 4 == 0);
    FUZZ_CHECK(steps == 2u * radius || steps == 2u * radius + 1);
    TCellRect r = NormalizeCorners(x0, y0, x1, y1);
    bool wraps =
        r.Left - 1 < INT16_MIN || r.Right + 1 > INT16_MAX || r.Top - 1 < INT16_MIN || r.Bottom + 1 > INT16_MAX;
    for (size_t s = 0; s < steps; ++s) {
        const auto* q = &cells[4 * s];   // mirrored: same column in 0/1 and 2/3, same row in 1/2 and 3/0
        FUZZ_CHECK(q[0].first == q[1].first && q[2].first == q[3].first);
        FUZZ_CHECK(q[1].second == q[2].second && q[3].second == q[0].second);
        if (wraps) continue;
        for (int k = 0; k < 4; ++k) {
            FUZZ_CHECK(q[k].first >= r.Left - 1 && q[k].first <= r.Right + 1);
            FUZZ_CHECK(q[k].second >= r.Top - 1 && q[k].second <= r.Bottom + 1);
        }
    }
}

struct TShadow {
    Cell Cells[GRID_COLS][GRID_ROWS];
    void Fill(Cell c) { std::fill(&Cells[0][0], &Cells[0][0] + GRID_COLS * GRID_ROWS, c); }
};

void CheckGrid(const TCellGrid& grid, const TShadow& shadow) {
    for (int c = 0; c < GRID_COLS; ++c)
        for (int r = 0; r < GRID_ROWS; ++r) {
            Cell want = shadow.Cells[c][r];
            FUZZ_CHECK(grid.Get(static_cast<int16_t>(c), static_cast<int16_t>(r)) == want);
            FUZZ_CHECK(grid.Bytes[50 * c + r] == want.Lead && grid.Bytes[50 * c + 25 + r] == want.Trail);
        }
}

void CheckRegionText(const TCellGrid& grid, const TShadow& shadow, int16_t c1, int16_t r1, int16_t c2, int16_t r2) {
    constexpr uint8_t UNTOUCHED = 0xA5;
    char* buffer = static_cast<char*>(std::malloc(REGION_TEXT_SIZE));
    std::memset(buffer, UNTOUCHED, REGION_TEXT_SIZE);
    int count = grid.RegionText(c1, r1, c2, r2, buffer);

    int left = std::max(std::min<int>(c1, c2), 0), right = std::min(std::max<int>(c1, c2), GRID_COLS - 1);
    int top = std::max(std::min<int>(r1, r2), 0), bottom = std::min(std::max<int>(r1, r2), GRID_ROWS - 1);
    int rows = std::max(bottom - top + 1, 0), cols = std::max(right - left + 1, 0);
    FUZZ_CHECK(count == rows * (2 * cols + 2) + 1);
    if (count == rows * (2 * cols + 2) + 1) {
        const char* p = buffer;
        for (int row = top; row < top + rows; ++row) {
            for (int col = left; col < left + cols; ++col) {
                FUZZ_CHECK(static_cast<uint8_t>(*p++) == shadow.Cells[col][row].Lead);
                FUZZ_CHECK(static_cast<uint8_t>(*p++) == shadow.Cells[col][row].Trail);
            }
            FUZZ_CHECK(p[0] == '\r' && p[1] == '\n');
            p += 2;
        }
        FUZZ_CHECK(*p == '\0');
        for (int k = count; k < REGION_TEXT_SIZE; ++k) FUZZ_CHECK(static_cast<uint8_t>(buffer[k]) == UNTOUCHED);
    }
    std::free(buffer);
}

// About how long a shape of these corners takes, in units of one line cell, to keep each input within
// COST_BUDGET.
int64_t PlotCost(int kind, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    int64_t w = std::abs(x1 - x0) + 1, h = std::abs(y1 - y0) + 1;
    switch (kind) {
    case 0: return std::max(w, h);
    case 1: return w + h;
    case 2: return std::min<int64_t>(w, MAX_BLOCK_EXTENT + 1) * std::min<int64_t>(h, MAX_BLOCK_EXTENT + 1) / 2;
    case 3: return 2 * std::max(w, h);
    default: return 1;
    }
}

}   // namespace

int FuzzShapes(const uint8_t* data, size_t size) {
    TFuzzInput in(data, size);
    TCellGrid grid;
    TShadow shadow;
    shadow.Fill(BLANK_CELL);
    int64_t budget = COST_BUDGET;
    for (int op = 0; op < MAX_OPS && !in.Done(); ++op) {
        uint8_t code = in.Byte();
        int mode = (code >> 3) & 3;
        int16_t x0 = MapCoord(in.Int16(), mode), y0 = MapCoord(in.Int16(), mode);
        int16_t x1 = MapCoord(in.Int16(), mode), y1 = MapCoord(in.Int16(), mode);
        budget -= PlotCost(code & 7, x0, y0, x1, y1);
        if (budget < 0) break;
        switch (code & 7) {
        case 0: CheckLine(x0, y0, x1, y1); break;
        case 1: CheckFrame(x0, y0, x1, y1); break;
        case 2: CheckBlock(x0, y0, Capped(x0, x1, MAX_BLOCK_EXTENT), Capped(y0, y1, MAX_BLOCK_EXTENT)); break;
        case 3: CheckEllipse(x0, y0, x1, y1); break;
        case 4: CheckRegionText(grid, shadow, x0, y0, x1, y1); break;
        case 5: {   // any two bytes, NUL and single-byte characters included
            Cell cell{static_cast<uint8_t>(x1), static_cast<uint8_t>(y1)};
            bool inside = x0 >= 0 && x0 < GRID_COLS && y0 >= 0 && y0 < GRID_ROWS;
            FUZZ_CHECK(grid.Put(x0, y0, cell) == inside);
            if (inside) shadow.Cells[x0][y0] = cell;
            break;
        }
        case 6: {
            Cell cell{static_cast<uint8_t>(x0), static_cast<uint8_t>(y0)};
            grid.Fill(cell);
            shadow.Fill(cell);
            break;
        }
        default: {
            TCellRect r = NormalizeCorners(x0, y0, x1, y1);
            FUZZ_CHECK(r.Left == std::min(x0, x1) && r.Right == std::max(x0, x1));
            FUZZ_CHECK(r.Top == std::min(y0, y1) && r.Bottom == std::max(y0, y1));
        }
        }
    }
    CheckGrid(grid, shadow);
    return 0;
}
