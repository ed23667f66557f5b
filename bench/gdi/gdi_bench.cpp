// SPDX-License-Identifier: MIT
// Painting costs of the graphics layer beside plain loops that write the same number of pixels:
// the 40 x 25 grid of double-byte cells (TextOut, opaque) and a 640-pixel diagonal drawn with the
// 2-pixel pen in R2_NOT. The "ratio" counters compare the two, measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/surface_dc.h"

namespace {

constexpr int COLUMNS = 40, ROWS = 25, CELL = 16, TOP = 36;
// A few different characters, so the grid is not one glyph over and over.
const char* const CELLS[] = {"\x81\x9C", "\x84\xAA", "\x8F\x49", "\x81\x40", "\x82\xA0", "\x88\x9F"};

struct TScreen {
    gdi::TSurface Surface{641, TOP + ROWS* CELL + 1, 0xFFFFFF};
    HDC Dc = gdi::CreateSurfaceDC(&Surface, POINT{}, gdi::TRegion(RECT{0, 0, 641, TOP + ROWS* CELL + 1}));
    ~TScreen() { gdi::DeleteSurfaceDC(Dc); }
};

void PaintGrid(HDC dc) {
    for (int col = 0; col < COLUMNS; ++col)
        for (int row = 0; row < ROWS; ++row) TextOut(dc, col * CELL, TOP + row * CELL, CELLS[(col + row) % 6], 2);
}

// The same 256 000 pixel writes, cell by cell, with no glyphs, clipping or handles.
void PlainGrid(gdi::TSurface& s, uint32_t value) {
    uint32_t* p = s.Pixels();
    int stride = s.Width();
    for (int col = 0; col < COLUMNS; ++col)
        for (int row = 0; row < ROWS; ++row) {
            uint32_t v = value ^ static_cast<uint32_t>(col + row);
            for (int y = 0; y < CELL; ++y) {
                uint32_t* line = p + static_cast<size_t>(TOP + row * CELL + y) * stride + col * CELL;
                for (int x = 0; x < CELL; ++x) line[x] = v;
            }
        }
    benchmark::DoNotOptimize(p);
    benchmark::ClobberMemory();
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_PaintGrid(benchmark::State& state) {
    TScreen screen;
    SelectObject(screen.Dc, HFONT(GetStockObject(SYSTEM_FIXED_FONT)));
    PaintGrid(screen.Dc);   // glyphs cached before timing
    for (auto _ : state) {
        PaintGrid(screen.Dc);
        screen.Surface.TakeDirty();
    }
    state.SetItemsProcessed(state.iterations() * COLUMNS * ROWS);
}
BENCHMARK(BM_PaintGrid);

void BM_PlainGrid(benchmark::State& state) {
    TScreen screen;
    uint32_t v = 0;
    for (auto _ : state) PlainGrid(screen.Surface, ++v);
    state.SetItemsProcessed(state.iterations() * COLUMNS * ROWS);
}
BENCHMARK(BM_PlainGrid);

// Both in one run, alternating, so the ratio does not depend on the machine's mood between runs.
void BM_GridRatio(benchmark::State& state) {
    TScreen screen;
    PaintGrid(screen.Dc);
    double painted = 0, plain = 0;
    uint32_t v = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        PaintGrid(screen.Dc);
        screen.Surface.TakeDirty();
        auto t1 = std::chrono::steady_clock::now();
        PlainGrid(screen.Surface, ++v);
        auto t2 = std::chrono::steady_clock::now();
        painted += Seconds(t1 - t0);
        plain += Seconds(t2 - t1);
    }
    state.counters["ratio"] = painted / plain;
}
BENCHMARK(BM_GridRatio);

struct TDiagonal {
    gdi::TSurface Surface{642, 642, 0xFFFFFF};
    HDC Dc = gdi::CreateSurfaceDC(&Surface, POINT{}, gdi::TRegion(RECT{0, 0, 642, 642}));
    HPEN Pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    int Covered = 0;
    TDiagonal() {
        SelectObject(Dc, Pen);
        SetROP2(Dc, R2_NOT);
        Draw();
        for (int i = 0; i < 642 * 642; ++i) Covered += Surface.Pixels()[i] == 0;
        Draw();
    }
    ~TDiagonal() {
        SelectObject(Dc, HPEN(GetStockObject(BLACK_PEN)));
        DeleteObject(Pen);
        gdi::DeleteSurfaceDC(Dc);
    }
    void Draw() {
        MoveTo(Dc, 1, 1);
        LineTo(Dc, 641, 641);
        Surface.TakeDirty();
    }
    // Inverts Covered pixels along the diagonal, three a row, with nothing else.
    void Plain() {
        uint32_t* p = Surface.Pixels();
        int left = Covered;
        for (int y = 0; left > 0; ++y)
            for (int x = y; x < y + 3 && left > 0; ++x, --left) p[y * 642 + x] = ~p[y * 642 + x] & 0xFFFFFF;
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
    }
};

void BM_NotDiagonal(benchmark::State& state) {
    TDiagonal d;
    for (auto _ : state) d.Draw();
    state.counters["pixels"] = d.Covered;
}
BENCHMARK(BM_NotDiagonal);

void BM_PlainDiagonal(benchmark::State& state) {
    TDiagonal d;
    for (auto _ : state) d.Plain();
}
BENCHMARK(BM_PlainDiagonal);

void BM_DiagonalRatio(benchmark::State& state) {
    TDiagonal d;
    double drawn = 0, plain = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        d.Draw();
        auto t1 = std::chrono::steady_clock::now();
        d.Plain();
        auto t2 = std::chrono::steady_clock::now();
        drawn += Seconds(t1 - t0);
        plain += Seconds(t2 - t1);
    }
    state.counters["ratio"] = drawn / plain;
}
BENCHMARK(BM_DiagonalRatio);

}   // namespace
