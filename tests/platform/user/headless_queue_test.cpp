// SPDX-License-Identifier: MIT
// Input queued for a surface that goes away, and idle callbacks of a scripted session: keys and button
// releases outlive the surface and reach the window that then has them (so the key state stays right),
// the rest of a gone surface's events are dropped, and every idle callback runs before the loop may end idle.
#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

using Lines = std::vector<std::string>;

class QueueTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        main = Make("M", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200);
        dialog = Make("D", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 120, 80, main);
        Pump();
        ClearLog();
    }
    Lines KeyLog() const {
        Lines out;
        for (const TRecord& r : records) {
            if (r.Message < WM_KEYDOWN || r.Message > WM_SYSCHAR) continue;
            char value[8];
            std::snprintf(value, sizeof value, " %02X", static_cast<unsigned>(r.WParam));
            out.push_back(r.Window + " " + MessageName(r.Message) + value);
        }
        return out;
    }
    int Run() {
        MSG m;
        while (GetMessage(&m, HWND(), 0, 0)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        return static_cast<int16_t>(m.wParam);
    }
    HWND main, dialog;
};

TEST_F(QueueTest, AltLetterClosingADialogLeavesNoKeyHeldAndLaterKeysAreOrdinary) {
    answers["D"] = [](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT&) {
        if (m == WM_SYSCHAR && wp == 'x') DestroyWindow(h);
        return false;
    };
    ASSERT_EQ(GetFocus(), dialog);
    display.KeyDown(VK_MENU);
    display.KeyDown('X');
    display.KeyUp('X');   // still queued when the dialog's surface goes
    display.KeyUp(VK_MENU);
    display.KeyDown('A');
    display.KeyUp('A');
    Pump();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(GetKeyState(VK_MENU), 0);
    EXPECT_EQ(GetKeyState('X'), 0);
    EXPECT_EQ(KeyLog(), (Lines{"D WM_SYSKEYDOWN 12", "D WM_SYSKEYDOWN 58", "D WM_SYSCHAR 78", "M WM_SYSKEYUP 58",
                               "M WM_SYSKEYUP 12", "M WM_KEYDOWN 41", "M WM_CHAR 61", "M WM_KEYUP 41"}));
}

TEST_F(QueueTest, ButtonReleaseAfterThePressClosedTheDialogReachesTheWindowBelow) {
    answers["D"] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_LBUTTONDOWN) DestroyWindow(h);
        return false;
    };
    POINT inside{60, 40};
    ClientToScreen(dialog, &inside);
    display.Click(inside.x, inside.y);
    Pump();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(GetKeyState(0x01), 0);   // the left button's key
    ASSERT_EQ(Log(WM_LBUTTONUP), (Lines{"M WM_LBUTTONUP"}));
    POINT p = inside;
    ScreenToClient(main, &p);
    EXPECT_EQ(records.back().LParam, MAKELPARAM(p.x, p.y));
    ClearLog();
    display.MovePointer(inside.x + 5, inside.y);
    Pump();
    ASSERT_EQ(Log(WM_MOUSEMOVE), (Lines{"M WM_MOUSEMOVE"}));
    EXPECT_EQ(records.back().WParam & MK_LBUTTON, 0u);
}

TEST_F(QueueTest, OnlyKeysTextAndReleasesOutliveTheirSurface) {
    display::THeadlessDisplay screen;
    display::TSurfaceDesc below, above;
    below.Width = below.Height = 200;
    above.X = above.Y = above.Width = above.Height = 50;
    display::TSurfaceId back = screen.CreateSurface(below), front = screen.CreateSurface(above);
    screen.ShowSurface(back, true);
    screen.ShowSurface(front, true);   // front and focused
    screen.MovePointer(60, 70);
    screen.Press();
    screen.KeyDown('K');
    screen.Type("k");
    screen.Compose("k");
    screen.Release();
    screen.Expose(front);
    screen.DestroySurface(front);
    screen.RaiseSurface(back);   // a focused surface is left, and still the display aims nothing
    using K = display::TEventKind;
    // Detached from their surface, the screen position kept: the window layer aims them (display.h).
    display::TEvent e;
    for (K kind : {K::KeyDown, K::TextCommit, K::ButtonUp}) {
        ASSERT_EQ(screen.NextEvent(e, false), display::TNext::Event);
        EXPECT_EQ(e.Kind, kind);
        EXPECT_EQ(e.Surface, 0u);
        EXPECT_EQ(e.X, 0);
        EXPECT_EQ(e.Y, 0);
        if (kind == K::ButtonUp) {
            EXPECT_EQ(e.ScreenX, 60);
            EXPECT_EQ(e.ScreenY, 70);
        }
    }
    EXPECT_EQ(screen.NextEvent(e, false), display::TNext::NoneYet);
}

TEST_F(QueueTest, EveryIdleCallbackRunsEvenWhenOneGivesNothing) {
    Lines steps;
    answers["M"] = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_USER) steps.push_back("posted");
        if (m == WM_DESTROY) PostQuitMessage(5);
        return false;
    };
    DestroyWindow(dialog);
    display.WhenIdle([&] { steps.push_back("1"); });
    display.WhenIdle([&] {
        steps.push_back("2");
        PostMessage(main, WM_USER, 0, 0);
    });
    display.WhenIdle([&] { steps.push_back("3"); });
    display.WhenIdle([&] { PostMessage(main, WM_CLOSE, 0, 0); });   // the last one posts, queues nothing
    EXPECT_EQ(Run(), 5);
    EXPECT_EQ(steps, (Lines{"1", "2", "posted", "3"}));
    EXPECT_FALSE(user::LoopEndedIdle());
}

// The three answers the window layer's loop goes by: an event, none yet (a script step that queued
// nothing, more to come), none ever (the script is done); without a wait never "none ever".
TEST(HeadlessDisplay, AnswersEventNoneYetOrNoMore) {
    display::THeadlessDisplay screen;
    display::TEvent e;
    EXPECT_EQ(screen.NextEvent(e, false), display::TNext::NoneYet);
    EXPECT_EQ(screen.NextEvent(e, true), display::TNext::NoMore);
    screen.WhenIdle([] {});
    screen.WhenIdle([&] { screen.KeyDown('A'); });
    EXPECT_EQ(screen.NextEvent(e, true), display::TNext::NoneYet);
    EXPECT_EQ(screen.NextEvent(e, true), display::TNext::Event);
    EXPECT_EQ(e.Kind, display::TEventKind::KeyDown);
    EXPECT_EQ(screen.NextEvent(e, false), display::TNext::NoneYet);
    EXPECT_EQ(screen.NextEvent(e, true), display::TNext::NoMore);
}

// Nothing below the program chooses a display: the window layer used without one stops with a message.
TEST(NoDisplay, TheWindowLayerRefusesToGuess) {
    display::SetDisplay(nullptr);
    EXPECT_FALSE(display::HasDisplay());
    EXPECT_DEATH(display::CurrentDisplay(), "no display set");
}

TEST_F(QueueTest, TheLoopEndsIdleOnlyAfterTheLastCallback) {
    int ran = 0;
    display.WhenIdle([&] { ++ran; });
    display.WhenIdle([&] { ++ran; });
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(display.IdleCallbacksLeft(), 0);
    EXPECT_TRUE(user::LoopEndedIdle());
}

}   // namespace
}   // namespace usertest
