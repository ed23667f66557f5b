// SPDX-License-Identifier: MIT
// The about box's template as the module gives it: frame style, caption, font, place and size, and the six
// controls in order. Japanese texts are compared with iconv's code page 932 form of the readable text.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "app/resources/resources.h"
#include "platform/controls/dialogs.h"
#include "platform/user/resources.h"
#include "platform/user/test_hooks.h"

namespace {

// Looks up ABOUTDIALOG in a freshly registered module and compares the stored template field by
// field, without opening a dialog. The fixture makes a new module for each test and destroys it
// afterwards. Expected Japanese strings go through Cp932 first, because the template holds code
// page 932 bytes while the literals here are converted from UTF-8.
std::string Cp932(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string out(utf8.size() * 2 + 4, '\0');
    // iconv wants a pointer to non-const char but only reads the input, so the cast does not lead
    // to a write into utf8.
    char* in = const_cast<char*>(utf8.data());
    char* to = out.data();
    size_t inLeft = utf8.size(), outLeft = out.size();
    EXPECT_NE(iconv(cd, &in, &inLeft, &to, &outLeft), static_cast<size_t>(-1)) << utf8;
    iconv_close(cd);
    // Cuts the buffer to the bytes written; the unused zero bytes would otherwise make every
    // comparison fail.
    out.resize(out.size() - outLeft);
    return out;
}

class AboutTemplate : public testing::Test {
protected:
    void SetUp() override {
        // Comes before CreateModule, so the module is made after earlier tests' state is gone.
        user::testhooks::ResetForTest();
        module = user::CreateModule("kivrel");
        RegisterProgramResources(module);
    }
    void TearDown() override { user::DestroyModule(module); }
    HINSTANCE module;
};

TEST_F(AboutTemplate, FrameCaptionFontPlaceAndSize) {
    const TDialogTemplate* t = user::FindDialogTemplate(module, "ABOUTDIALOG");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Style, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT);   // no system menu, not visible
    EXPECT_EQ(t->ExStyle, 0u);
    EXPECT_EQ(t->Caption, Cp932("バージョン情報"));
    EXPECT_EQ(t->FontName, "FixedSys");
    EXPECT_EQ(t->FontPointSize, 9);
    // Place and size are in dialog units, which scale with the dialog's font, not in pixels.
    EXPECT_EQ(t->X, 99);
    EXPECT_EQ(t->Y, 49);
    EXPECT_EQ(t->Cx, 149);
    EXPECT_EQ(t->Cy, 72);
    EXPECT_EQ(t->MenuName, "");
    EXPECT_EQ(t->ClassName, "");
}

// Controls are matched by position, so a swapped pair fails even if both are otherwise right.
TEST_F(AboutTemplate, SixControlsInOrder) {
    const TDialogTemplate* t = user::FindDialogTemplate(module, "ABOUTDIALOG");
    ASSERT_NE(t, nullptr);
    const DWORD icon = WS_CHILD | WS_VISIBLE | SS_ICON;
    const DWORD text = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER;
    struct TExpected {
        const char* ClassName;
        std::string Text;
        int Id;
        DWORD Style;
        int X, Y, Cx, Cy;
    } expected[] = {
        {"STATIC", "ICON_1", -1, icon, 12, 8, 16, 17},
        {"STATIC", "ICON_2", -1, icon, 120, 8, 16, 14},
        {"STATIC", Cp932("キブレル\nVersion 1.02"), -1, text, 42, 4, 64, 16},
        {"STATIC", Cp932("作・キブレル工房"), -1, text, 28, 28, 92, 8},
        {"STATIC", Cp932("発行・キブレル出版"), -1, text, 30, 40, 88, 8},
        {"BUTTON", "&OK", IDOK, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 51, 56, 48, 14},
    };
    // Must stop the test on a mismatch: the loop runs over the template's items and would index
    // past the end of expected if there were more.
    ASSERT_EQ(t->Items.size(), std::size(expected));
    for (size_t i = 0; i < t->Items.size(); ++i) {
        SCOPED_TRACE("control " + std::to_string(i + 1));
        const TDialogItemTemplate& item = t->Items[i];
        EXPECT_EQ(item.ClassName, expected[i].ClassName);
        // For the two SS_ICON controls the text is the name of the icon resource, not a caption.
        EXPECT_EQ(item.Text, expected[i].Text);
        // The five static controls share the id -1, so only their position tells them apart.
        EXPECT_EQ(item.Id, expected[i].Id);
        EXPECT_EQ(item.Style, expected[i].Style);   // in particular no WS_TABSTOP, no BS_DEFPUSHBUTTON
        EXPECT_EQ(item.ExStyle, 0u);
        EXPECT_EQ(item.X, expected[i].X);
        EXPECT_EQ(item.Y, expected[i].Y);
        EXPECT_EQ(item.Cx, expected[i].Cx);
        EXPECT_EQ(item.Cy, expected[i].Cy);
    }
}

}   // namespace
