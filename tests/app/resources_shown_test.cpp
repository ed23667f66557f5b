// The program's own resources where the running program shows them (headless display): the main window's
// class carries "ICON_1", each tool shows its own cursor over the canvas, and Shift shows the erase cursor
// for every tool but the copy tool, which keeps "CUR5".
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/resources/pictures.h"
#include "app/resources/resources.h"
#include "app/win_main.h"
#include "panel/panel_ids.h"
#include "platform/display/headless/headless_display.h"
#include "platform/user/resources.h"
#include "platform/user/testing.h"

namespace {

class ResourcesShown : public testing::Test {
protected:
    void SetUp() override {
        display::SetDisplay(&screen);
        user::ResetForTest();
        module = user::CreateModule("KIVREL");
        RegisterProgramResources(module);
    }
    void TearDown() override {
        user::DestroyModule(module);
        display::SetDisplay(nullptr);
    }
    // Runs the program with the steps, one each time it waits for input, then closes it with 終. A step
    // that gives the program nothing to do is followed by an expose, so that the loop waits again.
    int RunProgram(std::vector<std::function<void()>> steps) {
        steps.insert(steps.begin(), [this] { mainWindow = GetActiveWindow(); });
        steps.push_back([this] {
            RECT r;
            GetWindowRect(GetDlgItem(GetDlgItem(mainWindow, ID_TOOLPANEL), ID_QUIT), &r);
            screen.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        });
        for (auto& step : steps)
            screen.WhenIdle([this, step] {
                step();
                const std::vector<display::TSurfaceId> shown = screen.VisibleSurfaces();
                if (!screen.HasPendingEvents() && !shown.empty())
                    screen.Expose(shown.front());
            });
        char commandLine[] = "";
        return WinMain(module, HINSTANCE(), commandLine, SW_SHOWNORMAL);
    }
    void ClickTool(int tool) {
        RECT r;
        GetWindowRect(GetDlgItem(GetDlgItem(mainWindow, ID_TOOLPANEL), ID_TOOL_FIRST + tool), &r);
        screen.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Moves the pointer over the canvas, a little further each time so that every move is a real one.
    void PointAtCanvas() {
        POINT p;
        ClientToScreen(mainWindow, &p);
        screen.MovePointer(p.x + 200 + moves, p.y + 200);
        ++moves;
    }
    // Which program cursor the display shows now: its number, or -1 for none of them.
    int ShownCursor() {
        const display::TCursorShape* shape = screen.CurrentCursor();
        if (!shape)
            return -1;
        for (int n = 0; n < PROGRAM_CURSOR_COUNT; ++n) {
            const user::TCursorImage image = ProgramCursorImage(n);
            if (shape->Width == image.Width && shape->Height == image.Height && shape->HotX == image.HotX &&
                shape->HotY == image.HotY && shape->AndBits == image.AndBits && shape->XorBits == image.XorBits)
                return n;
        }
        return -1;
    }

    display::THeadlessDisplay screen;
    HINSTANCE module;
    HWND mainWindow;
    int moves = 0;
};

TEST_F(ResourcesShown, MainWindowClassCarriesTheApplicationIcon) {
    const user::TIconImage* icon = nullptr;
    RunProgram({[&] {
        char className[64] = {};
        GetClassName(mainWindow, className, sizeof className);
        WNDCLASS wc;
        if (GetClassInfo(module, className, &wc))
            icon = user::IconImageOf(wc.hIcon);
    }});
    ASSERT_NE(icon, nullptr);
    const user::TIconImage expected = ApplicationIconImage();
    EXPECT_EQ(icon->ColourIndices, expected.ColourIndices);
    EXPECT_EQ(icon->Mask, expected.Mask);
}

TEST_F(ResourcesShown, EachToolShowsItsCursorAndShiftTheEraseCursor) {
    struct TSeen {
        int Plain = -2, Shifted = -2;
    } seen[TOOL_COUNT];
    std::vector<std::function<void()>> steps;
    for (int tool = 0; tool < TOOL_COUNT; ++tool) {
        steps.push_back([this, tool] { ClickTool(tool); });
        steps.push_back([this] {
            // A press on the canvas gives the window the keyboard focus, so it sees Shift.
            PointAtCanvas();
            screen.Press();
            screen.Release();
            PointAtCanvas();
        });
        steps.push_back([this, tool, &seen] { seen[tool].Plain = ShownCursor(), screen.KeyDown(VK_SHIFT); });
        steps.push_back([this, tool, &seen] { seen[tool].Shifted = ShownCursor(), screen.KeyUp(VK_SHIFT); });
    }
    RunProgram(steps);
    for (int tool = 0; tool < TOOL_COUNT; ++tool) {
        SCOPED_TRACE("tool " + std::to_string(tool));
        EXPECT_EQ(seen[tool].Plain, tool);
        EXPECT_EQ(seen[tool].Shifted, tool == TOOL_COPY ? TOOL_COPY : 6);
    }
}

}  // namespace
