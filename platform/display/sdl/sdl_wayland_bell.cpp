// SPDX-License-Identifier: MIT
// The bell on native Wayland, through the session's X server (see sdl_wayland_bell.h). libX11 is opened at
// run time, as for the X11 display.
#include "platform/display/sdl/sdl_wayland_bell.h"

#include <dlfcn.h>

#include <cstdlib>

namespace display::sdlwayland {

namespace {

struct TBell {
    bool Tried = false;
    void* Library = nullptr;
    void* Display = nullptr;
    int (*Ring)(void*, int) = nullptr;
    int (*Flush)(void*) = nullptr;
    int (*Close)(void*) = nullptr;
};

TBell bell;

bool OpenBell() {
    if (bell.Tried) return bell.Display != nullptr;
    bell.Tried = true;
    const char* x = std::getenv("DISPLAY");
    if (!x || !*x || !(bell.Library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL))) return false;
    auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(bell.Library, "XOpenDisplay"));
    bell.Ring = reinterpret_cast<int (*)(void*, int)>(dlsym(bell.Library, "XBell"));
    bell.Flush = reinterpret_cast<int (*)(void*)>(dlsym(bell.Library, "XFlush"));
    bell.Close = reinterpret_cast<int (*)(void*)>(dlsym(bell.Library, "XCloseDisplay"));
    if (open && bell.Ring && bell.Flush && bell.Close) bell.Display = open(nullptr);
    return bell.Display != nullptr;
}

}   // namespace

void Bell() {
    if (!OpenBell()) return;
    bell.Ring(bell.Display, 0);
    bell.Flush(bell.Display);
}

void CloseBell() {
    if (bell.Display) bell.Close(bell.Display);
    if (bell.Library) dlclose(bell.Library);
    bell = TBell{};
}

}   // namespace display::sdlwayland
