// SPDX-License-Identifier: MIT
// The message loop as a program runs it: a whole session driven through GetMessage with idle callbacks,
// the desktop's close request, a resize by the user, the system-colour broadcast, and sent versus posted
// messages.
#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

using Lines = std::vector<std::string>;

// Runs windows under a real GetMessage loop or a plain Pump, feeds them through the headless
// display, and checks the messages recorded on the way. Run leaves the loop when GetMessage
// returns zero and hands back the exit code. Tests script a window through the answers map under
// its name: true means the message is answered with the result given, false lets default handling
// go on. ClearLog comes after the windows are made, so that the log holds only what the tested
// action caused.
class LoopTest : public UserTest {
protected:
    int Run() {
        MSG m;
        while (GetMessage(&m, HWND(), 0, 0)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        // WM_QUIT carries the exit code in wParam. Reading its low word as signed makes FFFF come
        // out as -1, the value expected from a loop that ran dry.
        return static_cast<int16_t>(m.wParam);
    }
};

TEST_F(LoopTest, CloseRequestEndsTheSessionThroughTheRealLoop) {
    // Returning false matters: default handling of WM_CLOSE must still destroy the window, which
    // brings WM_DESTROY and so the quit code 3.
    answers["M"] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_DESTROY) PostQuitMessage(3);
        return false;
    };
    HWND main = Make("M", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100);
    auto surface = display.VisibleSurfaces().front();
    bool painted = false;
    // The callback holds references to locals, so it has to run before this test returns; Run
    // below sees to that.
    display.WhenIdle([&] {
        painted = display.PresentCount() > 0;   // the first wait comes after the first paint was shown
        display.RequestClose(surface);
    });
    ClearLog();
    EXPECT_EQ(Run(), 3);
    EXPECT_TRUE(painted);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(user::LoopEndedIdle());
    EXPECT_EQ(Log(WM_SYSCOMMAND), (Lines{"M WM_SYSCOMMAND"}));
    EXPECT_EQ(Log(WM_CLOSE), (Lines{"M WM_CLOSE"}));
    EXPECT_TRUE(display.VisibleSurfaces().empty());
}

TEST_F(LoopTest, ALoopWithNothingLeftToComeEndsAndSaysSo) {
    Make("M", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100);
    // No idle step is queued and nobody posts a quit, so GetMessage has to give up instead of
    // waiting forever.
    EXPECT_EQ(Run(), -1);
    EXPECT_TRUE(user::LoopEndedIdle());
}

TEST_F(LoopTest, ADisabledWindowIgnoresTheCloseRequest) {
    HWND main = Make("M", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100);
    EnableWindow(main, FALSE);
    display.RequestClose(display.VisibleSurfaces().front());
    Pump();
    EXPECT_TRUE(IsWindow(main));
}

TEST_F(LoopTest, UserResizeSendsSizeAndPaintsOnlyTheNewArea) {
    HWND main = Make("M", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100);
    Pump();
    RECT before;
    GetClientRect(main, &before);
    ClearLog();
    RECT painted{};
    // The test answers WM_PAINT itself because the update rectangle can only be read between
    // BeginPaint and EndPaint.
    answers["M"] = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m != WM_PAINT) return false;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        painted = ps.rcPaint;
        EndPaint(h, &ps);
        return true;
    };
    // The display sizes the surface, which is the client area. The height stays the same, so only
    // a strip 20 pixels wide on the right becomes invalid.
    display.Resize(display.VisibleSurfaces().front(), before.right + 20, before.bottom);
    Pump();
    // WM_ERASEBKGND follows WM_PAINT because BeginPaint sends it from inside the paint handler.
    EXPECT_EQ(Log(), (Lines{"M WM_SIZE", "M WM_PAINT", "M WM_ERASEBKGND"}));
    EXPECT_EQ(LOWORD(records[0].LParam), before.right + 20);
    EXPECT_EQ(painted.left, before.right);
    EXPECT_EQ(painted.right, before.right + 20);
    RECT after;
    GetWindowRect(main, &after);
    // The frame keeps its width, so the outer width grows by the same 20, from 200 to 220.
    EXPECT_EQ(after.right - after.left, 220);
}

TEST_F(LoopTest, SysColorChangeReachesEveryTopLevelWindow) {
    HWND one = Make("One", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50);
    Make("Kid", WS_CHILD, 0, 0, 5, 5, one, 1, WS_EX_NOPARENTNOTIFY);
    Make("Two", WS_POPUP, 0, 0, 50, 50);
    ClearLog();
    int index = COLOR_BTNFACE;
    COLORREF old = GetSysColor(index), colour = RGB(1, 2, 3);
    SetSysColors(1, &index, &colour);
    // Puts the old colour back so that the change does not outlast the test. This call broadcasts
    // too, hence two rounds in the log, the later window first and the child in neither.
    SetSysColors(1, &index, &old);
    EXPECT_EQ(Log(WM_SYSCOLORCHANGE), (Lines{"Two WM_SYSCOLORCHANGE", "One WM_SYSCOLORCHANGE",
                                             "Two WM_SYSCOLORCHANGE", "One WM_SYSCOLORCHANGE"}));
}

TEST_F(LoopTest, SentMessagesAreHandledBeforeTheCallReturnsPostedOnesInTheLoop) {
    HWND w = Make("W", WS_POPUP, 0, 0, 10, 10);
    answers["W"] = [](HWND, UINT m, WPARAM wp, LPARAM, LRESULT& r) {
        if (m != WM_USER) return false;
        r = wp * 2;
        return true;
    };
    ClearLog();
    EXPECT_EQ(SendMessage(w, WM_USER, 21, 0), 42);
    EXPECT_EQ(Log(), (Lines{"W WM_USER"}));
    EXPECT_TRUE(PostMessage(w, WM_USER, 1, 0));
    // Still one entry: posting only queues the message, and the window procedure runs at
    // DispatchMessage.
    EXPECT_EQ(Log().size(), 1u);
    MSG m;
    // PM_NOREMOVE leaves the message queued, so the next PeekMessage finds it again and takes it
    // out.
    ASSERT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_REMOVE));
    DispatchMessage(&m);
    EXPECT_EQ(Log(), (Lines{"W WM_USER", "W WM_USER"}));
    DestroyWindow(w);
    EXPECT_FALSE(PostMessage(w, WM_USER, 0, 0));
    EXPECT_EQ(SendMessage(w, WM_USER, 1, 0), 0);
}

}   // namespace
}   // namespace usertest
