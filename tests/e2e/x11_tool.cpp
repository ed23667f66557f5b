// SPDX-License-Identifier: MIT
// A test tool for the end-to-end scripts, doing what xdotool cannot:
//   kivrel_x11_tool cursor      prints the current cursor image (XFixes), one character a pixel: '.'
//                               transparent, 'B' opaque black, 'W' opaque white, '?' anything else;
//                               the first line gives the size and the hot spot
//   kivrel_x11_tool close WID   asks the window to close, as a window manager's close button does
//                               (WM_PROTOCOLS / WM_DELETE_WINDOW)
//   kivrel_x11_tool ping WID    pings the window as a window manager does (_NET_WM_PING) and waits, up
//                               to 5 s, for the answer on the root window: its program has read every
//                               event that reached it before the ping
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int PrintCursor(Display* display) {
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) {
        std::fprintf(stderr, "kivrel_x11_tool: no cursor image\n");
        return 1;
    }
    std::printf("size %d %d hot %d %d\n", image->width, image->height, image->xhot, image->yhot);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            unsigned long argb = image->pixels[y * image->width + x] & 0xFFFFFFFFul;
            char c = '?';
            if ((argb >> 24) == 0)
                c = '.';
            else if (argb == 0xFF000000ul)
                c = 'B';
            else if (argb == 0xFFFFFFFFul)
                c = 'W';
            std::putchar(c);
        }
        std::putchar('\n');
    }
    XFree(image);
    return 0;
}

int AskToClose(Display* display, Window window) {
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(display, window, False, NoEventMask, &e)) return 1;
    XSync(display, False);
    return 0;
}

int Ping(Display* display, Window window) {
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    const long stamp = static_cast<long>(std::chrono::steady_clock::now().time_since_epoch().count() & 0x7FFFFFFF);
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(ping);
    e.xclient.data.l[1] = stamp;
    e.xclient.data.l[2] = static_cast<long>(window);
    if (!XSendEvent(display, window, False, NoEventMask, &e)) return 1;
    XFlush(display);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        while (XPending(display)) {
            XEvent reply;
            XNextEvent(display, &reply);
            if (reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                static_cast<Atom>(reply.xclient.data.l[0]) == ping && reply.xclient.data.l[1] == stamp)
                return 0;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
    std::fprintf(stderr, "kivrel_x11_tool: no answer to the ping within 5 s\n");
    return 1;
}

}   // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "kivrel_x11_tool: cannot open the display\n");
        return 1;
    }
    int rc = 2;
    if (argc == 2 && std::strcmp(argv[1], "cursor") == 0)
        rc = PrintCursor(display);
    else if (argc == 3 && std::strcmp(argv[1], "close") == 0)
        rc = AskToClose(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
    else if (argc == 3 && std::strcmp(argv[1], "ping") == 0)
        rc = Ping(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
    else
        std::fprintf(stderr, "usage: kivrel_x11_tool cursor | close WINDOW | ping WINDOW\n");
    XCloseDisplay(display);
    return rc;
}
