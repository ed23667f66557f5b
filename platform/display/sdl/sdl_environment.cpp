// Environment set before SDL starts: no D-Bus autolaunch without a session bus, and a cache directory for
// Xlib's Compose table.
#include "platform/display/sdl/sdl_environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace display::sdlenv {

namespace {

bool IsDirectory(const std::string& path, struct stat& st) {
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void NoBusAutolaunch() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &st) == 0) return;
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

// When SDL opens the input method, Xlib reads the locale's whole Compose table (thousands of lines, about
// 10 ms here) unless it finds the table compiled in a cache directory it trusts: owned by the user and
// writable by no one else. Xlib keeps no such cache for root, nor for a program run with other ids.
void UseComposeCache() {
    if (geteuid() == 0 || geteuid() != getuid() || getegid() != getgid()) return;
    const char* chosen = std::getenv("XCOMPOSECACHE");
    const char* home = std::getenv("HOME");
    if ((chosen && *chosen) || !home || *home != '/') return;
    struct stat st;
    if (IsDirectory(std::string(home) + "/.compose-cache", st)) return;   // Xlib's own choice
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const std::string base = xdg && *xdg == '/' ? std::string(xdg) : std::string(home) + "/.cache";
    const std::string dir = base + "/kivrel", compose = dir + "/compose";
    for (const std::string& d : {base, dir, compose}) mkdir(d.c_str(), 0700);   // those there already stay
    if (IsDirectory(compose, st) && st.st_uid == geteuid() && (st.st_mode & 022) == 0)
        setenv("XCOMPOSECACHE", compose.c_str(), 0);
}

}  // namespace display::sdlenv
