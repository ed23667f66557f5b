// SPDX-License-Identifier: MIT
// The controls' test fixture. See controls_fixture.h.
#include "tests/platform/controls/controls_fixture.h"

#include <iconv.h>

#include "platform/gdi/surface.h"

namespace controlstest {

// Gives each control test its own headless display and a host window, and turns user actions into
// input on that display. The mouse helpers map a client point to the screen first, and the input
// helpers end with Pump, so the effects are in place when they return. Notifications arrive at
// HostProc as WM_COMMAND and gather in the static notes until TakeNotes removes them.
std::vector<TNote> ControlsTest::notes;

LRESULT ControlsTest::HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        // The id is in wParam and the code in the high word of lParam; the signed cast turns id
        // 0xFFFF back into -1.
        notes.push_back({static_cast<int16_t>(wParam), HIWORD(static_cast<uint32_t>(lParam))});
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void ControlsTest::SetUp() {
    display::SetDisplay(&screen);
    controls::UseStandardControls();
    controls::testhooks::ResetForTest();
    // The list is static and would otherwise carry notifications over from the previous test.
    notes.clear();
    WNDCLASS wc;
    wc.lpfnWndProc = HostProc;
    wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_BTNFACE + 1));
    wc.lpszClassName = "ControlsHost";
    RegisterClass(&wc);
    host = CreateWindowEx(0, "ControlsHost", "Host", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 100, 100, 500, 400,
                          HWND(), HMENU(), HINSTANCE(), nullptr);
    Pump();
}

void ControlsTest::TearDown() {
    controls::testhooks::ResetForTest();
    // The display is a member of the fixture and dies with it, so it is taken out of use first.
    display::SetDisplay(nullptr);
}

HWND ControlsTest::MakeControl(LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int w, int h, int id,
                               DWORD exStyle) {
    HWND c = CreateWindowEx(exStyle, cls, text, style | WS_CHILD | WS_VISIBLE, x, y, w, h, host,
                            HMENU(static_cast<WORD>(id)), HINSTANCE(), nullptr);
    Pump();
    return c;
}

void ControlsTest::MoveTo(HWND w, int x, int y) {
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(w, &p);
    screen.MovePointer(p.x, p.y);
    Pump();
}

void ControlsTest::ClickAt(HWND w, int x, int y) {
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(w, &p);
    screen.Click(p.x, p.y);
    Pump();
}

void ControlsTest::Key(int vk) {
    screen.KeyDown(vk);
    screen.KeyUp(vk);
    Pump();
}

void ControlsTest::KeyWith(int modifier, int vk) {
    screen.KeyDown(modifier);
    screen.KeyDown(vk);
    screen.KeyUp(vk);
    screen.KeyUp(modifier);
    Pump();
}

void ControlsTest::Type(const std::string& utf8) {
    screen.Type(utf8);
    Pump();
}

std::string ControlsTest::TextOf(HWND w) {
    char buffer[512];
    int n = GetWindowText(w, buffer, sizeof buffer);
    return std::string(buffer, static_cast<size_t>(n));
}

uint32_t ControlsTest::PixelOf(HWND w, int x, int y) {
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(w, &p);
    display::TSurfaceId id = screen.SurfaceAt(p.x, p.y);
    const auto* s = screen.Surface(id);
    // No presented pixel equals this, as those have a zero top byte.
    if (!s) return 0xFFFFFFFF;
    return screen.PixelAt(id, p.x - s->Desc.X, p.y - s->Desc.Y);
}

std::vector<TNote> ControlsTest::TakeNotes() {
    std::vector<TNote> out;
    // The swap leaves the list empty, so the next call returns only later notifications.
    out.swap(notes);
    return out;
}

uint32_t Pixel(COLORREF c) { return gdi::PixelOf(c); }

std::string Cp932(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    // CP932 needs at most two bytes a character. A three-byte star gets 10 bytes, leaves 8 unused
    // and is cut to 2.
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size(), outLeft = out.size();
    char* o = out.data();
    iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

}   // namespace controlstest
