// SPDX-License-Identifier: MIT
// Placement under an X11 window manager, its frame counted. A manager places a window with its frame on
// the screen where that fits; where the frame with the client area is larger than the work area (a 640
// wide client on a 640 wide screen, between xfwm4's 5 px sides), it leaves part of the client off the
// screen. So the frame is asked before the window is first mapped, and where the two would not fit, the
// program places the client area inside the work area itself, the frame as far on the screen as it can
// be. Once the manager has the window, the frame it really has and the place it really gave are looked at
// once more (a manager that does not tell frames before mapping, or answered too late).
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include "platform/display/sdl/sdl_convert.h"
#include "platform/display/sdl/sdl_display.h"
#include "platform/display/sdl/sdl_x11_frame.h"

namespace display {

namespace {

bool X11Window(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

}   // namespace

// Before the first mapping of a window the manager is to place.
void TSdlDisplay::FitFrame(TSurfaceId id, TWindowState& w) {
    SDL_SysWMinfo info;
    if (!X11Window(w.Window, info)) return;
    w.PlacementToCheck = true;
    sdlx11::TFrame f;
    if (sdlx11::AskFrame(info.info.x11.display, info.info.x11.window, sdlx11::FRAME_WAIT_MS, f))
        PlaceClientInside(id, w, f.Left, f.Right, f.Top, f.Bottom);
}

// Where the client area with the frame around it does not fit the work area, the client is placed inside
// it (moved left and up only as far as it must be), and the window layer hears of the move as from the
// desktop; where it fits, nothing is done: the manager places it whole.
void TSdlDisplay::PlaceClientInside(TSurfaceId id, TWindowState& w, int left, int right, int top, int bottom) {
    SDL_Rect area;
    SDL_SysWMinfo info;
    if (SDL_GetDisplayUsableBounds(0, &area) != 0 || !X11Window(w.Window, info)) return;
    const int width = w.Width * scale, height = w.Height * scale;
    if (width + left + right <= area.w && height + top + bottom <= area.h) return;
    const int x = sdlconvert::KeptInside(area.x + left, width, area.x, area.w);
    const int y = sdlconvert::KeptInside(area.y + top, height, area.y, area.h);
    sdlx11::PlaceAt(info.info.x11.display, info.info.x11.window, x, y);
    w.X = sdlconvert::FloorDiv(x, scale);
    w.Y = sdlconvert::FloorDiv(y, scale);
    TEvent moved;
    moved.Kind = TEventKind::Moved;
    moved.Surface = id;
    moved.X = w.X, moved.Y = w.Y;
    pending.push_back(moved);
}

// A move reported for a window whose placement is still to be looked at: once the manager has told its
// frame (it has the window then), a client area reaching off the work area is placed inside. True when
// the move is taken over (the window layer hears of the new place instead).
bool TSdlDisplay::CheckPlacement(TSurfaceId id, TWindowState& w, TEvent& out) {
    SDL_SysWMinfo info;
    sdlx11::TFrame f;
    SDL_Rect area;
    if (!w.PlacementToCheck || !X11Window(w.Window, info) ||
        !sdlx11::CurrentFrame(static_cast<unsigned long>(info.info.x11.window), f))
        return false;
    w.PlacementToCheck = false;
    if (SDL_GetDisplayUsableBounds(0, &area) != 0) return false;
    int x = 0, y = 0;
    SDL_GetWindowPosition(w.Window, &x, &y);
    const int width = w.Width * scale, height = w.Height * scale;
    if (x >= area.x && y >= area.y && x + width <= area.x + area.w && y + height <= area.y + area.h) return false;
    const int left = sdlconvert::KeptInside(x, width, area.x, area.w),
              top = sdlconvert::KeptInside(y, height, area.y, area.h);
    sdlx11::PlaceAt(info.info.x11.display, info.info.x11.window, left, top);
    w.X = out.X = sdlconvert::FloorDiv(left, scale);
    w.Y = out.Y = sdlconvert::FloorDiv(top, scale);
    out.Kind = TEventKind::Moved;
    out.Surface = id;
    return true;
}

}   // namespace display
