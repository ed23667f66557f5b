// SPDX-License-Identifier: MIT
// The lost Wayland connection (see sdl_wayland_lost.h). libwayland keeps the error that broke a connection
// (wl_display_get_error, non-zero once it has failed); SDL loads libwayland-client, so the call is looked
// up among the libraries already loaded.
#include "platform/display/sdl/sdl_wayland_lost.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>
#include <errno.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace display::sdlwayland {

void EndIfConnectionLost(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return;
    auto getError = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "wl_display_get_error"));
    if (!getError || !info.info.wl.display || getError(info.info.wl.display) == 0) return;
    const char* name = std::getenv("WAYLAND_DISPLAY");
    std::fprintf(stderr, "%s: the connection to the display %s was lost\n", program_invocation_short_name,
                 name && *name ? name : "wayland-0");
    std::fflush(stderr);
    _exit(1);
}

}   // namespace display::sdlwayland
