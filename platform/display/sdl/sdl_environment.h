// SPDX-License-Identifier: MIT
// The process environment SDL and Xlib read when they start, set up before SDL_Init: only variables the
// user has not set themselves are given a value.
#pragma once

namespace display::sdlenv {

// Without a session bus (none named, none at $XDG_RUNTIME_DIR/bus) SDL's D-Bus start would spawn
// dbus-launch, which costs milliseconds and leaves a bus daemon running after the program: say there is none.
void NoBusAutolaunch();

}   // namespace display::sdlenv
