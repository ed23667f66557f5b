// SPDX-License-Identifier: MIT
// The display on native Wayland at the output's scale. Windows are made high-density: SDL keeps their
// size, their window surface and the mouse in points, and stretches the surface to a buffer of the
// output's scale by whole pixels ("nearest", set with the hints), so every program pixel is N x N screen
// pixels and the compositor enlarges nothing. When the scale changes (the output's, or the window moved to
// an output of another), SDL hands over a new, empty window surface: it is drawn again whole. Cursors are
// drawn at the same scale through sdl_wayland_cursor.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include "platform/display/sdl/sdl_convert.h"
#include "platform/display/sdl/sdl_display.h"
#include "platform/display/sdl/sdl_wayland_cursor.h"

namespace display {

namespace {

bool WaylandOf(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WAYLAND;
}

}   // namespace

// Screen pixels per point of a window: the scale of the output it is on (1 where SDL cannot tell).
int TSdlDisplay::PixelsPerPoint(SDL_Window* window) {
    int w = 0, h = 0, pw = 0, ph = 0;
    if (!window) return 1;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    return w > 0 && pw >= w ? pw / w : 1;
}

// A window just made: on Wayland its surface is one the program's cursor shows over.
void TSdlDisplay::WatchOnWayland(TWindowState& w) {
    SDL_SysWMinfo info;
    if (!WaylandOf(w.Window, info)) return;
    if (!sdlwayland::IsOpen()) sdlwayland::Open(info.info.wl.display);
    w.WaylandSurface = info.info.wl.surface;
    sdlwayland::Watch(w.WaylandSurface);
}

void TSdlDisplay::ForgetOnWayland(TWindowState& w) {
    if (w.WaylandSurface) sdlwayland::Forget(w.WaylandSurface);
    w.WaylandSurface = nullptr;
}

// SDL reports a size change with the size unchanged when the window's scale changed: its window surface
// is new and empty, so the window layer is asked for the whole picture (and the cursor is made anew at
// the new scale). On X11 no such report comes.
bool TSdlDisplay::Renewed(TWindowState& w, TEvent& out) {
    if (OnX11()) return false;
    w.Complete = false;
    cursorPending = true;
    out.Kind = TEventKind::Exposed;
    return true;
}

// The program's cursor at the scale of the window under the pointer (or of the focused window), as a
// surface of ours; false where that cannot be (X11, or what it needs is missing): SDL's cursor is used.
bool TSdlDisplay::ShowOwnCursor(const std::string& key, const TCursorShape& shape) {
    if (!sdlwayland::IsOpen()) return false;
    SDL_Window* window = SDL_GetMouseFocus();
    if (!window) window = SDL_GetKeyboardFocus();
    const int density = PixelsPerPoint(window);
    sdlconvert::TCursorArgb argb;
    if (!sdlconvert::CursorArgb(shape, scale * density, argb)) return false;
    if (SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE) SDL_ShowCursor(SDL_DISABLE);   // SDL's own stays hidden
    sdlwayland::Show(key + "@" + std::to_string(scale * density), argb.Pixels, argb.Width, argb.Height, density,
                     shape.HotX * scale, shape.HotY * scale);
    return true;
}

void TSdlDisplay::HideOwnCursor() {
    if (!sdlwayland::IsOpen()) return;
    sdlwayland::Hide();
    if (SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE) SDL_ShowCursor(SDL_ENABLE);
}

void TSdlDisplay::TakeWaylandEvents() { sdlwayland::Dispatch(); }

// A compositor takes text input only for a surface that has the keyboard (text-input v3: "enable" after
// "enter"; GNOME's ignores an earlier one), and SDL 2.26 enables it only when asked: text input that is
// on when a window gets the keyboard is asked for again.
void TSdlDisplay::RenewTextInput() {
    if (OnX11() || !SDL_IsTextInputActive()) return;
    SDL_StopTextInput();
    SDL_StartTextInput();
}

}   // namespace display
