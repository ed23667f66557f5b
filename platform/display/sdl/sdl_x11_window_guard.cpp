// SPDX-License-Identifier: MIT
// The window guard of sdl_x11_window_guard.h: Xlib's conversions of ConfigureNotify and DestroyNotify on
// SDL's connection wrapped by ours. Runs on the thread that reads SDL's connection (the program's).
#include "platform/display/sdl/sdl_x11_window_guard.h"

#include <X11/Xlib.h>

#include <map>

#include "platform/display/sdl/sdl_x11.h"

namespace display::sdlx11 {

namespace {

using TWireToEvent = Bool (*)(Display*, XEvent*, void*);
using TSetWireToEvent = TWireToEvent (*)(Display*, int, TWireToEvent);

struct TGuarded {
    int Width = 0, Height = 0, Border = 0;   // as the server last reported (or as made)
    bool Gone = false;
};

Display* hooked = nullptr;
TWireToEvent previousConfigure = nullptr, previousDestroy = nullptr;
std::map<unsigned long, TGuarded> guarded;
void (*onGone)(unsigned long) = nullptr;

Bool OnConfigure(Display* d, XEvent* re, void* wire) {
    Bool keep = previousConfigure(d, re, wire);
    if (!keep || re->type != ConfigureNotify) return keep;
    XConfigureEvent& c = re->xconfigure;
    auto it = guarded.find(c.window);
    if (it == guarded.end()) return keep;
    if (c.send_event) {   // sent by a client: its position stands, its size does not
        c.width = it->second.Width;
        c.height = it->second.Height;
        c.border_width = it->second.Border;
    } else {
        it->second.Width = c.width;
        it->second.Height = c.height;
        it->second.Border = c.border_width;
    }
    return keep;
}

// SDL takes no notice of a window's end, and still believes a window mapped that went with its parent
// (only the window destroyed itself is unmapped first): it would then wait for ever for the UnmapNotify of
// its next hide, which also comes before its destruction. So SDL is handed the end as an UnmapNotify.
Bool OnDestroy(Display* d, XEvent* re, void* wire) {
    Bool keep = previousDestroy(d, re, wire);
    if (!keep || re->type != DestroyNotify || re->xdestroywindow.send_event) return keep;
    const Window window = re->xdestroywindow.window;
    auto it = guarded.find(window);
    if (it == guarded.end() || it->second.Gone) return keep;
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
    return keep;
}

void Hook(Display* d) {
    if (hooked == d) return;
    auto set = reinterpret_cast<TSetWireToEvent>(Symbol("XESetWireToEvent"));
    if (!set) return;
    guarded.clear();   // windows of an earlier connection
    previousConfigure = set(d, ConfigureNotify, OnConfigure);
    previousDestroy = set(d, DestroyNotify, OnDestroy);
    if (!previousConfigure || !previousDestroy) {   // cannot chain: put back what was there
        if (previousConfigure) set(d, ConfigureNotify, previousConfigure);
        if (previousDestroy) set(d, DestroyNotify, previousDestroy);
        return;
    }
    hooked = d;
}

}   // namespace

void SetWindowGone(void (*gone)(unsigned long window)) { onGone = gone; }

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
