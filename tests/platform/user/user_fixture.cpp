// SPDX-License-Identifier: MIT
// The recording fixture of the window layer tests. See user_fixture.h.
#include "tests/platform/user/user_fixture.h"

#include "platform/gdi/test_hooks.h"

namespace usertest {

// Gives each test its own display, a reset window layer and a class "Rec" whose procedure logs
// messages. SetUp publishes the fixture through a static pointer, because a window procedure is a
// plain function with no object of its own; CALLBACK_Proc goes through that pointer to the
// records, names and answers. Make hands over a window's name as the creation parameter,
// WM_NCCREATE files it under the handle, and later messages look it up there. Log turns the
// records into lines for comparison.
UserTest* UserTest::current = nullptr;

std::string MessageName(UINT m) {
    static const std::map<UINT, const char*> names = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SYSCOLORCHANGE, "WM_SYSCOLORCHANGE"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
        {WM_SETCURSOR, "WM_SETCURSOR"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCHITTEST, "WM_NCHITTEST"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
        {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
        {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_SYSCHAR, "WM_SYSCHAR"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
        {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
        {WM_USER, "WM_USER"},
    };
    auto it = names.find(m);
    return it == names.end() ? "0x" + std::to_string(m) : it->second;
}

// The "0x" prefix marks a message missing from MessageName's table, so that table also decides
// what is recorded. A new entry adds lines to the logs that tests compare whole.
bool Interesting(UINT m) { return MessageName(m).rfind("0x", 0) != 0; }

void UserTest::SetUp() {
    current = this;
    display::SetDisplay(&display);
    user::testhooks::ResetForTest();
    // The baselines are taken before the brush of "Rec" is made, so that brush must be gone again
    // when TearDown counts.
    baseObjects = gdi::testhooks::LiveObjectCount();
    baseDCs = gdi::testhooks::LiveDCCount();
    WNDCLASS wc;
    wc.lpfnWndProc = &UserTest::CALLBACK_Proc;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(RGB(255, 255, 255));
    wc.lpszClassName = "Rec";
    ASSERT_TRUE(RegisterClass(&wc));
}

void UserTest::TearDown() {
    // The reset has to come before the counts, while the class of SetUp may still hold its brush.
    user::testhooks::ResetForTest();
    // Nothing the layer made for a test outlives it: no window, class brush, device context or block.
    EXPECT_EQ(gdi::testhooks::LiveObjectCount(), baseObjects);
    EXPECT_EQ(gdi::testhooks::LiveDCCount(), baseDCs);
    EXPECT_EQ(user::testhooks::LiveGlobalBlockCount(), 0);
    display::SetDisplay(nullptr);
    current = nullptr;
}

LRESULT UserTest::CALLBACK_Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    UserTest* t = current;
    // The count check keeps operator[] from adding an empty name for a handle not seen yet.
    std::string name = t && t->names.count(hwnd.Value) ? t->names[hwnd.Value] : "?";
    if (message == WM_NCCREATE && t) {
        // The name travels in the creation parameter until the handle is known.
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        // The string is copied because Make passes the address of a local. With a null parameter
        // the name found above stands.
        if (cs->lpCreateParams) name = t->names[hwnd.Value] = *static_cast<std::string*>(cs->lpCreateParams);
    }
    // Recording comes before answering, so messages sent from inside the handling follow the one
    // that caused them, as WM_ERASEBKGND follows WM_PAINT.
    if (t && Interesting(message)) t->records.push_back(TRecord{name, message, wParam, lParam});
    if (t) {
        auto it = t->answers.find(name);
        LRESULT result = 0;
        if (it != t->answers.end() && it->second(hwnd, message, wParam, lParam, result)) return result;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND UserTest::Make(const std::string& name, DWORD style, int x, int y, int w, int h, HWND parent, int id,
                    DWORD exStyle) {
    // The creation parameter is a non-const pointer, hence the copy; it lives until CreateWindowEx
    // returns, and WM_NCCREATE arrives before that.
    std::string copy = name;
    return CreateWindowEx(exStyle, "Rec", name.c_str(), style, x, y, w, h, parent, HMENU(static_cast<WORD>(id)),
                          HINSTANCE(), &copy);
}

std::vector<std::string> UserTest::Log() const {
    std::vector<std::string> out;
    for (const TRecord& r : records) out.push_back(r.Window + " " + MessageName(r.Message));
    return out;
}

std::vector<std::string> UserTest::Log(UINT only) const {
    std::vector<std::string> out;
    for (const TRecord& r : records)
        if (r.Message == only) out.push_back(r.Window + " " + MessageName(r.Message));
    return out;
}

}   // namespace usertest
