// SPDX-License-Identifier: MIT
// The about box on its own, run by a small framework program whose main window opens it as the tool
// panel does: each way of closing it (Esc, Enter, Alt+O, a click on OK) ends it with its command's code.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/resources/resources.h"
#include "panel/about_box.h"
#include "platform/display/headless/headless_display.h"
#include "platform/user/resources.h"
#include "platform/user/test_hooks.h"

namespace {

constexpr UINT WM_OPENABOUT = WM_USER + 50;

// A main window that runs the about box when asked and keeps what ExecDialog answered.
class TOwnerWindow : public TWindow {
public:
    TOwnerWindow(std::vector<int>& results) : TWindow(nullptr, "owner"), Results(results) {}
    bool Respond(TMessage& msg) override { return Responses.Dispatch(this, msg) || TWindow::Respond(msg); }
    void OpenAbout(TMessage&) {
        Results.push_back(GetApplication()->ExecDialog(new TAboutBox(this, "ABOUTDIALOG")));
    }
    static const TResponseTable<TOwnerWindow> Responses;
    std::vector<int>& Results;
};
const TResponseTable<TOwnerWindow> TOwnerWindow::Responses = {{WM_OPENABOUT, &TOwnerWindow::OpenAbout}};

class TOwnerApp : public TApplication {
public:
    TOwnerApp(HINSTANCE module, std::vector<int>& results)
        : TApplication("Kivrel", module, HINSTANCE(), nullptr, SW_SHOWNORMAL), Results(results) {}
    void InitMainWindow() override { MainWindow = new TOwnerWindow(Results); }
    std::vector<int>& Results;
};

TEST(AboutBoxKeys, EachWayOfClosingEndsTheBoxWithItsCode) {
    display::THeadlessDisplay screen;
    display::SetDisplay(&screen);
    user::testhooks::ResetForTest();
    const HINSTANCE module = user::CreateModule("KIVREL");
    RegisterProgramResources(module);
    struct TCase {
        const char* Name;
        std::function<void(HWND box)> Close;
        int Result;
    } cases[] = {
        {"Esc", [&](HWND) { screen.KeyDown(VK_ESCAPE), screen.KeyUp(VK_ESCAPE); }, IDCANCEL},
        {"Enter", [&](HWND) { screen.KeyDown(VK_RETURN), screen.KeyUp(VK_RETURN); }, IDOK},
        {"Alt+O",
         [&](HWND) {
             screen.KeyDown(VK_MENU), screen.KeyDown('O');
             screen.KeyUp('O'), screen.KeyUp(VK_MENU);
         },
         IDOK},
        {"click OK",
         [&](HWND box) {
             RECT r;
             GetWindowRect(GetDlgItem(box, IDOK), &r);
             screen.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
         },
         IDOK},
    };
    std::vector<int> results;
    std::vector<std::string> opened;
    {
        TOwnerApp app(module, results);
        // One step at each idle point: close the open box the case's way, else open the box for the next
        // case, else close the program. Each step ends with an expose, so that the loop waits again.
        size_t next = 0;
        bool closing = false;
        std::function<void()> step = [&] {
            const HWND main = app.MainWindow->HWindow;
            const HWND box = GetActiveWindow();
            if (box && box != main && opened.size() < next)
                opened.push_back(cases[next - 1].Name), cases[next - 1].Close(box);
            else if (next < std::size(cases))
                ++next, PostMessage(main, WM_OPENABOUT, 0, 0);
            else
                closing = true, PostMessage(main, WM_CLOSE, 0, 0);
            screen.Expose(screen.VisibleSurfaces().back());
            if (!closing) screen.WhenIdle(step);
        };
        screen.WhenIdle(step);
        app.Run();
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"Esc", "Enter", "Alt+O", "click OK"}));
    ASSERT_EQ(results.size(), std::size(cases));
    for (size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], cases[i].Result) << cases[i].Name;
    user::DestroyModule(module);
    display::SetDisplay(nullptr);
}

}   // namespace
