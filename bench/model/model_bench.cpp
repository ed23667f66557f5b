// SPDX-License-Identifier: MIT
// Speed of the picture model: the whole grid's text, and each shape on its largest form in the grid,
// plotted through a per-cell operation that stores into a grid as the canvas does (without drawing).
#include <benchmark/benchmark.h>

#include "model/cell_grid.h"
#include "model/rasterisers.h"

namespace {

using ShapeFunction = void (*)(int16_t, int16_t, int16_t, int16_t, PlotFn);

void BM_RegionTextWholeGrid(benchmark::State& state) {
    TCellGrid grid;
    static char text[REGION_TEXT_SIZE];
    for (auto _ : state) {
        benchmark::DoNotOptimize(grid.RegionText(0, 0, 39, 24, text));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * REGION_TEXT_SIZE);
}
BENCHMARK(BM_RegionTextWholeGrid);

void BM_Shape(benchmark::State& state, ShapeFunction shape, int16_t x1, int16_t y1) {
    TCellGrid grid;
    auto store = [&grid](int16_t col, int16_t row) { grid.Put(col, row, Cell{0x81, 0xA1}); };
    PlotFn plot = MakePlotFn(store);
    for (auto _ : state) {
        shape(0, 0, x1, y1, plot);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(grid.Bytes);
}
BENCHMARK_CAPTURE(BM_Shape, Line_0_0_to_39_24, PlotLine, 39, 24);
BENCHMARK_CAPTURE(BM_Shape, LineSoft_0_0_to_39_24, PlotLineSoft, 39, 24);
#if KIVREL_NATIVE_EXTENDED
BENCHMARK_CAPTURE(BM_Shape, LineNative_0_0_to_39_24, PlotLineNative, 39, 24);
#endif
BENCHMARK_CAPTURE(BM_Shape, FrameWholeGrid, PlotFrame, 39, 24);
BENCHMARK_CAPTURE(BM_Shape, BlockWholeGrid, PlotBlock, 39, 24);
BENCHMARK_CAPTURE(BM_Shape, EllipseWholeGrid, PlotEllipse, 39, 24);

}   // namespace
