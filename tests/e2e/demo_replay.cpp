// SPDX-License-Identifier: MIT
// Reading a demo scenario and playing it on the headless display as a user would act.
#include "tests/e2e/demo_replay.h"

#include <fstream>
#include <map>
#include <sstream>

#include "platform/user/user.h"

namespace demo {

namespace {

// Turns a scenario file into a list of actions and queues them on the headless display.
// ReadScenario accepts a key name only if it is in this table, and PlayOnHeadless looks the names
// up in the same table, so at() cannot throw for a list that ReadScenario filled.
const std::map<std::string, int> KEY_NAMES = {
    {"Return", VK_RETURN}, {"Tab", VK_TAB},   {"Escape", VK_ESCAPE}, {"BackSpace", VK_BACK}, {"Up", VK_UP},
    {"Down", VK_DOWN},     {"Left", VK_LEFT}, {"Right", VK_RIGHT},   {"space", VK_SPACE},
};

}   // namespace

// Appends to actions without clearing it first. When a line is refused, the actions of the lines
// before it are already in the list, so the caller should use the list only on true.
bool ReadScenario(const std::string& path, std::vector<TAction>& actions, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        TAction a;
        words >> a.Verb;
        bool ok = true;
        if (a.Verb == "move" || a.Verb == "click")
            ok = static_cast<bool>(words >> a.X >> a.Y);
        else if (a.Verb == "type")
            ok = line.size() > 5, a.Text = line.substr(5);
        else if (a.Verb == "key")
            ok = static_cast<bool>(words >> a.Text) && KEY_NAMES.count(a.Text);
        else
            ok = a.Verb == "down" || a.Verb == "up";
        if (!ok) {
            error = "cannot read the scenario line: " + line;
            return false;
        }
        actions.push_back(a);
    }
    return true;
}

void PlayOnHeadless(display::THeadlessDisplay& screen, const std::vector<TAction>& actions, int originX,
                    int originY, std::function<void()> last) {
    for (const TAction& a : actions) {
        // The action is captured by value because the lambda runs later, from the message loop.
        // The screen is held by reference and must outlive the queue.
        screen.WhenIdle([&screen, a, originX, originY] {
            if (a.Verb == "move")
                screen.MovePointer(originX + a.X, originY + a.Y);
            else if (a.Verb == "click")
                screen.Click(originX + a.X, originY + a.Y);
            else if (a.Verb == "down")
                screen.Press();
            else if (a.Verb == "up")
                screen.Release();
            else if (a.Verb == "type")
                screen.Type(a.Text);
            else if (a.Verb == "key") {
                // Down and up happen within one idle step, so a key action is a complete stroke.
                screen.KeyDown(KEY_NAMES.at(a.Text));
                screen.KeyUp(KEY_NAMES.at(a.Text));
            }
        });
    }
    // Queued after all the actions, so it sees their results; with an empty list it is the only
    // step.
    screen.WhenIdle(std::move(last));
}

}   // namespace demo
