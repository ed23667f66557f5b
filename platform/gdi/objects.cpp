// SPDX-License-Identifier: MIT
// The graphics object table: stock and created pens, brushes and fonts behind 16-bit handles.
// A handle is a table index (low 10 bits) and a generation (high 6 bits), so a stale handle is refused.
#include "platform/gdi/device_context.h"

#include <array>

namespace gdi {

namespace {

constexpr int INDEX_BITS = 10;
constexpr int TABLE_SIZE = 1 << INDEX_BITS;
constexpr int STOCK_BASE = 32;   // below: system-colour brushes (COLOR_xxx + 1); then the stock objects
constexpr int STOCK_COUNT = 17;
constexpr int CREATED_BASE = 64;

std::array<TGdiObject, TABLE_SIZE>& Table() {
    static std::array<TGdiObject, TABLE_SIZE> table = [] {
        std::array<TGdiObject, TABLE_SIZE> t{};
        auto stock = [&t](int index, TObjectKind kind, COLORREF colour, bool hollow) {
            TGdiObject& o = t[STOCK_BASE + index];
            o.Kind = kind;
            o.Stock = true;
            o.Colour = colour;
            o.Hollow = hollow;
            o.PenWidth = 1;
            if (kind == TObjectKind::PEN && hollow) o.PenStyle = PS_NULL;
        };
        stock(WHITE_BRUSH, TObjectKind::BRUSH, RGB(255, 255, 255), false);
        stock(LTGRAY_BRUSH, TObjectKind::BRUSH, RGB(192, 192, 192), false);
        stock(GRAY_BRUSH, TObjectKind::BRUSH, RGB(128, 128, 128), false);
        stock(DKGRAY_BRUSH, TObjectKind::BRUSH, RGB(64, 64, 64), false);
        stock(BLACK_BRUSH, TObjectKind::BRUSH, RGB(0, 0, 0), false);
        stock(NULL_BRUSH, TObjectKind::BRUSH, 0, true);
        stock(WHITE_PEN, TObjectKind::PEN, RGB(255, 255, 255), false);
        stock(BLACK_PEN, TObjectKind::PEN, RGB(0, 0, 0), false);
        stock(NULL_PEN, TObjectKind::PEN, 0, true);
        // Every stock font is the one 16-dot system font (8 x 16 single, 16 x 16 double bytes).
        for (int f :
             {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT})
            stock(f, TObjectKind::FONT, 0, false);
        return t;
    }();
    return table;
}

int liveCreated = 0;
int nextSlot = CREATED_BASE;

WORD HandleValue(int index, uint8_t generation) { return static_cast<WORD>((generation << INDEX_BITS) | index); }

HGDIOBJ Allocate(const TGdiObject& proto) {
    auto& t = Table();
    // Next-fit, so a freed slot is reused as late as possible and stale handles stay detectable.
    for (int n = 0; n < TABLE_SIZE - CREATED_BASE; ++n) {
        int i = nextSlot;
        nextSlot = nextSlot + 1 < TABLE_SIZE ? nextSlot + 1 : CREATED_BASE;
        if (t[i].Kind != TObjectKind::NONE) continue;
        uint8_t generation = t[i].Generation;
        t[i] = proto;
        t[i].Generation = generation;
        ++liveCreated;
        return HGDIOBJ(HandleValue(i, generation));
    }
    return HGDIOBJ();
}

}   // namespace

const TGdiObject* LookupObject(HGDIOBJ h) {
    int index = h.Value & (TABLE_SIZE - 1);
    uint8_t generation = static_cast<uint8_t>(h.Value >> INDEX_BITS);
    if (index < STOCK_BASE) return nullptr;
    const TGdiObject& o = Table()[index];
    if (o.Kind == TObjectKind::NONE || o.Generation != generation) return nullptr;
    return &o;
}

bool IsSysColorBrush(HBRUSH b) { return b.Value >= 1 && b.Value <= COLOR_COUNT; }

int LiveObjectCount() { return liveCreated; }

}   // namespace gdi

using namespace gdi;

HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index >= STOCK_COUNT) return HGDIOBJ();
    if (Table()[STOCK_BASE + index].Kind == TObjectKind::NONE) return HGDIOBJ();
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
    TGdiObject& slot = Table()[object.Value & (TABLE_SIZE - 1)];
    uint8_t generation = static_cast<uint8_t>((slot.Generation + 1) & 0x3F);
    slot = TGdiObject{};
    slot.Generation = generation;
    --liveCreated;
    return TRUE;
}
