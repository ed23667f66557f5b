// SPDX-License-Identifier: MIT
// Test fixture for the window layer: a fresh headless display and a clean layer per test, and a window
// procedure that records the messages each window receives, so tests compare sequences with tables.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/display/headless/headless_display.h"
#include "platform/gdi/surface.h"
#include "platform/user/test_hooks.h"
#include "platform/user/user.h"

namespace usertest {

struct TRecord {
    std::string Window;   // the name the test gave the window
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;
};

// The messages a test cares about; everything else is left out of the log.
bool Interesting(UINT message);
std::string MessageName(UINT message);

class UserTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A class "Rec" recording every interesting message, then answering through `answer` (if it returns
    // true) or DefWindowProc.
    static LRESULT CALLBACK_Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND Make(const std::string& name, DWORD style, int x, int y, int w, int h, HWND parent = HWND(), int id = 0,
              DWORD exStyle = 0);
    std::vector<std::string> Log() const;            // "name MESSAGE" lines
    std::vector<std::string> Log(UINT only) const;   // only that message
    void ClearLog() { records.clear(); }
    void Pump() { user::testhooks::PumpMessages(); }

    display::THeadlessDisplay display;
    int baseObjects = 0, baseDCs = 0;
    static UserTest* current;
    std::vector<TRecord> records;
    std::map<WORD, std::string> names;
    // Per-window answers: return true and set result to answer a message instead of DefWindowProc.
    std::map<std::string, std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>> answers;
};

}   // namespace usertest
