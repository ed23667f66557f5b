// SPDX-License-Identifier: MIT
// The graphics layer's mutable state, all of it in one object: the object table (pens, brushes, fonts)
// and the device-context table with their counts and next-fit cursors, the system colours, the window
// layer's colour hook and the tests' metric overrides. ResetForTest (test_overrides.h) replaces it whole.
// Internal to platform/gdi.
#pragma once

#include <array>

#include "platform/gdi/device_context.h"
#include "platform/gdi/sys_color_hook.h"

namespace gdi {

// A handle is a table index (low 10 bits) and a generation (high 6 bits), so a stale handle is refused.
constexpr int HANDLE_INDEX_BITS = 10;
constexpr int HANDLE_SLOTS = 1 << HANDLE_INDEX_BITS;

// ---- Pens, brushes and fonts (objects.cpp) ----

// Object slots: below STOCK_BASE, none (those values are system-colour brushes, COLOR_xxx + 1); then the
// stock objects at STOCK_BASE + their GetStockObject index; created objects from CREATED_BASE.
constexpr int STOCK_BASE = 32;
constexpr int CREATED_BASE = 64;

constexpr std::array<TGdiObject, HANDLE_SLOTS> StockObjectSlots() {
    std::array<TGdiObject, HANDLE_SLOTS> t{};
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
}

struct TObjectTable {
    std::array<TGdiObject, HANDLE_SLOTS> Slots = StockObjectSlots();
    int Live = 0;              // created objects alive (LiveObjectCount)
    int Next = CREATED_BASE;   // where the next-fit search for a free slot starts
};

// ---- Device contexts (device_context.cpp) ----

struct TContextTable {
    std::array<TDeviceContext, HANDLE_SLOTS> Slots{};   // slot 0 is never used: HDC() is no context
    int Live = 0;
    int Next = 1;
};

// ---- System colours and metrics (system_colours.cpp) ----

// The platform's default scheme for 16-colour VGA displays (its display-driver kit's recommended defaults).
constexpr std::array<COLORREF, COLOR_COUNT> DEFAULT_SYS_COLOURS = {
    RGB(192, 192, 192),   // COLOR_SCROLLBAR
    RGB(128, 128, 0),     // COLOR_BACKGROUND (desktop)
    RGB(0, 0, 128),       // COLOR_ACTIVECAPTION
    RGB(255, 255, 255),   // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),   // COLOR_MENU
    RGB(255, 255, 255),   // COLOR_WINDOW
    RGB(0, 0, 0),         // COLOR_WINDOWFRAME
    RGB(0, 0, 0),         // COLOR_MENUTEXT
    RGB(0, 0, 0),         // COLOR_WINDOWTEXT
    RGB(255, 255, 255),   // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),   // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),   // COLOR_INACTIVEBORDER
    RGB(255, 255, 255),   // COLOR_APPWORKSPACE
    RGB(0, 0, 128),       // COLOR_HIGHLIGHT
    RGB(255, 255, 255),   // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),   // COLOR_BTNFACE
    RGB(128, 128, 128),   // COLOR_BTNSHADOW
    RGB(128, 128, 128),   // COLOR_GRAYTEXT: the VGA driver's solid grey; the scheme's 192 would vanish on the face
    RGB(0, 0, 0),         // COLOR_BTNTEXT
    RGB(0, 0, 0),         // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),   // COLOR_BTNHIGHLIGHT
};

constexpr std::array<int, SM_COUNT> NO_METRIC_OVERRIDES = [] {
    std::array<int, SM_COUNT> m{};
    m.fill(-1);
    return m;
}();

struct TSystemSettings {
    std::array<COLORREF, COLOR_COUNT> Colours = DEFAULT_SYS_COLOURS;
    TSysColorHook ColourHook = nullptr;                                // set by the window layer
    std::array<int, SM_COUNT> MetricOverrides = NO_METRIC_OVERRIDES;   // -1: the platform's value
};

// ---- The whole ----

struct TGraphicsState {
    TObjectTable Objects;
    TContextTable Contexts;
    TSystemSettings System;
};

// The one object (graphics_state.cpp). Inline, so that the primitives reach their tables as directly as
// when each table was a file's own.
namespace detail {
extern TGraphicsState state;
}
inline TGraphicsState& State() { return detail::state; }

}   // namespace gdi
