// SPDX-License-Identifier: MIT
// The X server's key repeat (see sdl_x11_keyboard.h). Xlib's headers give the types only; the calls go
// through libX11 as sdl_x11.cpp opened it.
#include "platform/display/sdl/sdl_x11_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include "platform/display/sdl/sdl_x11.h"

namespace display::sdlx11 {

bool KeyRepeatOf(void* sdlDisplay, bool& on, int& delayMs, int& intervalMs) {
    using TGetRate = Bool (*)(Display*, unsigned, unsigned*, unsigned*);
    using TGetControl = int (*)(Display*, XKeyboardState*);
    auto getRate = reinterpret_cast<TGetRate>(Symbol("XkbGetAutoRepeatRate"));
    auto getControl = reinterpret_cast<TGetControl>(Symbol("XGetKeyboardControl"));
    auto* display = static_cast<Display*>(sdlDisplay);
    if (!display || !getRate || !getControl) return false;
    unsigned delay = 0, interval = 0;
    if (!getRate(display, XkbUseCoreKbd, &delay, &interval)) return false;
    XKeyboardState state{};
    getControl(display, &state);
    on = state.global_auto_repeat != AutoRepeatModeOff;
    delayMs = static_cast<int>(delay);
    intervalMs = static_cast<int>(interval);
    return true;
}

bool HeldModifiers(bool& shift, bool& control, bool& alt) {
    using TQueryPointer = Bool (*)(Display*, Window, Window*, Window*, int*, int*, int*, int*, unsigned*);
    using TRoot = Window (*)(Display*);
    auto query = reinterpret_cast<TQueryPointer>(Symbol("XQueryPointer"));
    auto root = reinterpret_cast<TRoot>(Symbol("XDefaultRootWindow"));
    auto* display = static_cast<Display*>(Connection());
    if (!display || !query || !root) return false;
    Window rootReturn = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (!query(display, root(display), &rootReturn, &child, &rx, &ry, &wx, &wy, &mask)) return false;
    shift = (mask & ShiftMask) != 0;
    control = (mask & ControlMask) != 0;
    alt = (mask & Mod1Mask) != 0;
    return true;
}

}   // namespace display::sdlx11
