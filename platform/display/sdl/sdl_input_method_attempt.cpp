// SPDX-License-Identifier: MIT
// The switch-on attempt's thread (see sdl_input_method_attempt.h). The thread is detached: an input method
// that never answers keeps it until its calls' bound, and the program need not wait for it to end. What
// the thread and the event loop share is held by both, so either may be the last to let go of it.
#include "platform/display/sdl/sdl_input_method_attempt.h"

#include <SDL2/SDL.h>

#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace display::sdlime {

namespace {

struct TAttempt {
    std::mutex Lock;
    bool Ended = false;
    bool Forgotten = false;   // the display closed: SDL may be gone, so nothing is pushed
    TSwitch Result = TSwitch::Impossible;
};

std::shared_ptr<TAttempt> current;

// An event of a type registered for this alone (on the event loop's thread, as SDL registers types
// without a lock): SDL_PushEvent is safe from any thread and wakes a waiting SDL_WaitEvent; the display
// translates it into nothing and then looks at the attempt.
Uint32 WakeType() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

void Finish(TAttempt& attempt, TSwitch result, Uint32 wakeType) {
    std::lock_guard<std::mutex> hold(attempt.Lock);
    attempt.Result = result;
    attempt.Ended = true;
    if (attempt.Forgotten || wakeType == static_cast<Uint32>(-1)) return;
    SDL_Event e{};
    e.type = wakeType;
    SDL_PushEvent(&e);
}

}   // namespace

void StartSwitch() {
    auto attempt = std::make_shared<TAttempt>();
    current = attempt;
    const Uint32 wakeType = WakeType();
    try {
        std::thread([attempt, wakeType] { Finish(*attempt, SwitchInputMethodOn(), wakeType); }).detach();
    } catch (const std::system_error&) {   // no thread to be had (a limit of address space or of tasks)
        Finish(*attempt, SwitchInputMethodOn(), wakeType);
    }
}

bool SwitchEnded(TSwitch& result) {
    if (!current) return false;
    std::lock_guard<std::mutex> hold(current->Lock);
    if (!current->Ended) return false;
    result = current->Result;
    return true;
}

void ForgetSwitch() {
    if (!current) return;
    {
        std::lock_guard<std::mutex> hold(current->Lock);
        current->Forgotten = true;
    }
    current.reset();
}

}   // namespace display::sdlime
