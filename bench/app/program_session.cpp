// SPDX-License-Identifier: MIT
// Starting the program on the headless display and driving it from its first idle point. See
// program_session.h.
#include "bench/app/program_session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "panel/panel_ids.h"
#include "platform/framework/owl.h"
#include "platform/user/test_hooks.h"
#include "tests/harness/program_harness.h"

namespace bench {

namespace {

// The headless display, counting what it is given to present.
class TCountingDisplay : public display::THeadlessDisplay {
public:
    using THeadlessDisplay::THeadlessDisplay;
    void Present(display::TSurfaceId id, const gdi::TSurface& pixels, const std::vector<RECT>& dirty) override {
        for (const RECT& r : dirty) {
            const int w = std::min<int>(r.right, pixels.Width()) - std::max<int>(r.left, 0);
            const int h = std::min<int>(r.bottom, pixels.Height()) - std::max<int>(r.top, 0);
            // Both sides are tested before the casts, because a rectangle outside the surface
            // gives a negative size that would turn huge as uint64_t. One spanning -5 to 10 across
            // and 0 to 10 down counts 10 * 10 * 4 = 400 bytes.
            if (w > 0 && h > 0) Bytes += uint64_t(w) * uint64_t(h) * 4;
        }
        THeadlessDisplay::Present(id, pixels, dirty);
    }
    // Runs on for the display's whole life, so a caller measures one step by subtracting an
    // earlier reading.
    uint64_t Bytes = 0;
};

// Set only while RunProgram is running. Apart from BytesPresented, which then answers 0, the
// helpers that use it do not check for null, so they belong inside atFirstIdle.
TCountingDisplay* screen = nullptr;

void PointAt(HWND window, int x, int y) { harness::PointAt(*screen, window, x, y); }

}   // namespace

int RunProgram(const std::function<void()>& atFirstIdle) {
    auto display = std::make_unique<TCountingDisplay>(1024, 768);
    screen = display.get();
    int status;
    {
        // The inner block destroys the module, which was given the display, before the pointer is
        // cleared and the display itself goes.
        harness::TProgramModule program(*screen);
        // Registered before RunWinMain, which does not return until the program has ended; the
        // close request after the work is what lets it end.
        screen->WhenIdle([&] {
            atFirstIdle();
            screen->RequestClose(MainSurface());
        });
        status = program.RunWinMain();
    }
    screen = nullptr;
    return status;
}

display::THeadlessDisplay& Screen() { return *screen; }
uint64_t BytesPresented() { return screen ? screen->Bytes : 0; }

TPictureWindow& MainWindow() {
    TPictureWindow* window = harness::MainWindow();
    if (!window) {
        std::fprintf(stderr, "app_bench: the program has no main window\n");
        std::exit(1);
    }
    return *window;
}

display::TSurfaceId MainSurface() { return harness::MainSurface(*screen); }

void PointAtCell(TCellPos cell) {
    const POINT c = MainWindow().CellCentre(cell);
    PointAt(MainWindow().HWindow, c.x, c.y);
}

void Press() { screen->Press(display::TMouseButton::Left); }
void Release() { screen->Release(display::TMouseButton::Left); }

void SelectTool(int16_t tool) {
    const HWND button = harness::PanelControl(MainWindow(), ID_TOOL_FIRST + tool);
    RECT r;
    GetClientRect(button, &r);
    PointAt(button, r.right / 2, r.bottom / 2);
    Press();
    Release();
    Pump();
    // The click takes effect only once Pump has dispatched it, so the check comes after. Stopping
    // here keeps a benchmark from timing the wrong tool under this one's name.
    if (CurrentTool != tool) {
        std::fprintf(stderr, "app_bench: the click on tool button %d did not select it\n", tool);
        std::exit(1);
    }
}

bool Pump() { return user::testhooks::PumpMessages(); }

std::vector<uint32_t> FramePixels() {
    const gdi::TSurface* frame = screen->SurfacePixels(MainSurface());
    if (!frame) return {};
    return std::vector<uint32_t>(frame->Pixels(), frame->Pixels() + frame->Width() * frame->Height());
}

int FrameWidth() {
    const gdi::TSurface* frame = screen->SurfacePixels(MainSurface());
    return frame ? frame->Width() : 0;
}

int FrameHeight() {
    const gdi::TSurface* frame = screen->SurfacePixels(MainSurface());
    return frame ? frame->Height() : 0;
}

// Compares only up to the shorter frame's length, so the positions make sense just for frames of
// equal width. At width 640, a difference at x 3, y 2 is given as 1283.
std::vector<int> Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    std::vector<int> at;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) at.push_back(static_cast<int>(i));
    return at;
}

}   // namespace bench
