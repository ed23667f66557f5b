// Push buttons driven with the mouse and the keyboard: the click and its notification, the focus, a press
// dragged off the button, Space, and the look (face colour, default frame).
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
    SetWindowLongPtr(host, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_COMMAND) DestroyWindow(HWND(LOWORD(static_cast<uint32_t>(l))));
        return DefWindowProc(h, m, w, l);
    }));
    ClickAt(b, 40, 14);
    EXPECT_FALSE(IsWindow(b));
}

}  // namespace
}  // namespace controlstest
