// SPDX-License-Identifier: MIT
// The release of the largest shapes, corner to corner over the whole grid (block, frame, ellipse, the
// longest line): the preview erased and every cell of the shape stored and drawn, through the real
// message loop. Only the release is timed; the press and the move before it are not. Beside it the
// plain loop: the preview's pixels inverted and one opaque cell written per plotted cell.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/app/allocation_counter.h"
#include "bench/app/figures.h"
#include "bench/app/plain_loops.h"
#include "bench/app/program_session.h"
#include "model/rasterisers.h"
#include "panel/panel_ids.h"

namespace bench {

namespace {

constexpr TCellPos CORNER{0, 0}, FAR_CORNER{GRID_COLS - 1, GRID_ROWS - 1};

// The cells the shape's rule plots, in its order (a cell plotted twice appears twice).
std::vector<TCellPos> ShapeCells(int16_t tool) {
    std::vector<TCellPos> cells;
    auto put = [&](int16_t col, int16_t row) { cells.push_back(TCellPos{col, row}); };
    const PlotFn plot = MakePlotFn(put);
    const int16_t c0 = CORNER.Col, r0 = CORNER.Row, c1 = FAR_CORNER.Col, r1 = FAR_CORNER.Row;
    switch (tool) {
    case TOOL_LINE: PlotLine(c0, r0, c1, r1, plot); break;
    case TOOL_FRAME: PlotFrame(c0, r0, c1, r1, plot); break;
    case TOOL_BLOCK: PlotBlock(c0, r0, c1, r1, plot); break;
    case TOOL_ELLIPSE: PlotEllipse(c0, r0, c1, r1, plot); break;
    default: break;
    }
    return cells;
}

void PressAndMove() {
    PointAtCell(CORNER);
    Press();
    Pump();
    PointAtCell(FAR_CORNER);
    Pump();
}

void RunRelease(benchmark::State& state, const char* name, int16_t tool) {
    SelectTool(tool);
    // The preview's pixels at the release point, from the frames before and after the move.
    PointAtCell(CORNER);
    Press();
    Pump();
    const std::vector<uint32_t> start = FramePixels();
    PointAtCell(FAR_CORNER);
    Pump();
    const std::vector<int> preview = Differing(start, FramePixels());
    Release();
    Pump();

    const std::vector<TCellPos> cells = ShapeCells(tool);
    const Cell drawn = Cell::FromChar(MainWindow().CurrentChar());
    if (preview.empty() || cells.empty() ||
        !(MainWindow().Grid().Get(cells.front().Col, cells.front().Row) == drawn)) {
        state.SkipWithError("the drag did not draw the shape");
        return;
    }
    std::vector<POINT> origins;
    for (TCellPos cell : cells) origins.push_back(MainWindow().CellOrigin(cell));
    TPlainScreen plain(FrameWidth(), FrameHeight());

    uint64_t allocs = 0, bytes = 0;
    double programNs = 0, plainNs = 0;
    for (auto _ : state) {
        PressAndMove();
        const auto t0 = std::chrono::steady_clock::now();
        Release();
        const uint64_t before = AllocationCount(), bytesBefore = BytesPresented();
        Pump();
        allocs += AllocationCount() - before;
        bytes += BytesPresented() - bytesBefore;
        const auto t1 = std::chrono::steady_clock::now();
        const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
        state.SetIterationTime(ns * 1e-9);
        programNs += ns;
        plainNs += PlainNanoseconds(4, [&] {
            plain.Invert(preview);
            for (const POINT& p : origins) plain.Cell(p.x, p.y);
        });
    }
    const double n = static_cast<double>(state.iterations());
    const TFigure f{programNs / n / 1000, plainNs / n / 1000, double(allocs) / n,
                    double(preview.size() + 256 * origins.size()), double(bytes) / n};
    state.counters["plain_us"] = f.PlainMicros;
    state.counters["ratio"] = f.PlainMicros > 0 ? f.ProgramMicros / f.PlainMicros : 0;
    state.counters["cells"] = double(origins.size());
    state.counters["allocs"] = f.AllocsPerOp;
    state.counters["bytes_presented"] = f.BytesPresented;
    RecordFigure(name, f);
}

void BM_ReleaseBlock(benchmark::State& state) { RunRelease(state, "release_block", TOOL_BLOCK); }
void BM_ReleaseFrame(benchmark::State& state) { RunRelease(state, "release_frame", TOOL_FRAME); }
void BM_ReleaseEllipse(benchmark::State& state) { RunRelease(state, "release_ellipse", TOOL_ELLIPSE); }
void BM_ReleaseLine(benchmark::State& state) { RunRelease(state, "release_line", TOOL_LINE); }

}   // namespace

BENCHMARK(BM_ReleaseBlock)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReleaseFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReleaseEllipse)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReleaseLine)->UseManualTime()->Unit(benchmark::kMicrosecond);

}   // namespace bench
