// SPDX-License-Identifier: MIT
// A test tool for the end-to-end scripts: the least window manager that frames windows and tells their
// frame only once it has them, as managers without _NET_REQUEST_FRAME_EXTENTS do. It takes the root's
// substructure redirection; each window mapped gets _NET_FRAME_EXTENTS 5, 5, 29, 5 and is put with that
// frame's top left at the screen's (the client at 5, 29), whatever its size, as xfwm4 puts a window as
// wide as the screen; moves and sizes the client asks for later are done as asked. It draws no frame and
// reparents nothing. Prints "ready" once it manages the screen; runs until it is ended.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace {

bool otherManager = false;
int NoteOtherManager(Display*, XErrorEvent*) {
    otherManager = true;
    return 0;
}

}   // namespace

int main() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "kivrel_late_frame_wm: no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(d);
    XSetErrorHandler(NoteOtherManager);
    XSelectInput(d, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(d, False);
    if (otherManager) {
        std::fprintf(stderr, "kivrel_late_frame_wm: another window manager runs\n");
        return 1;
    }
    // The EWMH check window and the one hint it supports.
    const Window check = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom checkAtom = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
    XChangeProperty(d, root, checkAtom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
    XChangeProperty(d, check, checkAtom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
    XChangeProperty(d, root, XInternAtom(d, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&extents), 1);
    XSync(d, False);
    std::printf("ready\n");
    std::fflush(stdout);
    const long frame[4] = {5, 5, 29, 5};
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapRequest) {
            const Window w = e.xmaprequest.window;
            XChangeProperty(d, w, extents, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(frame), 4);
            XMoveWindow(d, w, static_cast<int>(frame[0]), static_cast<int>(frame[2]));
            XMapWindow(d, w);
        } else if (e.type == ConfigureRequest) {
            const XConfigureRequestEvent& r = e.xconfigurerequest;
            XWindowChanges c{};
            c.x = r.x, c.y = r.y, c.width = r.width, c.height = r.height;
            c.border_width = r.border_width, c.sibling = r.above, c.stack_mode = r.detail;
            XConfigureWindow(d, r.window, static_cast<unsigned>(r.value_mask), &c);
        }
        XFlush(d);
    }
}
