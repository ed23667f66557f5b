// SPDX-License-Identifier: MIT
// One drag step per tool through the real message loop: a pointer move queued on the headless display,
// then everything dispatched, drawn and presented. Beside it, in the same run, the plain loop that
// writes the step's pixels: one opaque cell for the pen, the two inverted strokes (erase and draw) for
// a preview. Also counts operator new calls inside the dispatch.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/app/allocation_counter.h"
#include "bench/app/drag_cases.h"
#include "bench/app/figures.h"
#include "bench/app/plain_loops.h"

namespace bench {

namespace {

// The pixels a preview stroke at A and at B covers, read from the presented frames.
void PreviewPixels(const TDragCase& c, std::vector<int>& atA, std::vector<int>& atB) {
    const std::vector<uint32_t> start = FramePixels();   // the stroke of no length at the anchor
    PointAtCell(c.A);
    Pump();
    atA = Differing(start, FramePixels());
    PointAtCell(c.B);
    Pump();
    atB = Differing(start, FramePixels());
}

struct TStepTotals {
    double ProgramNs = 0, PlainNs = 0;
    uint64_t Allocations = 0, Bytes = 0;
};

// The timed steps, each followed by the plain loop for the same pixels (timed in batches of 32).
template <class F>
TStepTotals MeasureSteps(benchmark::State& state, const TDragCase& c, F&& plainStep) {
    TStepTotals totals;
    const uint64_t bytesBefore = BytesPresented();
    uint64_t i = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        PointAtCell(i & 1 ? c.B : c.A);
        const uint64_t before = AllocationCount();
        Pump();
        totals.Allocations += AllocationCount() - before;
        const auto t1 = std::chrono::steady_clock::now();
        const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
        state.SetIterationTime(ns * 1e-9);
        totals.ProgramNs += ns;
        totals.PlainNs += PlainNanoseconds(32, [&] { plainStep(i); });
        ++i;
    }
    totals.Bytes = BytesPresented() - bytesBefore;
    return totals;
}

void RunDragStep(benchmark::State& state, const TDragCase& c) {
    StartDrag(c);
    if (!MainWindow().Dragging()) {
        state.SkipWithError("the press did not start a drag");
        return;
    }
    std::vector<int> atA, atB;
    if (c.Tool != TOOL_PEN) PreviewPixels(c, atA, atB);
    if (c.Tool != TOOL_PEN && (atA.empty() || atB.empty())) {
        state.SkipWithError("the preview drew nothing");
        EndDrag();
        return;
    }
    TPlainScreen plain(FrameWidth(), FrameHeight());
    const POINT cellA = MainWindow().CellOrigin(c.A), cellB = MainWindow().CellOrigin(c.B);
    for (uint64_t i = 0; i < 8; ++i) DragStep(c, i);   // warm: glyphs cached, queues grown

    const TStepTotals totals = MeasureSteps(state, c, [&](uint64_t i) {
        if (c.Tool == TOOL_PEN) {
            const POINT at = i & 1 ? cellB : cellA;
            plain.Cell(at.x, at.y);
        } else {
            plain.Invert(atA);
            plain.Invert(atB);
        }
    });
    const bool plotted = MainWindow().Grid().Get(c.A.Col, c.A.Row) == Cell::FromChar(MainWindow().CurrentChar());
    EndDrag();
    if (c.Tool == TOOL_PEN && !plotted) {
        state.SkipWithError("the pen did not plot its cell");
        return;
    }

    const double n = static_cast<double>(state.iterations());
    const TFigure f{totals.ProgramNs / n / 1000, totals.PlainNs / n / 1000, double(totals.Allocations) / n,
                    c.Tool == TOOL_PEN ? 256.0 : double(atA.size() + atB.size()), double(totals.Bytes) / n};
    state.counters["plain_us"] = f.PlainMicros;
    state.counters["ratio"] = f.PlainMicros > 0 ? f.ProgramMicros / f.PlainMicros : 0;
    state.counters["allocs_per_step"] = f.AllocsPerOp;
    state.counters["pixels"] = f.Pixels;
    state.counters["bytes_presented"] = f.BytesPresented;
    RecordFigure(c.Name, f);
}

void BM_DragStepPen(benchmark::State& state) { RunDragStep(state, DRAG_PEN); }
void BM_DragStepLine(benchmark::State& state) { RunDragStep(state, DRAG_LINE); }
void BM_DragStepRect(benchmark::State& state) { RunDragStep(state, DRAG_RECT); }

}   // namespace

BENCHMARK(BM_DragStepPen)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStepLine)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStepRect)->UseManualTime()->Unit(benchmark::kMicrosecond);

}   // namespace bench
