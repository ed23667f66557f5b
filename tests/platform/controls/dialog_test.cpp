// SPDX-License-Identifier: MIT
// Dialogs from templates held as data, run modally and closed as a user would: the mouse, Enter, Esc,
// Alt+letter, the letter alone, the desktop's close request; the owner disabled meanwhile and active again
// afterwards; dialog units, placement, the first focus, Tab order and a dialog worked from the keyboard alone.
#include <functional>

#include "platform/user/resources.h"
#include "tests/platform/controls/controls_fixture.h"

namespace controlstest {
namespace {

// Registers dialog templates built in memory and runs them through the real dialog calls, mostly
// modally. A modal call returns only when its dialog ends, so Run queues the test's steps on the
// display beforehand and they act from inside the dialog's loop. Proc ends the dialog on OK or
// Cancel and leaves what it saw in static members. Steps store their findings in captured locals,
// which the test checks after the window has gone.
constexpr DWORD BOX = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;

// No item is a tab stop and OK is not marked as default. The focus therefore stays on the dialog
// itself, and Enter and the bare letter O have to reach OK without a focused button.
TDialogTemplate AboutLike() {
    TDialogTemplate t;
    t.Style = BOX;
    t.Caption = "About";
    t.FontName = "FixedSys";
    t.FontPointSize = 9;
    t.X = 99;
    t.Y = 49;
    t.Cx = 149;
    t.Cy = 72;
    t.Items = {
        {"STATIC", "ICON_1", -1, WS_CHILD | WS_VISIBLE | SS_ICON, 0, 12, 8, 16, 17},
        {"STATIC", "Kivrel\nVersion 1.02", -1, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER, 0, 42, 4, 64, 16},
        {"BUTTON", "&OK", IDOK, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 51, 56, 48, 14},
    };
    return t;
}

// The order of the items matters: Tab follows it through 101, 102, IDOK and IDCANCEL, and the
// label stands directly before the edit so that its mnemonic leads there.
TDialogTemplate Form() {
    TDialogTemplate t;
    t.Style = BOX;
    t.Caption = "Form";
    t.X = 10;
    t.Y = 10;
    t.Cx = 160;
    t.Cy = 90;
    t.Items = {
        {"STATIC", "&Name:", -1, WS_VISIBLE | SS_LEFT, 0, 4, 6, 40, 8},
        {"EDIT", "abc", 101, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 50, 4, 60, 10},
        {"COMBOBOX", "", 102, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, 0, 50, 18, 40, 54},
        {"BUTTON", "&OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 20, 70, 40, 14},
        {"BUTTON", "&Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 80, 70, 40, 14},
    };
    return t;
}

class DialogTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        module = user::CreateModule("test");
        user::TIconImage icon;
        // A solid 32 x 32 image, larger than the template's 16 x 17 item, so the placement test
        // can tell which size the control took.
        icon.ColourIndices.assign(32 * 32, 12);
        icon.Mask.assign(32 * 32, 0);
        user::AddIconResource(module, "ICON_1", icon);
        user::AddDialogResource(module, "ABOUT", AboutLike());
        user::AddDialogResource(module, "FORM", Form());
        // Differs from ABOUT in the alignment style alone, so a different position can only come
        // from that.
        TDialogTemplate absolute = AboutLike();
        absolute.Style |= DS_ABSALIGN;
        user::AddDialogResource(module, "ABSOLUTE", absolute);
        commands.clear();
    }
    static BOOL Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
        // TRUE leaves the choice of the first focus to the dialog manager.
        if (message == WM_INITDIALOG) return TRUE;
        if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
            char text[16] = {};
            // The combo box is read before EndDialog, because its window no longer exists when the
            // test looks at the result.
            GetDlgItemText(dialog, 102, text, sizeof text);
            comboAtEnd = text;
            commands.push_back(static_cast<int>(wParam));
            EndDialog(dialog, static_cast<int>(wParam));
            return TRUE;
        }
        return FALSE;
    }
    // Runs the named dialog; each step runs at an idle point of its loop, with the dialog window.
    int Run(const char* name, std::vector<std::function<void(HWND)>> steps) {
        // Queued before the dialog exists, so each step asks for the active window only when it
        // runs. The step is captured by value because the loop variable is gone by then.
        for (auto& step : steps) screen.WhenIdle([this, step] { step(GetActiveWindow()); });
        return DialogBox(module, name, host, Proc);
    }
    // Unlike ClickAt this does not pump: the dialog's own loop handles the input after the step
    // returns. Tap and Chord work the same way.
    void Press(HWND w, int x, int y) {
        POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
        ClientToScreen(w, &p);
        screen.Click(p.x, p.y);
    }
    void Tap(int vk) {
        screen.KeyDown(vk);
        screen.KeyUp(vk);
    }
    void Chord(int modifier, int vk) {
        screen.KeyDown(modifier);
        Tap(vk);
        screen.KeyUp(modifier);
    }
    HINSTANCE module;
    static std::vector<int> commands;
    static std::string comboAtEnd;
};

std::vector<int> DialogTest::commands;
std::string DialogTest::comboAtEnd;

TEST_F(DialogTest, AboutLikeBoxClosesEveryWayAUserCloses) {
    // The click at 40, 14 falls inside the OK button, whose 48 x 14 units make 96 x 28 pixels.
    struct {
        const char* Name;
        std::function<void(HWND)> Act;
        int Expected;
    } cases[] = {
        {"click OK", [this](HWND d) { Press(GetDlgItem(d, IDOK), 40, 14); }, IDOK},
        {"Enter", [this](HWND) { Tap(VK_RETURN); }, IDOK},
        {"Esc", [this](HWND) { Tap(VK_ESCAPE); }, IDCANCEL},
        {"O alone", [this](HWND) { Tap('O'); }, IDOK},
        {"desktop close",
         [this](HWND d) {
             POINT p{0, 0};
             ClientToScreen(d, &p);
             screen.RequestClose(screen.SurfaceAt(p.x, p.y));
         },
         IDCANCEL},
        // Last: the box closes on the letter, and the display drops the Alt release meant for its surface.
        {"Alt+O", [this](HWND) { Chord(VK_MENU, 'O'); }, IDOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        bool ownerDisabled = false;
        int result = Run("ABOUT", {[&](HWND d) {
                             // Has to be read while the dialog is up, since the owner is enabled
                             // again once Run returns.
                             ownerDisabled = !IsWindowEnabled(host);
                             c.Act(d);
                         }});
        EXPECT_EQ(result, c.Expected);
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(IsWindowEnabled(host));
        EXPECT_EQ(GetActiveWindow(), host);
        EXPECT_FALSE(user::LoopEndedIdle());
    }
}

TEST_F(DialogTest, PlacedInDialogUnitsFromTheOwnersClientArea) {
    POINT origin{0, 0}, hostOrigin{0, 0};
    RECT client{}, icon{};
    HWND focus, dialog;
    char caption[32] = {};
    Run("ABOUT", {[&](HWND d) {
            dialog = d;
            ClientToScreen(d, &origin);
            ClientToScreen(host, &hostOrigin);
            GetClientRect(d, &client);
            // The first child is the icon, the first item in the template. The rectangle is in
            // screen coordinates, so only its width and height are compared.
            GetWindowRect(GetWindow(d, GW_CHILD), &icon);
            focus = GetFocus();
            GetWindowText(d, caption, sizeof caption);
            Tap(VK_ESCAPE);
        }});
    // A horizontal unit is a quarter of the base character width and a vertical one an eighth of
    // its height. With an 8 x 16 base both come to 2 pixels, so 99, 49 becomes 198, 98. Client
    // origins are compared, which keeps the caption and frame out of the sum.
    EXPECT_EQ(origin.x - hostOrigin.x, 99 * 2);
    EXPECT_EQ(origin.y - hostOrigin.y, 49 * 2);
    EXPECT_EQ(client.right, 149 * 2);
    EXPECT_EQ(client.bottom, 72 * 2);
    EXPECT_EQ(icon.right - icon.left, 32);   // the icon's own size, not the template's 16 x 17
    EXPECT_EQ(icon.bottom - icon.top, 32);
    EXPECT_EQ(focus, dialog);   // no tab stops: the dialog keeps the focus
    EXPECT_STREQ(caption, "About");
}

TEST_F(DialogTest, WithAbsAlignThePlaceIsFromTheScreensCorner) {
    POINT origin{0, 0};
    Run("ABSOLUTE", {[&](HWND d) {
            ClientToScreen(d, &origin);
            Tap(VK_ESCAPE);
        }});
    // The same 198, 98 as before, but now the host's own position at 100, 100 adds nothing.
    EXPECT_EQ(origin.x, 99 * 2);
    EXPECT_EQ(origin.y, 49 * 2);
}

TEST_F(DialogTest, MissingTemplateOrRefusedWindowGivesMinusOne) {
    EXPECT_EQ(DialogBox(module, "NOSUCH", host, Proc), -1);
    // Armed just before the call so that it hits the dialog's own window. No steps are queued in
    // this test, as neither dialog reaches its loop.
    user::testhooks::FailNextCreateWindow();
    EXPECT_EQ(DialogBox(module, "ABOUT", host, Proc), -1);
    // An owner left disabled after a failed start could not be used again.
    EXPECT_TRUE(IsWindowEnabled(host));
}

TEST_F(DialogTest, FirstTabStopTakesTheFocusAndTabWalksTheStops) {
    std::vector<int> ids;
    auto record = [&](HWND d) {
        HWND f = GetFocus();
        // In a combo box the focus sits on the inner field, whose parent is the box and not the
        // dialog. The parent's id is recorded then, giving 102.
        ids.push_back(GetParent(f) == d ? GetDlgCtrlID(f) : GetDlgCtrlID(GetParent(f)));
    };
    int result = Run("FORM", {[&](HWND d) {
                                  record(d);
                                  // Focus given by the dialog selects the whole text: "abc" runs
                                  // from 0 to 3.
                                  EXPECT_EQ(SendMessage(GetFocus(), EM_GETSEL, 0, 0), MAKELONG(0, 3));
                                  Tap(VK_TAB);
                              },
                              [&](HWND d) {
                                  record(d);
                                  Tap(VK_TAB);
                              },
                              [&](HWND d) {
                                  record(d);
                                  Tap(VK_TAB);
                              },
                              [&](HWND d) {
                                  record(d);
                                  Tap(VK_TAB);
                              },
                              [&](HWND d) {
                                  record(d);
                                  Chord(VK_SHIFT, VK_TAB);
                              },
                              [&](HWND d) {
                                  record(d);
                                  Tap(VK_ESCAPE);
                              }});
    EXPECT_EQ(result, IDCANCEL);
    // Tab wraps from IDCANCEL to 101, and Shift+Tab from 101 wraps back to IDCANCEL.
    EXPECT_EQ(ids, (std::vector<int>{101, 102, IDOK, IDCANCEL, 101, IDCANCEL}));
}

TEST_F(DialogTest, EnterGivesTheFocusedOrDefaultButton) {
    EXPECT_EQ(Run("FORM", {[&](HWND) { Tap(VK_RETURN); }}), IDOK);   // focus in the edit: the default button
    EXPECT_EQ(Run("FORM", {[&](HWND d) {
                      // With the focus on a push button Enter presses that one, although OK is the
                      // default.
                      SetFocus(GetDlgItem(d, IDCANCEL));
                      Tap(VK_RETURN);
                  }}),
              IDCANCEL);
}

TEST_F(DialogTest, LettersGoToTheEditAndAltLettersToMnemonics) {
    int result = Run("FORM", {[&](HWND) { Tap('C'); },
                              [&](HWND d) {
                                  char text[16] = {};
                                  GetDlgItemText(d, 101, text, sizeof text);
                                  EXPECT_STREQ(text, "c");   // typed over the selected "abc"; no Cancel
                                  // Moves the focus away from the edit, so that finding it there
                                  // in the next step proves the mnemonic worked.
                                  SetFocus(GetDlgItem(d, IDOK));
                                  Chord(VK_MENU, 'N');   // the label's mnemonic: focus to the edit after it
                              },
                              [&](HWND d) {
                                  EXPECT_EQ(GetFocus(), GetDlgItem(d, 101));
                                  // The same letter that was plain text in the first step now
                                  // presses Cancel, even with the focus in the edit.
                                  Chord(VK_MENU, 'C');
                              }});
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DialogTest, WorkedWithoutAMouse) {
    // Tab to the combo box, drop its list, choose with the arrows, close it with Enter (the dialog stays),
    // then Enter again for the default button.
    int result = Run("FORM", {[&](HWND d) {
                                  HWND combo = GetDlgItem(d, 102);
                                  // The list is filled here because the combo box exists only
                                  // while the dialog runs.
                                  SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
                                  SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two"));
                                  Tap(VK_TAB);
                                  Tap(VK_F4);
                                  // Nothing is selected at first, so the first Down picks "one"
                                  // and the second "two".
                                  Tap(VK_DOWN);
                                  Tap(VK_DOWN);
                                  Tap(VK_RETURN);
                              },
                              [&](HWND d) {
                                  EXPECT_FALSE(SendDlgItemMessage(d, 102, CB_GETDROPPEDSTATE, 0, 0));
                                  // Enter on the open list must be used up by closing it; a
                                  // recorded command would mean it had also pressed OK.
                                  EXPECT_TRUE(commands.empty());
                                  Tap(VK_RETURN);
                              }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(comboAtEnd, "two");
}

TEST_F(DialogTest, TabFromADroppedComboClosesItsListAndMovesOn) {
    HWND combo, focus;
    // Starts as TRUE so that the final check fails if the second step never runs.
    BOOL dropped = TRUE;
    Run("FORM", {[&](HWND d) {
                     combo = GetDlgItem(d, 102);
                     Tap(VK_TAB);
                     Tap(VK_F4);
                     // A single Tab has to do both: close the list and move from 102 to the next
                     // stop, IDOK.
                     Tap(VK_TAB);
                 },
                 [&](HWND d) {
                     dropped = static_cast<BOOL>(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
                     focus = GetFocus();
                     EXPECT_EQ(focus, GetDlgItem(d, IDOK));
                     Tap(VK_ESCAPE);
                 }});
    EXPECT_FALSE(dropped);
}

TEST_F(DialogTest, ModelessDialogShowsWhenItsTemplateSaysVisible) {
    TDialogTemplate t = AboutLike();
    t.Style |= WS_VISIBLE;
    user::AddDialogResource(module, "SHOWN", t);
    // CreateDialog returns at once without a loop of its own, so the window's state can be checked
    // directly, with no steps.
    HWND shown = CreateDialog(module, "SHOWN", host, Proc);
    HWND hidden = CreateDialog(module, "ABOUT", host, Proc);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(IsWindowVisible(shown));
    EXPECT_FALSE(IsWindowVisible(hidden));
    // Only a modal dialog disables its owner.
    EXPECT_TRUE(IsWindowEnabled(host));
}

}   // namespace
}   // namespace controlstest
