// SPDX-License-Identifier: MIT
// The desktop's key repeat for the window layer: X11's keyboard control, or the Wayland seat's repeat
// info, asked once after each focus (the user may change it in another program meanwhile); where neither
// can be asked, a common default.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include "platform/display/sdl/sdl_display.h"
#include "platform/display/sdl/sdl_wayland_seat.h"
#include "platform/display/sdl/sdl_x11_keyboard.h"

namespace display {

namespace {

constexpr TKeyRepeat FALLBACK{true, 500, 33};   // half a second, then about 30 a second

}   // namespace

TKeyRepeat TSdlDisplay::KeyRepeat() {
    if (keyRepeatKnown) return keyRepeat;
    SDL_Window* window = nullptr;
    for (auto& [id, w] : windows)
        if (w.Window) window = w.Window;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return FALLBACK;   // asked again with a window
    bool on = true, asked = false;
    int delay = 0, interval = 0;
    if (info.subsystem == SDL_SYSWM_X11)
        asked = sdlx11::KeyRepeatOf(info.info.x11.display, on, delay, interval);
    else if (info.subsystem == SDL_SYSWM_WAYLAND)
        asked = sdlwayland::SeatKeyRepeat(info.info.wl.display, on, delay, interval);
    keyRepeat = asked ? TKeyRepeat{on && interval > 0, delay, interval} : FALLBACK;
    keyRepeatKnown = true;
    return keyRepeat;
}

}   // namespace display
