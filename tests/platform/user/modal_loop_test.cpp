// SPDX-License-Identifier: MIT
// A modal loop run from inside a click, as the dialog manager runs one: the owner is disabled, a dialog
// with its own surface takes the input, and after it closes the owner takes clicks again. Driven through
// the real GetMessage loop with idle steps.
#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

class ModalTest : public UserTest {
protected:
    // The button "B" opens a modal box "D" on each release; a key press in the box closes it.
    void SetUp() override {
        UserTest::SetUp();
        answers["B"] = [this](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
            if (m == WM_LBUTTONDOWN) SetCapture(h);
            if (m != WM_LBUTTONUP) return false;
            ReleaseCapture();
            RunBox();
            return true;
        };
        answers["D"] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
            if (m == WM_KEYDOWN) DestroyWindow(h);
            return false;
        };
        answers["M"] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
            if (m == WM_DESTROY) PostQuitMessage(0);
            return false;
        };
        main = Make("M", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200);
        button = Make("B", WS_CHILD | WS_VISIBLE, 10, 10, 40, 20, main, 1, WS_EX_NOPARENTNOTIFY);
    }
    void RunBox() {
        EnableWindow(main, FALSE);
        HWND box = Make("D", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 100, 60, button);
        ++opened;
        MSG m;
        while (IsWindow(box) && GetMessage(&m, HWND(), 0, 0)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        EnableWindow(main, TRUE);
    }
    int Run() {
        MSG m;
        while (GetMessage(&m, HWND(), 0, 0)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        return static_cast<int16_t>(m.wParam);
    }
    void ClickButton() {
        RECT r;
        GetWindowRect(button, &r);
        display.Click(r.left + 5, r.top + 5);
    }
    HWND main, button;
    int opened = 0;
};

TEST_F(ModalTest, OwnerTakesClicksAgainAfterTheBoxCloses) {
    std::vector<bool> ownerEnabled;
    display.WhenIdle([&] { ClickButton(); });
    display.WhenIdle([&] {
        ownerEnabled.push_back(IsWindowEnabled(main) != FALSE);
        ClickButton();                // the owner is disabled: a beep, no second box
        display.KeyDown(VK_ESCAPE);   // to the box
    });
    display.WhenIdle([&] {
        ownerEnabled.push_back(IsWindowEnabled(main) != FALSE);
        ClickButton();
    });
    display.WhenIdle([&] { display.KeyDown(VK_RETURN); });
    display.WhenIdle([&] { display.RequestClose(display.VisibleSurfaces().front()); });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(ownerEnabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(display.BeepCount(), 1);   // the press on the disabled owner beeps; its release does not
    EXPECT_FALSE(user::LoopEndedIdle());
}

}   // namespace
}   // namespace usertest
