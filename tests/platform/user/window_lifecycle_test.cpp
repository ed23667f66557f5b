// SPDX-License-Identifier: MIT
// Creation, showing and destruction of windows: the messages each window receives, in order, and handles
// that go stale.
#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

using Lines = std::vector<std::string>;

// Checks the order of messages from a window's creation to its destruction, that refused creations
// leave no window behind, and that old handles stop working. Most steps run an action on windows
// of the recording class and compare the whole log with a list, with ClearLog separating one step
// from the next. Later tests compare frame sizes, window longs and text with what was set, and
// look at the headless display's surface to see that it agrees.
TEST_F(UserTest, CreateShowDestroyParentAndChildInPlatformOrder) {
    HWND parent = Make("P", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150);
    HWND child = Make("C", WS_CHILD | WS_VISIBLE, 5, 5, 50, 20, parent, 7);
    HWND quiet = Make("Q", WS_CHILD | WS_VISIBLE, 60, 5, 50, 20, parent, 8, WS_EX_NOPARENTNOTIFY);
    ASSERT_TRUE(parent && child && quiet);
    EXPECT_EQ(Log(), (Lines{"P WM_NCCREATE", "P WM_CREATE", "P WM_SIZE", "P WM_MOVE", "C WM_NCCREATE",
                            "C WM_CREATE", "C WM_SIZE", "C WM_MOVE", "P WM_PARENTNOTIFY", "C WM_SHOWWINDOW",
                            "Q WM_NCCREATE", "Q WM_CREATE", "Q WM_SIZE", "Q WM_MOVE", "Q WM_SHOWWINDOW"}));
    // Record 8 is the ninth line above, P's WM_PARENTNOTIFY, after four lines each from P and C.
    // Its lParam holds the child's handle in the low word and the id 7 in the high word. Q sends
    // no such notice because of WS_EX_NOPARENTNOTIFY.
    EXPECT_EQ(records[8].WParam, WM_CREATE);
    EXPECT_EQ(records[8].LParam, MAKELPARAM(child.Value, 7));

    ClearLog();
    ShowWindow(parent, SW_SHOWNORMAL);
    EXPECT_EQ(Log(),
              (Lines{"P WM_SHOWWINDOW", "P WM_ACTIVATEAPP", "P WM_NCACTIVATE", "P WM_ACTIVATE", "P WM_SETFOCUS"}));

    ClearLog();
    Pump();   // the parent paints before its children
    EXPECT_EQ(Log(), (Lines{"P WM_PAINT", "P WM_ERASEBKGND", "C WM_PAINT", "C WM_ERASEBKGND", "Q WM_PAINT",
                            "Q WM_ERASEBKGND"}));

    ClearLog();
    EXPECT_TRUE(DestroyWindow(child));
    EXPECT_EQ(Log(), (Lines{"P WM_PARENTNOTIFY", "C WM_DESTROY", "C WM_NCDESTROY"}));
    EXPECT_FALSE(IsWindow(child));

    ClearLog();
    EXPECT_TRUE(DestroyWindow(parent));
    // C went in the step before, so Q is the one child left. It is destroyed between P's
    // WM_DESTROY and P's WM_NCDESTROY.
    EXPECT_EQ(Log(), (Lines{"P WM_NCACTIVATE", "P WM_ACTIVATE", "P WM_ACTIVATEAPP", "P WM_KILLFOCUS",
                            "P WM_DESTROY", "Q WM_DESTROY", "Q WM_NCDESTROY", "P WM_NCDESTROY"}));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_EQ(user::testhooks::LiveWindowCount(), 0);
}

TEST_F(UserTest, CreateParamReachesCreateStructAndFailedCreationLeavesNothing) {
    void* seen = nullptr;
    // The answer refers to a local of this test, so no window "A" may live on into TearDown; the
    // refusal sees to that.
    answers["A"] = [&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT& r) {
        // Returning false leaves the other messages to DefWindowProc, so WM_NCCREATE still
        // succeeds and the refusal comes at WM_CREATE.
        if (m != WM_CREATE) return false;
        seen = reinterpret_cast<CREATESTRUCT*>(lp)->lpCreateParams;
        r = -1;   // refuse
        return true;
    };
    std::string name = "A";
    // Make would pass the address of its own copy, which the test could not compare with `seen`,
    // so the window is made directly.
    HWND refused = CreateWindowEx(0, "Rec", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), &name);
    EXPECT_FALSE(refused);
    EXPECT_EQ(seen, &name);
    EXPECT_EQ(Log(), (Lines{"A WM_NCCREATE", "A WM_CREATE", "A WM_DESTROY", "A WM_NCDESTROY"}));
    EXPECT_EQ(user::testhooks::LiveWindowCount(), 0);
}

TEST_F(UserTest, RequestsThatMustFailDoFail) {
    EXPECT_FALSE(Make("orphan", WS_CHILD, 0, 0, 10, 10));   // a child needs a parent
    EXPECT_FALSE(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(), nullptr));
    // The fault is used up by one creation: "faulted" fails and "fine" right after it succeeds.
    user::testhooks::FailNextCreateWindow();
    EXPECT_FALSE(Make("faulted", WS_POPUP, 0, 0, 10, 10));
    EXPECT_TRUE(Make("fine", WS_POPUP, 0, 0, 10, 10));
    HWND stale = Make("gone", WS_POPUP, 0, 0, 10, 10);
    DestroyWindow(stale);
    HWND fresh = Make("new", WS_POPUP, 0, 0, 10, 10);
    EXPECT_NE(stale, fresh);   // the slot's generation changed
    EXPECT_FALSE(IsWindow(stale));
    EXPECT_FALSE(DestroyWindow(stale));
    EXPECT_FALSE(SetWindowText(stale, "x"));
    EXPECT_FALSE(IsWindow(HWND(0x1234)));
}

TEST_F(UserTest, OverlappedWindowFrameMetrics) {
    HWND w = Make("W", WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, 40, 30, 300, 200);
    RECT outer, client;
    GetWindowRect(w, &outer);
    GetClientRect(w, &client);
    int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME), cap = GetSystemMetrics(SM_CYCAPTION);
    EXPECT_EQ(outer.right - outer.left, 300);
    // The frame is taken off on both sides, the caption from the height alone.
    EXPECT_EQ(client.right, 300 - 2 * fx);
    EXPECT_EQ(client.bottom, 200 - 2 * fy - cap);
    // The program's sizing: outer size from the wanted client size.
    SetWindowPos(w, HWND(), 0, 0, 2 * fx + 640, cap + 2 * fy + 436, SWP_NOZORDER | SWP_NOMOVE);
    GetClientRect(w, &client);
    GetWindowRect(w, &outer);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 436);
    EXPECT_EQ(outer.left, 40);
    EXPECT_EQ(outer.top, 30);
    POINT p{0, 0};
    ClientToScreen(w, &p);
    EXPECT_EQ(p.x, 40 + fx);
    EXPECT_EQ(p.y, 30 + fy + cap);
    const auto* s = display.Surface(display.AllSurfaces().front());
    // The surface covers the client area without the frame: it is 640 wide and starts fx to the
    // right of the window's left edge at 40.
    EXPECT_EQ(s->Desc.Width, 640);
    EXPECT_EQ(s->Desc.X, 40 + fx);
}

TEST_F(UserTest, WindowLongsAndText) {
    HWND w = Make("W", WS_POPUP, 0, 0, 10, 10);
    int object = 0;
    // The call returns the previous value, which is 0 for a new window.
    EXPECT_EQ(SetWindowLongPtr(w, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&object)), 0);
    EXPECT_EQ(GetWindowLongPtr(w, GWL_USERDATA), reinterpret_cast<LONG_PTR>(&object));
    EXPECT_TRUE(SetWindowText(w, "\x82\xa0\x82\xa2"));
    char buffer[3];
    EXPECT_EQ(GetWindowText(w, buffer, 3), 2);   // at most 2 bytes and a NUL
    EXPECT_STREQ(buffer, "\x82\xa0");
    // The title is held as UTF-8, so the four bytes set above arrive here as six.
    EXPECT_EQ(display.Surface(display.AllSurfaces().front())->Desc.TitleUtf8, "\xe3\x81\x82\xe3\x81\x84");
}

}   // namespace
}   // namespace usertest
