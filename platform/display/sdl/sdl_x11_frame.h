// SPDX-License-Identifier: MIT
// The window manager's frame around a window on X11 (_NET_FRAME_EXTENTS: left, right, top, bottom),
// asked before the window is mapped (_NET_REQUEST_FRAME_EXTENTS) or read after, and a place asked for
// the window. The waits are on our own connection (sdl_x11.cpp); without it, or without a window
// manager that answers, these say so and do nothing.
#pragma once

namespace display::sdlx11 {

struct TFrame {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
};

constexpr int FRAME_WAIT_MS = 250;   // how long a window manager is given to tell a frame

// The frame the window manager will give window (of SDL's connection sdlDisplay), asked before the window
// is first mapped. False when no window manager that tells it runs, or it did not answer within timeoutMs.
bool AskFrame(void* sdlDisplay, unsigned long window, int timeoutMs, TFrame& frame);

// The frame a top-level window would get, asked for a window made for the question and destroyed again.
bool ProbeFrame(int timeoutMs, TFrame& frame);

// The frame the window manager has put around window now; false when it has told none.
bool CurrentFrame(unsigned long window, TFrame& frame);

// Asks for window's client area at (x, y) of the screen, as a place the program chose (PPosition, with
// static gravity: the position is the client's own, the frame goes around it). Before the first mapping,
// or to move it after. On SDL's connection, so it lands after SDL's own requests.
void PlaceAt(void* sdlDisplay, unsigned long window, int x, int y);

}   // namespace display::sdlx11
