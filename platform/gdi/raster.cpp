// The raster core: clipped spans and rectangles with mix modes, and the dirty box of each primitive.
#include "platform/gdi/raster.h"

#include <algorithm>
#include <cstdint>

namespace gdi {

TRaster::TRaster(TDeviceContext& c) : dc(c), surface(c.Surface) {}

TRaster::~TRaster() {
    if (touched && surface)
        surface->MarkDirty(RECT{static_cast<int16_t>(touchedLeft), static_cast<int16_t>(touchedTop),
                                static_cast<int16_t>(touchedRight), static_cast<int16_t>(touchedBottom)});
}

void TRaster::Touch(int left, int top, int right, int bottom) {
    if (!touched) {
        touchedLeft = left, touchedTop = top, touchedRight = right, touchedBottom = bottom;
        touched = true;
        return;
    }
    touchedLeft = std::min(touchedLeft, left);
    touchedTop = std::min(touchedTop, top);
    touchedRight = std::max(touchedRight, right);
    touchedBottom = std::max(touchedBottom, bottom);
}

void TRaster::Span(int y, int x0, int x1, int rop2, uint32_t pixel) { Fill(x0, y, x1, y + 1, rop2, pixel); }

namespace {

void MixRow(uint32_t* row, int l, int r, int rop2, uint32_t pixel) {
    switch (rop2) {
    case R2_COPYPEN: std::fill(row + l, row + r, pixel); break;
    case R2_NOT:
        for (int x = l; x < r; ++x) row[x] = ~row[x] & 0xFFFFFF;
        break;
    default:
        for (int x = l; x < r; ++x) row[x] = Mix(rop2, pixel, row[x]);
    }
}

}  // namespace

void TRaster::Spans(int top, const int* minX, const int* maxX, int rows, int rop2, uint32_t pixel) {
    if (rop2 == R2_NOP || rows <= 0) return;
    int left = INT32_MAX, right = INT32_MIN;
    for (int i = 0; i < rows; ++i)
        if (minX[i] < maxX[i]) left = std::min(left, minX[i]), right = std::max(right, maxX[i]);
    if (left >= right) return;
    ForEachClip(left, top, right, top + rows, [&](int l, int t, int r, int b) {
        int width = surface->Width();
        for (int y = t; y < b; ++y) {
            int x0 = std::max(minX[y - top], l), x1 = std::min(maxX[y - top], r);
            if (x0 < x1) MixRow(surface->Pixels() + static_cast<size_t>(y) * width, x0, x1, rop2, pixel);
        }
    });
}

void TRaster::Fill(int left, int top, int right, int bottom, int rop2, uint32_t pixel) {
    if (rop2 == R2_NOP) return;
    ForEachClip(left, top, right, bottom, [&](int l, int t, int r, int b) {
        int width = surface->Width();
        for (int y = t; y < b; ++y) MixRow(surface->Pixels() + static_cast<size_t>(y) * width, l, r, rop2, pixel);
    });
}

}  // namespace gdi
