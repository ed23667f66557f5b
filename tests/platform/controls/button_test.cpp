// SPDX-License-Identifier: MIT
// Push buttons driven with the mouse and the keyboard: the click and its notification, the focus, a press
// dragged off the button, Space, and the look (face colour, default frame, mnemonic underline, focus mark).
#include "tests/platform/controls/controls_fixture.h"

namespace controlstest {
namespace {

using ButtonTest = ControlsTest;

TEST_F(ButtonTest, ClickNotifiesParentAndTakesFocus) {
    HWND other = MakeControl("BUTTON", "Other", BS_PUSHBUTTON, 10, 60, 80, 28, 6);
    HWND b = MakeControl("BUTTON", "&OK", BS_PUSHBUTTON, 10, 10, 80, 28, 5);
    SetFocus(other);
    Pump();
    TakeNotes();
    ClickAt(b, 40, 14);
    EXPECT_EQ(TakeNotes(), (std::vector<TNote>{{5, BN_CLICKED}}));
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(ButtonTest, PressShowsPressedAndReleaseOutsideDoesNotClick) {
    HWND b = MakeControl("BUTTON", "Go", BS_PUSHBUTTON, 10, 10, 80, 28, 5);
    MoveTo(b, 40, 14);
    screen.Press();
    Pump();
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 0x0004, 0x0004);
    EXPECT_EQ(GetCapture(), b);
    MoveTo(b, 200, 14);   // off the button: shown raised again
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 0x0004, 0);
    screen.Release();
    Pump();
    EXPECT_TRUE(TakeNotes().empty());
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(ButtonTest, SpaceClicksTheFocusedButton) {
    HWND b = MakeControl("BUTTON", "Go", BS_PUSHBUTTON, 10, 10, 80, 28, 5);
    SetFocus(b);
    Pump();
    screen.KeyDown(VK_SPACE);
    Pump();
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 0x0004, 0x0004);
    EXPECT_TRUE(TakeNotes().empty());   // the click comes with the release
    screen.KeyUp(VK_SPACE);
    Pump();
    EXPECT_EQ(TakeNotes(), (std::vector<TNote>{{5, BN_CLICKED}}));
}

TEST_F(ButtonTest, FaceIsButtonFaceAndDefaultButtonHasThickFrame) {
    HWND plain = MakeControl("BUTTON", "", BS_PUSHBUTTON, 10, 10, 80, 28, 5);
    HWND def = MakeControl("BUTTON", "", BS_DEFPUSHBUTTON, 10, 60, 80, 28, 6);
    uint32_t black = Pixel(GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(PixelOf(plain, 40, 14), Pixel(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(PixelOf(plain, 0, 14), black);
    EXPECT_NE(PixelOf(plain, 1, 14), black);
    EXPECT_EQ(PixelOf(def, 0, 14), black);
    EXPECT_EQ(PixelOf(def, 1, 14), black);
    EXPECT_NE(PixelOf(def, 2, 14), black);
}

TEST_F(ButtonTest, ButtonDestroyedByItsParentInTheClickIsSafe) {
    HWND b = MakeControl("BUTTON", "Quit", BS_PUSHBUTTON, 10, 10, 80, 28, 5);
    // The parent's answer to the click destroys the button, as a quit button's does.
    SetWindowLongPtr(host, GWL_WNDPROC,
                     reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                         if (m == WM_COMMAND) DestroyWindow(HWND(LOWORD(static_cast<uint32_t>(l))));
                         return DefWindowProc(h, m, w, l);
                     }));
    ClickAt(b, 40, 14);
    EXPECT_FALSE(IsWindow(b));
}

// The label "&OK" against "OK": the only difference is the underline, one row as wide as the O. Focused, the
// button adds only a dotted mark around its label.
TEST_F(ButtonTest, MnemonicIsUnderlinedAndTheFocusMarkFramesTheLabel) {
    HWND marked = MakeControl("BUTTON", "&OK", BS_PUSHBUTTON, 10, 10, 80, 28, 5);
    HWND plain = MakeControl("BUTTON", "OK", BS_PUSHBUTTON, 10, 60, 80, 28, 6);
    auto differences = [&](const std::vector<uint32_t>& before) {
        std::vector<POINT> out;
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 80; ++x)
                if (PixelOf(marked, x, y) != before[y * 80 + x])
                    out.push_back(POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)});
        return out;
    };
    std::vector<uint32_t> plainPixels, unfocused;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 80; ++x) {
            plainPixels.push_back(PixelOf(plain, x, y));
            unfocused.push_back(PixelOf(marked, x, y));
        }
    // The label is 16 pixels wide, centred: the O spans x 32 to 39.
    std::vector<POINT> underline = differences(plainPixels);
    ASSERT_EQ(underline.size(), 8u);
    for (size_t i = 0; i < underline.size(); ++i) {
        EXPECT_EQ(underline[i].x, 32 + static_cast<int>(i));
        EXPECT_EQ(underline[i].y, underline[0].y);
        EXPECT_EQ(PixelOf(marked, underline[i].x, underline[i].y), Pixel(GetSysColor(COLOR_BTNTEXT)));
    }
    EXPECT_GT(underline[0].y, 14);

    SetFocus(marked);
    Pump();
    // The mark: the label's box widened by 2 pixels at the sides and 1 above and below, every other pixel.
    RECT mark = {30, 5, 50, 23};
    std::vector<POINT> focusMark = differences(unfocused);
    ASSERT_FALSE(focusMark.empty());
    bool sides[4] = {};
    for (const POINT& p : focusMark) {
        bool onLeft = p.x == mark.left, onRight = p.x == mark.right - 1;
        bool onTop = p.y == mark.top, onBottom = p.y == mark.bottom - 1;
        EXPECT_TRUE(((onLeft || onRight) && p.y >= mark.top && p.y < mark.bottom) ||
                    ((onTop || onBottom) && p.x >= mark.left && p.x < mark.right))
            << p.x << "," << p.y;
        sides[0] |= onLeft, sides[1] |= onRight, sides[2] |= onTop, sides[3] |= onBottom;
    }
    EXPECT_TRUE(sides[0] && sides[1] && sides[2] && sides[3]);
}

}   // namespace
}   // namespace controlstest
