// SPDX-License-Identifier: MIT
// A program's request to switch the input method on (OpenInputMethod), carried out once the surface has
// the keyboard with text input on and the program waits: by then SDL has told the input method which of
// its contexts has the focus. The asking is done off the event loop (sdl_input_method_attempt.h), so an
// input method still starting is waited for, not given up on. One that answers but has no engine
// serving a context yet is asked again a tenth of a second after, twenty times at most.
#include <SDL2/SDL.h>

#include "platform/display/sdl/sdl_display.h"
#include "platform/display/sdl/sdl_input_method_attempt.h"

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
    if (inputMethodAsking) {
        sdlime::TSwitch result;
        if (!sdlime::SwitchEnded(result)) return;   // its end wakes the wait
        inputMethodAsking = false;
        if (result == sdlime::TSwitch::NotYet && ++inputMethodTries < TRIES) {
            inputMethodRetryAt = SDL_GetTicks64() + RETRY_MS;
            return;
        }
        inputMethodOn = 0;
        inputMethodRetryAt = 0;
        return;
    }
    if (keyboardFocus != inputMethodOn || !SDL_IsTextInputActive()) {
        inputMethodRetryAt = 0;   // no timed try meanwhile: the wait after the next event looks again
        return;
    }
    if (inputMethodRetryAt && SDL_GetTicks64() < inputMethodRetryAt) return;
    inputMethodRetryAt = 0;
    inputMethodAsking = true;
    sdlime::StartSwitch();
}

}   // namespace display
