// SPDX-License-Identifier: MIT
// A Wayland compositor that goes away: SDL's Wayland driver then sends its quit event, as if the user
// had asked to quit, and the program would end with status 0 and no word. As on X11 (sdl_x11_errors.h),
// a lost connection ends the program at once with one line on stderr and status 1.
#pragma once

struct SDL_Window;

namespace display::sdlwayland {

// If window is on Wayland and its connection has failed, says so on stderr and ends the process with
// status 1 (no exit handlers: nothing more can be shown). Otherwise does nothing.
void EndIfConnectionLost(SDL_Window* window);

}   // namespace display::sdlwayland
