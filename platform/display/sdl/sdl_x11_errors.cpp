// SPDX-License-Identifier: MIT
// Xlib's error and I/O error handlers (see sdl_x11_errors.h). libX11 is opened at run time, as SDL does.
// The handlers may run on any thread that reads a connection: they only read atomics.
#include "platform/display/sdl/sdl_x11_errors.h"

#include <dlfcn.h>
#include <errno.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace display::sdlx11 {

namespace {

// Xlib's XErrorEvent, as its C interface lays it out.
struct TXErrorEvent {
    int Type;
    void* Display;
    unsigned long ResourceId;
    unsigned long Serial;
    unsigned char ErrorCode;
    unsigned char RequestCode;
    unsigned char MinorCode;
};

using TErrorHandler = int (*)(void*, TXErrorEvent*);
using TIOErrorHandler = int (*)(void*);
using TSetErrorHandler = TErrorHandler (*)(TErrorHandler);
using TSetIOErrorHandler = TIOErrorHandler (*)(TIOErrorHandler);

constexpr unsigned char X_BAD_WINDOW = 3, X_BAD_MATCH = 8, X_BAD_DRAWABLE = 9;
constexpr unsigned char X_GET_PROPERTY = 20, X_CONVERT_SELECTION = 24, X_SEND_EVENT = 25;

TErrorHandler previousHandler = nullptr;

// The program's windows: a few, kept for the whole run (an id the server gave this client stays its own).
constexpr int MOST_WINDOWS = 64;
std::atomic<unsigned long> ownWindows[MOST_WINDOWS];
std::atomic<int> ownCount{0};

bool IsOwnWindow(unsigned long id) {
    const int n = std::min(ownCount.load(), MOST_WINDOWS);
    for (int i = 0; i < n; ++i)
        if (id && ownWindows[i].load() == id) return true;
    return false;
}

int OnError(void* display, TXErrorEvent* error) {
    if (IsHarmlessError(error->ErrorCode, error->RequestCode, error->ResourceId)) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

int OnIOError(void*) {
    static std::atomic<bool> said{false};
    if (said.exchange(true)) pause();   // another thread says it and ends the program
    const char* name = std::getenv("DISPLAY");
    std::fprintf(stderr, "%s: the connection to the display%s%s was lost\n", program_invocation_short_name,
                 name ? " " : "", name ? name : "");
    std::fflush(stderr);
    _exit(1);
}

}   // namespace

bool IsHarmlessError(unsigned char errorCode, unsigned char requestCode, unsigned long resource) {
    const bool gone = errorCode == X_BAD_WINDOW || errorCode == X_BAD_DRAWABLE || errorCode == X_BAD_MATCH;
    if (gone && IsOwnWindow(resource)) return true;
    if (errorCode == X_BAD_WINDOW && (requestCode == X_SEND_EVENT || requestCode == X_GET_PROPERTY)) return true;
    return requestCode == X_CONVERT_SELECTION;
}

void OwnWindow(unsigned long window) {
    if (!window || IsOwnWindow(window)) return;
    const int slot = ownCount.fetch_add(1);
    ownWindows[slot % MOST_WINDOWS] = window;
}

void InstallErrorHandlers() {
    static bool installed = false;
    if (installed) return;
    // Kept open for the rest of the run: Xlib holds our handlers, we hold the one it had.
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!library) return;
    if (auto initThreads = reinterpret_cast<int (*)()>(dlsym(library, "XInitThreads"))) initThreads();
    auto setError = reinterpret_cast<TSetErrorHandler>(dlsym(library, "XSetErrorHandler"));
    auto setIOError = reinterpret_cast<TSetIOErrorHandler>(dlsym(library, "XSetIOErrorHandler"));
    if (!setError || !setIOError) return;
    previousHandler = setError(OnError);
    setIOError(OnIOError);
    installed = true;
}

}   // namespace display::sdlx11
