// SPDX-License-Identifier: MIT
// The drop-down combo box as the character box uses it: the list messages with the presets, the search
// (prefix, case-blind for ASCII only, double-byte aware, wrapping), the drop-down driven with the mouse and
// the keyboard, the notifications in order, the limit, the closed size and the input method request.
#include "tests/platform/controls/controls_fixture.h"

#include <functional>

namespace controlstest {
namespace {

constexpr int ID = 110;
const char* const PRESETS[] = {"\x81\x9c", "\x84\xaa", "\x84\xab", "\x84\xac", "\x84\xad", "\x84\xae",
                               "\x84\xaf", "\x84\xb0", "\x84\xb1", "\x84\xb2", "\x84\xb3", "\x84\xb4"};

class ComboTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        box = MakeControl("COMBOBOX", "", WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL, 160, 9, 60, 108,
                          ID);
        SendMessage(box, CB_LIMITTEXT, 2, 0);
    }
    void InsertPresets() {
        for (int i = 0; i < 12; ++i)
            SendMessage(box, CB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(PRESETS[i]));
    }
    std::string Item(int i) {
        char buffer[16] = {};
        SendMessage(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
    LRESULT Find(int start, const std::string& s) {
        return SendMessage(box, CB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(s.c_str()));
    }
    // Centre of list row i while dropped, in the box's client coordinates (the list hangs below the field,
    // inside its one-pixel border).
    POINT Row(int i) { return POINT{20, static_cast<int16_t>(closedHeight + 1 + 16 * i + 8)}; }
    HWND box;
    int closedHeight = 18;
};

TEST_F(ComboTest, ClosedBoxIsOneFieldHighAndFitsThePanel) {
    RECT r;
    GetWindowRect(box, &r);
    EXPECT_EQ(r.right - r.left, 60);
    EXPECT_EQ(r.bottom - r.top, closedHeight);
    EXPECT_LE(9 + closedHeight, 36);
}

TEST_F(ComboTest, PresetsInsertedInOrderKeepTheirOrder) {
    InsertPresets();
    ASSERT_EQ(SendMessage(box, CB_GETCOUNT, 0, 0), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Item(i), PRESETS[i]) << i;
        EXPECT_EQ(SendMessage(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0), 2);
    }
    EXPECT_EQ(SendMessage(box, CB_GETLBTEXT, 12, reinterpret_cast<LPARAM>(nullptr)), CB_ERR);
}

TEST_F(ComboTest, InsertAtTheTopShiftsTheOthers) {
    InsertPresets();
    EXPECT_EQ(SendMessage(box, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("\x81\x9a")), 0);
    EXPECT_EQ(Item(0), "\x81\x9a");
    EXPECT_EQ(Item(1), PRESETS[0]);
    EXPECT_EQ(Item(12), PRESETS[11]);
    EXPECT_EQ(Find(-1, PRESETS[0]), 1);
    EXPECT_EQ(SendMessage(box, CB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("z")), 13);
    EXPECT_EQ(SendMessage(box, CB_INSERTSTRING, 20, reinterpret_cast<LPARAM>("z")), CB_ERR);
}

TEST_F(ComboTest, SelectStringOfAnItemSelectsItAndShowsIt) {
    InsertPresets();
    SetWindowText(box, "\x81\x9c");
    EXPECT_EQ(SendMessage(box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(PRESETS[2])), 2);
    EXPECT_EQ(SendMessage(box, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(TextOf(box), PRESETS[2]);
}

TEST_F(ComboTest, SelectStringOfANonItemFailsAndLeavesTheText) {
    InsertPresets();
    SetWindowText(box, "\x81\x9a");
    EXPECT_EQ(SendMessage(box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("\x81\x9a")),
              CB_ERR);
    EXPECT_EQ(TextOf(box), "\x81\x9a");
    EXPECT_EQ(SendMessage(box, CB_GETCURSEL, 0, 0), CB_ERR);
}

TEST_F(ComboTest, FindStringMatchesBeginningsAsThePlatformCompares) {
    for (const char* s : {"Apple", "apricot", "Banana", "\x83\x61", "\x83\x41\x83\x41", "\x81\x9c"})
        SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    struct {
        int Start;
        std::string Text;
        LRESULT Expected;
    } cases[] = {
        {-1, "ap", 0},   // the first from the top, case-blind
        {0, "AP", 1},    // searched from start + 1
        {1, "ap", 0},    // wrapping around
        {-1, "ban", 2},
        {-1, "x", CB_ERR},
        {-1, "\x83\x41", 4},   // a double-byte beginning; 83 61 is another character, not its lower case
        {-1, "\x83\x61", 3},
        {-1, "\x81\x9c", 5},
        {-1, "\x81\x9c\x81\x9c", CB_ERR},   // longer than the item
        {-1, "\x83", CB_ERR},               // half a character begins nothing
    };
    for (const auto& c : cases) EXPECT_EQ(Find(c.Start, c.Text), c.Expected) << c.Start << " " << c.Text;
}

TEST_F(ComboTest, AddStringKeepsOrderWithoutSortAndSortsWithIt) {
    for (const char* s : {"b", "A", "c"}) SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    EXPECT_EQ(Item(0) + Item(1) + Item(2), "bAc");
    HWND sorted = MakeControl("COMBOBOX", "", CBS_DROPDOWN | CBS_SORT, 10, 200, 60, 108, 111);
    for (const char* s : {"b", "A", "c"}) SendMessage(sorted, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    char a[4], b[4], c[4];
    SendMessage(sorted, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(a));
    SendMessage(sorted, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(b));
    SendMessage(sorted, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(c));
    EXPECT_EQ(std::string(a) + b + c, "Abc");
}

TEST_F(ComboTest, SetCurSelAndEditSelection) {
    InsertPresets();
    EXPECT_EQ(SendMessage(box, CB_SETCURSEL, 3, 0), 3);
    EXPECT_EQ(TextOf(box), PRESETS[3]);
    EXPECT_EQ(SendMessage(box, CB_GETEDITSEL, 0, 0), MAKELONG(0, 2));
    SendMessage(box, CB_SETEDITSEL, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(SendMessage(box, CB_GETEDITSEL, 0, 0), MAKELONG(2, 2));
    EXPECT_EQ(SendMessage(box, CB_SETCURSEL, 12, 0), CB_ERR);
    EXPECT_EQ(SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
    EXPECT_EQ(TextOf(box), "");
}

TEST_F(ComboTest, ClickOnTheButtonDropsAndClickOnAnItemPicksIt) {
    InsertPresets();
    ClickAt(box, 60 - 8, 9);
    EXPECT_EQ(SendMessage(box, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    EXPECT_EQ(TakeNotes(), (std::vector<TNote>{{ID, CBN_SETFOCUS}, {ID, CBN_DROPDOWN}}));
    // The list shows above what lies below the box, without taking the focus from the field.
    HWND field = GetFocus();
    EXPECT_EQ(GetParent(field), box);
    POINT row3 = Row(3);
    ClickAt(box, row3.x, row3.y);
    EXPECT_EQ(TakeNotes(), (std::vector<TNote>{{ID, CBN_SELCHANGE}, {ID, CBN_CLOSEUP}}));
    EXPECT_EQ(SendMessage(box, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(SendMessage(box, CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(TextOf(box), PRESETS[3]);
    EXPECT_EQ(GetFocus(), field);
    EXPECT_EQ(GetCapture(), HWND());
}

// A press on the button drops the list; released there, the list stays down; dragged onto a row and released,
// it picks that row, the list following the pointer meanwhile.
TEST_F(ComboTest, PressOnTheButtonAndReleaseOnARowPicksIt) {
    InsertPresets();
    MoveTo(box, 60 - 8, 9);
    screen.Press();
    screen.Release();
    Pump();
    EXPECT_EQ(SendMessage(box, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    Key(VK_ESCAPE);
    TakeNotes();

    MoveTo(box, 60 - 8, 9);
    screen.Press();
    Pump();
    ASSERT_EQ(SendMessage(box, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    MoveTo(box, Row(1).x, Row(1).y);
    MoveTo(box, Row(2).x, Row(2).y);
    EXPECT_EQ(PixelOf(box, Row(2).x, Row(2).y - 7), Pixel(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(SendMessage(box, CB_GETCURSEL, 0, 0), CB_ERR) << "nothing is picked before the release";
    screen.Release();
    Pump();
    EXPECT_EQ(TakeNotes(), (std::vector<TNote>{{ID, CBN_DROPDOWN}, {ID, CBN_SELCHANGE}, {ID, CBN_CLOSEUP}}));
    EXPECT_EQ(SendMessage(box, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(TextOf(box), PRESETS[2]);
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(ComboTest, DroppedListScrollsWithItsScrollBar) {
    InsertPresets();
    ClickAt(box, 60 - 8, 9);
    // Five rows fit; the down arrow of the list's scroll bar is at its bottom right.
    int listBottom = closedHeight + 1 + 5 * 16;
    ClickAt(box, 60 - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2, listBottom - 4);
    EXPECT_EQ(SendMessage(box, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    POINT row0 = Row(0);
    ClickAt(box, row0.x, row0.y);
    EXPECT_EQ(SendMessage(box, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(TextOf(box), PRESETS[1]);
}

TEST_F(ComboTest, DroppedListShowsTheSelectionHighlightedOverTheHost) {
    InsertPresets();
    SendMessage(box, CB_SETCURSEL, 1, 0);
    SetFocus(box);
    Key(VK_F4);
    POINT row1 = Row(1), row2 = Row(2);
    EXPECT_EQ(PixelOf(box, row1.x, row1.y - 7), Pixel(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(PixelOf(box, row2.x, row2.y - 7), Pixel(GetSysColor(COLOR_WINDOW)));
    Key(VK_ESCAPE);
    // Closed again: the host's face shows where the list was.
    EXPECT_EQ(PixelOf(box, row2.x, row2.y), Pixel(GetSysColor(COLOR_BTNFACE)));
}

TEST_F(ComboTest, ArrowsAndEnterPickFromTheDroppedList) {
    InsertPresets();
    SetFocus(box);
    Pump();
    TakeNotes();
    Key(VK_F4);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(TakeNotes(), (std::vector<TNote>{
                               {ID, CBN_DROPDOWN}, {ID, CBN_SELCHANGE}, {ID, CBN_SELCHANGE}, {ID, CBN_CLOSEUP}}));
    EXPECT_EQ(SendMessage(box, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(TextOf(box), PRESETS[1]);
    EXPECT_EQ(SendMessage(box, CB_GETDROPPEDSTATE, 0, 0), FALSE);
}

TEST_F(ComboTest, AltDownDropsAndEscOrAClickElsewhereCloses) {
    InsertPresets();
    SetFocus(box);
    KeyWith(VK_MENU, VK_DOWN);
    EXPECT_EQ(SendMessage(box, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    Key(VK_ESCAPE);
    EXPECT_EQ(SendMessage(box, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    Key(VK_F4);
    TakeNotes();
    ClickAt(Host(), 400, 300);
    EXPECT_EQ(TakeNotes(), (std::vector<TNote>{{ID, CBN_CLOSEUP}}));
    EXPECT_EQ(GetParent(GetFocus()), box);
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(ComboTest, TypingNotifiesEditUpdateThenEditChangeAndRespectsTheLimit) {
    SetFocus(box);
    Pump();
    TakeNotes();
    Type("a");
    EXPECT_EQ(TakeNotes(), (std::vector<TNote>{{ID, CBN_EDITUPDATE}, {ID, CBN_EDITCHANGE}}));
    SetWindowText(box, "");
    EXPECT_TRUE(TakeNotes().empty());   // the program's own text change is no user edit
    int beeps = screen.BeepCount();
    Type("\xe2\x98\x85");   // ★
    Type("\xe2\x98\x86");   // ☆: does not fit the 2-byte limit
    EXPECT_EQ(TextOf(box), "\x81\x9a");
    EXPECT_EQ(screen.BeepCount() - beeps, 1);
}

TEST_F(ComboTest, FocusLeavingTheBoxNotifiesKillFocus) {
    HWND other = MakeControl("BUTTON", "x", BS_PUSHBUTTON, 10, 200, 40, 20, 5);
    SetFocus(box);
    Pump();
    TakeNotes();
    SetFocus(other);
    Pump();
    EXPECT_EQ(TakeNotes(), (std::vector<TNote>{{ID, CBN_KILLFOCUS}}));
}

TEST_F(ComboTest, InputMethodOpenedForTheBoxServesItsField) {
    HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, sizeof(IMESTRUCT));
    auto* ime = static_cast<IMESTRUCT*>(GlobalLock(block));
    ime->fnc = IME_SETOPEN;
    ime->wParam = 1;
    GlobalUnlock(block);
    SendIMEMessage(box, MAKELPARAM(block.Value, 0));
    GlobalFree(block);
    SetFocus(box);
    Pump();
    POINT p{0, 0};
    ClientToScreen(box, &p);
    EXPECT_TRUE(screen.TextInputOn(screen.SurfaceAt(p.x, p.y)));
    Type("\xe2\x94\x81");   // ━ committed by the input method
    EXPECT_EQ(TextOf(box), PRESETS[1]);
}

// A window under the dropped list, as the picture window lies under the tool panel's box: it records the
// presses that reach it.
std::vector<UINT> canvasPresses;
LRESULT CanvasProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_NCLBUTTONDOWN)
        canvasPresses.push_back(message);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(ComboTest, ListDropsOverTheWindowBelowAndAClickThereOnlyClosesIt) {
    WNDCLASS wc;
    wc.lpfnWndProc = CanvasProc;
    wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1));
    wc.lpszClassName = "CanvasLike";
    RegisterClass(&wc);
    MakeControl("CanvasLike", "", 0, 0, 40, 500, 300, 120);   // below the closed box, under its list
    InsertPresets();
    SendMessage(box, CB_SETCURSEL, 2, 0);
    canvasPresses.clear();
    struct Case {
        const char* How;
        int X, Y;       // where the second click lands, in the box's client coordinates
        int Selected;   // afterwards
    } cases[] = {
        {"on the canvas beside the list", 300, 100, 2},
        {"on the canvas far below", 100, 250, 2},
        {"on a row lying over the canvas", Row(4).x, Row(4).y, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.How);
        ClickAt(box, 60 - 8, 9);
        ASSERT_EQ(SendMessage(box, CB_GETDROPPEDSTATE, 0, 0), TRUE);
        HWND field = GetFocus();
        ASSERT_EQ(GetParent(field), box);
        // The list's current row shows highlighted over the canvas.
        int current = static_cast<int>(SendMessage(box, CB_GETCURSEL, 0, 0));
        EXPECT_EQ(PixelOf(box, Row(current).x, Row(current).y - 7), Pixel(GetSysColor(COLOR_HIGHLIGHT)));
        TakeNotes();
        ClickAt(box, c.X, c.Y);
        EXPECT_EQ(SendMessage(box, CB_GETDROPPEDSTATE, 0, 0), FALSE);
        EXPECT_EQ(SendMessage(box, CB_GETCURSEL, 0, 0), c.Selected);
        std::vector<TNote> expected = {{ID, CBN_CLOSEUP}};
        if (c.Selected != current) expected.insert(expected.begin(), {ID, CBN_SELCHANGE});
        EXPECT_EQ(TakeNotes(), expected);
        EXPECT_TRUE(canvasPresses.empty()) << "the press that closes the list is not passed on";
        EXPECT_EQ(GetFocus(), field);
        EXPECT_EQ(GetCapture(), HWND());
    }
    // Closed, the canvas gets its clicks again.
    ClickAt(box, 300, 100);
    EXPECT_EQ(canvasPresses, std::vector<UINT>{WM_LBUTTONDOWN});
}

// CBS_DROPDOWNLIST: the field shows the choice only. A press on it drops the list; typing selects by the
// first letter and edits nothing.
TEST_F(ComboTest, DropDownListDropsFromItsTextAndSelectsByLetter) {
    HWND list = MakeControl("COMBOBOX", "", WS_TABSTOP | CBS_DROPDOWNLIST, 10, 200, 80, 108, 112);
    for (const char* s : {"Apple", "banana", "Berry", "cherry"})
        SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    TakeNotes();
    ClickAt(list, 10, 9);
    EXPECT_EQ(SendMessage(list, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    EXPECT_EQ(TakeNotes(), (std::vector<TNote>{{112, CBN_SETFOCUS}, {112, CBN_DROPDOWN}}));
    ClickAt(list, 10, 9);   // again on the text: closes, picks nothing
    EXPECT_EQ(SendMessage(list, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(TakeNotes(), (std::vector<TNote>{{112, CBN_CLOSEUP}}));

    struct Step {
        std::function<void()> Act;
        int Selected;
        const char* Shown;
    } steps[] = {
        {[&] { Type("b"); }, 1, "banana"},
        {[&] { Type("B"); }, 2, "Berry"},    // the next one beginning with it, case-blind
        {[&] { Type("b"); }, 1, "banana"},   // from the top again
        {[&] { Type("x"); }, 1, "banana"},   // nothing begins with it
        {[&] {
             Key(VK_BACK);
             Key(VK_DELETE);
         },
         1, "banana"},
        {[&] { Key(VK_END); }, 3, "cherry"},
        {[&] { Key(VK_LEFT); }, 2, "Berry"},
        {[&] { Key(VK_HOME); }, 0, "Apple"},
        {[&] { Key(VK_DOWN); }, 1, "banana"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].Act();
        EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), steps[i].Selected) << i;
        EXPECT_EQ(TextOf(list), steps[i].Shown) << i;
    }
    for (const TNote& n : TakeNotes()) EXPECT_NE(n.Code, CBN_EDITCHANGE) << "the shown text is never edited";
}

}   // namespace
}   // namespace controlstest
