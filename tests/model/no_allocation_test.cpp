// SPDX-License-Identifier: MIT
// The shapes and the region text allocate nothing: this binary counts every operator new, and the
// operations run with a per-cell operation that itself only writes into a grid.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "model/cell_grid.h"
#include "model/rasterisers.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

TEST(Model, ShapesAndRegionTextAllocateNothing) {
    TCellGrid grid;
    auto store = [&grid](int16_t col, int16_t row) { grid.Put(col, row, Cell{0x81, 0xA1}); };
    PlotFn plot = MakePlotFn(store);
    static char text[REGION_TEXT_SIZE];

    long before = allocations.load();
    PlotLine(0, 0, 39, 24, plot);
    PlotLineSoft(-5, 30, 45, -7, plot);
    PlotFrame(0, 0, 39, 24, plot);
    PlotBlock(39, 24, 0, 0, plot);
    PlotEllipse(0, 0, 39, 24, plot);
    int written = grid.RegionText(0, 0, 39, 24, text);
    long during = allocations.load() - before;

    EXPECT_EQ(during, 0);
    EXPECT_EQ(written, REGION_TEXT_SIZE);
    EXPECT_NE(grid.Get(0, 0), BLANK_CELL);   // the operations really ran through the per-cell operation
}

}   // namespace
