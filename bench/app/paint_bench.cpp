// SPDX-License-Identifier: MIT
// A full paint of the main window: InvalidateRect of the whole client area, then UpdateWindow, which
// erases the background and draws the canvas frame and all 1000 cells. Beside it the plain loop: the
// client area filled once and 1000 opaque cells written. A second figure repaints every window of the
// program (main window, panel and controls) and presents the frame, beside the same plain loop plus a
// copy of the whole client area.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/app/allocation_counter.h"
#include "bench/app/figures.h"
#include "bench/app/plain_loops.h"
#include "bench/app/program_session.h"
#include "panel/tool_panel.h"

namespace bench {

namespace {

std::vector<POINT> AllCellOrigins() {
    std::vector<POINT> origins;
    for (int16_t col = 0; col < GRID_COLS; ++col)
        for (int16_t row = 0; row < GRID_ROWS; ++row)
            origins.push_back(MainWindow().CellOrigin(TCellPos{col, row}));
    return origins;
}

void InvalidateEveryWindow() {
    const HWND panel = MainWindow().ToolPanel()->HWindow;
    InvalidateRect(MainWindow().HWindow, nullptr, TRUE);
    InvalidateRect(panel, nullptr, TRUE);
    for (HWND c = GetWindow(panel, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) InvalidateRect(c, nullptr, TRUE);
}

void RunPaint(benchmark::State& state, bool everyWindow) {
    const HWND main = MainWindow().HWindow;
    const std::vector<POINT> origins = AllCellOrigins();
    TPlainScreen plain(FrameWidth(), FrameHeight());
    const double pixels = double(FrameWidth()) * FrameHeight() + 256.0 * origins.size();
    Pump();

    uint64_t allocs = 0;
    double programNs = 0, plainNs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const uint64_t before = AllocationCount();
        if (everyWindow) {
            InvalidateEveryWindow();
            Pump();
        } else {
            InvalidateRect(main, nullptr, TRUE);
            UpdateWindow(main);
        }
        allocs += AllocationCount() - before;
        const auto t1 = std::chrono::steady_clock::now();
        if (!everyWindow) Pump();   // what UpdateWindow left: children, the presentation
        const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
        state.SetIterationTime(ns * 1e-9);
        programNs += ns;
        plainNs += PlainNanoseconds(2, [&] {
            plain.Fill();
            for (const POINT& p : origins) plain.Cell(p.x, p.y);
            if (everyWindow) plain.CopyOut();
        });
    }
    const double n = static_cast<double>(state.iterations());
    const TFigure f{programNs / n / 1000, plainNs / n / 1000, double(allocs) / n,
                    everyWindow ? pixels + double(FrameWidth()) * FrameHeight() : pixels};
    state.counters["plain_us"] = f.PlainMicros;
    state.counters["ratio"] = f.PlainMicros > 0 ? f.ProgramMicros / f.PlainMicros : 0;
    state.counters["allocs"] = f.AllocsPerOp;
    RecordFigure(everyWindow ? "paint_all_presented" : "paint_main", f);
}

void BM_FullPaint(benchmark::State& state) { RunPaint(state, false); }
void BM_FullPaintAllPresented(benchmark::State& state) { RunPaint(state, true); }

}   // namespace

BENCHMARK(BM_FullPaint)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullPaintAllPresented)->UseManualTime()->Unit(benchmark::kMicrosecond);

}   // namespace bench
