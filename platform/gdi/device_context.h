// SPDX-License-Identifier: MIT
// Internal state behind the graphics handles: the object table (pens, brushes, fonts) and the table of
// device contexts, with lookups that refuse stale or foreign handles. Used by the primitives only.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"

namespace gdi {

enum class TObjectKind : uint8_t { NONE, PEN, BRUSH, FONT };

struct TGdiObject {
    TObjectKind Kind = TObjectKind::NONE;
    bool Stock = false;
    uint8_t Generation = 0;
    int PenStyle = PS_SOLID;   // pens
    int PenWidth = 1;
    bool Hollow = false;   // brushes: NULL_BRUSH; pens: PS_NULL
    COLORREF Colour = 0;   // pen or brush colour
};

// The drawing state of one device context. Clip is the visible region from the window layer met with
// the context's own clipping (ExcludeClipRect / IntersectClipRect), in surface coordinates.
struct TDeviceContext {
    bool Live = false;
    uint8_t Generation = 0;
    TSurface* Surface = nullptr;
    POINT Origin;
    TRegion Visible;
    TRegion Own;    // the context's own clipping; starts as everything
    TRegion Clip;   // Visible met with Own
    HPEN Pen;
    HBRUSH Brush;
    HFONT Font;
    COLORREF TextColour = 0;
    COLORREF BkColour = 0xFFFFFF;
    int BkMode = OPAQUE;
    int Rop2 = R2_COPYPEN;
    int CurX = 0;   // current position, logical
    int CurY = 0;
};

TDeviceContext* LookupDC(HDC dc);            // null for a stale or foreign handle
const TGdiObject* LookupObject(HGDIOBJ h);   // null for a stale or foreign handle
void RecomputeClip(TDeviceContext& dc);
bool IsSelectedAnywhere(HGDIOBJ h);

// System-colour brushes: FillRect accepts COLOR_xxx + 1 in place of a brush, as the platform does.
bool IsSysColorBrush(HBRUSH b);

}   // namespace gdi
