// SPDX-License-Identifier: MIT
// Windows a surface no longer needs, on Wayland. SDL 2.26 frees its data of a window it destroys while
// libdecor can still deliver configure events for the window's frame (the frame lives on when a plugin
// holds it), and SDL's handler then reads the freed data: after a dialog closed, the next change of the
// keyboard focus ended the program with a segmentation fault under weston. So a surface's window is hidden
// instead, and kept until the display closes; a later surface of the same kind takes it again, so opening
// and closing a dialog many times keeps one window for it.
#pragma once

struct SDL_Window;

namespace display::sdlwayland {

// Hides window (made resizable or not) and keeps it for later use.
void Retire(SDL_Window* window, bool resizable);

// A kept window, resizable or not as asked, or null: the caller gives it its title and size.
SDL_Window* TakeRetired(bool resizable);

// Destroys the kept windows (as the display closes: no event is handled after it).
void DestroyRetired();

}   // namespace display::sdlwayland
