// SPDX-License-Identifier: MIT
// The raster core: clipped spans and rectangles with mix modes, and the dirty boxes of each primitive.
#include "platform/gdi/raster.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/gdi/pixel_memory.h"

namespace gdi {

TRaster::TRaster(TDeviceContext& c) : dc(c), surface(c.Surface) {}

TRaster::~TRaster() {
    if (surface)
        for (int i = 0; i < boxCount; ++i) surface->MarkDirty(boxes.Box[i]);
}

void TRaster::Touch(int left, int top, int right, int bottom) {
    RECT box{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
             static_cast<int16_t>(bottom)};
    if (boxCount > 0) {
        RECT& last = boxes.Box[boxCount - 1];
        if (MergeIfCheap(last, box)) return;
        if (boxCount == BOX_LIMIT) {   // the surface merges further; widening here would cover far more
            for (int i = 0; surface && i < boxCount; ++i) surface->MarkDirty(boxes.Box[i]);
            boxCount = 0;
        }
    }
    boxes.Box[boxCount++] = box;
}

void TRaster::Span(int y, int x0, int x1, int rop2, uint32_t pixel) { Fill(x0, y, x1, y + 1, rop2, pixel); }

namespace {

constexpr int WIDE_FILL = 16;   // pixels a row from which a plain fill copies rows

// A rectangle of n pixels a row and `rows` rows, from row (pitch `width` pixels) down, all set to pixel:
// its first row filled (FillPixels), then copied to the others, so no loop of ours runs a pixel at a time.
void FillWide(uint32_t* row, int n, int rows, int width, uint32_t pixel) {
    FillPixels(row, static_cast<size_t>(n), pixel);
    for (int y = 1; y < rows; ++y) std::memcpy(row + static_cast<size_t>(y) * width, row, n * sizeof *row);
}

}   // namespace

void TRaster::Fill(int left, int top, int right, int bottom, int rop2, uint32_t pixel) {
    if (rop2 == R2_NOP) return;
    if (rop2 == R2_COPYPEN && right - left >= WIDE_FILL) {
        ForEachClip(left, top, right, bottom, [&](int l, int t, int r, int b) {
            const int width = surface->Width();
            uint32_t* row = surface->Pixels() + static_cast<size_t>(t) * width + l;
            if (r - l >= WIDE_FILL)
                FillWide(row, r - l, b - t, width, pixel);
            else
                for (int y = t; y < b; ++y, row += width) std::fill_n(row, r - l, pixel);
        });
        return;
    }
    WithMix(rop2, pixel, [&](auto mix) {
        ForEachClip(left, top, right, bottom, [&](int l, int t, int r, int b) {
            const int width = surface->Width();
            uint32_t* row = surface->Pixels() + static_cast<size_t>(t) * width;
            row += l;
            if (r - l == 1) {   // a one-pixel column (a frame's side): one pixel a row, nothing else
                for (int y = t; y < b; ++y, row += width) row[0] = mix(row[0]);
            } else if (r - l == 2) {   // both pixels as one group, which the compiler mixes at once
                for (int y = t; y < b; ++y, row += width) {
                    uint32_t pair[2];
                    std::memcpy(pair, row, sizeof pair);
                    pair[0] = mix(pair[0]), pair[1] = mix(pair[1]);
                    std::memcpy(row, pair, sizeof pair);
                }
            } else {
                for (int y = t; y < b; ++y, row += width) MixRun(row, r - l, mix);
            }
        });
    });
}

}   // namespace gdi
