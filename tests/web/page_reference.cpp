// SPDX-License-Identifier: MIT
// The desktop side of the page's tests: plays a page scenario (page_scenario.txt) on the headless
// display with the real program and its message loop, and writes what the desktop showed at each
// `check` (the front window's frame, the bell count and the cursor) and `clipboard` (the published bytes), for
// page_test.js to compare with what the page shows after the same input in Chromium.
//   kivrel_page_reference SCENARIO OUTPUT_DIR
// A frame file: width, height, bell count (32-bit little-endian each), then width * height pixels
// 0x00RRGGBB (little-endian); a PNG of it beside for people to look at, and the cursor's shape.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/headless/headless_display.h"
#include "platform/gdi/png_output.h"
#include "platform/gdi/surface.h"
#include "platform/user/user.h"
#include "tests/harness/program_harness.h"

namespace {

// The key names of the scenarios, as page_test.js knows them too.
const std::map<std::string, int> KEYS = {
    {"Shift", VK_SHIFT},   {"Control", VK_CONTROL}, {"Alt", VK_MENU}, {"Return", VK_RETURN},
    {"Escape", VK_ESCAPE}, {"Tab", VK_TAB},         {"Up", VK_UP},    {"Down", VK_DOWN},
    {"F4", 0x73},          {"Backspace", VK_BACK},  {"End", VK_END},
};

struct TAction {
    std::string Verb, Word, Text;
    int X = 0, Y = 0;
};

bool ReadScenario(const std::string& path, std::vector<TAction>& actions) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "kivrel_page_reference: cannot read " << path << '\n';
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        TAction a;
        words >> a.Verb;
        bool ok = true;
        if (a.Verb == "move")
            ok = static_cast<bool>(words >> a.X >> a.Y);
        else if (a.Verb == "down" || a.Verb == "up")
            words >> a.Word, ok = a.Word.empty() || a.Word == "right";
        else if (a.Verb == "press" || a.Verb == "release")
            ok = (words >> a.Word) && KEYS.count(a.Word);
        else if (a.Verb == "type" || a.Verb == "compose" || a.Verb == "commit")
            ok = line.size() > a.Verb.size() + 1, a.Text = line.substr(a.Verb.size() + 1);
        else if (a.Verb == "check" || a.Verb == "clipboard")
            ok = static_cast<bool>(words >> a.Word);
        else
            ok = false;
        if (!ok) {
            std::cerr << "kivrel_page_reference: cannot read the scenario line: " << line << '\n';
            return false;
        }
        actions.push_back(a);
    }
    return true;
}

bool WriteFrame(const gdi::TSurface& frame, int beeps, const std::string& path) {
    std::ofstream out(path + ".frame", std::ios::binary);
    const uint32_t head[3] = {static_cast<uint32_t>(frame.Width()), static_cast<uint32_t>(frame.Height()),
                              static_cast<uint32_t>(beeps)};
    out.write(reinterpret_cast<const char*>(head), sizeof head);
    out.write(reinterpret_cast<const char*>(frame.Pixels()),
              static_cast<std::streamsize>(sizeof(uint32_t) * frame.Width() * frame.Height()));
    return out.good() && gdi::WritePng(frame, path + ".png");
}

// The cursor shown: "arrow", or "WIDTH HEIGHT HOTX HOTY" and a line of AND bits and one of XOR bits.
bool WriteCursor(const display::TCursorShape* cursor, const std::string& path) {
    std::ofstream out(path + ".cursor", std::ios::binary);
    if (!cursor) return static_cast<bool>(out << "arrow\n");
    out << cursor->Width << ' ' << cursor->Height << ' ' << cursor->HotX << ' ' << cursor->HotY << '\n';
    for (const auto* bits : {&cursor->AndBits, &cursor->XorBits}) {
        for (uint8_t b : *bits) out << (b ? '1' : '0');
        out << '\n';
    }
    return out.good();
}

}   // namespace

int main(int argc, char** argv) {
    std::vector<TAction> actions;
    if (argc != 3) {
        std::cerr << "usage: kivrel_page_reference SCENARIO OUTPUT_DIR\n";
        return 2;
    }
    if (!ReadScenario(argv[1], actions)) return 2;
    const std::string dir = argv[2];
    display::THeadlessDisplay screen(1024, 768);   // the viewport page_test.js gives the page
    bool written = true;
    for (const TAction& a : actions) {
        screen.WhenIdle([&screen, &written, a, dir] {
            const display::TSurfaceDesc& main = screen.Surface(harness::MainSurface(screen))->Desc;
            const auto button = a.Word == "right" ? display::TMouseButton::Right : display::TMouseButton::Left;
            if (a.Verb == "move")
                screen.MovePointer(main.X + a.X, main.Y + a.Y);
            else if (a.Verb == "down")
                screen.Press(button);
            else if (a.Verb == "up")
                screen.Release(button);
            else if (a.Verb == "press")
                screen.KeyDown(KEYS.at(a.Word));
            else if (a.Verb == "release")
                screen.KeyUp(KEYS.at(a.Word));
            else if (a.Verb == "type")
                screen.Type(a.Text);
            else if (a.Verb == "compose")
                screen.Compose(a.Text);
            else if (a.Verb == "commit")
                screen.Compose(""), screen.Type(a.Text);
            else if (a.Verb == "check")
                written = WriteFrame(*screen.SurfacePixels(screen.VisibleSurfaces().front()), screen.BeepCount(),
                                     dir + "/" + a.Word) &&
                          WriteCursor(screen.CurrentCursor(), dir + "/" + a.Word) && written;
            else if (a.Verb == "clipboard")
                written = static_cast<bool>(std::ofstream(dir + "/" + a.Word + ".clip", std::ios::binary)
                                            << screen.ClipboardText()) &&
                          written;
        });
    }
    screen.WhenIdle([&screen] { screen.RequestClose(harness::MainSurface(screen)); });

    int status = 0;
    {
        harness::TProgramModule program(screen);
        status = program.RunWinMain();
    }
    if (screen.IdleCallbacksLeft() > 0) {
        std::cerr << "kivrel_page_reference: the program ended before the scenario did\n";
        return 1;
    }
    return written && status == 0 ? 0 : 1;
}
