// SPDX-License-Identifier: MIT
// The raster core every primitive writes through: spans and rectangles in surface coordinates, clipped
// to the context's clip region and the surface, combined with the screen by a mix mode, and recorded
// as a few dirty boxes per primitive. Not a shape generator: shapes are made elsewhere.
#pragma once

#include <cstring>

#include "platform/gdi/device_context.h"

namespace gdi {

// Result of a mix mode (R2_xxx) for pen pixel p and screen pixel d, both 0x00RRGGBB.
inline uint32_t Mix(int rop2, uint32_t p, uint32_t d) {
    unsigned code = static_cast<unsigned>(rop2 - 1) & 15;
    uint32_t r = 0;
    if (code & 8) r |= p & d;
    if (code & 4) r |= p & ~d;
    if (code & 2) r |= ~p & d;
    if (code & 1) r |= ~p & ~d;
    return r & 0xFFFFFF;
}

// Calls f with the mix mode as a pixel operation, so the mode is chosen once per primitive, not per row.
template <class F>
void WithMix(int rop2, uint32_t pixel, F&& f) {
    switch (rop2) {
    case R2_COPYPEN: f([pixel](uint32_t) { return pixel; }); break;
    case R2_NOT: f([](uint32_t d) { return ~d & 0xFFFFFFu; }); break;
    default: f([rop2, pixel](uint32_t d) { return Mix(rop2, pixel, d); });
    }
}

// n pixels from p through mix, 4 <= n <= 8: the first four and the last four, both read before either
// is written, so where they overlap each pixel is still mixed once from its old value.
template <class M>
inline void MixFew(uint32_t* p, int n, M mix) {
    uint32_t head[4], tail[4];
    std::memcpy(head, p, sizeof head);
    std::memcpy(tail, p + n - 4, sizeof tail);
    for (uint32_t& v : head) v = mix(v);
    for (uint32_t& v : tail) v = mix(v);
    std::memcpy(p, head, sizeof head);
    std::memcpy(p + n - 4, tail, sizeof tail);
}

// n pixels from p through mix, four at a time: straight-line groups the compiler turns into vector
// operations. The last four are read before anything is written, so the final group may overlap the
// one before it; a thin line's row of 1 to 8 pixels costs no loop.
template <class M>
inline void MixRun(uint32_t* p, int n, M mix) {
    if (n < 4) {
        if (n <= 0) return;
        const uint32_t a = mix(p[0]), b = mix(p[n > 1]), c = mix(p[n - 1]);   // n 1 to 3, overlapping
        p[0] = a, p[n > 1] = b, p[n - 1] = c;
        return;
    }
    if (n <= 8) {
        MixFew(p, n, mix);
        return;
    }
    uint32_t tail[4], group[4];
    std::memcpy(tail, p + n - 4, sizeof tail);
    for (uint32_t& v : tail) v = mix(v);
    for (int x = 0; x < n - 4; x += 4) {
        std::memcpy(group, p + x, sizeof group);
        for (uint32_t& v : group) v = mix(v);
        std::memcpy(p + x, group, sizeof group);
    }
    std::memcpy(p + n - 4, tail, sizeof tail);
}

// Brush colour as a pixel; false for a hollow brush or a bad handle. Accepts COLOR_xxx + 1.
bool BrushPixel(HBRUSH brush, uint32_t& pixel);

class TRaster {
public:
    explicit TRaster(TDeviceContext& dc);
    ~TRaster();   // marks the touched boxes dirty
    TRaster(const TRaster&) = delete;
    TRaster& operator=(const TRaster&) = delete;

    bool Usable() const { return surface != nullptr; }
    // Half-open span [x0, x1) of row y, surface coordinates.
    void Span(int y, int x0, int x1, int rop2, uint32_t pixel);
    // Half-open rectangle, surface coordinates.
    void Fill(int left, int top, int right, int bottom, int rop2, uint32_t pixel);
    void Plot(int x, int y, int rop2, uint32_t pixel) { Span(y, x, x + 1, rop2, pixel); }
    // The clip rectangles met with the surface, for primitives with their own inner loops.
    template <class F>
    void ForEachClip(int left, int top, int right, int bottom, F&& f);
    // Records a drawn box: merged into the last one when that wastes little, else kept apart.
    void Touch(int left, int top, int right, int bottom);
    TSurface* Surface() const { return surface; }

private:
    TDeviceContext& dc;
    TSurface* surface;
    static constexpr int BOX_LIMIT = 16;   // when full, the boxes go to the surface and the list restarts
    // The boxes, left uninitialised: most primitives touch one or two, and clearing all of them cost a
    // tenth of a TextOut.
    union TBoxes {
        TBoxes() {}
        RECT Box[BOX_LIMIT];
    } boxes;
    int boxCount = 0;
};

template <class F>
void TRaster::ForEachClip(int left, int top, int right, int bottom, F&& f) {
    if (surface == nullptr) return;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right > surface->Width()) right = surface->Width();
    if (bottom > surface->Height()) bottom = surface->Height();
    if (left >= right || top >= bottom) return;
    for (const RECT& c : dc.Clip.Rects()) {
        int l = left > c.left ? left : c.left;
        int t = top > c.top ? top : c.top;
        int r = right < c.right ? right : c.right;
        int b = bottom < c.bottom ? bottom : c.bottom;
        if (l < r && t < b) {
            f(l, t, r, b);
            Touch(l, t, r, b);
        }
    }
}

}   // namespace gdi
