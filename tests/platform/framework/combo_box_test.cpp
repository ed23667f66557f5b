// SPDX-License-Identifier: MIT
// TComboBox on the platform's combo box: its style, the text limit applied once its window exists, and
// the list operations with code page 932 items (one double-byte character each).
#include "tests/platform/framework/fixture.h"

namespace {

// Two bytes and a NUL for each item. The two heavy lines share the lead byte 84, so only the
// second byte tells them apart.
const char BLACK_CIRCLE[] = "\x81\x9c";   // ●
const char HEAVY_H[] = "\x84\xaa";        // ━
const char HEAVY_V[] = "\x84\xab";        // ┃
const char STAR[] = "\x81\x9a";           // ★

class ComboBoxTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        App = new TApplication("Test", Module, HINSTANCE(), nullptr, SW_SHOW);
        Owner = new TWindow(nullptr, "owner");
        // The last argument is the text length with its NUL: 3 leaves room for two bytes, or one
        // double-byte character.
        Box = new TComboBox(Owner, 110, 10, 10, 60, 100, CBS_DROPDOWN, 3);
        // Has to come before Create, which passes the style on to the window.
        Box->Attr.Style &= ~CBS_SORT;   // the list keeps the order of insertion
        // Creating the owner creates its children as well, which is why Box then has a window
        // without a Create of its own.
        ASSERT_TRUE(Owner->Create());
        ASSERT_TRUE(Box->HWindow);
    }
    void TearDown() override {
        // Deletes Box too, as its child; deleting Box here as well would free it twice.
        delete Owner;
        delete App;
        FrameworkTest::TearDown();
    }
    std::string Text() {
        char buffer[16];
        Box->GetText(buffer, sizeof buffer);
        return buffer;
    }
    TApplication* App = nullptr;
    TWindow* Owner = nullptr;
    TComboBox* Box = nullptr;
};

TEST_F(ComboBoxTest, StyleIsTheFrameworksLessWhatTheProgramTookOut) {
    EXPECT_EQ(Box->Attr.Style,
              WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL | CBS_DROPDOWN);
    // Asks the window itself, as Attr.Style only shows what was requested.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(Box->HWindow, GWL_STYLE)) & CBS_SORT, 0u);
    char cls[16];
    GetClassName(Box->HWindow, cls, sizeof cls);
    EXPECT_STREQ(cls, "COMBOBOX");
}

TEST_F(ComboBoxTest, TheEditFieldTakesTextLengthLessOneBytesFromTheKeyboard) {
    Owner->Show(SW_SHOW);
    // Keys go to the window with the focus, so the owner is shown and the box focused before
    // typing.
    SetFocus(Box->HWindow);
    // Three keys against a limit of 3 - 1 = 2 bytes: the "c" is dropped.
    Screen.Type("abc");
    PumpUntilIdle();
    EXPECT_EQ(Text(), "ab");
}

TEST_F(ComboBoxTest, ListOperations) {
    const char* presets[] = {BLACK_CIRCLE, HEAVY_H, HEAVY_V};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Box->InsertString(presets[i], i), i);
    EXPECT_EQ(Box->InsertString(STAR, 0), 0) << "inserting at the top moves the rest down";
    EXPECT_EQ(Box->GetCount(), 4);
    struct Case {
        const char* Item;
        int Index;
    } cases[] = {{STAR, 0}, {BLACK_CIRCLE, 1}, {HEAVY_H, 2}, {HEAVY_V, 3}};
    for (const Case& c : cases) {
        // Exactly one item and its NUL. GetString returns 2, the length in bytes without the NUL.
        char buffer[3] = {};
        EXPECT_EQ(Box->GetString(buffer, c.Index), 2);
        EXPECT_STREQ(buffer, c.Item);
        // Starting from -1 searches the list from its first item.
        EXPECT_EQ(Box->FindString(c.Item, -1), c.Index);
    }
    EXPECT_LT(Box->FindString("\x81\x40", -1), 0) << "the ideographic space is not in the list";
    // Neither inserting nor searching selects anything.
    EXPECT_EQ(Box->GetSelIndex(), CB_ERR);
}

TEST_F(ComboBoxTest, SetTextSelectsAnItemOrPutsTheTextInTheEditFieldAllSelected) {
    Box->AddString(BLACK_CIRCLE);
    Box->AddString(HEAVY_V);
    Box->SetText(HEAVY_V);
    EXPECT_EQ(Box->GetSelIndex(), 1);
    EXPECT_EQ(Text(), HEAVY_V);

    // Not in the list, so it goes to the edit field. The selection runs from 0 to 2 because
    // positions count bytes, not characters.
    Box->SetText("\x81\x40");
    EXPECT_EQ(Text(), "\x81\x40");
    int start = -1, end = -1;
    Box->GetEditSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
    EXPECT_EQ(Box->GetCount(), 2) << "SetText adds nothing to the list";

    EXPECT_EQ(Box->SetSelIndex(0), 0);
    EXPECT_EQ(Text(), BLACK_CIRCLE);
    char small[3];
    Box->SetText("xyz");
    // Three bytes of text into a buffer of three: two are copied, and the return value counts
    // those and not the full length.
    EXPECT_EQ(Box->GetText(small, 3), 2);
    EXPECT_STREQ(small, "xy") << "at most maximum - 1 bytes and a NUL";
}

}   // namespace
