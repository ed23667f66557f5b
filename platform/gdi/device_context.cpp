// SPDX-License-Identifier: MIT
// Device contexts: a table of drawing states bound to surfaces, the window layer's calls to make and
// drop them, object selection and the simple attributes (colours, modes). No drawing here. The table
// lives in the layer's state (graphics_state.h).
#include "platform/gdi/device_context.h"

#include "platform/gdi/graphics_state.h"
#include "platform/gdi/test_hooks.h"

namespace gdi {

namespace {

constexpr RECT EVERYTHING{-32768, -32768, 32767, 32767};

}   // namespace

TDeviceContext* LookupDC(HDC dc) {
    int index = dc.Value & (HANDLE_SLOTS - 1);
    uint8_t generation = static_cast<uint8_t>(dc.Value >> HANDLE_INDEX_BITS);
    if (index == 0) return nullptr;
    // As a pointer from the table's start: the compiler then folds the table's place in the state into
    // one address, as when the table stood alone (a reference here costs two instructions per lookup).
    TDeviceContext* c = State().Contexts.Slots.data() + index;
    return c->Live && c->Generation == generation ? c : nullptr;
}

// Has to run after a change to Visible or Own. Clip starts again from Visible, so it can grow as
// well as shrink.
void RecomputeClip(TDeviceContext& dc) {
    dc.Clip = dc.Visible;
    dc.Clip.Intersect(dc.Own);
}

// Walks back from the newest slot and stops once every live context was seen: contexts are short-lived,
// so the live ones are few and recent, and the table (128 KiB) is not read through at every DeleteObject.
bool IsSelectedAnywhere(HGDIOBJ h) {
    const TContextTable& table = State().Contexts;
    int seen = 0;
    for (int n = 0, i = table.Next; n < HANDLE_SLOTS && seen < table.Live; ++n) {
        i = i > 1 ? i - 1 : HANDLE_SLOTS - 1;
        const TDeviceContext& c = table.Slots[i];
        if (!c.Live) continue;
        ++seen;
        if (c.Pen.Value == h.Value || c.Brush.Value == h.Value || c.Font.Value == h.Value) return true;
    }
    return false;
}

HDC CreateSurfaceDC(TSurface* surface, POINT origin, const TRegion& clip) {
    TContextTable& table = State().Contexts;
    for (int n = 0; n < HANDLE_SLOTS - 1; ++n) {
        int i = table.Next;
        table.Next = table.Next + 1 < HANDLE_SLOTS ? table.Next + 1 : 1;
        if (table.Slots[i].Live) continue;
        TDeviceContext c;
        c.Live = true;
        c.Generation = table.Slots[i].Generation;
        c.Surface = surface;
        c.Origin = origin;
        c.Visible = clip;
        c.Own = TRegion(EVERYTHING);
        c.Pen = HPEN(GetStockObject(BLACK_PEN));
        c.Brush = HBRUSH(GetStockObject(WHITE_BRUSH));
        c.Font = HFONT(GetStockObject(SYSTEM_FONT));
        RecomputeClip(c);
        table.Slots[i] = c;
        ++table.Live;
        return HDC(static_cast<WORD>((c.Generation << HANDLE_INDEX_BITS) | i));
    }
    return HDC();
}

void DeleteSurfaceDC(HDC dc) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr) return;
    uint8_t generation = static_cast<uint8_t>((c->Generation + 1) & 0x3F);
    *c = TDeviceContext{};
    c->Generation = generation;
    --State().Contexts.Live;
}

bool IsValidDC(HDC dc) { return LookupDC(dc) != nullptr; }

// Own is left alone, so clipping set through the context outlasts a new visible region.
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

int testhooks::LiveDCCount() { return State().Contexts.Live; }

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

// The cast picks the general overload; without it each of these three would call itself.
HPEN SelectObject(HDC dc, HPEN pen) { return HPEN(SelectObject(dc, static_cast<HGDIOBJ>(pen))); }
HBRUSH SelectObject(HDC dc, HBRUSH brush) { return HBRUSH(SelectObject(dc, static_cast<HGDIOBJ>(brush))); }
HFONT SelectObject(HDC dc, HFONT font) { return HFONT(SelectObject(dc, static_cast<HGDIOBJ>(font))); }

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr) return CLR_INVALID;
    COLORREF previous = c->TextColour;
    // With the high byte cleared, a stored colour can never equal CLR_INVALID, which is kept for
    // failure.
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
    // Refused modes change nothing, and 0 lies outside the valid 1 to 16.
    if (c == nullptr || mode < R2_BLACK || mode > R2_WHITE) return 0;
    int previous = c->Rop2;
    c->Rop2 = mode;
    return previous;
}

int GetROP2(HDC dc) {
    TDeviceContext* c = LookupDC(dc);
    return c ? c->Rop2 : 0;
}
