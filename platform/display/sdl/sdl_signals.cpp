// SPDX-License-Identifier: MIT
// SIGTERM and SIGINT waited for by a thread of their own (sigwait) and handed to SDL as SDL_QUIT. The
// thread is a plain POSIX thread, not a std::thread: an exit that nobody planned (Xlib's fatal error
// handler, a missing resource) must not meet a joinable C++ thread object and end in std::terminate.
#include "platform/display/sdl/sdl_signals.h"

#include <SDL2/SDL.h>
#include <pthread.h>
#include <signal.h>

#include <mutex>

namespace display::sdlsignals {

namespace {

sigset_t QuitSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

sigset_t previousMask;
bool blocked = false;

pthread_t watcher;
bool watching = false;
std::mutex gate;   // held while an event is pushed, so that stopping never races a push
bool stopping = false;

void* Watch(void*) {
    const sigset_t set = QuitSignals();
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) continue;
        std::lock_guard<std::mutex> lock(gate);
        if (stopping) return nullptr;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

}   // namespace

void BlockQuitSignals() {
    if (blocked) return;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const sigset_t set = QuitSignals();
    blocked = pthread_sigmask(SIG_BLOCK, &set, &previousMask) == 0;
}

void UnblockQuitSignals() {
    if (!blocked) return;
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    blocked = false;
}

void StartQuitWatcher() {
    if (!blocked || watching) return;
    stopping = false;
    watching = pthread_create(&watcher, nullptr, Watch, nullptr) == 0;
    // No thread to be had: the signals end the program the plain way, as if nobody handled them.
    if (!watching) UnblockQuitSignals();
}

void StopQuitWatcher() {
    if (!watching) return;
    {
        std::lock_guard<std::mutex> lock(gate);
        stopping = true;
    }
    pthread_kill(watcher, SIGTERM);   // blocked there, so sigwait takes it and returns
    pthread_join(watcher, nullptr);
    watching = false;
}

}   // namespace display::sdlsignals
