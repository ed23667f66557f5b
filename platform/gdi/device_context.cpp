// SPDX-License-Identifier: MIT
// Device contexts: a table of drawing states bound to surfaces, the window layer's calls to make and
// drop them, object selection and the simple attributes (colours, modes). No drawing here.
#include "platform/gdi/device_context.h"

#include <array>

namespace gdi {

namespace {

constexpr int INDEX_BITS = 10;
constexpr int TABLE_SIZE = 1 << INDEX_BITS;
constexpr RECT EVERYTHING{-32768, -32768, 32767, 32767};

std::array<TDeviceContext, TABLE_SIZE> contexts;
int liveContexts = 0;
int nextSlot = 1;

}   // namespace

TDeviceContext* LookupDC(HDC dc) {
    int index = dc.Value & (TABLE_SIZE - 1);
    uint8_t generation = static_cast<uint8_t>(dc.Value >> INDEX_BITS);
    if (index == 0) return nullptr;
    TDeviceContext& c = contexts[index];
    if (!c.Live || c.Generation != generation) return nullptr;
    return &c;
}

void RecomputeClip(TDeviceContext& dc) {
    dc.Clip = dc.Visible;
    dc.Clip.Intersect(dc.Own);
}

// Walks back from the newest slot and stops once every live context was seen: contexts are short-lived,
// so the live ones are few and recent, and the table (128 KiB) is not read through at every DeleteObject.
bool IsSelectedAnywhere(HGDIOBJ h) {
    int seen = 0;
    for (int n = 0, i = nextSlot; n < TABLE_SIZE && seen < liveContexts; ++n) {
        i = i > 1 ? i - 1 : TABLE_SIZE - 1;
        const TDeviceContext& c = contexts[i];
        if (!c.Live) continue;
        ++seen;
        if (c.Pen.Value == h.Value || c.Brush.Value == h.Value || c.Font.Value == h.Value) return true;
    }
    return false;
}

HDC CreateSurfaceDC(TSurface* surface, POINT origin, const TRegion& clip) {
    for (int n = 0; n < TABLE_SIZE - 1; ++n) {
        int i = nextSlot;
        nextSlot = nextSlot + 1 < TABLE_SIZE ? nextSlot + 1 : 1;
        if (contexts[i].Live) continue;
        TDeviceContext c;
        c.Live = true;
        c.Generation = contexts[i].Generation;
        c.Surface = surface;
        c.Origin = origin;
        c.Visible = clip;
        c.Own = TRegion(EVERYTHING);
        c.Pen = HPEN(GetStockObject(BLACK_PEN));
        c.Brush = HBRUSH(GetStockObject(WHITE_BRUSH));
        c.Font = HFONT(GetStockObject(SYSTEM_FONT));
        RecomputeClip(c);
        contexts[i] = c;
        ++liveContexts;
        return HDC(static_cast<WORD>((c.Generation << INDEX_BITS) | i));
    }
    return HDC();
}

void DeleteSurfaceDC(HDC dc) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr) return;
    uint8_t generation = static_cast<uint8_t>((c->Generation + 1) & 0x3F);
    *c = TDeviceContext{};
    c->Generation = generation;
    --liveContexts;
}

bool IsValidDC(HDC dc) { return LookupDC(dc) != nullptr; }

void SetDCClip(HDC dc, const TRegion& clip) {
    if (TDeviceContext* c = LookupDC(dc)) {
        c->Visible = clip;
        RecomputeClip(*c);
    }
}

TSurface* SurfaceOf(HDC dc) {
    TDeviceContext* c = LookupDC(dc);
    return c ? c->Surface : nullptr;
}

int LiveDCCount() { return liveContexts; }

}   // namespace gdi

using namespace gdi;

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    TDeviceContext* c = LookupDC(dc);
    const TGdiObject* o = LookupObject(object);
    if (c == nullptr || o == nullptr) return HGDIOBJ();
    HGDIOBJ previous;
    switch (o->Kind) {
    case TObjectKind::PEN:
        previous = c->Pen;
        c->Pen = HPEN(object);
        break;
    case TObjectKind::BRUSH:
        previous = c->Brush;
        c->Brush = HBRUSH(object);
        break;
    case TObjectKind::FONT:
        previous = c->Font;
        c->Font = HFONT(object);
        break;
    case TObjectKind::NONE: break;
    }
    return previous;
}

HPEN SelectObject(HDC dc, HPEN pen) { return HPEN(SelectObject(dc, static_cast<HGDIOBJ>(pen))); }
HBRUSH SelectObject(HDC dc, HBRUSH brush) { return HBRUSH(SelectObject(dc, static_cast<HGDIOBJ>(brush))); }
HFONT SelectObject(HDC dc, HFONT font) { return HFONT(SelectObject(dc, static_cast<HGDIOBJ>(font))); }

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr) return CLR_INVALID;
    COLORREF previous = c->TextColour;
    c->TextColour = colour & 0xFFFFFF;
    return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr) return CLR_INVALID;
    COLORREF previous = c->BkColour;
    c->BkColour = colour & 0xFFFFFF;
    return previous;
}

COLORREF GetTextColor(HDC dc) {
    TDeviceContext* c = LookupDC(dc);
    return c ? c->TextColour : CLR_INVALID;
}

COLORREF GetBkColor(HDC dc) {
    TDeviceContext* c = LookupDC(dc);
    return c ? c->BkColour : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    int previous = c->BkMode;
    c->BkMode = mode;
    return previous;
}

int GetBkMode(HDC dc) {
    TDeviceContext* c = LookupDC(dc);
    return c ? c->BkMode : 0;
}

int SetROP2(HDC dc, int mode) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr || mode < R2_BLACK || mode > R2_WHITE) return 0;
    int previous = c->Rop2;
    c->Rop2 = mode;
    return previous;
}

int GetROP2(HDC dc) {
    TDeviceContext* c = LookupDC(dc);
    return c ? c->Rop2 : 0;
}
