// SPDX-License-Identifier: MIT
// The desktop's selections on X11, served and read over an X connection of the program's own, on a thread
// of its own (the rules are in sdl_x11_selection.h). The program's text is offered from a window of this
// connection for as long as it owns CLIPBOARD, so no request of another client ever reaches SDL's
// connection; a read never blocks the program: its answer is fetched with TakeClipboardAnswer once the wake
// callback has been called; at exit the text goes to the desktop's clipboard manager within a time bound
// by the clock, whatever arrives meanwhile. Every X error on this connection is another client's doing and
// is ignored; a connection another client kills ends the service quietly, and the next use starts it again.
// Runs only where sdl_x11.cpp has opened libX11 (the X11 video driver).
#pragma once

#include <string>

#include "platform/display/display.h"

namespace display::sdlx11 {

// Called on the service's thread whenever an answer is ready; it must be safe from any thread.
void SetClipboardWake(void (*wake)());
// The program owns CLIPBOARD with this text from now on. False when the service cannot run here.
bool PublishClipboard(const std::string& utf8);
// Reads a selection: one answer follows (TakeClipboardAnswer). False when the service cannot run here.
bool RequestSelectionText(TSelection which);
bool TakeClipboardAnswer(TEvent& answer);   // the next answer, as a ClipboardText event
// Hands the text to the owner of CLIPBOARD_MANAGER when the program still owns CLIPBOARD, waiting at most
// timeoutMs for it to confirm. False without a manager, when another program owns CLIPBOARD now, or when
// the manager did not confirm in time.
bool HandClipboardToManager(int timeoutMs);
void StopClipboard();   // before SDL quits: no wake is called after it
// The X window of the service, 0 while it does not run (for tests).
unsigned long ClipboardWindow();

}   // namespace display::sdlx11
