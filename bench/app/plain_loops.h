// SPDX-License-Identifier: MIT
// The limit each benchmark is set beside: plain loops that write the same pixels as the program's work
// into a buffer of the window's size, with no device context, clipping, handles or messages. They stand
// for the least any program could do to put the same pixels on the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

class TPlainScreen {
public:
    TPlainScreen(int width, int height) : width(width), height(height), pixels(std::size_t(width) * height) {}

    // One opaque 16 x 16 glyph cell at (x, y): every pixel written, from a ready-made glyph image.
    void Cell(int x, int y);
    // Every pixel at the given positions (y * width + x) inverted, as a stroke in R2_NOT does.
    void Invert(const std::vector<int>& at);
    // The whole buffer filled, as the erasing of a window's background does.
    void Fill();
    // The whole buffer copied out, as a presentation of every pixel does.
    void CopyOut();

    int Width() const { return width; }

private:
    int width, height;
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> out;
    uint32_t seed = 1;
    uint32_t glyph[256] = {};
};

// Nanoseconds for one run of work, timed over runs repetitions (short work is timed in batches, so the
// clock's own cost does not count).
template <class F>
double PlainNanoseconds(int runs, F&& work);

}   // namespace bench

#include <chrono>

template <class F>
double bench::PlainNanoseconds(int runs, F&& work) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) work();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / runs;
}
