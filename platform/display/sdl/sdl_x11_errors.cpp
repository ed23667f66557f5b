// SPDX-License-Identifier: MIT
// Xlib's error and I/O error handlers (see sdl_x11_errors.h). libX11 is opened at run time, as SDL does.
#include "platform/display/sdl/sdl_x11_errors.h"

#include <dlfcn.h>
#include <errno.h>
#include <unistd.h>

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

constexpr unsigned char X_BAD_WINDOW = 3;
constexpr unsigned char X_SEND_EVENT = 25;

TErrorHandler previousHandler = nullptr;

int OnError(void* display, TXErrorEvent* error) {
    if (IsHarmlessError(error->ErrorCode, error->RequestCode)) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

[[noreturn]] int OnIOError(void*) {
    const char* name = std::getenv("DISPLAY");
    std::fprintf(stderr, "%s: the connection to the display%s%s was lost\n", program_invocation_short_name,
                 name ? " " : "", name ? name : "");
    std::fflush(stderr);
    _exit(1);
}

}   // namespace

bool IsHarmlessError(unsigned char errorCode, unsigned char requestCode) {
    return errorCode == X_BAD_WINDOW && requestCode == X_SEND_EVENT;
}

void InstallErrorHandlers() {
    static bool installed = false;
    if (installed) return;
    // Kept open for the rest of the run: Xlib holds our handlers, we hold the one it had.
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!library) return;
    auto setError = reinterpret_cast<TSetErrorHandler>(dlsym(library, "XSetErrorHandler"));
    auto setIOError = reinterpret_cast<TSetIOErrorHandler>(dlsym(library, "XSetIOErrorHandler"));
    if (!setError || !setIOError) return;
    previousHandler = setError(OnError);
    setIOError(OnIOError);
    installed = true;
}

}   // namespace display::sdlx11
