// SPDX-License-Identifier: MIT
// Keyboard focus and key messages: focus changes in order, Shift as its own key with repeats, WM_CHAR from
// TranslateMessage, Alt combinations as system keys (Alt+F4 closes), and text from the input method as
// code page 932 bytes, refused whole with a beep when a character has no such form.
#include "platform/user/input_method.h"
#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

using Lines = std::vector<std::string>;

class KeyboardTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        main = Make("A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200);
        box = Make("Box", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, main, 1);
        edit = Make("Edit", WS_CHILD | WS_VISIBLE, 2, 2, 60, 16, box, 2, WS_EX_NOPARENTNOTIFY);
        other = Make("Other", WS_CHILD | WS_VISIBLE, 10, 50, 100, 20, main, 3);
        Pump();
        ClearLog();
    }
    // Keys and characters as "window MESSAGE value"; chars in hex.
    Lines KeyLog() const {
        Lines out;
        for (const TRecord& r : records) {
            if (r.Message < WM_KEYDOWN || r.Message > WM_SYSCHAR) continue;
            char value[32];
            std::snprintf(value, sizeof value, " %02X%s", r.WParam,
                          (r.LParam & (1L << 30)) && (r.Message == WM_KEYDOWN || r.Message == WM_SYSKEYDOWN)
                              ? " repeat"
                              : "");
            out.push_back(r.Window + " " + MessageName(r.Message) + value);
        }
        return out;
    }
    // The real loop's way of handling input: translate, then dispatch.
    void Loop() {
        MSG m;
        while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    LRESULT OpenIme(HWND hwnd, WORD open, WORD function = IME_SETOPEN) {
        HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, sizeof(IMESTRUCT));
        auto* ime = static_cast<IMESTRUCT*>(GlobalLock(block));
        ime->fnc = function;
        ime->wParam = open;
        GlobalUnlock(block);
        LRESULT r = SendIMEMessage(hwnd, MAKELPARAM(block.Value, 0));
        GlobalFree(block);
        return r;
    }
    HWND main, box, edit, other;
};

TEST_F(KeyboardTest, FocusChangesInOrder) {
    EXPECT_EQ(GetFocus(), main);
    EXPECT_EQ(SetFocus(edit), main);
    EXPECT_EQ(SetFocus(other), edit);
    ShowWindow(other, SW_HIDE);   // the focus falls back to the parent
    EXPECT_EQ(GetFocus(), main);
    SetFocus(edit);
    DestroyWindow(box);   // the focus leaves a window that goes
    EXPECT_EQ(GetFocus(), main);
    EXPECT_EQ(Log(), (Lines{"A WM_KILLFOCUS", "Edit WM_SETFOCUS", "Edit WM_KILLFOCUS", "Other WM_SETFOCUS",
                            "Other WM_SHOWWINDOW", "Other WM_KILLFOCUS", "A WM_SETFOCUS", "A WM_KILLFOCUS",
                            "Edit WM_SETFOCUS", "A WM_PARENTNOTIFY", "Edit WM_KILLFOCUS", "A WM_SETFOCUS",
                            "Box WM_DESTROY", "Edit WM_DESTROY", "Edit WM_NCDESTROY", "Box WM_NCDESTROY"}));
    EXPECT_FALSE(SetFocus(HWND(0x2345)));
    EXPECT_EQ(GetFocus(), main);
}

TEST_F(KeyboardTest, KeysGoToTheFocusWithShiftRepeatsAndCharacters) {
    SetFocus(edit);
    display.KeyDown(VK_SHIFT);
    display.KeyDown(VK_SHIFT, true);
    display.KeyDown('K');
    display.KeyUp('K');
    display.KeyUp(VK_SHIFT);
    display.KeyDown('K');
    display.KeyDown(VK_RETURN);
    Loop();
    EXPECT_EQ(KeyLog(), (Lines{"Edit WM_KEYDOWN 10", "Edit WM_KEYDOWN 10 repeat", "Edit WM_KEYDOWN 4B",
                               "Edit WM_CHAR 4B", "Edit WM_KEYUP 4B", "Edit WM_KEYUP 10", "Edit WM_KEYDOWN 4B",
                               "Edit WM_CHAR 6B", "Edit WM_KEYDOWN 0D", "Edit WM_CHAR 0D"}));
    EXPECT_EQ(GetKeyState('K') & 0x8000, 0x8000);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(KeyboardTest, AltCombinationsAreSystemKeysAndAltF4Closes) {
    display.KeyDown(VK_MENU);
    display.KeyDown('O');
    display.KeyUp('O');
    display.KeyDown(VK_F4);
    Loop();
    EXPECT_EQ(KeyLog(), (Lines{"A WM_SYSKEYDOWN 12", "A WM_SYSKEYDOWN 4F", "A WM_SYSCHAR 6F", "A WM_SYSKEYUP 4F",
                               "A WM_SYSKEYDOWN 73"}));
    EXPECT_EQ(Log(WM_CLOSE), (Lines{"A WM_CLOSE"}));
    EXPECT_FALSE(IsWindow(main));
}

TEST_F(KeyboardTest, DisabledFocusWindowGetsNoKeys) {
    SetFocus(other);
    EnableWindow(main, FALSE);   // a disabled ancestor disables the keyboard too
    SetFocus(other);
    display.KeyDown('K');
    Loop();
    EXPECT_EQ(KeyLog(), Lines{});
}

TEST_F(KeyboardTest, InputMethodOpensForAWindowAndItsDescendants) {
    auto surface = display.VisibleSurfaces().front();
    EXPECT_EQ(OpenIme(box, 1), FALSE);                                                   // it was closed
    EXPECT_EQ(display.InputMethodOpened(), std::vector<display::TSurfaceId>{surface});   // switched on there
    EXPECT_EQ(OpenIme(edit, 0, IME_GETOPEN), TRUE);   // asking changes nothing, and covers descendants
    EXPECT_EQ(OpenIme(box, 0, IME_GETOPEN), TRUE);
    EXPECT_FALSE(display.TextInputOn(surface));   // the focus is elsewhere yet
    SetFocus(edit);
    EXPECT_TRUE(display.TextInputOn(surface));
    RECT area = display.TextInputArea(surface);
    EXPECT_EQ(area.left, 12);   // the edit's client in the surface
    EXPECT_EQ(area.top, 12);
    SetFocus(other);
    EXPECT_FALSE(display.TextInputOn(surface));
    SetFocus(edit);
    EXPECT_EQ(OpenIme(box, 0), TRUE);
    EXPECT_EQ(OpenIme(box, 1, IME_GETOPEN), FALSE);
    EXPECT_EQ(display.InputMethodOpened().size(), 1u);   // closing, or asking, switches nothing on
    EXPECT_FALSE(display.TextInputOn(surface));
    EXPECT_EQ(SendIMEMessage(box, MAKELPARAM(0x1234, 0)), FALSE);   // not a block
    user::testhooks::FailNextGlobalAlloc();
    EXPECT_FALSE(GlobalAlloc(GMEM_MOVEABLE, 22));
}

TEST_F(KeyboardTest, CommittedTextArrivesAsCodePage932Bytes) {
    OpenIme(box, 1);
    SetFocus(edit);
    struct Case {
        const char* utf8;
        Lines chars;
        int beeps;
    };
    const std::vector<Case> cases = {
        {"\xE2\x98\x85", {"Edit WM_CHAR 81", "Edit WM_CHAR 9A"}, 0},                       // ★: lead, then trail
        {"a\xE3\x81\x82", {"Edit WM_CHAR 61", "Edit WM_CHAR 82", "Edit WM_CHAR A0"}, 0},   // a あ
        {"\xEF\xBD\xB1", {"Edit WM_CHAR B1"}, 0},                                          // half-width ｱ
        {"\xF0\x9F\x98\x80", {}, 1},                                                       // no CP932 form
        {"\xE3\x81\x82\xF0\x9F\x98\x80", {}, 1},                                           // refused whole
        {"\xC3", {}, 1},                                                                   // malformed
    };
    for (const Case& c : cases) {
        ClearLog();
        int before = display.BeepCount();
        display.Type(c.utf8);
        Loop();
        EXPECT_EQ(KeyLog(), c.chars) << c.utf8;
        EXPECT_EQ(display.BeepCount() - before, c.beeps) << c.utf8;
    }
}

TEST_F(KeyboardTest, PrintableKeysMakeNoCharactersWhileTextInputIsOn) {
    OpenIme(box, 1);
    SetFocus(edit);
    display.KeyDown('K');
    display.KeyDown(VK_BACK);
    Loop();
    EXPECT_EQ(KeyLog(), (Lines{"Edit WM_KEYDOWN 4B", "Edit WM_KEYDOWN 08", "Edit WM_CHAR 08"}));
}

TEST_F(KeyboardTest, CompositionShowsBesideTheFocusWithoutTouchingWindowPixels) {
    OpenIme(box, 1);
    SetFocus(edit);
    Pump();
    auto surface = display.VisibleSurfaces().front();
    const gdi::TSurface before = *display.SurfacePixels(surface);
    display.Compose("\xE3\x81\x82");
    Pump();
    // Below the edit (client at 12, 12, 60 x 16): the text, 16 high, and its underline at y = 28 + 17.
    const gdi::TSurface* during = display.SurfacePixels(surface);
    EXPECT_NE(before.At(13, 45), 0x000000u);
    EXPECT_EQ(during->At(13, 45), 0x000000u);
    EXPECT_EQ(user::CompositionText(), "\xE3\x81\x82");
    display.Compose("");
    Pump();
    const gdi::TSurface* after = display.SurfacePixels(surface);
    bool same = true;
    for (int y = 0; y < after->Height(); ++y)
        for (int x = 0; x < after->Width(); ++x) same = same && after->At(x, y) == before.At(x, y);
    EXPECT_TRUE(same);
}

// While the composition shows, what the window draws elsewhere still reaches the screen, and a shorter
// composition leaves nothing of the longer one: outside the composition's own box the screen is the
// window's pixels, as it is once the composition ends.
TEST_F(KeyboardTest, WhileComposingTheRestOfTheWindowIsShownAsDrawn) {
    OpenIme(box, 1);
    SetFocus(edit);
    Pump();
    auto surface = display.VisibleSurfaces().front();
    display.Compose("\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86");   // three characters wide
    Pump();
    HDC dc = GetDC(main);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT painted{200, 100, 220, 120};
    FillRect(dc, &painted, red);
    DeleteObject(red);
    ReleaseDC(main, dc);
    Pump();
    display.Compose("\xE3\x81\x82");   // one character wide
    Pump();
    const gdi::TSurface composing = *display.SurfacePixels(surface);
    display.Compose("");
    Pump();
    const gdi::TSurface& plain = *display.SurfacePixels(surface);
    const RECT box{12, 28, 12 + 16, 28 + 18};   // the one character below the edit, with its underline
    int outside = 0, inside = 0;
    for (int y = 0; y < plain.Height(); ++y)
        for (int x = 0; x < plain.Width(); ++x) {
            const bool in = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            (in ? inside : outside) += composing.At(x, y) != plain.At(x, y);
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(plain.At(205, 105), 0xFF0000u);
}

}   // namespace
}   // namespace usertest
