// SPDX-License-Identifier: MIT
// Start-up of the window layer: the system classes (through the registrar the controls set), the
// system-colour hook that broadcasts WM_SYSCOLORCHANGE to the top-level windows and repaints them, and the
// brush of control colours.
#include "platform/gdi/sys_color_hook.h"
#include "platform/user/system_classes.h"
#include "platform/user/window_state.h"

namespace user {

namespace {

// A link between layers, set once by the program, not state of a run: a reset keeps it.
TSystemClassRegistrar systemClassRegistrar = nullptr;

// As on the original platform: every top-level window hears of the change, then every window is
// repainted so that what shows uses the new colours.
void SysColorsChanged() {
    std::vector<HWND> tops = State().TopLevels;
    for (HWND h : tops)
        if (TWnd* w = Find(h)) Send(w, WM_SYSCOLORCHANGE, 0, 0);
    InvalidateRect(HWND(), nullptr, TRUE);
}
}   // namespace

void SetSystemClassRegistrar(TSystemClassRegistrar registrar) { systemClassRegistrar = registrar; }

bool RegisterSystemClass(const WNDCLASS* wc) { return RegisterClassAs(wc, true); }

void RegisterSystemClassesOnce() {
    if (State().SystemClassesRegistered) return;
    State().SystemClassesRegistered = true;
    gdi::SetSysColorHook(&SysColorsChanged);
    if (systemClassRegistrar) systemClassRegistrar();
}

HBRUSH ControlColourBrush() {
    TControlColour& colour = State().ControlColour;
    COLORREF c = GetSysColor(COLOR_WINDOW);
    if (!colour.Brush || c != colour.Colour) {
        if (colour.Brush) DeleteObject(colour.Brush);
        colour.Brush = CreateSolidBrush(c);
        colour.Colour = c;
    }
    return colour.Brush;
}

void ReleaseControlColourBrush() {
    TControlColour& colour = State().ControlColour;
    if (colour.Brush) DeleteObject(colour.Brush);
    colour.Brush = HBRUSH();
}

}   // namespace user
