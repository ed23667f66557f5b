// SPDX-License-Identifier: MIT
// Windows kept hidden instead of destroyed on Wayland (see sdl_wayland_retired.h).
#include "platform/display/sdl/sdl_wayland_retired.h"

#include <SDL2/SDL.h>

#include <utility>
#include <vector>

namespace display::sdlwayland {

namespace {

std::vector<std::pair<SDL_Window*, bool>> retired;   // each with its resizable

}   // namespace

void Retire(SDL_Window* window, bool resizable) {
    SDL_HideWindow(window);
    retired.emplace_back(window, resizable);
}

SDL_Window* TakeRetired(bool resizable) {
    for (auto it = retired.begin(); it != retired.end(); ++it)
        if (it->second == resizable) {
            SDL_Window* window = it->first;
            retired.erase(it);
            return window;
        }
    return nullptr;
}

void DestroyRetired() {
    for (auto& [window, resizable] : retired) SDL_DestroyWindow(window);
    retired.clear();
}

}   // namespace display::sdlwayland
