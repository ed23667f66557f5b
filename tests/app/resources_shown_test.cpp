// SPDX-License-Identifier: MIT
// The program's own resources where the running program shows them (headless display): the main window's
// class carries "ICON_1", each tool shows its own cursor over the canvas, and Shift shows the erase cursor
// for every tool but the copy tool, which keeps "CUR5".
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/resources/pictures.h"
#include "panel/panel_ids.h"
#include "platform/user/resources.h"
#include "tests/app/program_fixture.h"

namespace {

class ResourcesShown : public TProgramTest {
protected:
    // Runs the program with the steps, one each time it waits for input, then closes it with 終.
    int RunProgram(std::vector<TStep> steps) {
        steps.insert(steps.begin(), [this] { mainWindow = GetActiveWindow(); });
        steps.push_back([this] { ClickControl(ID_QUIT); });
        return Run(std::move(steps), false);
    }
    void ClickTool(int tool) { SelectTool(static_cast<int16_t>(tool)); }
    // Moves the pointer over the canvas, a little further each time so that every move is a real one.
    void PointAtCanvas() {
        POINT p;
        ClientToScreen(mainWindow, &p);
        Display->MovePointer(p.x + 200 + moves, p.y + 200);
        ++moves;
    }
    // Which program cursor the display shows now: its number, or -1 for none of them.
    int ShownCursor() {
        const display::TCursorShape* shape = Display->CurrentCursor();
        if (!shape) return -1;
        for (int n = 0; n < PROGRAM_CURSOR_COUNT; ++n) {
            const user::TCursorImage image = ProgramCursorImage(n);
            if (shape->Width == image.Width && shape->Height == image.Height && shape->HotX == image.HotX &&
                shape->HotY == image.HotY && shape->AndBits == image.AndBits && shape->XorBits == image.XorBits)
                return n;
        }
        return -1;
    }

    HWND mainWindow;
    int moves = 0;
};

TEST_F(ResourcesShown, MainWindowClassCarriesTheApplicationIcon) {
    const user::TIconImage* icon = nullptr;
    RunProgram({[&] {
        char className[64] = {};
        GetClassName(mainWindow, className, sizeof className);
        WNDCLASS wc;
        if (GetClassInfo(Module, className, &wc)) icon = user::IconImageOf(wc.hIcon);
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
    std::vector<TStep> steps;
    for (int tool = 0; tool < TOOL_COUNT; ++tool) {
        steps.push_back([this, tool] { ClickTool(tool); });
        steps.push_back([this] {
            // A press on the canvas gives the window the keyboard focus, so it sees Shift.
            PointAtCanvas();
            Press();
            Release();
            PointAtCanvas();
        });
        steps.push_back([this, tool, &seen] { seen[tool].Plain = ShownCursor(), Display->KeyDown(VK_SHIFT); });
        steps.push_back([this, tool, &seen] { seen[tool].Shifted = ShownCursor(), Display->KeyUp(VK_SHIFT); });
    }
    RunProgram(steps);
    for (int tool = 0; tool < TOOL_COUNT; ++tool) {
        SCOPED_TRACE("tool " + std::to_string(tool));
        EXPECT_EQ(seen[tool].Plain, tool);
        EXPECT_EQ(seen[tool].Shifted, tool == TOOL_COPY ? TOOL_COPY : 6);
    }
}

}   // namespace
