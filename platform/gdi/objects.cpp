// SPDX-License-Identifier: MIT
// The graphics object table: stock and created pens, brushes and fonts behind 16-bit handles.
// A handle is a table index (low 10 bits) and a generation (high 6 bits), so a stale handle is refused.
// The table lives in the layer's state (graphics_state.h).
#include "platform/gdi/device_context.h"
#include "platform/gdi/graphics_state.h"
#include "platform/gdi/test_hooks.h"

namespace gdi {

namespace {

constexpr int STOCK_COUNT = 17;

WORD HandleValue(int index, uint8_t generation) {
    return static_cast<WORD>((generation << HANDLE_INDEX_BITS) | index);
}

HGDIOBJ Allocate(const TGdiObject& proto) {
    TObjectTable& table = State().Objects;
    auto& t = table.Slots;
    // Next-fit, so a freed slot is reused as late as possible and stale handles stay detectable.
    for (int n = 0; n < HANDLE_SLOTS - CREATED_BASE; ++n) {
        int i = table.Next;
        table.Next = table.Next + 1 < HANDLE_SLOTS ? table.Next + 1 : CREATED_BASE;
        if (t[i].Kind != TObjectKind::NONE) continue;
        uint8_t generation = t[i].Generation;
        t[i] = proto;
        t[i].Generation = generation;
        ++table.Live;
        return HGDIOBJ(HandleValue(i, generation));
    }
    return HGDIOBJ();
}

}   // namespace

const TGdiObject* LookupObject(HGDIOBJ h) {
    int index = h.Value & (HANDLE_SLOTS - 1);
    uint8_t generation = static_cast<uint8_t>(h.Value >> HANDLE_INDEX_BITS);
    if (index < STOCK_BASE) return nullptr;
    const TGdiObject& o = State().Objects.Slots[index];
    if (o.Kind == TObjectKind::NONE || o.Generation != generation) return nullptr;
    return &o;
}

bool IsSysColorBrush(HBRUSH b) { return b.Value >= 1 && b.Value <= COLOR_COUNT; }

int testhooks::LiveObjectCount() { return State().Objects.Live; }

}   // namespace gdi

using namespace gdi;

HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index >= STOCK_COUNT) return HGDIOBJ();
    if (State().Objects.Slots[STOCK_BASE + index].Kind == TObjectKind::NONE) return HGDIOBJ();
    return HGDIOBJ(HandleValue(STOCK_BASE + index, 0));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    TGdiObject o;
    o.Kind = TObjectKind::PEN;
    o.PenStyle = style == PS_NULL ? PS_NULL : PS_SOLID;   // other styles draw solid
    o.Hollow = style == PS_NULL;
    o.PenWidth = width < 1 ? 1 : width;
    o.Colour = colour & 0xFFFFFF;
    return HPEN(Allocate(o));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    TGdiObject o;
    o.Kind = TObjectKind::BRUSH;
    o.Colour = colour & 0xFFFFFF;
    return HBRUSH(Allocate(o));
}

BOOL DeleteObject(HGDIOBJ object) {
    const TGdiObject* o = LookupObject(object);
    if (o == nullptr || o->Stock || IsSelectedAnywhere(object)) return FALSE;
    TGdiObject& slot = State().Objects.Slots[object.Value & (HANDLE_SLOTS - 1)];
    uint8_t generation = static_cast<uint8_t>((slot.Generation + 1) & 0x3F);
    slot = TGdiObject{};
    slot.Generation = generation;
    --State().Objects.Live;
    return TRUE;
}
