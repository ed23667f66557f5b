// The plain pixel loops; see plain_loops.h. The glyph pattern changes at every call so the compiler
// cannot fold the writes away, and the buffers are clobbered after each loop.
#include "bench/app/plain_loops.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace bench {

void TPlainScreen::Cell(int x, int y)
{
    seed = seed * 1664525u + 1013904223u;
    const uint32_t text = 0x000000, background = 0xFFFFFF;
    for (int row = 0; row < 16; ++row) {
        const uint32_t bits = (seed >> (row & 15)) & 0xFFFF;
        uint32_t* line = pixels.data() + size_t(y + row) * width + x;
        for (int col = 0; col < 16; ++col)
            line[col] = (bits >> (15 - col)) & 1 ? text : background;
    }
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
}

void TPlainScreen::Invert(const std::vector<int>& at)
{
    uint32_t* p = pixels.data();
    for (int i : at)
        p[i] ^= 0xFFFFFF;
    benchmark::DoNotOptimize(p);
    benchmark::ClobberMemory();
}

void TPlainScreen::Fill()
{
    seed = seed * 1664525u + 1013904223u;
    std::fill(pixels.begin(), pixels.end(), seed & 0xFFFFFF);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
}

void TPlainScreen::CopyOut()
{
    out.resize(pixels.size());
    std::copy(pixels.begin(), pixels.end(), out.begin());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
}

}  // namespace bench
