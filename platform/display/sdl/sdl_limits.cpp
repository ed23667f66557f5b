// SPDX-License-Identifier: MIT
// File descriptors, address space and colour depth a display needs (see sdl_limits.h).
#include "platform/display/sdl/sdl_limits.h"

#include <SDL2/SDL.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include "platform/display/sdl/sdl_x11.h"

namespace display::sdllimits {

namespace {

// Fewer free than this is a shortage; from here up to X11_DESCRIPTORS only the warning speaks.
constexpr int SDL_X11_CONNECTIONS = 2;
constexpr int LEAST_BITS = 15;

// The answer -1 covers both no limit and one that cannot be read; callers then count without a
// bound and leave ulimit out of their text.
long SoftLimit() {
    rlimit r{};
    if (getrlimit(RLIMIT_NOFILE, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return -1;
    return static_cast<long>(r.rlim_cur);
}

}   // namespace

int FreeDescriptors(int enough) {
    const long limit = SoftLimit();
    int free = 0;
    // F_GETFD opens nothing, and EBADF marks a number not in use. With 0 to 2 open, a limit of 5
    // and enough at 3, only 3 and 4 count, so the answer is 2. Without a limit, reaching enough
    // ends the loop.
    for (long fd = 0; free < enough && (limit < 0 || fd < limit); ++fd)
        if (fcntl(static_cast<int>(fd), F_GETFD) == -1 && errno == EBADF) ++free;
    return free;
}

std::string DescriptorShortage(int freeBefore) {
    if (freeBefore >= SDL_X11_CONNECTIONS) return "";
    const long limit = SoftLimit();
    std::string why = "too few file descriptors free for the display's connections: " + std::to_string(freeBefore);
    if (limit >= 0) why += " under the limit of open files (ulimit -n " + std::to_string(limit) + ")";
    return why + ", and " + std::to_string(X11_DESCRIPTORS) + " are needed";
}

std::string DescriptorWarning(int freeBefore) {
    if (freeBefore >= X11_DESCRIPTORS) return "";
    const long limit = SoftLimit();
    std::string why =
        "too few file descriptors free for every connection to the display: " + std::to_string(freeBefore);
    if (limit >= 0) why += " under the limit of open files (ulimit -n " + std::to_string(limit) + ")";
    return why + ", and " + std::to_string(X11_DESCRIPTORS) +
           " are wanted; the bell, the input method and the clipboard manager may be left out";
}

// The pixel format alone decides; depth only picks the number shown. An 8-bit indexed format
// fails, while RGB555 with its 15 bits just passes.
std::string DepthShortage(unsigned sdlFormat, int depth, const std::string& displayName) {
    const int bits = sdlFormat == SDL_PIXELFORMAT_UNKNOWN ? 0 : static_cast<int>(SDL_BITSPERPIXEL(sdlFormat));
    if (bits >= LEAST_BITS) return "";
    const int shown = depth > 0 ? depth : bits;
    std::string why = "the display" + (displayName.empty() ? std::string() : " " + displayName) +
                      " cannot show the program: its colour depth is ";
    // Neither the screen's depth nor the format gave a number.
    why += shown > 0 ? std::to_string(shown) + " bits a pixel" : "unknown to SDL";
    return why + ", and at least " + std::to_string(LEAST_BITS) + " are needed";
}

int X11ScreenDepth() {
    void* connection = sdlx11::Connection();
    // Xlib's functions are looked up by name at run time, so the casts must match their real
    // signatures; if the connection or either symbol is null, nothing is called and the depth is
    // 0.
    auto screen = reinterpret_cast<int (*)(void*)>(sdlx11::Symbol("XDefaultScreen"));
    auto depth = reinterpret_cast<int (*)(void*, int)>(sdlx11::Symbol("XDefaultDepth"));
    return connection && screen && depth ? depth(connection, screen(connection)) : 0;
}

// SDL loads the X and Wayland libraries as it starts (some MiB of mappings); if not even that much address
// space can be reserved now, the failure was the memory's, not the display's.
std::string MemoryShortage() {
    constexpr size_t ROOM = 8u << 20;
    // PROT_NONE and MAP_NORESERVE claim 8 MiB of address space without committing memory, which is
    // what a limit on address space counts.
    void* room = mmap(nullptr, ROOM, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) return "out of memory";
    // Given back at once, so the probe itself uses up no room.
    munmap(room, ROOM);
    return "";
}

}   // namespace display::sdllimits
