// The raster core every primitive writes through: spans and rectangles in surface coordinates, clipped
// to the context's clip region and the surface, combined with the screen by a mix mode, and recorded
// as a few dirty boxes per primitive. Not a shape generator: shapes are made elsewhere.
#pragma once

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

// Brush colour as a pixel; false for a hollow brush or a bad handle. Accepts COLOR_xxx + 1.
bool BrushPixel(HBRUSH brush, uint32_t& pixel);

class TRaster {
public:
    explicit TRaster(TDeviceContext& dc);
    ~TRaster();                                  // marks the touched boxes dirty
    TRaster(const TRaster&) = delete;
    TRaster& operator=(const TRaster&) = delete;

    bool Usable() const { return surface != nullptr; }
    // Half-open span [x0, x1) of row y, surface coordinates.
    void Span(int y, int x0, int x1, int rop2, uint32_t pixel);
    // Half-open rectangle, surface coordinates.
    void Fill(int left, int top, int right, int bottom, int rop2, uint32_t pixel);
    void Plot(int x, int y, int rop2, uint32_t pixel) { Span(y, x, x + 1, rop2, pixel); }
    // One span per row from row top on: [minX[i], maxX[i]) of row top + i; rows with minX >= maxX skipped.
    // Dirty boxes are taken per band of rows, so a slanted line is not one box around its whole extent.
    void Spans(int top, const int* minX, const int* maxX, int rows, int rop2, uint32_t pixel);
    // The clip rectangles met with the surface, for primitives with their own inner loops.
    template <class F> void ForEachClip(int left, int top, int right, int bottom, F&& f);
    // Records a drawn box: merged into the last one when that wastes little, else kept apart.
    void Touch(int left, int top, int right, int bottom);
    TSurface* Surface() const { return surface; }

private:
    TDeviceContext& dc;
    TSurface* surface;
    static constexpr int BOX_LIMIT = 16;   // when full, further boxes widen the last one
    RECT boxes[BOX_LIMIT];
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

}  // namespace gdi
