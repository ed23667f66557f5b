// SPDX-License-Identifier: MIT
// The context's own clipping calls. Rectangles arrive in logical coordinates and are moved by the
// context's origin; the result is met with the window layer's visible region.
#include <utility>

#include "platform/gdi/device_context.h"

namespace gdi {

namespace {

RECT ToSurface(const TDeviceContext& c, int left, int top, int right, int bottom) {
    auto clamp = [](int v) { return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); };
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return RECT{clamp(left + c.Origin.x), clamp(top + c.Origin.y), clamp(right + c.Origin.x),
                clamp(bottom + c.Origin.y)};
}

int Complexity(const TRegion& r) {
    if (r.IsEmpty()) return NULLREGION;
    return r.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}   // namespace

}   // namespace gdi

using namespace gdi;

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr) return ERROR;
    c->Own.Subtract(ToSurface(*c, left, top, right, bottom));
    RecomputeClip(*c);
    return Complexity(c->Clip);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr) return ERROR;
    c->Own.Intersect(ToSurface(*c, left, top, right, bottom));
    RecomputeClip(*c);
    return Complexity(c->Clip);
}

int GetClipBox(HDC dc, RECT* rect) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr || rect == nullptr) return ERROR;
    RECT b = c->Clip.Bounds();
    if (c->Surface) {
        // The box never reaches beyond the surface.
        TRegion r(b);
        r.Intersect(
            RECT{0, 0, static_cast<int16_t>(c->Surface->Width()), static_cast<int16_t>(c->Surface->Height())});
        b = r.Bounds();
    }
    *rect = RECT{static_cast<int16_t>(b.left - c->Origin.x), static_cast<int16_t>(b.top - c->Origin.y),
                 static_cast<int16_t>(b.right - c->Origin.x), static_cast<int16_t>(b.bottom - c->Origin.y)};
    return Complexity(c->Clip);
}
