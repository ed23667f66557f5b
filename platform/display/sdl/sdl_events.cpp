// SPDX-License-Identifier: MIT
// Events: SDL's events turned into display events, waiting in SDL_WaitEvent when idle (no polling).
// Mouse events are routed by screen position, so a drag stays with the surface it began on even when SDL
// reports it for another window (the one holding the keyboard focus).
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/display/sdl/sdl_convert.h"
#include "platform/display/sdl/sdl_display.h"
#include "platform/display/sdl/sdl_keys.h"
#include "platform/display/sdl/sdl_wayland_lost.h"
#include "platform/display/sdl/sdl_x11.h"
#include "platform/display/sdl/sdl_x11_input_queue.h"
#include "platform/display/sdl/sdl_x11_keyboard.h"

namespace display {

namespace {

using sdlconvert::ByteOffsetOfChar;
using sdlconvert::FloorDiv;

void SetModifiers(TEvent& out, Uint16 mod) {
    out.Shift = (mod & KMOD_SHIFT) != 0;
    out.Control = (mod & KMOD_CTRL) != 0;
    out.Alt = (mod & KMOD_ALT) != 0;
}

bool OnBorder(SDL_Window* window, int x, int y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return x <= 0 || y <= 0 || x >= w - 1 || y >= h - 1;
}

bool ButtonOf(Uint8 sdlButton, TMouseButton& out) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: out = TMouseButton::Left; return true;
    case SDL_BUTTON_RIGHT: out = TMouseButton::Right; return true;
    case SDL_BUTTON_MIDDLE: out = TMouseButton::Middle; return true;
    default: return false;
    }
}

// SDL cuts a long committed text into events of at most 31 bytes, whole characters each: a piece that
// long (within a character of it) was cut, and the piece that follows at once, for the same window, is
// joined to it again. So the window layer sees the commit whole (and cuts it to what the field takes once,
// not piece by piece), while a commit of its own that happens to follow a short one stays apart.
void TakeFollowingText(std::string& text, Uint32 windowId) {
    constexpr size_t CUT_FROM = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1 - 3;   // 31 bytes, less a character's 3 more
    size_t piece = text.size();
    SDL_Event next;
    while (piece >= CUT_FROM && SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_TEXTINPUT && next.text.windowID == windowId &&
           SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1) {
        piece = std::strlen(next.text.text);
        text += next.text.text;
    }
}

}   // namespace

TNext TSdlDisplay::NextEvent(TEvent& event, bool wait) {
    for (;;) {
        if (endReleaseWatch) EndReleaseWatch();
        if (!pending.empty()) {
            event = std::move(pending.front());
            pending.pop_front();
            return TNext::Event;
        }
        if (!wait && awaitingFirstFrame && SDL_GetTicks64() < firstFrameDeadline && Find(awaitingFirstFrame))
            return TNext::NoneYet;
        EndFirstFrameWait();
        TakeWaylandEvents();
        if (wait) {
            ApplyPendingCursor();
            GiveLaterIcons();
            SwitchInputMethodWhenReady();
        }
        SDL_Event e;
        if (!SDL_PollEvent(&e)) {
            // SDL has handed out all it had: input held back during a burst comes next, before any wait.
            if (sdlx11::ReleaseHeldInput()) continue;
            if (!wait) return TNext::NoneYet;
            if (!TakeSdlEvent(e, true)) {
                if (waitUntil) return TNext::NoneYet;
                if (inputMethodRetryAt) continue;   // the wait ended for the input method's next try
                return TNext::NoMore;               // a failed wait: none will come
            }
        }
        TakeWaylandEvents();
        event = TEvent{};
        if (Translate(e, event)) return TNext::Event;
    }
}

TNext TSdlDisplay::NextEventBefore(TEvent& event, uint64_t untilMs) {
    waitUntil = untilMs ? untilMs : 1;
    const TNext next = NextEvent(event, true);
    waitUntil = 0;
    return next;
}

uint64_t TSdlDisplay::NowMs() { return SDL_GetTicks64(); }

// SDL's next event: waiting for it (until waitUntil, when set), or only taking one that is queued.
bool TSdlDisplay::TakeSdlEvent(SDL_Event& e, bool wait) {
    if (!wait) return SDL_PollEvent(&e) != 0;
    uint64_t until = waitUntil;
    if (inputMethodRetryAt && (!until || inputMethodRetryAt < until)) until = inputMethodRetryAt;
    if (!until) return SDL_WaitEvent(&e) != 0;
    const uint64_t now = SDL_GetTicks64();
    if (now >= until) return SDL_PollEvent(&e) != 0;
    return SDL_WaitEventTimeout(&e, static_cast<int>(std::min<uint64_t>(until - now, 1u << 30))) != 0;
}

// (windowId, x, y) is where SDL saw the pointer, in that window's pixels. The event goes to the capturing
// surface, else to the surface a held button went down on, else to the window under the pointer.
bool TSdlDisplay::TranslateMouse(uint32_t windowId, int x, int y, TEvent& out) {
    TSurfaceId seen = SurfaceOfWindow(windowId);
    if (!seen) {
        // SDL lost track of the pointer (after a capture ends with the pointer outside, it sends the next
        // press for no window, at a stale position): find the window under the pointer itself.
        int gx = 0, gy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        seen = SurfaceAtScreen(gx, gy);
        TWindowState* under = Find(seen);
        if (!under) return false;
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(under->Window, &wx, &wy);
        x = gx - wx;
        y = gy - wy;
    }
    TSurfaceId target = capture ? capture : dragOwner ? dragOwner : seen;
    TWindowState* from = Find(seen);
    TWindowState* to = Find(target);
    if (!from || !to) return false;
    int fx = 0, fy = 0, tx = 0, ty = 0;
    SDL_GetWindowPosition(from->Window, &fx, &fy);
    if (buttonsHeld && !(SDL_GetWindowFlags(from->Window) & SDL_WINDOW_MOUSE_CAPTURE) &&
        OnBorder(from->Window, x, y)) {
        // A drag SDL does not capture (its pointer grab was lost): the position is clamped, and the
        // release may never come. Released buttons are reported now; the rest goes on where it is.
        TakeLostRelease();
        if (!pending.empty()) {
            if (!buttonsHeld) ApplyPendingFocus();
            return false;
        }
        SDL_GetGlobalMouseState(&x, &y);   // still held: where the pointer really is
        x -= fx;
        y -= fy;
    }
    if (target == seen && !buttonsHeld && !sdlCaptureOn && OnBorder(from->Window, x, y)) {
        // SDL clamps an uncaptured pointer that left the window to the window's edge; such a position
        // is not where the pointer is, so it is not reported.
        int gx = 0, gy = 0, w = 0, h = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowSize(from->Window, &w, &h);
        if (gx < fx || gy < fy || gx >= fx + w || gy >= fy + h) return false;
        x = gx - fx;   // inside after all (SDL's position was stale): where it really is
        y = gy - fy;
    }
    SDL_GetWindowPosition(to->Window, &tx, &ty);
    int screenX = fx + x, screenY = fy + y;
    out.Surface = target;
    out.X = FloorDiv(screenX - tx, scale);
    out.Y = FloorDiv(screenY - ty, scale);
    out.ScreenX = FloorDiv(screenX, scale);
    out.ScreenY = FloorDiv(screenY, scale);
    SetLiveModifiers(out);
    return true;
}

// SDL's modifiers; without the keyboard SDL knows none: then a press, and what follows while a button is
// held, carry the server's own (Shift held in another program as the press comes).
void TSdlDisplay::SetLiveModifiers(TEvent& out) {
    SetModifiers(out, static_cast<Uint16>(SDL_GetModState()));
    if (!keyboardFocus && (buttonsHeld || out.Kind == TEventKind::ButtonDown))
        sdlx11::HeldModifiers(out.Shift, out.Control, out.Alt);
}

// Buttons held by our count but up on the desktop lost their release: each gets a ButtonUp now, at the
// pointer's position, for the surface the drag began on (or wherever a release can go, if that is gone).
void TSdlDisplay::TakeLostRelease() {
    if (!buttonsHeld) return;
    int gx = 0, gy = 0;
    Uint32 down = SDL_GetGlobalMouseState(&gx, &gy);   // SDL's may be stale: ask the server itself
    if (unsigned live = 0; sdlx11::PointerButtons(live))
        down = ((live & 1) ? SDL_BUTTON_LMASK : 0) | ((live & 2) ? SDL_BUTTON_MMASK : 0) |
               ((live & 4) ? SDL_BUTTON_RMASK : 0);
    Uint32 lost = buttonsHeld & ~down;
    if (!lost) return;
    const struct {
        Uint8 Sdl;
        TMouseButton Button;
    } buttons[] = {{SDL_BUTTON_LEFT, TMouseButton::Left},
                   {SDL_BUTTON_MIDDLE, TMouseButton::Middle},
                   {SDL_BUTTON_RIGHT, TMouseButton::Right}};
    for (const auto& b : buttons) {
        if (!(lost & SDL_BUTTON(b.Sdl))) continue;
        TellSdlReleased(b.Sdl, gx, gy);
        buttonsHeld &= ~SDL_BUTTON(b.Sdl);
        TEvent up;
        up.Kind = TEventKind::ButtonUp;
        up.Button = b.Button;
        AimRelease(up, dragOwner, gx, gy);
        pending.push_back(up);
    }
    if (!buttonsHeld) dragOwner = 0;
}

// A release goes to preferred if it still exists, else to Surface 0 with screen coordinates only, which
// the window layer aims at the capture or the window under the pointer (display.h). Never dropped: the
// window layer would keep the button as held.
void TSdlDisplay::AimRelease(TEvent& up, TSurfaceId preferred, int screenX, int screenY) {
    TSurfaceId id = Find(preferred) ? preferred : 0;
    up.Surface = id;
    up.X = up.Y = 0;
    if (TWindowState* w = Find(id)) {
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(w->Window, &wx, &wy);
        up.X = FloorDiv(screenX - wx, scale);
        up.Y = FloorDiv(screenY - wy, scale);
    }
    up.ScreenX = FloorDiv(screenX, scale);
    up.ScreenY = FloorDiv(screenY, scale);
    SetModifiers(up, static_cast<Uint16>(SDL_GetModState()));
}

// The visible surface whose client area holds the screen point (window pixels); a dialog is above its
// owner, so owned surfaces are preferred.
TSurfaceId TSdlDisplay::SurfaceAtScreen(int gx, int gy) const {
    TSurfaceId found = 0;
    for (const auto& [id, w] : windows) {
        if (!w.Visible) continue;
        int wx = 0, wy = 0, ww = 0, wh = 0;
        SDL_GetWindowPosition(w.Window, &wx, &wy);
        SDL_GetWindowSize(w.Window, &ww, &wh);
        if (gx < wx || gy < wy || gx >= wx + ww || gy >= wy + wh) continue;
        if (!found || w.Desc.Owner) found = id;
    }
    return found;
}

bool TSdlDisplay::TranslateKey(const SDL_Event& e, TEvent& out) {
    out.Kind = e.type == SDL_KEYDOWN ? TEventKind::KeyDown : TEventKind::KeyUp;
    out.Key = sdlkeys::VirtualKeyOf(e.key.keysym.sym);
    if (!out.Key) return false;
    TSurfaceId s = SurfaceOfWindow(e.key.windowID);
    // A key for a window that is gone outlives it (display.h): it comes detached, never lost.
    const bool gone = !s && e.key.windowID != 0;
    out.Surface = s ? s : gone ? 0 : keyboardFocus;
    out.Repeat = e.key.repeat != 0;
    SetModifiers(out, e.key.keysym.mod);
    // A key-up with no window focused still goes up (Surface 0), so the key is not left held.
    return out.Surface != 0 || gone || out.Kind == TEventKind::KeyUp;
}

bool TSdlDisplay::TranslateWindowEvent(const SDL_Event& e, TEvent& out) {
    TSurfaceId id = SurfaceOfWindow(e.window.windowID);
    TWindowState* w = Find(id);
    if (!w) return false;
    out.Surface = id;
    switch (e.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        // The window surface still holds the last frame: show it again; ask only if it holds none.
        if (w->Complete) UpdateWindow(w->Window, nullptr, 0);
        out.Kind = TEventKind::Exposed;
        return !w->Complete;
    case SDL_WINDOWEVENT_MOVED: {
        if (CheckPlacement(id, *w, out)) return true;   // the window manager's first place, looked at
        int x = FloorDiv(e.window.data1, scale), y = FloorDiv(e.window.data2, scale);
        if (x == w->X && y == w->Y) return false;
        w->X = out.X = x;
        w->Y = out.Y = y;
        out.Kind = TEventKind::Moved;
        return true;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        int width = e.window.data1 / scale, height = e.window.data2 / scale;
        if (width == w->Width && height == w->Height) return Renewed(*w, out);
        w->Width = out.Width = width;
        w->Height = out.Height = height;
        w->Complete = false;
        out.Kind = TEventKind::Resized;
        return true;
    }
    case SDL_WINDOWEVENT_CLOSE: out.Kind = TEventKind::CloseRequest; return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        keyboardFocus = id;
        RenewTextInput();
        keyRepeatKnown = false;   // the user may have changed it elsewhere
        justFocused = true;
        out.Kind = TEventKind::FocusGained;
        return true;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
        StartReleaseWatch();   // the X server ended the drag's grab
        return false;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (keyboardFocus == id) keyboardFocus = 0;
        StartReleaseWatch();   // SDL ended its grab
        out.Kind = TEventKind::FocusLost;
        return true;
    default: return false;
    }
}

bool TSdlDisplay::Translate(const SDL_Event& e, TEvent& out) {
    if (IsOwnEvent(e)) return TranslateOwnEvent(e, out);
    // SDL tells the modifiers held when a window gains the focus as key-downs right after the focus.
    const bool foundHeld = justFocused && e.type == SDL_KEYDOWN && sdlkeys::IsModifier(e.key.keysym.sym);
    justFocused = justFocused && foundHeld;
    switch (e.type) {
    case SDL_QUIT:
        // SDL's Wayland driver says quit when its compositor is gone: that is no quit, but a lost display.
        for (auto& [id, w] : windows)
            if (w.Window) {
                sdlwayland::EndIfConnectionLost(w.Window);
                break;
            }
        out.Kind = TEventKind::Quit;
        return true;
    case SDL_WINDOWEVENT: return TranslateWindowEvent(e, out);
    case SDL_MOUSEMOTION:
        out.Kind = TEventKind::MouseMove;
        return TranslateMouse(e.motion.windowID, e.motion.x, e.motion.y, out);
    case SDL_MOUSEBUTTONDOWN: {
        if (!ButtonOf(e.button.button, out.Button)) return false;
        out.Kind = TEventKind::ButtonDown;
        if (!TranslateMouse(e.button.windowID, e.button.x, e.button.y, out)) return false;
        if (buttonsHeld == 0) dragOwner = out.Surface;
        buttonsHeld |= SDL_BUTTON(e.button.button);
        return true;
    }
    case SDL_MOUSEBUTTONUP: {
        if (!ButtonOf(e.button.button, out.Button)) return false;
        out.Kind = TEventKind::ButtonUp;
        if (!(buttonsHeld & SDL_BUTTON(e.button.button))) return false;   // already reported lost
        bool ok = TranslateMouse(e.button.windowID, e.button.x, e.button.y, out);
        if (!ok && (buttonsHeld & SDL_BUTTON(e.button.button))) {
            // Not reported lost, but the window it was seen on or meant for is gone.
            int gx = 0, gy = 0;
            SDL_GetGlobalMouseState(&gx, &gy);
            AimRelease(out, capture ? capture : dragOwner, gx, gy);
            ok = true;
        }
        bool wasHeld = buttonsHeld != 0;
        buttonsHeld &= ~SDL_BUTTON(e.button.button);
        if (wasHeld && buttonsHeld == 0) {
            dragOwner = 0;
            endReleaseWatch = releaseWatch;
            ApplyPendingFocus();
        }
        return ok;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (!TranslateKey(e, out)) return false;
        out.Repeat = out.Repeat || foundHeld;
        return true;
    case SDL_TEXTINPUT:
        out.Kind = TEventKind::TextCommit;
        out.Text = e.text.text;
        TakeFollowingText(out.Text, e.text.windowID);
        out.Surface = SurfaceOfWindow(e.text.windowID);
        if (!out.Surface && e.text.windowID != 0) return !out.Text.empty();   // its window is gone: detached
        if (!out.Surface) out.Surface = keyboardFocus;
        return out.Surface != 0 && !out.Text.empty();
    case SDL_TEXTEDITING:
        out.Kind = TEventKind::TextComposition;
        out.Text = e.edit.text;
        out.Cursor = ByteOffsetOfChar(out.Text, e.edit.start);
        out.Surface = SurfaceOfWindow(e.edit.windowID);
        if (!out.Surface) out.Surface = keyboardFocus;
        return out.Surface != 0;
    case SDL_TEXTEDITING_EXT:
        out.Kind = TEventKind::TextComposition;
        if (e.editExt.text) out.Text = e.editExt.text;
        SDL_free(e.editExt.text);
        out.Cursor = ByteOffsetOfChar(out.Text, e.editExt.start);
        out.Surface = SurfaceOfWindow(e.editExt.windowID);
        if (!out.Surface) out.Surface = keyboardFocus;
        return out.Surface != 0;
    default: return false;
    }
}

}   // namespace display
