// SPDX-License-Identifier: MIT
// Device contexts on a surface, as the window layer makes them for a window's client area or the
// screen. The program never uses this header; it gets its contexts through GetDC and BeginPaint.
#pragma once

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/types.h"

namespace gdi {

// origin: where logical (0, 0) lies on the surface; clip: what may be drawn, in surface coordinates. The
// context starts with the default state: black 1-pixel pen, white brush, system font, black text on a
// white opaque background, R2_COPYPEN, position (0, 0).
HDC CreateSurfaceDC(TSurface* surface, POINT origin, const TRegion& clip);
void DeleteSurfaceDC(HDC dc);   // deselects its objects; the handle becomes invalid
bool IsValidDC(HDC dc);
void SetDCClip(HDC dc, const TRegion& clip);   // replaces the visible region (surface coordinates)
TSurface* SurfaceOf(HDC dc);

}   // namespace gdi
