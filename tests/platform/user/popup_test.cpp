// SPDX-License-Identifier: MIT
// Popups: a popup without a caption owned by a window (a drop-down list) is composed into its owner's
// surface and takes the pointer there; a popup with a caption (a dialog) gets a surface of its own, and
// when it goes its owner is active again. Double clicks only for classes that ask for them.
#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

using Lines = std::vector<std::string>;

TEST_F(UserTest, ComposedPopupTakesThePointerOverItsOwner) {
    HWND main = Make("M", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100);
    HWND list = Make("L", WS_POPUP | WS_BORDER | WS_VISIBLE, 150, 120, 50, 60, main);
    Pump();
    EXPECT_EQ(display.VisibleSurfaces().size(), 1u);
    EXPECT_EQ(GetParent(list), main);
    ClearLog();
    display.Click(160, 130);
    Pump();
    EXPECT_EQ(Log(WM_LBUTTONDOWN), (Lines{"L WM_LBUTTONDOWN"}));
    EXPECT_EQ(GetActiveWindow(), main);   // a drop-down list is not activated
    auto s = display.VisibleSurfaces().front();
    EXPECT_EQ(display.PixelAt(s, 50, 20), 0x000000u);   // the layer drew its border
    EXPECT_EQ(display.PixelAt(s, 51, 21), 0xFFFFFFu);
    DestroyWindow(list);
    Pump();
    EXPECT_EQ(display.PixelAt(s, 50, 20), 0xFFFFFFu);   // uncovered, repainted
}

TEST_F(UserTest, DialogGetsItsOwnSurfaceAndGivesActivationBack) {
    HWND main = Make("M", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    HWND child = Make("C", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, main, 1, WS_EX_NOPARENTNOTIFY);
    HWND dialog = Make("D", WS_POPUP | WS_CAPTION | WS_VISIBLE, 150, 150, 120, 80, child);
    ASSERT_EQ(display.VisibleSurfaces().size(), 2u);
    const auto* d = display.Surface(display.VisibleSurfaces().front());
    EXPECT_TRUE(d->Desc.Dialog);
    EXPECT_EQ(d->Desc.Owner, display.VisibleSurfaces().back());
    EXPECT_EQ(GetParent(dialog), main);   // the owner is the child's top-level window
    EXPECT_EQ(GetActiveWindow(), dialog);
    ClearLog();
    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(GetFocus(), main);
    EXPECT_EQ(Log(WM_ACTIVATE), (Lines{"D WM_ACTIVATE", "M WM_ACTIVATE"}));
    EXPECT_EQ(display.VisibleSurfaces().size(), 1u);
}

TEST_F(UserTest, DoubleClicksOnlyForClassesThatAskForThem) {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &UserTest::CALLBACK_Proc;
    wc.lpszClassName = "RecDbl";
    ASSERT_TRUE(RegisterClass(&wc));
    std::string name = "D";
    CreateWindowEx(0, "RecDbl", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, HWND(), HMENU(), HINSTANCE(), &name);
    Make("S", WS_POPUP | WS_VISIBLE, 100, 0, 50, 50);
    ClearLog();
    for (int x : {10, 110}) {
        display.Click(x, 10);
        display.Click(x, 10);
    }
    Pump();
    EXPECT_EQ(Log(WM_LBUTTONDBLCLK), (Lines{"D WM_LBUTTONDBLCLK"}));
    EXPECT_EQ(Log(WM_LBUTTONDOWN), (Lines{"D WM_LBUTTONDOWN", "S WM_LBUTTONDOWN", "S WM_LBUTTONDOWN"}));
    EXPECT_FALSE(UnregisterClass("RecDbl", HINSTANCE()));   // a window still uses it
}

}   // namespace
}   // namespace usertest
