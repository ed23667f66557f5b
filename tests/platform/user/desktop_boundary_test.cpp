// SPDX-License-Identifier: MIT
// What the window layer hands the desktop and takes from it at the edges: a top-level window's class icon
// given to its surface (transparent where the mask says), and releases and key-ups the desktop could not
// place on any surface (Surface 0) still clearing the held state and reaching the capture or focus.
#include "platform/gdi/surface_dc.h"
#include "platform/user/resources.h"
#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

using Lines = std::vector<std::string>;
constexpr int LEFT_BUTTON_KEY = 0x01;   // the left mouse button's virtual key, for GetKeyState

class DesktopBoundaryTest : public UserTest {
protected:
    // A class like "Rec" with the given icon.
    void RegisterIconClass(HICON icon) {
        WNDCLASS wc;
        wc.lpfnWndProc = &UserTest::CALLBACK_Proc;
        wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
        wc.hIcon = icon;
        wc.lpszClassName = "IconRec";
        ASSERT_TRUE(RegisterClass(&wc));
    }
    display::TSurfaceId SurfaceOf(HWND hwnd) {
        POINT p{1, 1};
        ClientToScreen(hwnd, &p);
        return display.SurfaceAt(p.x, p.y);
    }
    // A display event no surface of the desktop holds.
    void PushOrphan(display::TEventKind kind, int screenX, int screenY, int key = 0) {
        display::TEvent e;
        e.Kind = kind;
        e.Surface = 0;
        e.ScreenX = screenX;
        e.ScreenY = screenY;
        e.Key = key;
        display.Push(e);
    }
    Lines Messages(UINT only) {
        Lines out;
        for (const TRecord& r : records)
            if (r.Message == only)
                out.push_back(r.Window + " " + std::to_string(GET_X_LPARAM(r.LParam)) + "," +
                              std::to_string(GET_Y_LPARAM(r.LParam)) + " wp " + std::to_string(r.WParam));
        return out;
    }
};

TEST_F(DesktopBoundaryTest, TopLevelSurfaceGetsItsClassIconWithTheMaskTransparent) {
    HINSTANCE module = user::CreateModule("app");
    user::TIconImage image;
    image.Width = 3;   // not square, so rows and columns cannot be swapped unseen
    image.Height = 2;
    image.ColourIndices = {11, 0, 12, 15, 4, 9};
    image.Mask = {0, 1, 0, 0, 0, 1};
    user::AddIconResource(module, "ICON_1", image);
    RegisterIconClass(LoadIcon(module, "ICON_1"));
    HWND main = CreateWindow("IconRec", "M", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 100, HWND(), HMENU(),
                             module, nullptr);
    HWND plain = Make("P", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 50, 200, 100);
    Pump();

    const display::TIconShape& icon = display.Surface(SurfaceOf(main))->Icon;
    EXPECT_EQ(icon.Width, 3);
    EXPECT_EQ(icon.Height, 2);
    std::vector<uint32_t> want;
    for (size_t k = 0; k < image.Mask.size(); ++k)
        want.push_back(image.Mask[k] ? 0u : 0xFF000000u | user::STANDARD_PALETTE[image.ColourIndices[k]]);
    EXPECT_EQ(icon.Argb, want);
    EXPECT_EQ(want[0], 0xFFFFFF00u);                               // yellow, opaque
    EXPECT_EQ(display.Surface(SurfaceOf(plain))->Icon.Width, 0);   // a class without an icon sets none
    DestroyWindow(main);
    DestroyWindow(plain);
    user::DestroyModule(module);
}

// A top-level window the desktop cannot show is not made: CreateWindow fails, as when no window can be
// made, before the window hears of anything, and nothing of it stays behind.
TEST_F(DesktopBoundaryTest, ATopLevelWindowWithoutASurfaceIsNotMade) {
    ClearLog();
    display.RefuseNextSurface();
    EXPECT_FALSE(Make("N", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 100));
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(display.AllSurfaces().empty());
    HWND next = Make("M", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 100);   // the next one is made
    EXPECT_TRUE(IsWindow(next));
    EXPECT_EQ(GetWindow(next, GW_HWNDNEXT), HWND());   // the refused one is not among the top levels
    DestroyWindow(next);
}

TEST_F(DesktopBoundaryTest, ReleaseOnNoSurfaceReachesTheCaptureAndClearsTheButton) {
    HWND main = Make("M", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    answers["M"] = [](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_LBUTTONDOWN) SetCapture(hwnd);
        return false;
    };
    POINT o{0, 0};
    ClientToScreen(main, &o);
    display.Click(o.x + 20, o.y + 20);   // first click: press and release on the window
    display.MovePointer(o.x + 30, o.y + 30);
    display.Press();
    Pump();
    ASSERT_NE(GetKeyState(LEFT_BUTTON_KEY) & 0x8000, 0);
    ClearLog();
    PushOrphan(display::TEventKind::ButtonUp, o.x + 400, o.y + 300);
    Pump();
    EXPECT_EQ(GetKeyState(LEFT_BUTTON_KEY), 0);
    EXPECT_EQ(Messages(WM_LBUTTONUP), (Lines{"M 400,300 wp 0"}));   // client coordinates, no button held
    DestroyWindow(main);
}

TEST_F(DesktopBoundaryTest, ReleaseOnNoSurfaceWithoutCaptureStillClearsTheButton) {
    HWND main = Make("M", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    POINT o{0, 0};
    ClientToScreen(main, &o);
    display.MovePointer(o.x + 30, o.y + 30);
    display.Press();
    Pump();
    ASSERT_NE(GetKeyState(LEFT_BUTTON_KEY) & 0x8000, 0);
    PushOrphan(display::TEventKind::ButtonUp, 1000, 700);
    display.MovePointer(o.x + 40, o.y + 40);
    ClearLog();
    Pump();
    EXPECT_EQ(GetKeyState(LEFT_BUTTON_KEY), 0);
    EXPECT_EQ(Messages(WM_LBUTTONUP), Lines{});                   // released over no window of ours
    EXPECT_EQ(Messages(WM_MOUSEMOVE), (Lines{"M 40,40 wp 0"}));   // the next move has no MK_LBUTTON
    DestroyWindow(main);
}

TEST_F(DesktopBoundaryTest, KeyUpOnNoSurfaceReachesTheFocusAndClearsTheKey) {
    HWND main = Make("M", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    HWND child = Make("C", WS_CHILD | WS_VISIBLE, 10, 10, 50, 30, main, 1);
    Pump();
    SetFocus(child);
    display.KeyDown('A');
    Pump();
    ASSERT_NE(GetKeyState('A') & 0x8000, 0);
    ClearLog();
    PushOrphan(display::TEventKind::KeyUp, 0, 0, 'A');
    Pump();
    EXPECT_EQ(GetKeyState('A'), 0);
    Lines ups;
    for (const TRecord& r : records)
        if (r.Message == WM_KEYUP) ups.push_back(r.Window + " " + std::to_string(r.WParam));
    EXPECT_EQ(ups, (Lines{"C 65"}));
    DestroyWindow(main);
}

}   // namespace
}   // namespace usertest
