// SPDX-License-Identifier: MIT
// Xlib's error handlers, replaced before SDL opens its connections. SDL keeps the handler it finds and
// puts it back before it closes its last connection, so these stay in charge for the whole run.
#pragma once

namespace display::sdlx11 {

// No error another X client can cause ends the program:
// - On SDL's connections, an error about one of the program's own windows (OwnWindow) that another client
//   destroyed, unmapped or reparented (BadWindow, BadDrawable, BadMatch), a wake-up event sent to a window
//   already gone (BadWindow from X_SendEvent: the server orders requests only within one connection, so
//   the program's destruction of the window can overtake it), and a conversion or property request SDL
//   makes for another client (drag and drop) are ignored. Every other error goes to the handler that was
//   there before: it is the program's own fault.
// A broken connection of SDL's or of sdl_x11.cpp (the server gone, the window killed by another client)
// ends the program with one line on stderr and status 1, at once: no exit handlers run in the middle of a
// display call. Does nothing when libX11 is not to be had. Also asks Xlib for thread safety: the
// clipboard's thread decodes compound text on the connection of sdl_x11.cpp. (The clipboard's own
// connection is libxcb's, whose errors never reach these handlers: sdl_x11_clipboard.h.)
void InstallErrorHandlers();

void OwnWindow(unsigned long window);   // an X window SDL made for the program

// The decision, for tests: whether an error of this code from this request, naming this resource (on one
// of SDL's connections), is harmless.
bool IsHarmlessError(unsigned char errorCode, unsigned char requestCode, unsigned long resource);

}   // namespace display::sdlx11
