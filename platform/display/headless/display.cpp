// The display in use by the window layer: set by the program (SDL) or by a test, else a headless display
// made on first use. This is the only global of the display boundary.
#include <memory>

#include "platform/display/display.h"
#include "platform/display/headless/headless_display.h"

namespace display {
namespace {
IDisplay* current = nullptr;
std::unique_ptr<THeadlessDisplay> fallback;
}  // namespace

void SetDisplay(IDisplay* newDisplay) { current = newDisplay; }

IDisplay& CurrentDisplay() {
    if (current) return *current;
    if (!fallback) fallback = std::make_unique<THeadlessDisplay>();
    return *fallback;
}

}  // namespace display
