// SPDX-License-Identifier: MIT
// The demo program: the platform's controls in a real window on the desktop display, for people to try
// and for the end-to-end tests. With --headless it plays a scenario on the headless display instead and
// writes the main window's frame (PNG) and the clipboard text (UTF-8), to compare with the real display.
//   kivrel_demo
//   kivrel_demo --headless SCENARIO FRAME.png CLIPBOARD.txt
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>

#include "platform/display/headless/headless_display.h"
#include "platform/display/sdl/sdl_display.h"
#include "platform/gdi/png_output.h"
#include "platform/gdi/surface.h"
#include "tests/e2e/demo_replay.h"
#include "tests/e2e/demo_window.h"

namespace {

int RunLoop() {
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}

int RunHeadless(const char* scenario, const std::string& framePath, const std::string& clipPath) {
    std::vector<demo::TAction> actions;
    std::string error;
    if (!demo::ReadScenario(scenario, actions, error)) {
        std::cerr << "kivrel_demo: " << error << '\n';
        return 2;
    }
    display::THeadlessDisplay screen;
    display::SetDisplay(&screen);
    HWND main = demo::CreateDemoWindow();
    if (!main) return 1;
    bool written = false;
    demo::PlayOnHeadless(screen, actions, demo::DEMO_CLIENT_X, demo::DEMO_CLIENT_Y, [&] {
        const gdi::TSurface* frame = nullptr;
        for (display::TSurfaceId id : screen.AllSurfaces())
            if (screen.Surface(id)->Desc.TitleUtf8 == "kivrel demo") frame = screen.SurfacePixels(id);
        written = frame && gdi::WritePng(*frame, framePath);
        std::ofstream(clipPath, std::ios::binary) << screen.ClipboardText();
        DestroyWindow(main);
    });
    RunLoop();   // ends when the window is destroyed, or when the scenario has run dry
    display::SetDisplay(nullptr);
    return written ? 0 : 1;
}

}   // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--headless") == 0) return RunHeadless(argv[2], argv[3], argv[4]);
    if (argc != 1) {
        std::cerr << "usage: kivrel_demo [--headless SCENARIO FRAME.png CLIPBOARD.txt]\n";
        return 2;
    }
    std::string error;
    std::unique_ptr<display::IDisplay> desktop = display::OpenSdlDisplay(error);
    if (!desktop) {
        std::cerr << display::NoDisplayMessage("kivrel_demo", error) << '\n';
        return 1;
    }
    display::SetDisplay(desktop.get());
    if (!demo::CreateDemoWindow()) return 1;
    int code = RunLoop();
    display::SetDisplay(nullptr);
    return code;
}
