// The raster core: clipped spans and rectangles with mix modes, and the dirty boxes of each primitive.
#include "platform/gdi/raster.h"

#include <algorithm>
#include <cstdint>

namespace gdi {

TRaster::TRaster(TDeviceContext& c) : dc(c), surface(c.Surface) {}

TRaster::~TRaster() {
    if (surface)
        for (int i = 0; i < boxCount; ++i) surface->MarkDirty(boxes[i]);
}

void TRaster::Touch(int left, int top, int right, int bottom) {
    RECT box{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
             static_cast<int16_t>(bottom)};
    if (boxCount > 0) {
        RECT& last = boxes[boxCount - 1];
        if (MergeIfCheap(last, box)) return;
        if (boxCount == BOX_LIMIT) {
            last = RECT{std::min(last.left, box.left), std::min(last.top, box.top), std::max(last.right, box.right),
                        std::max(last.bottom, box.bottom)};
            return;
        }
    }
    boxes[boxCount++] = box;
}

void TRaster::Span(int y, int x0, int x1, int rop2, uint32_t pixel) { Fill(x0, y, x1, y + 1, rop2, pixel); }

namespace {

constexpr int SPAN_BAND = 32;   // rows per dirty box of Spans

// Calls f with the mix mode as a pixel operation, so the mode is chosen once per primitive, not per row.
template <class F>
void WithMix(int rop2, uint32_t pixel, F&& f) {
    switch (rop2) {
    case R2_COPYPEN: f([pixel](uint32_t) { return pixel; }); break;
    case R2_NOT: f([](uint32_t d) { return ~d & 0xFFFFFFu; }); break;
    default: f([rop2, pixel](uint32_t d) { return Mix(rop2, pixel, d); });
    }
}

// n pixels from p through mix, four at a time: straight-line groups the compiler turns into vector
// operations, with no loop set-up cost for the few pixels of a thin line's row.
template <class M>
inline void MixRun(uint32_t* p, int n, M mix) {
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        uint32_t a = mix(p[x]), b = mix(p[x + 1]), c = mix(p[x + 2]), d = mix(p[x + 3]);
        p[x] = a, p[x + 1] = b, p[x + 2] = c, p[x + 3] = d;
    }
    switch (n - x) {
    case 3: p[x + 2] = mix(p[x + 2]); [[fallthrough]];
    case 2: p[x + 1] = mix(p[x + 1]); [[fallthrough]];
    case 1: p[x] = mix(p[x]); break;
    default: break;
    }
}

}  // namespace

void TRaster::Spans(int top, const int* minX, const int* maxX, int rows, int rop2, uint32_t pixel) {
    if (rop2 == R2_NOP || rows <= 0 || surface == nullptr) return;
    // Rows above and below the surface are skipped without looking at them.
    const int first = std::max(top, 0), end = std::min(top + rows, surface->Height());
    if (first >= end) return;
    const int width = surface->Width();
    WithMix(rop2, pixel, [&](auto mix) {
        for (const RECT& c : dc.Clip.Rects()) {
            const int l = std::max<int>(c.left, 0), r = std::min<int>(c.right, width);
            const int t = std::max<int>(c.top, first), b = std::min<int>(c.bottom, end);
            if (l >= r || t >= b) continue;
            // One box per band of the rows mixed, its sides what was mixed there. Bands lie on fixed
            // rows of the surface, so the boxes of a preview drawn and erased coincide.
            uint32_t* row = surface->Pixels() + static_cast<size_t>(t) * width;
            const int* lo = minX + (t - top);
            const int* hi = maxX + (t - top);
            for (int band = t, bandEnd; band < b; band = bandEnd) {
                bandEnd = std::min(band / SPAN_BAND * SPAN_BAND + SPAN_BAND, b);
                int left = INT32_MAX, right = INT32_MIN;
                for (int y = band; y < bandEnd; ++y, row += width, ++lo, ++hi) {
                    const int x0 = std::max(*lo, l), x1 = std::min(*hi, r);
                    if (x0 >= x1) continue;
                    MixRun(row + x0, x1 - x0, mix);
                    left = std::min(left, x0), right = std::max(right, x1);
                }
                if (left < right) Touch(left, band, right, bandEnd);
            }
        }
    });
}

void TRaster::Fill(int left, int top, int right, int bottom, int rop2, uint32_t pixel) {
    if (rop2 == R2_NOP) return;
    WithMix(rop2, pixel, [&](auto mix) {
        ForEachClip(left, top, right, bottom, [&](int l, int t, int r, int b) {
            const int width = surface->Width();
            uint32_t* row = surface->Pixels() + static_cast<size_t>(t) * width;
            row += l;
            if (r - l == 1) {   // a one-pixel column (a frame's side): one pixel a row, nothing else
                for (int y = t; y < b; ++y, row += width) row[0] = mix(row[0]);
            } else if (r - l == 2) {
                for (int y = t; y < b; ++y, row += width) row[0] = mix(row[0]), row[1] = mix(row[1]);
            } else {
                for (int y = t; y < b; ++y, row += width) MixRun(row, r - l, mix);
            }
        });
    });
}

}  // namespace gdi
