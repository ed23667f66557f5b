// SPDX-License-Identifier: MIT
// The pointer of a drag whose window lost it (see sdl_x11_pointer.h). Xlib's header gives the types only;
// the calls go through libX11 as sdl_x11.cpp opened it.
#include "platform/display/sdl/sdl_x11_pointer.h"

#include <X11/Xlib.h>

#include "platform/display/sdl/sdl_x11.h"

namespace display::sdlx11 {

namespace {

template <class T>
T Call(const char* name) {
    return reinterpret_cast<T>(Symbol(name));
}

}   // namespace

unsigned long RootWindowOf(void* sdlDisplay) {
    auto root = Call<Window (*)(Display*)>("XDefaultRootWindow");
    return sdlDisplay && root ? root(static_cast<Display*>(sdlDisplay)) : 0;
}

bool GrabPointerAtRoot(void* sdlDisplay) {
    auto grab = Call<int (*)(Display*, Window, Bool, unsigned, int, int, Window, Cursor, Time)>("XGrabPointer");
    auto flush = Call<int (*)(Display*)>("XFlush");
    const Window root = RootWindowOf(sdlDisplay);
    if (!grab || !flush || !root) return false;
    auto* display = static_cast<Display*>(sdlDisplay);
    const int result = grab(display, root, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                            GrabModeAsync, None, None, CurrentTime);
    flush(display);
    return result == GrabSuccess;
}

void UngrabPointer(void* sdlDisplay) {
    auto ungrab = Call<int (*)(Display*, Time)>("XUngrabPointer");
    auto flush = Call<int (*)(Display*)>("XFlush");
    if (!sdlDisplay || !ungrab || !flush) return;
    ungrab(static_cast<Display*>(sdlDisplay), CurrentTime);
    flush(static_cast<Display*>(sdlDisplay));
}

bool RootPointerEvent(const void* xevent, unsigned long rootWindow, TRootPointer& out) {
    const auto* e = static_cast<const XEvent*>(xevent);
    if (e->type == MotionNotify && e->xmotion.window == rootWindow) {
        out = TRootPointer{false, 0, e->xmotion.x_root, e->xmotion.y_root};
        return true;
    }
    if (e->type == ButtonRelease && e->xbutton.window == rootWindow) {
        out = TRootPointer{true, e->xbutton.button, e->xbutton.x_root, e->xbutton.y_root};
        return true;
    }
    return false;
}

void TellSdlReleased(void* sdlDisplay, unsigned long window, unsigned button, int rootX, int rootY) {
    auto putBack = Call<int (*)(Display*, XEvent*)>("XPutBackEvent");
    if (!sdlDisplay || !window || !putBack) return;
    XEvent e{};
    e.xbutton.type = ButtonRelease;
    e.xbutton.display = static_cast<Display*>(sdlDisplay);
    e.xbutton.window = window;
    e.xbutton.root = RootWindowOf(sdlDisplay);
    e.xbutton.time = CurrentTime;
    e.xbutton.x_root = rootX;
    e.xbutton.y_root = rootY;
    e.xbutton.button = button;
    e.xbutton.same_screen = True;
    putBack(static_cast<Display*>(sdlDisplay), &e);
}

}   // namespace display::sdlx11
