// SPDX-License-Identifier: MIT
// Filled and outlined rectangles: Rectangle (pen outline drawn inside the bounds, brush inside it),
// FillRect, FrameRect, InvertRect and PatBlt. Right and bottom are exclusive everywhere; Rectangle
// sorts unsorted corners, and mixes every pixel of its outline exactly once.
#include <algorithm>

#include "platform/gdi/raster.h"

namespace gdi {

bool BrushPixel(HBRUSH brush, uint32_t& pixel) {
    if (IsSysColorBrush(brush)) {
        pixel = PixelOf(GetSysColor(brush.Value - 1));
        return true;
    }
    const TGdiObject* o = LookupObject(brush);
    if (o == nullptr || o->Kind != TObjectKind::BRUSH || o->Hollow) return false;
    pixel = PixelOf(o->Colour);
    return true;
}

namespace {

void Sort(int& a, int& b) {
    if (a > b) std::swap(a, b);
}

// Outline band w pixels wide inside [l, r) x [t, b), each pixel once: the top and bottom bands across
// the whole width, then the two sides between them.
void Outline(TRaster& raster, int l, int t, int r, int b, int w, int rop2, uint32_t pixel) {
    int topEnd = std::min(t + w, b);
    int bottomStart = std::max(b - w, topEnd);
    raster.Fill(l, t, r, topEnd, rop2, pixel);
    raster.Fill(l, bottomStart, r, b, rop2, pixel);
    if (topEnd >= bottomStart) return;
    int leftEnd = std::min(l + w, r);
    raster.Fill(l, topEnd, leftEnd, bottomStart, rop2, pixel);
    raster.Fill(std::max(r - w, leftEnd), topEnd, r, bottomStart, rop2, pixel);
}

}   // namespace

}   // namespace gdi

using namespace gdi;

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr) return FALSE;
    Sort(left, right);
    Sort(top, bottom);
    int l = left + c->Origin.x, t = top + c->Origin.y, r = right + c->Origin.x, b = bottom + c->Origin.y;
    if (l == r || t == b) return TRUE;   // an empty rectangle draws nothing
    const TGdiObject* pen = LookupObject(c->Pen);
    uint32_t brushPixel = 0;
    bool filled = BrushPixel(c->Brush, brushPixel);
    TRaster raster(*c);
    if (pen == nullptr || pen->Hollow) {
        // Without a pen the filled area is one pixel smaller each way, as on the platform.
        if (filled) raster.Fill(l, t, r - 1, b - 1, c->Rop2, brushPixel);
        return TRUE;
    }
    int w = pen->PenWidth < 1 ? 1 : pen->PenWidth;
    Outline(raster, l, t, r, b, w, c->Rop2, PixelOf(pen->Colour));
    if (filled && r - l > 2 * w && b - t > 2 * w) raster.Fill(l + w, t + w, r - w, b - w, c->Rop2, brushPixel);
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    TDeviceContext* c = LookupDC(dc);
    uint32_t pixel = 0;
    if (c == nullptr || rect == nullptr || !BrushPixel(brush, pixel)) return 0;
    TRaster raster(*c);
    raster.Fill(rect->left + c->Origin.x, rect->top + c->Origin.y, rect->right + c->Origin.x,
                rect->bottom + c->Origin.y, R2_COPYPEN, pixel);
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    TDeviceContext* c = LookupDC(dc);
    uint32_t pixel = 0;
    if (c == nullptr || rect == nullptr || !BrushPixel(brush, pixel)) return 0;
    int l = rect->left + c->Origin.x, t = rect->top + c->Origin.y;
    int r = rect->right + c->Origin.x, b = rect->bottom + c->Origin.y;
    if (l >= r || t >= b) return 1;
    TRaster raster(*c);
    Outline(raster, l, t, r, b, 1, R2_COPYPEN, pixel);
    return 1;
}

void InvertRect(HDC dc, const RECT* rect) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr || rect == nullptr) return;
    TRaster raster(*c);
    raster.Fill(rect->left + c->Origin.x, rect->top + c->Origin.y, rect->right + c->Origin.x,
                rect->bottom + c->Origin.y, R2_NOT, 0);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr) return FALSE;
    int l = x, r = x + width, t = y, b = y + height;
    Sort(l, r);
    Sort(t, b);
    uint32_t pixel = 0;
    bool brush = BrushPixel(c->Brush, pixel);
    int mix;
    switch (rop) {
    case PATCOPY: mix = R2_COPYPEN; break;
    case PATINVERT: mix = R2_XORPEN; break;
    case DSTINVERT: mix = R2_NOT; break;
    case BLACKNESS: mix = R2_BLACK; break;
    case WHITENESS: mix = R2_WHITE; break;
    default: return FALSE;
    }
    if ((rop == PATCOPY || rop == PATINVERT) && !brush) return TRUE;
    TRaster raster(*c);
    raster.Fill(l + c->Origin.x, t + c->Origin.y, r + c->Origin.x, b + c->Origin.y, mix, pixel);
    return TRUE;
}
