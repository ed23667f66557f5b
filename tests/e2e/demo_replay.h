// SPDX-License-Identifier: MIT
// Scenarios for the demo: one action a line, in client coordinates of the demo's main window. The same
// file is played by xdotool on a real display (demo.sh) and here on the headless display.
//   move X Y | down | up | click X Y | type TEXT (UTF-8) | key NAME (Return Tab Escape BackSpace Up Down
//   Left Right space) ; '#' starts a comment line
#pragma once

#include <string>
#include <vector>

#include "platform/display/headless/headless_display.h"

namespace demo {

struct TAction {
    std::string Verb;
    int X = 0, Y = 0;
    std::string Text;
};

// Reads a scenario; on a line it does not understand, answers false with the line in error.
bool ReadScenario(const std::string& path, std::vector<TAction>& actions, std::string& error);

// Queues the actions on the headless display, one per idle point of the message loop, then `last`.
void PlayOnHeadless(display::THeadlessDisplay& screen, const std::vector<TAction>& actions, int originX,
                    int originY, std::function<void()> last);

}   // namespace demo
