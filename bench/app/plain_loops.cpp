// SPDX-License-Identifier: MIT
// The plain pixel loops; see plain_loops.h. The glyph changes a little at every call and the buffers are
// clobbered after each loop, so the compiler cannot fold the writes away.
#include "bench/app/plain_loops.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace bench {

void TPlainScreen::Cell(int x, int y) {
    // The glyph's 16 x 16 pixels are ready made; the loop only puts them in place, row by row.
    seed = seed * 1664525u + 1013904223u;
    glyph[seed & 255] ^= 0xFFFFFF;
    for (int row = 0; row < 16; ++row)
        std::copy_n(glyph + row * 16, 16, pixels.data() + std::size_t(y + row) * width + x);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
}

void TPlainScreen::Invert(const std::vector<int>& at) {
    uint32_t* p = pixels.data();
    for (int i : at) p[i] ^= 0xFFFFFF;
    benchmark::DoNotOptimize(p);
    benchmark::ClobberMemory();
}

void TPlainScreen::Fill() {
    seed = seed * 1664525u + 1013904223u;
    std::fill(pixels.begin(), pixels.end(), seed & 0xFFFFFF);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
}

void TPlainScreen::CopyOut() {
    out.resize(pixels.size());
    std::copy(pixels.begin(), pixels.end(), out.begin());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
}

}   // namespace bench
