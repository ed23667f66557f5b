// SPDX-License-Identifier: MIT
// The single-line edit driven from the keyboard and the input method: typing ASCII, half-width katakana and
// double-byte characters, the byte limit, deletion and caret keys over double-byte characters, selection
// snapping, WM_GETTEXT's bound, the clipboard keys and the EN_UPDATE / EN_CHANGE order.
#include "tests/platform/controls/controls_fixture.h"

namespace controlstest {
namespace {

using EditTest = ControlsTest;

// STAR and CIRCLE are the two-byte code page 932 forms that TextOf returns. Type is given UTF-8
// instead, so the same ★ goes in as three bytes and is expected back as two.
const std::string STAR = "\x81\x9a";     // ★
const std::string CIRCLE = "\x81\x9c";   // ●

// One row of the table below. The steps run in order on a newly made edit, then the final text and
// the number of beeps are compared.
struct TTypingCase {
    const char* Name;
    int Limit;
    // A negative key means the same virtual key pressed with Shift held, so -VK_LEFT extends the
    // selection by one character. The text of a key step is not used.
    std::vector<std::pair<int, std::string>> Steps;   // key (0: type the text) and the text
    std::string Expected;
    int Beeps;
};

TEST_F(EditTest, TypingAndDeletingNeverSplitACharacter) {
    std::string longCommit = "\xe2\x98\x85";   // ★, then 100,000 times ☆
    for (int i = 0; i < 100000; ++i) longCommit += "\xe2\x98\x86";
    const TTypingCase cases[] = {
        {"ascii", 10, {{0, "ab"}}, "ab", 0},
        {"half-width katakana", 10, {{0, "\xef\xbd\xb1"}}, "\xb1", 0},
        {"double-byte", 10, {{0, "\xe2\x98\x85"}}, STAR, 0},
        {"too long for the limit", 2, {{0, "a"}, {0, "\xe2\x98\x85"}}, "a", 1},
        {"limit full with one double-byte", 2, {{0, "\xe2\x98\x85"}, {0, "b"}}, STAR, 1},
        {"backspace over double-byte", 10, {{0, "a\xe2\x98\x85"}, {VK_BACK, ""}}, "a", 0},
        {"left then backspace",
         10,
         {{0,
           "a\xe2\x98\x85"
           "b"},
          {VK_LEFT, ""},
          {VK_BACK, ""}},
         "ab",
         0},
        {"home then delete",
         10,
         {{0,
           "\xe2\x98\x85"
           "a"},
          {VK_HOME, ""},
          {VK_DELETE, ""}},
         "a",
         0},
        {"shift+left selects the character", 10, {{0, "a\xe2\x98\x85"}, {-VK_LEFT, ""}, {0, "c"}}, "ac", 0},
        {"shift+home replaces all", 10, {{0, "ab"}, {-VK_HOME, ""}, {0, "\xe2\x97\x8f"}}, CIRCLE, 0},
        {"end after home", 10, {{0, "ab"}, {VK_HOME, ""}, {VK_END, ""}, {0, "c"}}, "abc", 0},
        {"replacing a selection may fill the limit", 2, {{0, "ab"}, {-VK_HOME, ""}, {0, "\xe2\x98\x85"}}, STAR, 0},
        {"a character with no code page 932 form", 10, {{0, "a"}, {0, "\xf0\x9f\x98\x80"}}, "a", 1},
        // A committed text is typed character by character as far as the field takes it, with one beep
        // for all that it does not take.
        {"a commit far longer than the field", 2, {{0, longCommit}}, STAR, 1},
        {"a commit keeps each character that still fits",
         2,
         {{0,
           "a\xe2\x98\x85"
           "b"}},
         "ab",
         1},
        {"a commit into a full field", 2, {{0, "\xe2\x98\x85"}, {0, "\xe2\x98\x86\xe2\x98\x86"}}, STAR, 1},
        {"control characters in a commit take no room", 2, {{0, "\t\xe2\x98\x85\r\n"}}, STAR, 0},
    };
    for (const TTypingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        HWND e = MakeControl("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 20, 7);
        SendMessage(e, EM_LIMITTEXT, static_cast<WPARAM>(c.Limit), 0);
        SetFocus(e);
        Pump();
        int beeps = screen.BeepCount();
        for (const auto& [key, text] : c.Steps) {
            if (key == 0)
                Type(text);
            else if (key < 0)
                KeyWith(VK_SHIFT, -key);
            else
                Key(key);
        }
        EXPECT_EQ(TextOf(e), c.Expected);
        EXPECT_EQ(screen.BeepCount() - beeps, c.Beeps);
        DestroyWindow(e);
    }
}

TEST_F(EditTest, LeadByteWaitsForItsTrailByte) {
    HWND e = MakeControl("EDIT", "", WS_BORDER, 10, 10, 200, 20, 7);
    // WM_CHAR carries one byte at a time here, so a double-byte character arrives as two messages.
    SendMessage(e, WM_CHAR, 0x81, 1);
    // The lead byte on its own must not appear in the text; it is held until the next message
    // completes the pair.
    EXPECT_EQ(TextOf(e), "");
    SendMessage(e, WM_CHAR, 0x9a, 1);
    EXPECT_EQ(TextOf(e), STAR);
    // EM_GETSEL returns the start in the low word and the end in the high word. Both are byte
    // offsets, so the caret after one ★ is at 2, not 1.
    EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), MAKELONG(2, 2));
}

TEST_F(EditTest, SelectionPositionsAreSnappedToWholeCharacters) {
    HWND e = MakeControl("EDIT", "", WS_BORDER, 10, 10, 200, 20, 7);
    // Byte offsets in this text: "a" is at 0, ★ covers 1 and 2, "b" is at 3 and the end is 4.
    // Offset 2 is therefore the only one inside a character: as an end it moves on to 3, as a
    // start back to 1.
    SetWindowText(e, ("a" + STAR + "b").c_str());
    struct {
        int Start, End;
        LONG Expected;
    } cases[] = {
        {0, 2, MAKELONG(0, 3)},                            // the end inside ★ takes all of it
        {2, 4, MAKELONG(1, 4)},                            // so does the start
        {0, -1, MAKELONG(0, 4)},                           // -1: to the end
        {1, 3, MAKELONG(1, 3)},  {3, 1, MAKELONG(1, 3)},   // backwards
        {9, 9, MAKELONG(4, 4)},                            // past the end
    };
    for (const auto& c : cases) {
        // Both positions travel as 16-bit halves of lParam, the start low and the end high, so -1
        // arrives as 0xFFFF.
        SendMessage(e, EM_SETSEL, 0, MAKELPARAM(static_cast<WORD>(c.Start), static_cast<WORD>(c.End)));
        EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), c.Expected) << c.Start << ".." << c.End;
    }
}

TEST_F(EditTest, GetTextStopsBeforeAHalfCharacter) {
    HWND e = MakeControl("EDIT", "", WS_BORDER, 10, 10, 200, 20, 7);
    SetWindowText(e, (STAR + STAR).c_str());
    // Max counts the terminating zero. With 4 there is room for three bytes of text, which is one
    // ★ and half of another, so only the first is copied; with 2 there is room for one byte and
    // nothing is copied.
    struct {
        int Max;
        std::string Expected;
    } cases[] = {{5, STAR + STAR}, {4, STAR}, {3, STAR}, {2, ""}, {1, ""}};
    for (const auto& c : cases) {
        // Filling the buffer with "x" makes a missing terminator visible: the string read back
        // would run on into the filler. Max stays at 5 or below, inside the eight bytes.
        char buffer[8] = "xxxxxxx";
        LRESULT n = SendMessage(e, WM_GETTEXT, static_cast<WPARAM>(c.Max), reinterpret_cast<LPARAM>(buffer));
        EXPECT_EQ(std::string(buffer), c.Expected) << c.Max;
        // The result is the number of bytes copied, without the terminator.
        EXPECT_EQ(n, static_cast<LRESULT>(c.Expected.size()));
    }
    // The length message reports the full text, untouched by the short reads above.
    EXPECT_EQ(SendMessage(e, WM_GETTEXTLENGTH, 0, 0), 4);
}

TEST_F(EditTest, ClipboardKeysCopyCutAndPasteWithinTheLimit) {
    HWND e = MakeControl("EDIT", "", WS_BORDER, 10, 10, 200, 20, 7);
    SetFocus(e);
    Type("a\xe2\x98\x85");
    KeyWith(VK_SHIFT, VK_LEFT);
    KeyWith(VK_CONTROL, 'C');
    // The desktop's clipboard holds UTF-8, so the copy has been converted from the field's two
    // bytes.
    EXPECT_EQ(screen.ClipboardText(), "\xe2\x98\x85");
    // Copying left ★ selected, so the cut removes just that character and puts it on the clipboard
    // again for the pastes.
    KeyWith(VK_CONTROL, 'X');
    EXPECT_EQ(TextOf(e), "a");
    // With limit 4, "a" and one ★ take three bytes; a second ★ would need five and is refused,
    // though one byte is still free.
    SendMessage(e, EM_LIMITTEXT, 4, 0);
    KeyWith(VK_CONTROL, 'V');
    KeyWith(VK_CONTROL, 'V');   // only "a★" + nothing: ★ no longer fits whole
    EXPECT_EQ(TextOf(e), "a" + STAR);
    // Taken after the second paste, so that only the beep of the third, refused one is counted.
    int beeps = screen.BeepCount();
    KeyWith(VK_CONTROL, 'V');
    EXPECT_EQ(TextOf(e), "a" + STAR);
    EXPECT_EQ(screen.BeepCount() - beeps, 1);
}

// After the field copied "q", another program copies (or nothing does): Ctrl+V pastes the desktop's text
// now, in code page 932 and within the field's rules, and never the field's own earlier copy.
TEST_F(EditTest, PasteTakesWhatAnotherProgramCopied) {
    struct {
        const char* Name;
        const char* Desktop;   // null: no other program copied
        int Limit;
        std::string Pasted;
        int Beeps;
        std::string Again;   // pasted by a second paste
    } cases[] = {
        {"our own copy is still the clipboard", nullptr, 10, "q", 0, "q"},
        {"another program's star", "\xe2\x98\x85", 10, STAR, 0, STAR},
        {"its first line only",
         "\xe2\x98\x85"
         "b\nc",
         10, STAR + "b", 0, STAR + "b"},
        {"half-width katakana", "\xef\xbd\xb1", 10, "\xb1", 0, "\xb1"},
        {"whole characters within the byte limit", "\xe2\x98\x85\xe2\x98\x85", 4, STAR, 1, ""},
        {"a character with no code page 932 form refuses it all", "a\xf0\x9f\x98\x80", 10, "", 1, ""},
        {"only the first line is judged",
         "\xe2\x98\x85\n"
         "\xe2\x80\xa6\n\xf0\x9f\x98\x80",
         10, STAR, 0, STAR},
        {"a character past the limit is left out, not judged", "\xe2\x98\x85\xf0\x9f\x98\x80", 3, STAR, 1, ""},
        {"broken UTF-8 refuses it", "\xe2\x98", 10, "", 1, ""},
        {"no text on the clipboard: nothing, not the stale copy", "", 10, "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        HWND e = MakeControl("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 20, 7);
        SendMessage(e, EM_LIMITTEXT, static_cast<WPARAM>(c.Limit), 0);
        SetFocus(e);
        Type("q");
        KeyWith(VK_SHIFT, VK_HOME);
        KeyWith(VK_CONTROL, 'C');
        Key(VK_END);
        if (c.Desktop) screen.OtherProgramCopies(c.Desktop);
        int beeps = screen.BeepCount();
        KeyWith(VK_CONTROL, 'V');
        EXPECT_EQ(TextOf(e), "q" + c.Pasted);
        EXPECT_EQ(screen.BeepCount() - beeps, c.Beeps);
        KeyWith(VK_SHIFT, VK_INSERT);   // the same again, from what the clipboard now holds
        EXPECT_EQ(TextOf(e), "q" + c.Pasted + c.Again);
        EXPECT_EQ(screen.BeepCount() - beeps, 2 * c.Beeps);
        DestroyWindow(e);
    }
}

// The owner of the clipboard is slow: the field goes on taking input meanwhile, and the text lands where
// the caret is when it comes; one read serves the pastes asked for while it ran. A read that fails
// beeps once a paste and changes neither the field nor the clipboard.
TEST_F(EditTest, PasteLandsWhenTheOwnerAnswersAndAFailedReadChangesNothing) {
    HWND e = MakeControl("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 20, 7);
    SetFocus(e);
    Type("q");
    KeyWith(VK_SHIFT, VK_HOME);
    KeyWith(VK_CONTROL, 'C');   // the clipboard holds "q"
    Key(VK_END);
    screen.OtherProgramCopies("\xe2\x98\x85");
    screen.HoldClipboardAnswers(true);
    const int reads = screen.ClipboardReads();
    KeyWith(VK_CONTROL, 'V');
    KeyWith(VK_SHIFT, VK_INSERT);
    Type("x");
    EXPECT_EQ(TextOf(e), "qx") << "nothing lands before the answer";
    EXPECT_EQ(screen.ClipboardReads() - reads, 1) << "one read for both pastes";
    screen.AnswerClipboard();
    Pump();
    EXPECT_EQ(TextOf(e), "qx" + STAR + STAR);

    screen.OtherProgramCopies("z");
    int beeps = screen.BeepCount();
    KeyWith(VK_CONTROL, 'V');
    screen.AnswerClipboard(true);
    Pump();
    EXPECT_EQ(TextOf(e), "qx" + STAR + STAR);
    EXPECT_EQ(screen.BeepCount() - beeps, 1);
    EXPECT_EQ(screen.WaitingClipboardReads(), 0);
    screen.HoldClipboardAnswers(false);
    ASSERT_TRUE(OpenClipboard(HWND()));
    const char* held = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
    EXPECT_STREQ(held, STAR.c_str()) << "the failed read left the clipboard as the last answer made it";
    GlobalUnlock(GetClipboardData(CF_TEXT));
    CloseClipboard();
}

// The middle button pastes the primary selection by the same rules; the clipboard is not touched.
TEST_F(EditTest, MiddleButtonPastesThePrimarySelection) {
    HWND e = MakeControl("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 20, 7);
    SendMessage(e, EM_LIMITTEXT, 2, 0);
    screen.OtherProgramCopies("c");
    screen.OtherProgramSelects("\xe2\x98\x85\nsecond line");
    POINT p{20, 10};
    ClientToScreen(e, &p);
    screen.Click(p.x, p.y, display::TMouseButton::Middle);
    Pump();
    EXPECT_EQ(TextOf(e), STAR);
    EXPECT_EQ(screen.ClipboardText(), "c");
    int beeps = screen.BeepCount();
    screen.Click(p.x, p.y, display::TMouseButton::Middle);   // no room left: a beep, nothing more
    Pump();
    EXPECT_EQ(TextOf(e), STAR);
    EXPECT_EQ(screen.BeepCount() - beeps, 1);
}

TEST_F(EditTest, TypingNotifiesUpdateBeforeChange) {
    HWND e = MakeControl("EDIT", "", WS_BORDER, 10, 10, 200, 20, 7);
    SetFocus(e);
    Pump();
    // Drops the notes gathered so far, so that the comparison below sees only what typing one
    // character sends.
    TakeNotes();
    Type("x");
    EXPECT_EQ(TakeNotes(), (std::vector<TNote>{{7, EN_UPDATE}, {7, EN_CHANGE}}));
}

TEST_F(EditTest, WithoutAutoScrollTheFieldRefusesTextWiderThanItself) {
    // Five characters take 40 of the 42 pixels; a sixth would need 48, and without ES_AUTOHSCROLL
    // the field cannot scroll to make room.
    HWND e = MakeControl("EDIT", "", 0, 10, 10, 42, 20, 7);   // room for five 8-pixel characters
    SetFocus(e);
    Type("abcdefgh");
    EXPECT_EQ(TextOf(e), "abcde");
}

TEST_F(EditTest, FocusedFieldShowsTextCaretAndSelection) {
    HWND e = MakeControl("EDIT", "", 0, 10, 10, 100, 16, 7);
    SetFocus(e);
    Type("ab");
    uint32_t white = Pixel(GetSysColor(COLOR_WINDOW)), ink = Pixel(GetSysColor(COLOR_WINDOWTEXT));
    // Column 80 lies far to the right of the two characters, so it shows the plain background.
    EXPECT_EQ(PixelOf(e, 80, 8), white);
    EXPECT_EQ(PixelOf(e, 1 + 16, 8), ink);   // the caret after two 8-pixel characters
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 2));
    // Lets the changed selection be painted before the pixel is read.
    Pump();
    EXPECT_EQ(PixelOf(e, 2, 1), Pixel(GetSysColor(COLOR_HIGHLIGHT)));
}

}   // namespace
}   // namespace controlstest

namespace controlstest {
namespace {

// A field scrolled by ES_AUTOHSCROLL shows exactly what a field holding only the visible part shows.
TEST_F(EditTest, AutoScrollKeepsTheCaretInViewByWholeCharacters) {
    HWND e = MakeControl("EDIT", "", ES_AUTOHSCROLL, 10, 10, 42, 16, 7);   // room for five characters
    SetFocus(e);
    int beeps = screen.BeepCount();
    Type("abcdefghij");
    EXPECT_EQ(TextOf(e), "abcdefghij");
    EXPECT_EQ(screen.BeepCount(), beeps);
    // Copies the whole 42 by 16 client area, so the comparisons cover text, background and caret
    // together.
    auto pixels = [this](HWND w) {
        std::vector<uint32_t> out;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 42; ++x) out.push_back(PixelOf(w, x, y));
        return out;
    };
    // Read while this field still has the focus, since the caret is part of the picture and moves
    // to the next field with the focus.
    std::vector<uint32_t> atEnd = pixels(e);
    Key(VK_HOME);
    std::vector<uint32_t> atHome = pixels(e);
    HWND tail = MakeControl("EDIT", "", ES_AUTOHSCROLL, 10, 40, 42, 16, 8);
    SetFocus(tail);
    // Four characters, not five: the caret stands behind "j" and needs room too, so the scrolled
    // field starts at "g".
    Type("ghij");
    EXPECT_EQ(atEnd, pixels(tail));
    HWND head = MakeControl("EDIT", "", ES_AUTOHSCROLL, 10, 70, 42, 16, 9);
    SetFocus(head);
    Type("abcde");
    // Puts the caret at the front, as it is in the field this one is compared with.
    Key(VK_HOME);
    EXPECT_EQ(atHome, pixels(head));
}

}   // namespace
}   // namespace controlstest

namespace controlstest {
namespace {

TEST_F(EditTest, MouseSetsTheCaretAndDragSelects) {
    HWND e = MakeControl("EDIT", "", 0, 10, 10, 100, 16, 7);
    SetWindowText(e, ("ab" + STAR + "cd").c_str());
    // Text starts at column 1, so ★ covers columns 17 to 32. Column 20 is in its left half, which
    // puts the caret at byte offset 2.
    ClickAt(e, 1 + 8 * 2 + 3, 8);   // the left half of ★: before it
    EXPECT_EQ(GetFocus(), e);
    EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), MAKELONG(2, 2));
    // Column 11 is in the left half of "b" (9 to 16), so the drag starts at offset 1.
    MoveTo(e, 1 + 8 * 1 + 2, 8);
    screen.Press();
    // The press has to be handled here, before the pointer moves, for the selection to be anchored
    // at "b".
    Pump();
    // Column 30 is past the middle of ★, so the end lands behind both its bytes, at offset 4.
    MoveTo(e, 1 + 8 * 3 + 5, 8);   // the right half of ★: after it
    screen.Release();
    Pump();
    EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), MAKELONG(1, 4));
    EXPECT_EQ(GetCapture(), HWND());
}

}   // namespace
}   // namespace controlstest
