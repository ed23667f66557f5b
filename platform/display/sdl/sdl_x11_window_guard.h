// SPDX-License-Identifier: MIT
// What another X client may do to the program's windows, made harmless on SDL's connection before SDL
// sees it, by Xlib's wire-to-event hooks of that connection:
// - A synthetic ConfigureNotify (any client can send one with XSendEvent) reports a position only, as ICCCM
//   says: its size is replaced by the last size the server itself reported, so nothing is ever sized from
//   another client's event.
// - A window destroyed by another client is reported (the program then ends as if it had been closed),
//   and SDL is told it as an unmap, so it never waits for the window to unmap or map; the errors SDL's
//   later requests on it raise are ignored (sdl_x11_errors.h).
// - Drag-and-drop messages, and selection events while the program's own connection serves the clipboard,
//   never reach SDL: the program takes no drops, and SDL would answer them with the windows and atoms
//   another client named, where a bad one ends the program with an X error.
#pragma once

namespace display::sdlx11 {

// Called inside Xlib, on the thread reading SDL's connection, when another client destroyed window.
void SetWindowGone(void (*gone)(unsigned long window));
// Watches window, just made on SDL's connection sdlDisplay at width x height pixels.
void GuardWindow(void* sdlDisplay, unsigned long window, int width, int height);
void UnguardWindow(unsigned long window);   // the program destroys it itself
void UnguardAll();                          // SDL closes its connection
void SetSdlServesSelections(bool serves);   // SDL's own clipboard is in use (the program's could not run)
bool WindowGone(unsigned long window);      // another client destroyed it (as far as SDL's connection has read)

}   // namespace display::sdlx11
