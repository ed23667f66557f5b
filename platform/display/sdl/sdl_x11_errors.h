// SPDX-License-Identifier: MIT
// Xlib's error handlers, replaced before SDL opens its connections. SDL keeps the handler it finds and
// puts it back before it closes its last connection, so these stay in charge for the whole run.
#pragma once

namespace display::sdlx11 {

// A protocol error naming a window that is already gone is harmless when it comes from a wake-up event
// SDL sends to that window on its second connection: the server orders requests only within one
// connection, so the program's destruction of the window (on the first) can overtake it. Exactly that
// error (BadWindow from X_SendEvent) is ignored; every other goes to the handler that was there before.
// A broken connection (the server gone, the window killed by another client) ends the program with one
// line on stderr and status 1, at once: no exit handlers run in the middle of a display call.
// Does nothing when libX11 is not to be had.
void InstallErrorHandlers();

// The decision, for tests: whether an error of this code from this request is the harmless one.
bool IsHarmlessError(unsigned char errorCode, unsigned char requestCode);

}   // namespace display::sdlx11
