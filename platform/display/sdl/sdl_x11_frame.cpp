// SPDX-License-Identifier: MIT
// The window manager's frame on X11 (see sdl_x11_frame.h). Xlib's header gives the types only; every call
// goes through libX11 as opened by sdl_x11.cpp.
#include "platform/display/sdl/sdl_x11_frame.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>

#include "platform/display/sdl/sdl_x11.h"

namespace display::sdlx11 {

namespace {

struct TCalls {
    Status (*InternAtoms)(Display*, char**, int, Bool, Atom*);
    int (*GetWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                             unsigned long*, unsigned char**);
    int (*ChangeProperty)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
    int (*Free)(void*);
    int (*SendEvent)(Display*, Window, Bool, long, XEvent*);
    int (*SelectInput)(Display*, Window, long);
    Bool (*CheckWindowEvent)(Display*, Window, long, XEvent*);
    Window (*CreateSimpleWindow)(Display*, Window, int, int, unsigned, unsigned, unsigned, unsigned long,
                                 unsigned long);
    int (*DestroyWindow)(Display*, Window);
    int (*MoveWindow)(Display*, Window, int, int);
    int (*Flush)(Display*);
    int (*Sync)(Display*, Bool);
    int (*ConnectionFd)(Display*);
    Window (*RootOf)(Display*);
    XErrorHandler (*SetErrorHandler)(XErrorHandler);
};

const TCalls* Calls() {
    static TCalls c;
    static bool ok = false;
    if (!ok) {   // libX11 may be opened after a first call
        ok = LoadSymbol(c.InternAtoms, "XInternAtoms") && LoadSymbol(c.GetWindowProperty, "XGetWindowProperty") &&
             LoadSymbol(c.ChangeProperty, "XChangeProperty") && LoadSymbol(c.Free, "XFree") &&
             LoadSymbol(c.SendEvent, "XSendEvent") && LoadSymbol(c.SelectInput, "XSelectInput") &&
             LoadSymbol(c.CheckWindowEvent, "XCheckWindowEvent") &&
             LoadSymbol(c.CreateSimpleWindow, "XCreateSimpleWindow") &&
             LoadSymbol(c.DestroyWindow, "XDestroyWindow") && LoadSymbol(c.MoveWindow, "XMoveWindow") &&
             LoadSymbol(c.Flush, "XFlush") && LoadSymbol(c.Sync, "XSync") &&
             LoadSymbol(c.ConnectionFd, "XConnectionNumber") && LoadSymbol(c.RootOf, "XDefaultRootWindow") &&
             LoadSymbol(c.SetErrorHandler, "XSetErrorHandler");
    }
    return ok ? &c : nullptr;
}

int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The atoms these questions use, asked for in one round trip.
struct TAtoms {
    Atom Supported = 0, Request = 0, Check = 0, Extents = 0;
};
TAtoms AtomsOf(const TCalls& x, Display* d) {
    char* names[] = {const_cast<char*>("_NET_SUPPORTED"), const_cast<char*>("_NET_REQUEST_FRAME_EXTENTS"),
                     const_cast<char*>("_NET_SUPPORTING_WM_CHECK"), const_cast<char*>("_NET_FRAME_EXTENTS")};
    Atom got[4] = {0, 0, 0, 0};
    if (!x.InternAtoms(d, names, 4, False, got)) return TAtoms{};
    return TAtoms{got[0], got[1], got[2], got[3]};
}

// Up to count items of a window's property of the given type and format 32 (longs, as Xlib hands them);
// how many were read.
int ReadLongs(const TCalls& x, Display* d, Window w, Atom property, Atom type, long* items, int count) {
    Atom actualType = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (x.GetWindowProperty(d, w, property, 0, count, False, type, &actualType, &format, &n, &after, &data) !=
            Success ||
        !data)
        return 0;
    int got = 0;
    if (actualType == type && format == 32)
        for (; got < count && got < static_cast<int>(n); ++got) items[got] = reinterpret_cast<long*>(data)[got];
    x.Free(data);
    return got;
}

bool ReadFrame(const TCalls& x, Display* d, Window w, Atom extents, TFrame& frame) {
    long v[4] = {0, 0, 0, 0};
    if (!extents || ReadLongs(x, d, w, extents, XA_CARDINAL, v, 4) != 4) return false;
    frame = TFrame{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
    return true;
}

// A window manager runs that answers _NET_REQUEST_FRAME_EXTENTS: it says so in _NET_SUPPORTED, and its
// check window is alive (a manager that ended may leave the root's properties behind).
bool ManagerTellsFrames(const TCalls& x, Display* d, const TAtoms& atoms) {
    const Window root = x.RootOf(d);
    if (!atoms.Supported) return false;
    long supported[512];
    const int n = ReadLongs(x, d, root, atoms.Supported, XA_ATOM, supported, 512);
    bool listed = false;
    for (int i = 0; i < n; ++i) listed = listed || static_cast<Atom>(supported[i]) == atoms.Request;
    if (!listed) return false;
    const Atom check = atoms.Check;
    long manager = 0, self = 0;
    if (ReadLongs(x, d, root, check, XA_WINDOW, &manager, 1) != 1 || !manager) return false;
    x.Sync(d, False);
    XErrorHandler before = x.SetErrorHandler(IgnoreError);   // the check window may be gone
    const int got = ReadLongs(x, d, static_cast<Window>(manager), check, XA_WINDOW, &self, 1);
    x.Sync(d, False);
    x.SetErrorHandler(before);
    return got == 1 && self == manager;
}

// Asks the manager for window's frame on our connection d and waits for it there.
bool AskOn(const TCalls& x, Display* d, const TAtoms& atoms, Window window, int timeoutMs, TFrame& frame) {
    x.SelectInput(d, window, PropertyChangeMask);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = atoms.Request;
    e.xclient.format = 32;
    x.SendEvent(d, x.RootOf(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    x.Flush(d);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool got = false;
    for (;;) {
        while (x.CheckWindowEvent(d, window, PropertyChangeMask, &e)) {}
        if ((got = ReadFrame(x, d, window, atoms.Extents, frame))) break;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) break;
        pollfd p{x.ConnectionFd(d), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left));
    }
    x.SelectInput(d, window, NoEventMask);
    while (x.CheckWindowEvent(d, window, PropertyChangeMask, &e)) {}
    return got;
}

}   // namespace

bool AskFrame(void* sdlDisplay, unsigned long window, int timeoutMs, TFrame& frame) {
    const TCalls* x = Calls();
    auto* d = static_cast<Display*>(Connection());
    if (!x || !d || !sdlDisplay || !window) return false;
    const TAtoms atoms = AtomsOf(*x, d);
    if (!ManagerTellsFrames(*x, d, atoms)) return false;
    x->Sync(static_cast<Display*>(sdlDisplay), False);   // the window exists for our connection too
    return AskOn(*x, d, atoms, window, timeoutMs, frame);
}

bool ProbeFrame(int timeoutMs, TFrame& frame) {
    const TCalls* x = Calls();
    auto* d = static_cast<Display*>(Connection());
    if (!x || !d) return false;
    const TAtoms atoms = AtomsOf(*x, d);
    if (!ManagerTellsFrames(*x, d, atoms)) return false;
    Window probe = x->CreateSimpleWindow(d, x->RootOf(d), 0, 0, 64, 64, 0, 0, 0);
    if (!probe) return false;
    const bool got = AskOn(*x, d, atoms, probe, timeoutMs, frame);
    x->DestroyWindow(d, probe);
    x->Flush(d);
    return got;
}

bool CurrentFrame(unsigned long window, TFrame& frame) {
    const TCalls* x = Calls();
    auto* d = static_cast<Display*>(Connection());
    return x && d && window && ReadFrame(*x, d, window, AtomsOf(*x, d).Extents, frame);
}

// WM_NORMAL_HINTS is 18 format-32 items: flags, x, y, ... , win_gravity last.
void PlaceAt(void* sdlDisplay, unsigned long window, int x, int y) {
    const TCalls* c = Calls();
    auto* d = static_cast<Display*>(sdlDisplay);
    if (!c || !d || !window) return;
    long hints[18] = {};
    ReadLongs(*c, d, window, XA_WM_NORMAL_HINTS, XA_WM_SIZE_HINTS, hints, 18);
    hints[0] |= USPosition | PPosition | PWinGravity;
    hints[1] = x;
    hints[2] = y;
    hints[17] = StaticGravity;
    c->ChangeProperty(d, window, XA_WM_NORMAL_HINTS, XA_WM_SIZE_HINTS, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(hints), 18);
    c->MoveWindow(d, window, x, y);
    c->Flush(d);
}

}   // namespace display::sdlx11
