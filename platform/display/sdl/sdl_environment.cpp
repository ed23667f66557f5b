// SPDX-License-Identifier: MIT
// Environment set before SDL starts: no D-Bus autolaunch without a session bus. Nothing here writes a file.
#include "platform/display/sdl/sdl_environment.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace display::sdlenv {

void NoBusAutolaunch() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &st) == 0) return;
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

}   // namespace display::sdlenv
