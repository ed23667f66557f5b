// SPDX-License-Identifier: MIT
// Test fixture for the standard controls and dialogs: a fresh headless display and window layer per test,
// a host window that records the notifications its controls send, and helpers that act as a user would
// (click at a control's point, press keys, type committed text) and read back what the screen shows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/test_hooks.h"
#include "platform/display/headless/headless_display.h"
#include "platform/user/test_hooks.h"

namespace controlstest {

struct TNote {
    int Id;
    WORD Code;
    bool operator==(const TNote& o) const { return Id == o.Id && Code == o.Code; }
};

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HWND Host() const { return host; }
    HWND MakeControl(LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int w, int h, int id, DWORD exStyle = 0);
    void Pump() { user::testhooks::PumpMessages(); }
    // Mouse at a point of a window's client area.
    void MoveTo(HWND w, int x, int y);
    void ClickAt(HWND w, int x, int y);
    void Key(int vk);                     // down and up
    void KeyWith(int modifier, int vk);   // modifier held around the key
    void Type(const std::string& utf8);   // committed text
    std::string TextOf(HWND w);
    uint32_t PixelOf(HWND w, int x, int y);   // presented pixel at a client point (0x00RRGGBB)
    std::vector<TNote> TakeNotes();

    display::THeadlessDisplay screen{1024, 768};
    HWND host;
    static std::vector<TNote> notes;
    static LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

uint32_t Pixel(COLORREF c);   // a system colour as a surface pixel
std::string Cp932(const std::string& utf8);

}   // namespace controlstest
