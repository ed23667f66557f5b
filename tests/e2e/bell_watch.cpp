// SPDX-License-Identifier: MIT
// A test tool for the end-to-end scripts: prints "ready", then one line "bell" each time any client rings
// the X server's bell (XKB's bell notifications; Xvfb has no bell to hear but reports each ring).
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstdio>

int main() {
    int opcode = 0, eventBase = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    Display* d = XkbOpenDisplay(nullptr, &eventBase, &errorBase, &major, &minor, nullptr);
    if (!d || !XkbQueryExtension(d, &opcode, &eventBase, &errorBase, &major, &minor)) {
        std::fprintf(stderr, "kivrel_bell_watch: no display with XKB\n");
        return 1;
    }
    XkbSelectEvents(d, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    XSync(d, False);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == eventBase && reinterpret_cast<XkbAnyEvent*>(&e)->xkb_type == XkbBellNotify) {
            std::printf("bell\n");
            std::fflush(stdout);
        }
    }
}
