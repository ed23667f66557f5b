// SPDX-License-Identifier: MIT
// The display in use by the window layer: set by the program (SDL on the desktop, the page's display in
// the browser) or by a test. This is the only global of the display boundary.
#include <cstdio>
#include <cstdlib>

#include "platform/display/display.h"

namespace display {
namespace {
IDisplay* current = nullptr;
}   // namespace

void SetDisplay(IDisplay* newDisplay) { current = newDisplay; }

bool HasDisplay() { return current != nullptr; }

IDisplay& CurrentDisplay() {
    if (!current) {
        std::fprintf(stderr, "kivrel: the window layer was used with no display set (display::SetDisplay)\n");
        std::abort();
    }
    return *current;
}

}   // namespace display
