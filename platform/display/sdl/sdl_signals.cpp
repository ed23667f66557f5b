// SPDX-License-Identifier: MIT
// SIGTERM and SIGINT waited for by a thread of their own (sigwait) and handed to SDL as SDL_QUIT. The
// thread is a plain POSIX thread, not a std::thread: an exit that nobody planned (Xlib's fatal error
// handler, a missing resource) must not meet a joinable C++ thread object and end in std::terminate.
#include "platform/display/sdl/sdl_signals.h"

#include <SDL2/SDL.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>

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

// Pushes the quit event; false while SDL's queue is full (a burst of input fills it) or when stopping.
bool PushQuit() {
    std::lock_guard<std::mutex> lock(gate);
    if (stopping) return true;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    return SDL_PushEvent(&quit) >= 0;
}

void* Watch(void*) {
    const sigset_t set = QuitSignals();
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) continue;
        // A quit that does not fit the queue now is pushed again as the program works the queue off.
        while (!PushQuit()) {
            const timespec pause{0, 10 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        std::lock_guard<std::mutex> lock(gate);
        if (stopping) return nullptr;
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
    // A small stack: the thread only waits and pushes an event, and the default (8 MiB of address space)
    // may not be had under a limit of virtual memory (ulimit -v) that the program itself runs within.
    constexpr size_t STACK_BYTES = 256 * 1024;
    pthread_attr_t attributes;
    const bool sized = pthread_attr_init(&attributes) == 0;
    if (sized) pthread_attr_setstacksize(&attributes, STACK_BYTES);
    watching = pthread_create(&watcher, sized ? &attributes : nullptr, Watch, nullptr) == 0;
    if (sized) pthread_attr_destroy(&attributes);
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
