// SPDX-License-Identifier: MIT
// The window guard of sdl_x11_window_guard.h: Xlib's conversions of some events on SDL's connection
// wrapped by ours, each first converting as Xlib would and then amending or dropping what other clients
// sent. Runs on the thread that reads SDL's connection (the program's).
#include "platform/display/sdl/sdl_x11_window_guard.h"

#include <X11/Xlib.h>

#include <map>

#include "platform/display/sdl/sdl_x11.h"

namespace display::sdlx11 {

namespace {

using TWireToEvent = Bool (*)(Display*, XEvent*, void*);
using TSetWireToEvent = TWireToEvent (*)(Display*, int, TWireToEvent);
using TInternAtom = Atom (*)(Display*, const char*, Bool);

struct TGuarded {
    int Width = 0, Height = 0, Border = 0;   // as the server last reported (or as made)
    bool Gone = false;
};

Display* hooked = nullptr;
std::map<int, TWireToEvent> previous;   // Xlib's own conversion of each event type we wrap
std::map<unsigned long, TGuarded> guarded;
Atom dragAndDrop[6] = {};   // XdndEnter, XdndPosition, XdndLeave, XdndDrop, XdndStatus, XdndFinished
void (*onGone)(unsigned long) = nullptr;
bool sdlServesSelections = false;

Bool OnConfigure(XEvent* re) {
    XConfigureEvent& c = re->xconfigure;
    auto it = guarded.find(c.window);
    if (it == guarded.end()) return True;
    if (c.send_event) {   // sent by a client: its position stands, its size does not
        c.width = it->second.Width;
        c.height = it->second.Height;
        c.border_width = it->second.Border;
    } else {
        it->second.Width = c.width;
        it->second.Height = c.height;
        it->second.Border = c.border_width;
    }
    return True;
}

// SDL takes no notice of a window's end, and still believes a window mapped that went with its parent
// (only the window destroyed itself is unmapped first): it would then wait for ever for the UnmapNotify of
// its next hide, which also comes before its destruction. So SDL is handed the end as an UnmapNotify.
Bool OnDestroy(Display* d, XEvent* re) {
    if (re->xdestroywindow.send_event) return True;
    const Window window = re->xdestroywindow.window;
    auto it = guarded.find(window);
    if (it == guarded.end() || it->second.Gone) return True;
    it->second.Gone = true;
    if (onGone) onGone(window);
    if (re->xdestroywindow.event == window) {
        XEvent unmap{};
        unmap.xunmap.type = UnmapNotify;
        unmap.xunmap.serial = re->xany.serial;
        unmap.xunmap.display = d;
        unmap.xunmap.event = window;
        unmap.xunmap.window = window;
        *re = unmap;
    }
    return True;
}

// The program takes no drops, and on SDL's windows it serves and reads no selection (its own connection
// does, sdl_x11_clipboard.h): what another client sends SDL of these is dropped, since SDL's answers take
// its window and atom numbers on trust, and a bad one ends the program with an X error.
Bool OnDragAndDrop(XEvent* re) {
    if (!guarded.count(re->xclient.window)) return True;
    for (Atom a : dragAndDrop)
        if (a && re->xclient.message_type == a) return False;
    return True;
}

Bool OnSelection(XEvent* re) {
    const Window window = re->type == SelectionRequest ? re->xselectionrequest.owner
                          : re->type == SelectionClear ? re->xselectionclear.window
                                                       : re->xselection.requestor;
    return sdlServesSelections || !guarded.count(window);
}

Bool OnEvent(Display* d, XEvent* re, void* wire) {
    auto it = previous.find(static_cast<unsigned char>(*static_cast<unsigned char*>(wire)) & 0x7F);
    if (it == previous.end() || !it->second(d, re, wire)) return False;
    switch (re->type) {
    case ConfigureNotify: return OnConfigure(re);
    case DestroyNotify: return OnDestroy(d, re);
    case ClientMessage: return OnDragAndDrop(re);
    case SelectionRequest:
    case SelectionClear:
    case SelectionNotify: return OnSelection(re);
    default: return True;
    }
}

void Hook(Display* d) {
    if (hooked == d) return;
    auto set = reinterpret_cast<TSetWireToEvent>(Symbol("XESetWireToEvent"));
    auto intern = reinterpret_cast<TInternAtom>(Symbol("XInternAtom"));
    if (!set || !intern) return;
    guarded.clear();   // windows of an earlier connection
    previous.clear();
    // SDL interned these when it started, so Xlib has them: no round trip.
    const char* names[] = {"XdndEnter", "XdndPosition", "XdndLeave", "XdndDrop", "XdndStatus", "XdndFinished"};
    for (int i = 0; i < 6; ++i) dragAndDrop[i] = intern(d, names[i], False);
    // Xlib has a conversion for every core event, so there is always one to chain to.
    for (int type :
         {ConfigureNotify, DestroyNotify, ClientMessage, SelectionRequest, SelectionClear, SelectionNotify})
        previous[type] = set(d, type, OnEvent);
    hooked = d;
}

}   // namespace

void SetWindowGone(void (*gone)(unsigned long window)) { onGone = gone; }

void SetSdlServesSelections(bool serves) { sdlServesSelections = serves; }

void GuardWindow(void* sdlDisplay, unsigned long window, int width, int height) {
    if (!sdlDisplay || !window) return;
    Hook(static_cast<Display*>(sdlDisplay));
    if (hooked != sdlDisplay) return;
    guarded[window] = TGuarded{width, height, 0, false};
}

void UnguardWindow(unsigned long window) { guarded.erase(window); }

bool WindowGone(unsigned long window) {
    auto it = guarded.find(window);
    return it != guarded.end() && it->second.Gone;
}

void UnguardAll() {
    guarded.clear();
    hooked = nullptr;
}

}   // namespace display::sdlx11
