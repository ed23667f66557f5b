// SPDX-License-Identifier: MIT
// Windows the X server composes by itself, brought up to date right after a presentation. Under a
// compositing window manager, a window whose visual is not its frame's (SDL's 24-bit window in metacity's
// 32-bit frame) has pixels of its own, which the server copies into the frame once it has nothing else to
// do, telling the window manager with a damage event. A server that draws the pointer in software (Xvfb)
// makes that copy early when it redraws the pointer, and then no damage reaches the window manager: if
// the pointer is redrawn before the server's own copy (the program's cursor change right after a
// presentation does it), the window manager never shows what was presented. Reading a pixel of the root
// window with its children included makes the server make the copy at once, reported as usual; sent on
// SDL's connection right after SDL's update, it comes before every later request of the program.
#pragma once

namespace display::sdlx11 {

// Has the server compose such windows into their parents now, on SDL's connection sdlDisplay: one 1 x 1
// copy from the root window into a pixmap of ours, flushed, no round trip. The pixmap and its graphics
// context are made at the first call and go with the connection. Does nothing without libX11's calls.
void ComposeIntoParents(void* sdlDisplay);

}   // namespace display::sdlx11
