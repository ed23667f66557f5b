// SPDX-License-Identifier: MIT
// A hostile neighbour for the end-to-end scripts, and an ear for the bell:
//   kivrel_x11_bursts taps N [KEYSYM]  N presses and releases of one key (a by default) through XTest,
//                                      as fast as the server takes them; prints "sent N taps in S s"
//                                      once the server has handled them all
//   kivrel_x11_bursts bells            prints "bell" for every bell rung on the display (XKB's bell
//                                      notification), until it is ended
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Taps(Display* display, long count, const char* keysymName) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "kivrel_x11_bursts: the server has no XTEST extension\n");
        return 1;
    }
    const KeySym keysym = XStringToKeysym(keysymName);
    const KeyCode key = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
    if (!key) {
        std::fprintf(stderr, "kivrel_x11_bursts: no key for %s\n", keysymName);
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < count; ++i) {
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
    }
    XSync(display, False);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("sent %ld taps in %.3f s\n", count, took.count());
    return 0;
}

int Bells(Display* display) {
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor) ||
        !XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask)) {
        std::fprintf(stderr, "kivrel_x11_bursts: the server has no XKB bell notification\n");
        return 1;
    }
    std::printf("listening\n");
    std::fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == event && reinterpret_cast<XkbAnyEvent*>(&e)->xkb_type == XkbBellNotify) {
            std::printf("bell\n");
            std::fflush(stdout);
        }
    }
}

}   // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "kivrel_x11_bursts: cannot open the display\n");
        return 1;
    }
    int rc = 2;
    if (argc >= 3 && argc <= 4 && std::strcmp(argv[1], "taps") == 0)
        rc = Taps(display, std::strtol(argv[2], nullptr, 10), argc == 4 ? argv[3] : "a");
    else if (argc == 2 && std::strcmp(argv[1], "bells") == 0)
        rc = Bells(display);
    else
        std::fprintf(stderr, "usage: kivrel_x11_bursts taps N [KEYSYM] | bells\n");
    XCloseDisplay(display);
    return rc;
}
