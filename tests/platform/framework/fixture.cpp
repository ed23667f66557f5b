// SPDX-License-Identifier: MIT
// The framework tests' shared set-up: see fixture.h.
#include "tests/platform/framework/fixture.h"

#include <iconv.h>

#include <cstdio>

#include "platform/framework/test_hooks.h"
#include "platform/user/test_hooks.h"

namespace fwtest {

// Gives the framework tests a fresh start and a checked end, and acts as their user. SetUp clears
// the log and connects the headless display before a test makes windows, and TearDown checks that
// no window, class, application or quit message is left. Clicks go through Screen at real
// coordinates, and AnswerNextBox only queues its answer, so a test calls it before the box is
// shown.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

void FrameworkTest::SetUp() {
    Log().clear();
    display::SetDisplay(&Screen);
    framework::testhooks::ResetForTest();
    Module = user::CreateModule("frameworktest");
}

void FrameworkTest::TearDown() {
    // Faults a test left armed are switched off first, so that they cannot reach the next test.
    framework::testhooks::FailNextProcInstance(false);
    framework::testhooks::FailNextWindowAllocation(false);
    user::testhooks::ClearFaults();
    EXPECT_EQ(user::testhooks::LiveWindowCount(), 0) << "windows left behind";
    EXPECT_EQ(user::testhooks::RegisteredClassCount(), 0) << "classes left registered";
    EXPECT_EQ(GetApplicationObject(), nullptr);
    EXPECT_FALSE(user::testhooks::QuitPending()) << "a quit message left for the next program";
    user::DestroyModule(Module);
    display::SetDisplay(nullptr);
}

void FrameworkTest::PumpUntilIdle() { user::testhooks::PumpMessages(); }

HWND FrameworkTest::TopWindow() { return GetActiveWindow(); }

void FrameworkTest::ClickWindow(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    Screen.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void FrameworkTest::AnswerNextBox(int buttonId) {
    // buttonId is captured by value because the step runs after this function has returned.
    Screen.WhenIdle([this, buttonId] {
        HWND box = TopWindow();
        TBoxSeen seen;
        char text[256];
        GetWindowText(box, text, sizeof text);
        seen.Caption = text;
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            GetWindowText(c, text, sizeof text);
            seen.Texts.push_back(text);
        }
        Boxes.push_back(seen);
        HWND button = GetDlgItem(box, buttonId);
        ASSERT_TRUE(button) << "the box has no button " << buttonId;
        ClickWindow(button);
    });
}

std::string ErrorBoxText(int code) {
    char utf8[128];
    std::snprintf(utf8, sizeof utf8, "エラー発生: エラーコード = %d\n続行しますか?", code);
    iconv_t cd = iconv_open("CP932", "UTF-8");
    char out[128] = {};
    char* in = utf8;
    char* to = out;
    // One byte is held back so that out stays zero-terminated; the result's length comes from to,
    // which iconv moves past the last byte written.
    size_t inLeft = std::char_traits<char>::length(utf8), outLeft = sizeof out - 1;
    size_t r = iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    EXPECT_NE(r, static_cast<size_t>(-1));
    return std::string(out, to);
}

}   // namespace fwtest
