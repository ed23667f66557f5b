// SPDX-License-Identifier: MIT
// The message box answered as a user answers it: the Yes and No buttons by mouse, mnemonic and Enter; Esc and
// the desktop's close request doing nothing where there is no Cancel; its caption, icon, text lines, beep and
// its Japanese labels checked against iconv.
#include <functional>

#include "tests/platform/controls/controls_fixture.h"

namespace controlstest {
namespace {

// The tests queue their input before the box opens, because MessageBox returns only once it is
// answered. The helpers therefore act from inside the box's own message loop.
class MessageBoxTest : public ControlsTest {
protected:
    // Runs the steps in order, each when the screen next goes idle, so a later step sees what an
    // earlier one's input did. The last step has to answer the box. Each step gets the window
    // active when it runs, not when it was queued: the box does not exist yet at that point.
    int Ask(UINT type, std::vector<std::function<void(HWND)>> steps, const char* text = "Go on?") {
        for (auto& step : steps) screen.WhenIdle([step] { step(GetActiveWindow()); });
        return MessageBox(host, text, "Kivrel", type);
    }
    // Only hands the input to the screen; the box's loop takes it after the step has returned, so
    // a step cannot check the effect of its own keys.
    void Tap(int vk) {
        screen.KeyDown(vk);
        screen.KeyUp(vk);
    }
    // The modifier goes up last, so that the key's press and release both fall while it is held.
    void Chord(int modifier, int vk) {
        screen.KeyDown(modifier);
        Tap(vk);
        screen.KeyUp(modifier);
    }
    void Press(HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        screen.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Compares the whole window text byte for byte, in code page 932 and with the "&" of a
    // mnemonic. The buffer takes 127 bytes, so a longer text would be cut and never match. Null
    // when no child has the text.
    static HWND ChildWithText(HWND box, const std::string& text) {
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char buffer[128] = {};
            GetWindowText(c, buffer, sizeof buffer);
            if (text == buffer) return c;
        }
        return HWND();
    }
};

const std::string YES = Cp932("はい(&Y)"), NO = Cp932("いいえ(&N)");

TEST_F(MessageBoxTest, YesNoAnsweredEveryWay) {
    struct {
        const char* Name;
        std::function<void(HWND)> Act;
        int Expected;
    } cases[] = {
        {"click Yes", [this](HWND b) { Press(ChildWithText(b, YES)); }, IDYES},
        {"click No", [this](HWND b) { Press(ChildWithText(b, NO)); }, IDNO},
        {"Enter: Yes is the default", [this](HWND) { Tap(VK_RETURN); }, IDYES},
        {"Y alone", [this](HWND) { Tap('Y'); }, IDYES},
        {"Tab to No, Space",
         [this](HWND) {
             // Tab moves the focus from Yes to No, and Space presses the focused button.
             Tap(VK_TAB);
             Tap(VK_SPACE);
         },
         IDNO},
        // Last: the box closes on the letter, and the display drops the Alt release meant for its surface.
        {"Alt+N", [this](HWND) { Chord(VK_MENU, 'N'); }, IDNO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Ask(MB_YESNO | MB_ICONSTOP, {c.Act}), c.Expected);
        // The box disables its owner while it is up; each answer must leave the owner enabled and
        // active again.
        EXPECT_TRUE(IsWindowEnabled(host));
        EXPECT_EQ(GetActiveWindow(), host);
    }
}

TEST_F(MessageBoxTest, EscAndCloseDoNothingWithoutCancel) {
    bool stillOpen = false;
    int result = Ask(MB_YESNO | MB_ICONSTOP, {[this](HWND b) {
                                                  Tap(VK_ESCAPE);
                                                  POINT p{0, 0};
                                                  // The box's client origin in screen coordinates
                                                  // finds the surface whose close is requested.
                                                  ClientToScreen(b, &p);
                                                  screen.RequestClose(screen.SurfaceAt(p.x, p.y));
                                              },
                                              [&](HWND b) {
                                                  // Runs after Esc and the close request were handled.
                                                  // Had the box closed, the active window would be
                                                  // another one without a No button, so looking for
                                                  // the button tells more than IsWindow alone.
                                                  stillOpen = IsWindow(b) && ChildWithText(b, NO);
                                                  Tap('N');
                                              }});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, IDNO);
}

TEST_F(MessageBoxTest, EscAnswersCancelOrTheLoneOk) {
    EXPECT_EQ(Ask(MB_OKCANCEL, {[this](HWND) { Tap(VK_ESCAPE); }}), IDCANCEL);
    EXPECT_EQ(Ask(MB_OK, {[this](HWND) { Tap(VK_ESCAPE); }}), IDOK);
}

TEST_F(MessageBoxTest, TheFocusedButtonIsShownAsTheDefault) {
    uint32_t black = Pixel(GetSysColor(COLOR_WINDOWFRAME));
    std::vector<uint32_t> yesFrame, noFrame;
    // Samples one pixel at the left edge of both buttons: entry 0 is taken before Tab, entry 1
    // after it.
    auto look = [&](HWND b) {
        yesFrame.push_back(PixelOf(ChildWithText(b, YES), 1, 14));
        noFrame.push_back(PixelOf(ChildWithText(b, NO), 1, 14));
    };
    EXPECT_EQ(Ask(MB_YESNO, {[&](HWND b) {
                                 look(b);
                                 Tap(VK_TAB);
                             },
                             [&](HWND b) {
                                 look(b);
                                 // Enter answers No here, though Yes was the default at first: it
                                 // follows the focus.
                                 Tap(VK_RETURN);
                             }}),
              IDNO);
    EXPECT_EQ(yesFrame[0], black);
    EXPECT_NE(noFrame[0], black);
    EXPECT_NE(yesFrame[1], black);
    EXPECT_EQ(noFrame[1], black);
}

TEST_F(MessageBoxTest, WorksWithoutAnOwner) {
    // Ask passes host as the owner, so this test queues its key and calls MessageBox itself.
    DestroyWindow(host);
    screen.WhenIdle([this] { Tap('Y'); });
    EXPECT_EQ(MessageBox(HWND(), "No window yet", "Kivrel", MB_YESNO | MB_ICONSTOP), IDYES);
    EXPECT_FALSE(user::LoopEndedIdle());
}

TEST_F(MessageBoxTest, ShowsCaptionIconTextLinesAndBeeps) {
    const std::string text = Cp932("エラー発生: エラーコード = -5\n続行しますか?");
    std::string title;
    // Filled in by the step, since the box and its children are gone when Ask returns; the checks
    // below use only the saved values.
    HWND textStatic, iconStatic;
    RECT textRect{}, iconRect{};
    HICON icon;
    int beeps = screen.BeepCount();
    int beepsShown = 0;
    Ask(MB_YESNO | MB_ICONSTOP, {[&](HWND b) {
            POINT p{0, 0};
            ClientToScreen(b, &p);
            title = screen.Surface(screen.SurfaceAt(p.x, p.y))->Desc.TitleUtf8;
            textStatic = ChildWithText(b, text);
            GetWindowRect(textStatic, &textRect);
            iconStatic = GetWindow(b, GW_CHILD);
            GetWindowRect(iconStatic, &iconRect);
            icon = HICON(static_cast<WORD>(SendMessage(iconStatic, STM_GETICON, 0, 0)));
            // Counted before N is tapped, so only beeps from showing the box are included.
            beepsShown = screen.BeepCount() - beeps;
            Tap('N');
        }},
        text.c_str());
    EXPECT_EQ(title, "Kivrel");
    EXPECT_TRUE(textStatic);
    EXPECT_EQ(textRect.bottom - textRect.top, 2 * 16);   // two lines
    EXPECT_EQ(icon, LoadIcon(HINSTANCE(), IDI_HAND));
    EXPECT_EQ(iconRect.right - iconRect.left, 32);
    EXPECT_LT(iconRect.right, textRect.left);   // the icon stands left of the text
    EXPECT_EQ(beepsShown, 1);
}

TEST_F(MessageBoxTest, ButtonLabelsAreTheReadableJapaneseText) {
    std::vector<std::string> labels;
    Ask(MB_YESNOCANCEL, {[&](HWND b) {
            // Walks all children and keeps those that report themselves as buttons, which leaves
            // out the text. The labels come in window order, so the check also fixes the order
            // Yes, No, Cancel.
            for (HWND c = GetWindow(b, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) {
                    char buffer[64] = {};
                    GetWindowText(c, buffer, sizeof buffer);
                    labels.push_back(buffer);
                }
            Tap(VK_ESCAPE);
        }});
    EXPECT_EQ(labels, (std::vector<std::string>{YES, NO, Cp932("キャンセル")}));
}

}   // namespace
}   // namespace controlstest
