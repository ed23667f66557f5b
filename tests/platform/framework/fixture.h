// SPDX-License-Identifier: MIT
// Shared set-up of the framework tests: a headless display, a module of the test program's own, a log of
// what the test classes saw, and helpers that pump messages and answer the framework's error box as a
// user would (clicking its buttons).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/headless/headless_display.h"
#include "platform/framework/owl.h"
#include "platform/user/resources.h"
#include "platform/user/test_hooks.h"

namespace fwtest {

// What the test classes did, in order.
std::vector<std::string>& Log();

// What an error box showed when it was answered.
struct TBoxSeen {
    std::string Caption;
    std::vector<std::string> Texts;   // the texts of its controls, in their order
};

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Handles every message until the display has nothing more to give.
    void PumpUntilIdle();
    // Queues an idle step that answers the error box then showing by clicking its button (IDYES or
    // IDNO), and records what the box showed in Boxes.
    void AnswerNextBox(int buttonId);
    // Clicks the centre of a window through the display.
    void ClickWindow(HWND hwnd);
    HWND TopWindow();   // the active top-level window (the box or dialog being shown)

    display::THeadlessDisplay Screen;
    HINSTANCE Module;
    std::vector<TBoxSeen> Boxes;
};

std::string ErrorBoxText(int code);   // the box's text, made from the readable Japanese by iconv

}   // namespace fwtest
