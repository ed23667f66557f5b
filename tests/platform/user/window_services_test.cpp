// SPDX-License-Identifier: MIT
// Smaller window services the program leans on: point and rectangle calls, the beep, the system-colour
// repaint, class brushes,
// window device contexts that start in the default state, the disable/resize/enable bracket, the
// clipboard read side, double-click distance and the headless display's frame saving.
#include <png.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/gdi/test_hooks.h"
#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

using Lines = std::vector<std::string>;

TEST_F(UserTest, PointsInRectanglesAndBetweenClientAndScreen) {
    struct {
        int X, Y;
        BOOL Inside;
    } cases[] = {
        {10, 20, TRUE}, {29, 39, TRUE}, {30, 20, FALSE}, {10, 40, FALSE}, {9, 20, FALSE}, {10, 19, FALSE},
    };
    RECT r{10, 20, 30, 40};
    for (auto c : cases)
        EXPECT_EQ(PtInRect(&r, POINT{static_cast<int16_t>(c.X), static_cast<int16_t>(c.Y)}), c.Inside)
            << c.X << "," << c.Y;
    EXPECT_FALSE(PtInRect(nullptr, POINT{}));

    HWND main = Make("M", WS_POPUP | WS_VISIBLE, 100, 50, 200, 100);
    HWND child = Make("C", WS_CHILD | WS_VISIBLE, 30, 20, 50, 50, main, 1, WS_EX_NOPARENTNOTIFY);
    POINT p{5, -7};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 135);
    EXPECT_EQ(p.y, 63);
    ScreenToClient(main, &p);
    EXPECT_EQ(p.x, 35);
    EXPECT_EQ(p.y, 13);
    ScreenToClient(child, &p);   // a point left of and above the child comes out negative
    EXPECT_EQ(p.x, 35 - 130);
    EXPECT_EQ(p.y, 13 - 70);
}

TEST_F(UserTest, MessageBeepSoundsOnTheDisplay) {
    int before = display.BeepCount();
    EXPECT_TRUE(MessageBeep(0));
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    EXPECT_EQ(display.BeepCount(), before + 2);
}

// A colour change is heard by every top-level window and then shows everywhere: parents and children
// are repainted, and a class brush that names a system colour erases in the new one.
TEST_F(UserTest, SysColorChangeRepaintsEveryWindowInTheNewColours) {
    WNDCLASS wc;
    wc.lpfnWndProc = &UserTest::CALLBACK_Proc;
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszClassName = "Face";
    ASSERT_TRUE(RegisterClass(&wc));
    std::string p = "P", c = "C";
    HWND parent =
        CreateWindowEx(0, "Face", "", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, HWND(), HMENU(), HINSTANCE(), &p);
    CreateWindowEx(WS_EX_NOPARENTNOTIFY, "Face", "", WS_CHILD | WS_VISIBLE, 30, 10, 20, 20, parent, HMENU(1),
                   HINSTANCE(), &c);
    Pump();
    auto s = display.VisibleSurfaces().front();
    ASSERT_EQ(display.PixelAt(s, 5, 5), 0xC0C0C0u);
    ClearLog();
    int index = COLOR_BTNFACE;
    COLORREF colour = RGB(1, 2, 3);
    SetSysColors(1, &index, &colour);
    Pump();
    EXPECT_EQ(Log(WM_SYSCOLORCHANGE), (Lines{"P WM_SYSCOLORCHANGE"}));
    EXPECT_EQ(Log(WM_PAINT), (Lines{"P WM_PAINT", "C WM_PAINT"}));
    EXPECT_EQ(display.PixelAt(s, 5, 5), 0x010203u);
    EXPECT_EQ(display.PixelAt(s, 40, 20), 0x010203u) << "the child too";
    gdi::testhooks::ResetSysColorsForTest();
}

TEST_F(UserTest, AClassBrushGoesWithItsClassAndStaysWithTheCallerIfRefused) {
    int live = gdi::testhooks::LiveObjectCount();
    WNDCLASS wc;
    wc.lpfnWndProc = &UserTest::CALLBACK_Proc;
    wc.hbrBackground = CreateSolidBrush(RGB(1, 2, 3));
    wc.lpszClassName = "Owned";
    ASSERT_TRUE(RegisterClass(&wc));
    HBRUSH again = CreateSolidBrush(RGB(4, 5, 6));
    WNDCLASS twice = wc;
    twice.lpszClassName = "OWNED";   // names compare case-blind
    twice.hbrBackground = again;
    EXPECT_FALSE(RegisterClass(&twice));
    EXPECT_TRUE(DeleteObject(again)) << "a refused registration leaves the brush to the caller";
    EXPECT_EQ(gdi::testhooks::LiveObjectCount(), live + 1);
    EXPECT_TRUE(UnregisterClass("owned", HINSTANCE()));
    EXPECT_EQ(gdi::testhooks::LiveObjectCount(), live) << "the class deleted its brush";

    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);   // a system colour, not an object
    ASSERT_TRUE(RegisterClass(&wc));
    EXPECT_TRUE(UnregisterClass("Owned", HINSTANCE()));
    EXPECT_EQ(gdi::testhooks::LiveObjectCount(), live);
    EXPECT_FALSE(UnregisterClass("Owned", HINSTANCE()));
}

// Each GetDC starts with the default settings, whatever the last user left selected or set; an object
// left selected at ReleaseDC can be deleted afterwards.
TEST_F(UserTest, WindowContextsStartInTheDefaultState) {
    HWND w = Make("W", WS_POPUP | WS_VISIBLE, 0, 0, 40, 20);
    Pump();
    HDC dc = GetDC(w);
    ASSERT_TRUE(dc);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    SetBkMode(dc, TRANSPARENT);
    SetROP2(dc, R2_NOT);
    SetTextColor(dc, RGB(9, 9, 9));
    ExcludeClipRect(dc, 0, 0, 40, 20);
    ReleaseDC(w, dc);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));

    dc = GetDC(w);
    ASSERT_TRUE(dc);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    HPEN mine = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    EXPECT_EQ(SelectObject(dc, mine), HPEN(GetStockObject(BLACK_PEN)));
    EXPECT_EQ(SelectObject(dc, HPEN(GetStockObject(BLACK_PEN))), mine);
    DeleteObject(mine);
    RECT clip;
    EXPECT_EQ(GetClipBox(dc, &clip), SIMPLEREGION) << "the excluded rectangle is gone";
    EXPECT_EQ(clip.right, 40);
    EXPECT_EQ(clip.bottom, 20);
    ReleaseDC(w, dc);
}

// The main window's set-up: disable, give it a new outer size in place, enable again.
TEST_F(UserTest, ResizeInPlaceBetweenDisableAndEnable) {
    HWND w = Make("W", WS_OVERLAPPEDWINDOW, 40, 30, 300, 200);
    ClearLog();
    EXPECT_FALSE(EnableWindow(w, FALSE));
    EXPECT_TRUE(SetWindowPos(w, HWND(), 0, 0, 500, 400, SWP_NOZORDER | SWP_NOMOVE));
    EXPECT_TRUE(EnableWindow(w, TRUE));
    EXPECT_TRUE(IsWindowEnabled(w));
    RECT outer;
    GetWindowRect(w, &outer);
    EXPECT_EQ(outer.left, 40);
    EXPECT_EQ(outer.top, 30);
    EXPECT_EQ(outer.right, 540);
    EXPECT_EQ(outer.bottom, 430);
    Lines log = Log();
    EXPECT_EQ(log.front(), "W WM_ENABLE");
    EXPECT_EQ(log.back(), "W WM_ENABLE");
    EXPECT_EQ(Log(WM_SIZE), (Lines{"W WM_SIZE"}));
    EXPECT_TRUE(Log(WM_MOVE).empty()) << "SWP_NOMOVE keeps the place";
}

TEST_F(UserTest, DisablingAWindowTakesTheFocusAndTheCaptureFromIt) {
    HWND main = Make("M", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    HWND child = Make("C", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, main, 1, WS_EX_NOPARENTNOTIFY);
    SetFocus(child);
    SetCapture(child);
    EnableWindow(child, FALSE);
    EXPECT_FALSE(GetCapture());
    EXPECT_NE(GetFocus(), child);
    EXPECT_FALSE(SetFocus(HWND())) << "the focus is nowhere";
}

TEST_F(UserTest, SetWindowPosShowsAndHides) {
    HWND w = Make("W", WS_POPUP, 0, 0, 40, 40);
    SetWindowPos(w, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_EQ(display.VisibleSurfaces().size(), 1u);
    SetWindowPos(w, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_TRUE(display.VisibleSurfaces().empty());
}

HGLOBAL TextBlock(const char* text) {
    HGLOBAL block = GlobalAlloc(GMEM_DDESHARE, static_cast<DWORD>(std::strlen(text) + 1));
    std::strcpy(static_cast<char*>(GlobalLock(block)), text);
    GlobalUnlock(block);
    return block;
}

TEST_F(UserTest, ClipboardDataIsReadOnlyWhileOpen) {
    HWND w = Make("W", WS_POPUP, 0, 0, 10, 10);
    ASSERT_TRUE(OpenClipboard(w));
    EmptyClipboard();
    HGLOBAL block = TextBlock("abc");
    SetClipboardData(CF_TEXT, block);
    EXPECT_FALSE(GetClipboardData(CF_OEMTEXT)) << "a format not held";
    CloseClipboard();
    EXPECT_FALSE(GetClipboardData(CF_TEXT)) << "closed";
    ASSERT_TRUE(OpenClipboard(w));
    EXPECT_EQ(GetClipboardData(CF_TEXT), block);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "abc");
    GlobalUnlock(block);
    CloseClipboard();
    EXPECT_EQ(display.ClipboardText(), "abc");
}

TEST_F(UserTest, DoubleClickNeedsTheSecondPressNearTheFirst) {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &UserTest::CALLBACK_Proc;
    wc.lpszClassName = "RecDbl";
    ASSERT_TRUE(RegisterClass(&wc));
    std::string name = "D";
    CreateWindowEx(0, "RecDbl", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(), &name);
    // SM_CXDOUBLECLK and SM_CYDOUBLECLK are 4: the second press may lie 2 pixels off each way.
    struct {
        int Dx, Dy;
        bool Double;
    } cases[] = {{0, 0, true}, {2, -2, true}, {3, 0, false}, {0, 3, false}};
    for (auto c : cases) {
        ClearLog();
        display.Click(50, 50);
        display.Click(50 + c.Dx, 50 + c.Dy);
        display.Click(10, 10);   // ends any pairing before the next case
        Pump();
        EXPECT_EQ(Log(WM_LBUTTONDBLCLK).size(), c.Double ? 1u : 0u) << c.Dx << "," << c.Dy;
    }
}

// One reset starts the next test clean: the first press of a would-be double click, an armed fault, an
// open clipboard, a held key and a pending quit are all gone, and a window made anew (the same handle)
// hears a single press as a press.
TEST_F(UserTest, ResetLeavesNothingForTheNextTest) {
    auto makeWindow = [] {
        WNDCLASS wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &UserTest::CALLBACK_Proc;
        wc.lpszClassName = "RecDbl";
        EXPECT_TRUE(RegisterClass(&wc));
        static std::string name = "D";
        return CreateWindowEx(0, "RecDbl", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(),
                              &name);
    };
    const HWND first = makeWindow();
    display.Click(50, 50);
    display.KeyDown(VK_SHIFT);
    Pump();
    ASSERT_TRUE(OpenClipboard(first));
    user::testhooks::FailNextGlobalAlloc();
    PostQuitMessage(3);
    user::testhooks::ResetForTest();

    const HWND again = makeWindow();
    EXPECT_EQ(again, first) << "a fresh window table gives the first handle again";
    ClearLog();
    display.Click(50, 50);
    Pump();
    EXPECT_EQ(Log(WM_LBUTTONDBLCLK).size(), 0u) << "the press before the reset made this one a double click";
    EXPECT_EQ(Log(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
    EXPECT_FALSE(user::testhooks::QuitPending());
    EXPECT_TRUE(OpenClipboard(again));
    CloseClipboard();
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    EXPECT_TRUE(block) << "the fault armed before the reset";
    GlobalFree(block);
}

// KIVREL_SAVE_FRAMES=dir: every presented frame is written there as a PNG with the presented pixels.
TEST(HeadlessFrames, SavingSwitchWritesEachPresentedFrame) {
    std::string dir = ::testing::TempDir() + "kivrel-frames-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    setenv("KIVREL_SAVE_FRAMES", dir.c_str(), 1);
    {
        display::THeadlessDisplay screen;
        unsetenv("KIVREL_SAVE_FRAMES");
        display::SetDisplay(&screen);
        user::testhooks::ResetForTest();
        WNDCLASS wc;
        wc.lpfnWndProc = &DefWindowProc;
        wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
        wc.lpszClassName = "Framed";
        ASSERT_TRUE(RegisterClass(&wc));
        CreateWindowEx(0, "Framed", "", WS_POPUP | WS_VISIBLE, 0, 0, 6, 4, HWND(), HMENU(), HINSTANCE(), nullptr);
        user::testhooks::PumpMessages();
        ASSERT_GE(screen.PresentCount(), 1);
        auto id = screen.VisibleSurfaces().front();
        std::string path = dir + "/frame-00000-surface" + std::to_string(id) + ".png";
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << path;
        image.format = PNG_FORMAT_RGB;
        std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
        EXPECT_EQ(image.width, 6u);
        EXPECT_EQ(image.height, 4u);
        EXPECT_EQ(static_cast<uint32_t>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]), screen.PixelAt(id, 0, 0));
        EXPECT_EQ(screen.PixelAt(id, 0, 0), 0xC0C0C0u);
        user::testhooks::ResetForTest();
        display::SetDisplay(nullptr);
    }
    std::filesystem::remove_all(dir);
}

}   // namespace
}   // namespace usertest
