// SPDX-License-Identifier: MIT
// The Wayland seat's key repeat (wl_keyboard.repeat_info), which SDL 2.26 reads but does not tell: asked
// on SDL's own connection through an event queue of ours, with a keyboard object bound for the question
// and released at once, so SDL's own objects and events are left as they are. libwayland-client is the
// one SDL already loaded; nothing links against it.
#pragma once

namespace display::sdlwayland {

// The compositor's delay and interval; on false when it says keys do not repeat. False when it cannot
// be asked (no such library loaded, no seat with a keyboard, no answer).
bool SeatKeyRepeat(void* wlDisplay, bool& on, int& delayMs, int& intervalMs);

}   // namespace display::sdlwayland
