// SPDX-License-Identifier: MIT
// Modules and resources (cursors shown through the display, icons drawn with their mask), and the string
// calls on code page 932 bytes.
#include <cstring>

#include "platform/user/resources.h"
#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

// Loads cursors, icons and dialog templates from modules built in memory, and checks the string
// calls on single and double-byte text. A resource is added to a module under a name, loaded by
// that name into a handle, and then judged by what the display shows or by the pixels drawn.
// Handles depend on their module, so they are used before DestroyModule. The string tests need no
// window and call the functions directly.
TEST_F(UserTest, CursorsAndIconsComeByNameAndGoWithTheirModule) {
    HINSTANCE module = user::CreateModule("app");
    user::TCursorImage cursor;
    cursor.HotX = 10;
    cursor.HotY = 9;
    cursor.AndBits.assign(32 * 32, 1);
    cursor.XorBits.assign(32 * 32, 0);
    // Under the usual AND/XOR rule a 1 with a 0 leaves the screen as it is, and 0 with 0 is black.
    // The single cleared entry marks this image, so that it can be recognised on the display.
    cursor.AndBits[0] = 0;
    user::AddCursorResource(module, "CUR0", cursor);
    HCURSOR c = LoadCursor(module, "cur0");
    ASSERT_TRUE(c);
    EXPECT_EQ(LoadCursor(module, "CUR0"), c);   // loaded once
    EXPECT_FALSE(LoadCursor(module, "CUR9"));
    // The name is valid and was loaded a moment ago, so the failure below can only come from the
    // switch.
    user::testhooks::FailNextLoadCursor();
    EXPECT_FALSE(LoadCursor(module, "CUR0"));

    SetCursor(c);   // shown at once
    ASSERT_NE(display.CurrentCursor(), nullptr);
    EXPECT_EQ(display.CurrentCursor()->HotX, 10);
    EXPECT_EQ(display.CurrentCursor()->AndBits[0], 0);
    // SetCursor returns the cursor it replaces, here the one set above.
    EXPECT_EQ(SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW)), c);
    EXPECT_EQ(display.CurrentCursor(), nullptr);   // the stock arrow is the desktop's
    EXPECT_TRUE(LoadCursor(HINSTANCE(), IDC_IBEAM));
    EXPECT_TRUE(LoadIcon(HINSTANCE(), IDI_HAND));

    TDialogTemplate about;
    about.Caption = "About";
    user::AddDialogResource(module, "ABOUTDIALOG", about);
    // Stored in capitals and looked up in mixed case: template names ignore case as well.
    ASSERT_NE(user::FindDialogTemplate(module, "AboutDialog"), nullptr);
    EXPECT_EQ(user::FindDialogTemplate(module, "AboutDialog")->Caption, "About");
    user::RemoveResource(module, "ABOUTDIALOG");
    EXPECT_EQ(user::FindDialogTemplate(module, "ABOUTDIALOG"), nullptr);
    user::RemoveResource(module, "CUR0");
    user::DestroyModule(module);
    EXPECT_EQ(user::CursorImageOf(c), nullptr);   // its handles went with it
    EXPECT_EQ(user::testhooks::LiveModuleCount(), 0);
}

TEST_F(UserTest, DrawIconPaintsColoursWhereTheMaskIsClear) {
    HINSTANCE module = user::CreateModule("app");
    user::TIconImage icon;
    icon.Width = icon.Height = 2;
    // Entries run row by row. Drawn at (1, 1), the third entry, column 0 of row 1, lands on pixel
    // (1, 2).
    icon.ColourIndices = {11, 0, 12, 15};   // yellow, black, blue, white
    icon.Mask = {0, 0, 1, 0};               // bottom-left transparent
    user::AddIconResource(module, "ICON_1", icon);
    HICON h = LoadIcon(module, "Icon_1");
    ASSERT_TRUE(h);
    HWND w = Make("W", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    Pump();
    HDC dc = GetDC(w);
    EXPECT_TRUE(DrawIcon(dc, 1, 1, h));
    // A handle that no load returned makes the call fail.
    EXPECT_FALSE(DrawIcon(dc, 1, 1, HICON(0x777)));
    ReleaseDC(w, dc);
    Pump();
    auto s = display.VisibleSurfaces().front();
    EXPECT_EQ(display.PixelAt(s, 1, 1), user::STANDARD_PALETTE[11]);
    EXPECT_EQ(display.PixelAt(s, 2, 1), 0x000000u);
    // Entry 12 would show blue here if the mask were ignored.
    EXPECT_EQ(display.PixelAt(s, 1, 2), 0xFFFFFFu);   // transparent: the white background stays
    EXPECT_EQ(display.PixelAt(s, 2, 2), 0xFFFFFFu);
    EXPECT_EQ(user::STANDARD_PALETTE[11], 0xFFFF00u);
}

TEST(Strings, WsprintfFormatsAndStopsAt1024Bytes) {
    struct Case {
        std::string expected;
        std::function<int(char*)> call;
    };
    // Each case wraps its own call because the variadic arguments differ in number and type. The
    // last one has a double-byte character whose second byte is '[', which must pass through
    // unchanged.
    const std::vector<Case> cases = {
        {"CUR6", [](char* b) { return wsprintf(b, "CUR%d", 6); }},
        {"-5 65531 ff FF x 7 %",
         [](char* b) { return wsprintf(b, "%d %u %x %X %c %ld %%", -5, 65531u, 255u, 255u, 'x', LONG(7)); }},
        {"[  ab|cd  |007]", [](char* b) { return wsprintf(b, "[%4s|%-4s|%03d]", "ab", "cd", 7); }},
        {"\x83\x47\x83\x89\x81[ 3", [](char* b) { return wsprintf(b, "%s %d", "\x83\x47\x83\x89\x81[", 3); }},
    };
    for (const Case& c : cases) {
        char buffer[64];
        // The result counts bytes without the closing NUL, so "CUR6" gives 4.
        EXPECT_EQ(c.call(buffer), static_cast<int>(c.expected.size()));
        EXPECT_EQ(std::string(buffer), c.expected);
    }
    std::string longText(3000, 'a');
    // The buffer is larger than the text and filled with 'z', so a write past the limit would stay
    // inside it and be seen.
    std::vector<char> big(4000, 'z');
    // The limit of 1024 includes the NUL: 1023 characters, then the NUL at index 1023.
    EXPECT_EQ(wsprintf(big.data(), "%s", longText.c_str()), 1023);
    EXPECT_EQ(std::strlen(big.data()), 1023u);
    EXPECT_EQ(big[1024], 'z');   // nothing written past the limit
}

TEST(Strings, AnsiNextAndPrevStepOverDoubleByteCharacters) {
    // The literal is split before b because a hex escape takes in every hex digit that follows.
    // The characters start at offsets 0, 1, 3 and 5, with the NUL at 6.
    const char* s =
        "a\x82\xa0\x83\x5c"
        "b";   // a, あ, ソ (trail byte 5C), b
    EXPECT_EQ(AnsiNext(s), s + 1);
    EXPECT_EQ(AnsiNext(s + 1), s + 3);
    EXPECT_EQ(AnsiNext(s + 3), s + 5);
    // AnsiPrev needs the start of the string, since the byte 5C alone does not tell a trail byte
    // from a backslash.
    EXPECT_EQ(AnsiPrev(s, s + 5), s + 3);
    EXPECT_EQ(AnsiPrev(s, s + 3), s + 1);
    EXPECT_EQ(AnsiPrev(s, s), s);
    EXPECT_EQ(AnsiNext(s + 6), s + 6);   // at the NUL
    char copy[8];
    EXPECT_EQ(lstrcpy(copy, "\x81\x9c"), copy);
    // Lengths are in bytes, so this one double-byte character counts as 2.
    EXPECT_EQ(lstrlen(copy), 2);
    EXPECT_EQ(lstrcmp(copy, "\x81\x9c"), 0);
}

}   // namespace
}   // namespace usertest
