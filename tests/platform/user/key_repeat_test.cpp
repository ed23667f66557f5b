// SPDX-License-Identifier: MIT
// The typematic repeat on the headless display's clock: a held key repeats its key-down to the window
// with the focus after the desktop's delay, then at its rate, modifiers included, wherever the focus
// moves inside the program; it stops at the release, at another key, and while the program has lost the
// desktop's focus; a key found held (at a focus, or by a press's modifier flags) repeats at the rate.
#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

using Lines = std::vector<std::string>;

constexpr int DELAY = 500, INTERVAL = 40;

class KeyRepeatTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        display.SetKeyRepeat(DELAY, INTERVAL);
        main = Make("A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200);
        box = Make("Box", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, main, 1);
        Pump();
        SetFocus(box);
        ClearLog();
    }
    // Key messages as "window MESSAGE key", with "repeat" where the previous-state bit is set.
    Lines Keys() {
        Loop();
        Lines out;
        for (const TRecord& r : records) {
            if (r.Message != WM_KEYDOWN && r.Message != WM_KEYUP && r.Message != WM_LBUTTONDOWN) continue;
            char value[32];
            std::snprintf(value, sizeof value, " %02X%s", r.WParam,
                          r.Message == WM_KEYDOWN && (r.LParam & (1L << 30)) ? " repeat" : "");
            out.push_back(r.Window + " " + MessageName(r.Message) + (r.Message == WM_LBUTTONDOWN ? "" : value));
        }
        ClearLog();
        return out;
    }
    void Loop() {
        MSG m;
        while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    void After(int ms) { display.AdvanceClock(ms); }
    HWND main, box;
};

TEST_F(KeyRepeatTest, AHeldKeyRepeatsAfterTheDelayAtTheRateUntilItsRelease) {
    display.KeyDown(VK_SHIFT);
    EXPECT_EQ(Keys(), (Lines{"Box WM_KEYDOWN 10"}));
    After(DELAY - 1);
    EXPECT_EQ(Keys(), Lines{});
    After(1);
    EXPECT_EQ(Keys(), (Lines{"Box WM_KEYDOWN 10 repeat"}));
    After(INTERVAL - 1);
    EXPECT_EQ(Keys(), Lines{});
    After(1);
    EXPECT_EQ(Keys(), (Lines{"Box WM_KEYDOWN 10 repeat"}));
    After(5 * INTERVAL);   // a busy program: one repeat, then the beat from now
    EXPECT_EQ(Keys(), (Lines{"Box WM_KEYDOWN 10 repeat"}));
    After(INTERVAL);
    EXPECT_EQ(Keys(), (Lines{"Box WM_KEYDOWN 10 repeat"}));
    display.KeyUp(VK_SHIFT);
    EXPECT_EQ(Keys(), (Lines{"Box WM_KEYUP 10"}));
    After(10 * DELAY);
    EXPECT_EQ(Keys(), Lines{});
}

TEST_F(KeyRepeatTest, RepeatsGoWhereTheFocusIsNowAndTheDesktopsOwnAreDropped) {
    display.KeyDown(VK_SHIFT);
    display.KeyDown(VK_SHIFT, true);   // the desktop's repeat: the layer makes its own
    EXPECT_EQ(Keys(), (Lines{"Box WM_KEYDOWN 10"}));
    SetFocus(main);
    After(DELAY);
    EXPECT_EQ(Keys(), (Lines{"A WM_KEYDOWN 10 repeat"}));
}

TEST_F(KeyRepeatTest, OnlyTheLastKeyDownRepeats) {
    display.KeyDown(VK_SHIFT);
    After(DELAY);
    display.KeyDown('K');
    display.KeyUp('K');
    EXPECT_EQ(Keys(), (Lines{"Box WM_KEYDOWN 10", "Box WM_KEYDOWN 4B", "Box WM_KEYUP 4B"}));
    After(10 * DELAY);
    EXPECT_EQ(Keys(), Lines{});
}

TEST_F(KeyRepeatTest, NothingRepeatsWhileAnotherProgramHasTheFocusUntilTheKeyIsSeenAgain) {
    display.KeyDown(VK_SHIFT);
    EXPECT_EQ(Keys(), (Lines{"Box WM_KEYDOWN 10"}));
    display.Focus(0);   // another program takes the desktop's focus
    After(10 * DELAY);
    EXPECT_EQ(Keys(), Lines{});
    display.Focus(display.VisibleSurfaces().front());
    After(10 * DELAY);
    EXPECT_EQ(Keys(), Lines{});        // back, but the key may have gone up meanwhile
    display.KeyDown(VK_SHIFT, true);   // the display finds it still held
    EXPECT_EQ(Keys(), (Lines{"Box WM_KEYDOWN 10 repeat"}));
    After(INTERVAL);
    EXPECT_EQ(Keys(), (Lines{"Box WM_KEYDOWN 10 repeat"}));
}

TEST_F(KeyRepeatTest, AKeyFoundHeldAtTheFocusRepeatsAtTheRate) {
    display.KeyDown(VK_CONTROL, true);   // held since before the program had the focus
    EXPECT_EQ(Keys(), (Lines{"Box WM_KEYDOWN 11 repeat"}));
    After(INTERVAL);
    EXPECT_EQ(Keys(), (Lines{"Box WM_KEYDOWN 11 repeat"}));
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0x8000);
}

// Shift went down while another program had the keyboard; the press carries its flag: Shift is down
// before the press, its next repeat reaches the window the press focused, and the first pointer event
// without the flag (it went up over there) lets it up.
TEST_F(KeyRepeatTest, PointerModifierFlagsHoldAndReleaseKeysNoKeyEventAnnounced) {
    answers["A"] = [](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_LBUTTONDOWN) SetFocus(hwnd);
        return false;
    };
    display::TEvent press;
    press.Kind = display::TEventKind::ButtonDown;
    press.Surface = display.VisibleSurfaces().front();
    press.X = 150, press.Y = 150;
    press.ScreenX = 200, press.ScreenY = 200;
    press.Shift = true;
    display.Push(press);
    EXPECT_EQ(Keys(), (Lines{"Box WM_KEYDOWN 10 repeat", "A WM_LBUTTONDOWN"}));
    After(INTERVAL);
    EXPECT_EQ(Keys(), (Lines{"A WM_KEYDOWN 10 repeat"}));
    display::TEvent move = press;
    move.Kind = display::TEventKind::MouseMove;
    move.Shift = false;
    display.Push(move);
    EXPECT_EQ(Keys(), (Lines{"A WM_KEYUP 10"}));
    After(10 * DELAY);
    EXPECT_EQ(Keys(), Lines{});
}

TEST_F(KeyRepeatTest, WithoutTheDesktopsPaceTheDisplaysRepeatsAreTheRepeats) {
    display.SetKeyRepeat(0, 0);   // no rate: the layer makes none
    display.KeyDown(VK_SHIFT);
    display.KeyDown(VK_SHIFT, true);
    After(10 * DELAY);
    EXPECT_EQ(Keys(), (Lines{"Box WM_KEYDOWN 10", "Box WM_KEYDOWN 10 repeat"}));
}

// The program's own loop waits in the display no longer than until the next repeat.
TEST_F(KeyRepeatTest, TheWaitForInputEndsAtTheNextRepeat) {
    display.KeyDown(VK_SHIFT);
    display.WhenIdle([this] { After(DELAY); });
    display.WhenIdle([this] { After(INTERVAL); });
    MSG m;
    while (GetMessage(&m, HWND(), 0, 0)) DispatchMessage(&m);
    EXPECT_EQ(Keys(), (Lines{"Box WM_KEYDOWN 10", "Box WM_KEYDOWN 10 repeat", "Box WM_KEYDOWN 10 repeat"}));
}

}   // namespace
}   // namespace usertest
