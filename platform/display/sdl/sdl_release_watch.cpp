// SPDX-License-Identifier: MIT
// A drag whose window lost the pointer (X11: minimized, unmapped, or its focus gone, which ends SDL's own
// grab): the display grabs the pointer at the root window on SDL's connection and takes its motion and
// release from the raw X events SDL passes on, so the drag goes on and ends where and when the button
// goes up, as a mouse capture delivers it. SDL is told of a release it did not see, else it would take
// the button as held and swallow the next press. Where the grab cannot be had, a release is still found
// later (TakeLostRelease).
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include "platform/display/sdl/sdl_convert.h"
#include "platform/display/sdl/sdl_display.h"
#include "platform/display/sdl/sdl_x11_pointer.h"

namespace display {

namespace {

bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

bool ButtonOfX(unsigned x, Uint8& sdl, TMouseButton& button) {
    switch (x) {
    case 1: sdl = SDL_BUTTON_LEFT, button = TMouseButton::Left; return true;
    case 2: sdl = SDL_BUTTON_MIDDLE, button = TMouseButton::Middle; return true;
    case 3: sdl = SDL_BUTTON_RIGHT, button = TMouseButton::Right; return true;
    default: return false;
    }
}

}   // namespace

void TSdlDisplay::StartReleaseWatch() {
    TWindowState* owner = Find(dragOwner);
    SDL_SysWMinfo info;
    if (releaseWatch || !buttonsHeld || !owner || !X11Info(owner->Window, info)) return;
    if (!sdlx11::GrabPointerAtRoot(info.info.x11.display)) return;
    releaseWatch = true;
    watchDisplay = info.info.x11.display;
    sysWmEventsBefore = SDL_EventState(SDL_SYSWMEVENT, SDL_QUERY) == SDL_ENABLE;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_AddEventWatch(&TSdlDisplay::WatchRelease, this);
    TakeLostRelease();   // a button that went up before the grab
    if (!buttonsHeld) endReleaseWatch = true;
}

void TSdlDisplay::EndReleaseWatch() {
    endReleaseWatch = false;
    if (!releaseWatch) return;
    releaseWatch = false;
    SDL_DelEventWatch(&TSdlDisplay::WatchRelease, this);
    if (!sysWmEventsBefore) SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
    sdlx11::UngrabPointer(watchDisplay);
    watchDisplay = nullptr;
    if (!buttonsHeld) ApplyPendingFocus();
}

// SDL is told of a release the display found lost (its window did not get it).
void TSdlDisplay::TellSdlReleased(Uint8 sdlButton, int rootX, int rootY) {
    const unsigned x = sdlButton == SDL_BUTTON_LEFT ? 1 : sdlButton == SDL_BUTTON_MIDDLE ? 2 : 3;
    TWindowState* owner = Find(dragOwner);
    if (SDL_SysWMinfo info; owner && X11Info(owner->Window, info))
        sdlx11::TellSdlReleased(info.info.x11.display, info.info.x11.window, x, rootX, rootY);
}

// Runs inside SDL's handling of each X event while the watch is on: a motion or release at the root
// becomes the drag owner's event, queued before SDL's own.
int TSdlDisplay::WatchRelease(void* self, SDL_Event* e) {
    auto* d = static_cast<TSdlDisplay*>(self);
    if (e->type != SDL_SYSWMEVENT || !e->syswm.msg || e->syswm.msg->subsystem != SDL_SYSWM_X11) return 1;
    TWindowState* owner = d->Find(d->dragOwner);
    SDL_SysWMinfo info;
    if (!d->releaseWatch || !owner || !X11Info(owner->Window, info)) return 1;
    sdlx11::TRootPointer p;
    if (!sdlx11::RootPointerEvent(&e->syswm.msg->msg.x11.event, sdlx11::RootWindowOf(info.info.x11.display), p))
        return 1;
    TEvent out;
    out.Kind = TEventKind::MouseMove;
    Uint8 sdlButton = 0;
    if (p.Release) {
        if (!ButtonOfX(p.Button, sdlButton, out.Button) || !(d->buttonsHeld & SDL_BUTTON(sdlButton))) return 1;
        out.Kind = TEventKind::ButtonUp;
    }
    out.Surface = d->capture && d->Find(d->capture) ? d->capture : d->dragOwner;
    int wx = 0, wy = 0;
    if (TWindowState* to = d->Find(out.Surface); to && to->Window) SDL_GetWindowPosition(to->Window, &wx, &wy);
    out.X = sdlconvert::FloorDiv(p.RootX - wx, d->scale);
    out.Y = sdlconvert::FloorDiv(p.RootY - wy, d->scale);
    out.ScreenX = sdlconvert::FloorDiv(p.RootX, d->scale);
    out.ScreenY = sdlconvert::FloorDiv(p.RootY, d->scale);
    d->SetLiveModifiers(out);
    d->pending.push_back(out);
    if (p.Release) {
        sdlx11::TellSdlReleased(info.info.x11.display, info.info.x11.window, p.Button, p.RootX, p.RootY);
        d->buttonsHeld &= ~SDL_BUTTON(sdlButton);
        if (!d->buttonsHeld) {
            d->dragOwner = 0;
            d->endReleaseWatch = true;   // ended outside SDL's event handling
        }
    }
    return 1;
}

}   // namespace display
