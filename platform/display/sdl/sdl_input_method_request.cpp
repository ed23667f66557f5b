// SPDX-License-Identifier: MIT
// A program's request to switch the input method on (OpenInputMethod), carried out once the surface has
// the keyboard with text input on and the program waits: by then SDL has told the input method which of
// its contexts has the focus. An input method whose engine has not come up yet is asked again every
// tenth of a second, for two seconds at most.
#include <SDL2/SDL.h>

#include "platform/display/sdl/sdl_display.h"
#include "platform/display/sdl/sdl_input_method_on.h"

namespace display {

namespace {

constexpr uint64_t RETRY_MS = 100;
constexpr int TRIES = 20;

}   // namespace

void TSdlDisplay::OpenInputMethod(TSurfaceId id) {
    if (!Find(id)) return;
    inputMethodOn = id;
    inputMethodRetryAt = 0;
    inputMethodTries = 0;
}

void TSdlDisplay::SwitchInputMethodWhenReady() {
    if (!inputMethodOn) return;
    if (keyboardFocus != inputMethodOn || !SDL_IsTextInputActive()) {
        inputMethodRetryAt = 0;   // no timed try meanwhile: the wait after the next event looks again
        return;
    }
    const uint64_t now = SDL_GetTicks64();
    if (inputMethodRetryAt && now < inputMethodRetryAt) return;
    const sdlime::TSwitch result = sdlime::SwitchInputMethodOn();
    if (result == sdlime::TSwitch::NotYet && ++inputMethodTries < TRIES) {
        inputMethodRetryAt = now + RETRY_MS;
        return;
    }
    inputMethodOn = 0;
    inputMethodRetryAt = 0;
}

}   // namespace display
