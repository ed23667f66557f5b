// SPDX-License-Identifier: MIT
// The bell on native Wayland. No Wayland protocol of Debian 12's compositors rings one; where the session
// also has an X server (DISPLAY, as XWayland in every Wayland session), its bell is rung there, on a
// connection of its own made at the first ring and used for nothing else (GNOME plays an X client's bell
// as it plays its own). Without DISPLAY, or without libX11, the bell is silent.
#pragma once

namespace display::sdlwayland {

void Bell();
void CloseBell();

}   // namespace display::sdlwayland
