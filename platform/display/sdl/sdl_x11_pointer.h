// SPDX-License-Identifier: MIT
// The pointer of a drag whose window lost it (X11): when the window is minimized or unmapped, or loses
// the focus, the X server ends the drag's pointer grab, and the button's release would go to another
// client. A grab of the root window on SDL's own connection keeps the motion and the release coming
// (SDL passes them on as system window-manager events); and a release that SDL never saw is put back
// into SDL's own queue for its window, so that SDL does not take the button as still held and swallow
// the next press.
#pragma once

namespace display::sdlx11 {

// The pointer's events go to the root window of SDL's connection until released; false when another
// client holds the pointer.
bool GrabPointerAtRoot(void* sdlDisplay);
void UngrabPointer(void* sdlDisplay);

// What a raw X event from SDL (SDL_SysWMmsg) is, when it is a pointer event for the root window: a
// motion or a button release, with the server's root coordinates and its button number (1 left, 2
// middle, 3 right). False for anything else.
struct TRootPointer {
    bool Release = false;
    unsigned Button = 0;
    int RootX = 0, RootY = 0;
};
bool RootPointerEvent(const void* xevent, unsigned long rootWindow, TRootPointer& out);
unsigned long RootWindowOf(void* sdlDisplay);

// Puts a release of button (1, 2, 3) back into SDL's queue for window, at the root point given.
void TellSdlReleased(void* sdlDisplay, unsigned long window, unsigned button, int rootX, int rootY);

}   // namespace display::sdlx11
