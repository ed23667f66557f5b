// SPDX-License-Identifier: MIT
// The clipboard's ownership rules and its publication to the desktop, and global memory with its
// handle checks, lock counts and fault switches.
#include <cstring>

#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

HGLOBAL Text(const char* bytes, size_t size, UINT flags = GMEM_DDESHARE) {
    HGLOBAL block = GlobalAlloc(flags, static_cast<DWORD>(size));
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
}

class ClipboardTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        a = Make("A", WS_POPUP, 0, 0, 10, 10);
        b = Make("B", WS_POPUP, 0, 0, 10, 10);
    }
    HWND a, b;
};

TEST_F(ClipboardTest, OneWindowAtATimeAndTheClipboardOwnsItsBlocks) {
    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_FALSE(OpenClipboard(b));   // another window has it open
    EXPECT_TRUE(EmptyClipboard());
    HGLOBAL first = Text("x", 2);
    EXPECT_EQ(SetClipboardData(CF_TEXT, first), first);
    EXPECT_EQ(user::testhooks::LiveGlobalBlockCount(), 1);
    HGLOBAL second = Text("y", 2);
    SetClipboardData(CF_TEXT, second);   // replaces and frees the first
    EXPECT_EQ(GlobalSize(first), 0u);
    EXPECT_EQ(user::testhooks::LiveGlobalBlockCount(), 1);
    EXPECT_EQ(GetClipboardData(CF_TEXT), second);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(EmptyClipboard());   // not open
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));

    ASSERT_TRUE(OpenClipboard(b));
    EXPECT_TRUE(EmptyClipboard());   // frees what it held
    EXPECT_EQ(user::testhooks::LiveGlobalBlockCount(), 0);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(CloseClipboard());

    HGLOBAL kept = Text("z", 2);
    EXPECT_FALSE(SetClipboardData(CF_TEXT, kept));   // closed: the block stays the caller's
    EXPECT_EQ(GlobalFree(kept), HGLOBAL());
    user::testhooks::FailNextOpenClipboard();
    EXPECT_FALSE(OpenClipboard(a));
    EXPECT_TRUE(OpenClipboard(a));
    CloseClipboard();
}

TEST_F(ClipboardTest, ClosingWithNewTextPublishesUtf8WithHostLineEnds) {
    struct Case {
        std::string bytes;
        std::string published;
    };
    const std::vector<Case> cases = {
        {std::string("\x81\x9c\x84\xaa\r\n\x82\xa0\x81\x40\r\n\0garbage", 19),
         "\xE2\x97\x8F\xE2\x94\x81\n\xE3\x81\x82\xE3\x80\x80\n"},   // ●━ / あ　, up to the NUL
        {std::string("A\x80Z\0", 4), "A\xEF\xBF\xBDZ"},             // a byte with no character
        {std::string("\0", 1), ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenClipboard(a));
        EmptyClipboard();
        SetClipboardData(CF_TEXT, Text(c.bytes.data(), c.bytes.size()));
        int before = display.ClipboardPublications();
        CloseClipboard();
        EXPECT_EQ(display.ClipboardPublications(), before + 1);
        EXPECT_EQ(display.ClipboardText(), c.published);
    }
    // Opened and closed without a change: nothing published.
    int before = display.ClipboardPublications();
    OpenClipboard(a);
    CloseClipboard();
    EXPECT_EQ(display.ClipboardPublications(), before);
    // Emptied and closed without text (a failed copy): the desktop's clipboard is emptied too.
    OpenClipboard(a);
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(display.ClipboardText(), "");
}

TEST(GlobalMemory, HandlesLocksFlagsAndFaults) {
    user::testhooks::ResetForTest();
    HGLOBAL zeroed = GlobalAlloc(GHND, 22);
    HGLOBAL raw = GlobalAlloc(GMEM_DDESHARE, 2051);
    ASSERT_TRUE(zeroed && raw);
    EXPECT_EQ(GlobalSize(raw), 2051u);
    auto* z = static_cast<uint8_t*>(GlobalLock(zeroed));
    ASSERT_TRUE(z);
    EXPECT_EQ(z[0] | z[21], 0);
    auto* r = static_cast<uint8_t*>(GlobalLock(raw));
    EXPECT_EQ(r[0], 0xCD);                   // not zeroed unless asked
    EXPECT_TRUE(GlobalLock(zeroed));         // locks count
    EXPECT_TRUE(GlobalUnlock(zeroed));       // still locked once
    EXPECT_EQ(GlobalFree(zeroed), zeroed);   // a locked block is not freed
    EXPECT_FALSE(GlobalUnlock(zeroed));      // now unlocked
    EXPECT_EQ(GlobalFree(zeroed), HGLOBAL());
    EXPECT_EQ(GlobalFree(zeroed), zeroed);   // stale
    EXPECT_EQ(GlobalLock(zeroed), nullptr);
    EXPECT_EQ(GlobalSize(zeroed), 0u);
    GlobalUnlock(raw);

    user::testhooks::FailNextGlobalLock();
    EXPECT_EQ(GlobalLock(raw), nullptr);
    EXPECT_NE(GlobalLock(raw), nullptr);
    GlobalUnlock(raw);
    user::testhooks::InjectFault(user::testhooks::TFault::GlobalAlloc, 1);   // the second allocation from now fails
    HGLOBAL ok = GlobalAlloc(GMEM_MOVEABLE, 4);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(GlobalAlloc(GMEM_MOVEABLE, 4));
    EXPECT_FALSE(GlobalAlloc(GMEM_MOVEABLE, 0x7FFFFFFF));   // beyond any block the platform gives
    GlobalFree(ok);
    GlobalFree(raw);
    EXPECT_EQ(user::testhooks::LiveGlobalBlockCount(), 0);
}

}   // namespace
}   // namespace usertest
