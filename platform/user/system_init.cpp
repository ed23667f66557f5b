// SPDX-License-Identifier: MIT
// Start-up of the window layer: the system classes (through the controls' hook), the system-colour hook
// that broadcasts WM_SYSCOLORCHANGE to the top-level windows and repaints them, and the brush of control
// colours.
#include "platform/gdi/sys_color_hook.h"
#include "platform/user/system_classes.h"
#include "platform/user/window_state.h"

namespace user {

// RegisterControlClasses is defined with the controls (control_classes.cpp), in this same library.

bool RegisterSystemClass(const WNDCLASS* wc) { return RegisterClassAs(wc, true); }

namespace {

// As on the original platform: every top-level window hears of the change, then every window is
// repainted so that what shows uses the new colours.
void SysColorsChanged() {
    std::vector<HWND> tops = State().TopLevels;
    for (HWND h : tops)
        if (TWnd* w = Find(h)) Send(w, WM_SYSCOLORCHANGE, 0, 0);
    InvalidateRect(HWND(), nullptr, TRUE);
}
}   // namespace

void RegisterSystemClassesOnce() {
    if (State().SystemClassesRegistered) return;
    State().SystemClassesRegistered = true;
    gdi::SetSysColorHook(&SysColorsChanged);
    RegisterControlClasses();
}

HBRUSH ControlColourBrush() {
    TControlStates& controls = State().Controls;
    COLORREF c = GetSysColor(COLOR_WINDOW);
    if (!controls.ColourBrush || c != controls.ColourBrushColour) {
        if (controls.ColourBrush) DeleteObject(controls.ColourBrush);
        controls.ColourBrush = CreateSolidBrush(c);
        controls.ColourBrushColour = c;
    }
    return controls.ColourBrush;
}

void ReleaseControlColourBrush() {
    TControlStates& controls = State().Controls;
    if (controls.ColourBrush) DeleteObject(controls.ColourBrush);
    controls.ColourBrush = HBRUSH();
}

}   // namespace user
