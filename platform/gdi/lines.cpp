// Pen lines: MoveTo and LineTo. A line covers its start and leaves out its end. A pen w pixels wide
// stamps a w x w square at every point of the 1-pixel line, its top left at (x - w/2, y - w/2); the
// union of the squares is computed first and each pixel is mixed exactly once, so R2_NOT twice restores.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/gdi/raster.h"

namespace gdi {

namespace {

// Points of the 1-pixel line from (x0, y0) towards (x1, y1), the end point left out.
template <class F>
void WalkLine(int x0, int y0, int x1, int y1, F&& emit) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
        emit(x, y);
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
    }
}

void DrawLine(TDeviceContext& c, int x0, int y0, int x1, int y1) {
    const TGdiObject* pen = LookupObject(c.Pen);
    if (pen == nullptr || pen->Hollow || c.Rop2 == R2_NOP) return;
    if (x0 == x1 && y0 == y1) return;
    int w = pen->PenWidth < 1 ? 1 : pen->PenWidth;
    int off = w / 2;
    int top = std::min(y0, y1) - off;
    int rows = std::abs(y1 - y0) + w;
    // Per row, the covered columns form one interval: the line is monotone and 8-connected.
    std::vector<int> minX(static_cast<size_t>(rows), INT_MAX), maxX(static_cast<size_t>(rows), INT_MIN);
    WalkLine(x0, y0, x1, y1, [&](int x, int y) {
        for (int r = y - off - top; r < y - off - top + w; ++r) {
            minX[r] = std::min(minX[r], x - off);
            maxX[r] = std::max(maxX[r], x - off + w);
        }
    });
    TRaster raster(c);
    uint32_t pixel = PixelOf(pen->Colour);
    raster.Spans(top, minX.data(), maxX.data(), rows, c.Rop2, pixel);
}

}  // namespace

}  // namespace gdi

using namespace gdi;

DWORD MoveTo(HDC dc, int x, int y) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr) return 0;
    DWORD previous = MAKELONG(static_cast<WORD>(c->CurX), static_cast<WORD>(c->CurY));
    c->CurX = static_cast<int16_t>(x);
    c->CurY = static_cast<int16_t>(y);
    return previous;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr) return FALSE;
    if (previous) *previous = POINT{static_cast<int16_t>(c->CurX), static_cast<int16_t>(c->CurY)};
    c->CurX = static_cast<int16_t>(x);
    c->CurY = static_cast<int16_t>(y);
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr) return FALSE;
    x = static_cast<int16_t>(x);
    y = static_cast<int16_t>(y);
    DrawLine(*c, c->CurX + c->Origin.x, c->CurY + c->Origin.y, x + c->Origin.x, y + c->Origin.y);
    c->CurX = x;
    c->CurY = y;
    return TRUE;
}
