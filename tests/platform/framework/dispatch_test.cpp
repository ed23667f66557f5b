// SPDX-License-Identifier: MIT
// Response tables: the key of a message, the search order (own table, base table, default processing),
// the preset result, notifications of a child reaching the parent under ID_FIRST + id, and a platform
// control whose messages reach its object as well.
#include "tests/platform/framework/fixture.h"

using fwtest::Log;

namespace {

constexpr UINT WM_SHARED = WM_USER + 10;     // answered by both tables
constexpr UINT WM_BASEONLY = WM_USER + 11;   // answered by the base table only
constexpr UINT WM_NOBODY = WM_USER + 12;     // answered by no table
constexpr int ID_PUSH = 7;

class TBaseWindow : public TWindow {
public:
    TBaseWindow(TWindowsObject* parent, LPCSTR title) : TWindow(parent, title) {}
    static const TResponseTable<TBaseWindow> Responses;
    bool Respond(TMessage& msg) override { return Responses.Dispatch(this, msg) || TWindow::Respond(msg); }
    void DefWndProc(TMessage& msg) override {
        if (msg.Message >= WM_USER) Log().push_back("default");
        TWindow::DefWndProc(msg);
    }
    void WMShared(TMessage& msg) {
        Log().push_back("base shared");
        msg.Result = 11;
    }
    void WMBaseOnly(TMessage& msg) {
        Log().push_back("base only");
        msg.Result = 12;
    }
};
const TResponseTable<TBaseWindow> TBaseWindow::Responses = {
    {WM_SHARED, &TBaseWindow::WMShared},
    {WM_BASEONLY, &TBaseWindow::WMBaseOnly},
};

class TDerivedWindow : public TBaseWindow {
public:
    TDerivedWindow() : TBaseWindow(nullptr, "derived") {}
    static const TResponseTable<TDerivedWindow> Responses;
    bool Respond(TMessage& msg) override { return Responses.Dispatch(this, msg) || TBaseWindow::Respond(msg); }
    void WMShared(TMessage& msg) {
        Log().push_back("derived shared");
        msg.Result = 21;
    }
    void WMSetCursor(TMessage&) { Log().push_back("set cursor"); }   // leaves the preset result
    void WMPush(TMessage& msg) { Log().push_back("push code " + std::to_string(msg.LPHi())); }
    void WMMenuCommand(TMessage& msg) { Log().push_back("command " + std::to_string(msg.WParam)); }
};
const TResponseTable<TDerivedWindow> TDerivedWindow::Responses = {
    {WM_SHARED, &TDerivedWindow::WMShared},
    {WM_SETCURSOR, &TDerivedWindow::WMSetCursor},
    {ID_FIRST + ID_PUSH, &TDerivedWindow::WMPush},
    {WM_COMMAND, &TDerivedWindow::WMMenuCommand},
};

// A platform button whose object answers the press before the button's own procedure sees it.
class TWatchedButton : public TButton {
public:
    TWatchedButton(TWindowsObject* parent) : TButton(parent, ID_PUSH, "push", 10, 10, 60, 24, FALSE) {}
    static const TResponseTable<TWatchedButton> Responses;
    bool Respond(TMessage& msg) override { return Responses.Dispatch(this, msg) || TButton::Respond(msg); }
    void WMLButtonDown(TMessage& msg) {
        Log().push_back("button pressed");
        DefWndProc(msg);
    }
};
const TResponseTable<TWatchedButton> TWatchedButton::Responses = {
    {WM_LBUTTONDOWN, &TWatchedButton::WMLButtonDown},
};

TEST(ResponseKey, MessagesAndChildNotifications) {
    struct Case {
        UINT Message;
        WPARAM WParam;
        LPARAM LParam;
        unsigned Key;
    } cases[] = {
        {WM_LBUTTONDOWN, 0, MAKELPARAM(5, 6), WM_LBUTTONDOWN},
        {WM_COMMAND, 110, MAKELPARAM(0x0123, CBN_SELCHANGE), ID_FIRST + 110},   // any code of the child
        {WM_COMMAND, 110, MAKELPARAM(0x0123, CBN_EDITCHANGE), ID_FIRST + 110},
        {WM_COMMAND, 130, MAKELPARAM(0x0001, BN_CLICKED), ID_FIRST + 130},
        {WM_COMMAND, 130, MAKELPARAM(0, 0), WM_COMMAND},   // no control: not a notification
        {WM_USER + 1, 200, 0, WM_USER + 1},
    };
    for (const Case& c : cases) {
        TMessage msg{HWND(), c.Message, c.WParam, c.LParam};
        EXPECT_EQ(ResponseKeyOf(msg), c.Key) << c.Message << " " << c.WParam;
        EXPECT_EQ(TResponseTable<TDerivedWindow>::KeyOf(msg), c.Key);
    }
}

class DispatchTest : public fwtest::FrameworkTest {};

TEST_F(DispatchTest, OwnTableThenBaseTableThenDefault) {
    TApplication app("Test", Module, HINSTANCE(), nullptr, SW_SHOW);
    auto* window = new TDerivedWindow;
    ASSERT_TRUE(window->Create());
    struct Case {
        UINT Message;
        std::vector<std::string> Seen;
        LRESULT Result;
    } cases[] = {
        {WM_SHARED, {"derived shared"}, 21},
        {WM_BASEONLY, {"base only"}, 12},
        {WM_NOBODY, {"default"}, 0},
    };
    for (const Case& c : cases) {
        Log().clear();
        EXPECT_EQ(SendMessage(window->HWindow, c.Message, 0, 0), c.Result) << c.Message;
        EXPECT_EQ(Log(), c.Seen) << c.Message;
    }
    Log().clear();
    EXPECT_EQ(SendMessage(window->HWindow, WM_SETCURSOR, window->HWindow.Value, HTCLIENT), TRUE)
        << "a handled WM_SETCURSOR answers the preset TRUE";
    EXPECT_EQ(Log(), std::vector<std::string>{"set cursor"});
    delete window;
}

TEST_F(DispatchTest, NotificationsOfAChildReachTheParentUnderItsId) {
    TApplication app("Test", Module, HINSTANCE(), nullptr, SW_SHOW);
    auto* window = new TDerivedWindow;
    auto* button = new TWatchedButton(window);
    ASSERT_TRUE(window->Create());
    ASSERT_TRUE(button->HWindow);
    struct Case {
        WPARAM Id;
        LPARAM LParam;
        std::vector<std::string> Seen;
    } cases[] = {
        {ID_PUSH, MakeNotifyParam(button->HWindow, BN_CLICKED), {"push code 0"}},
        {ID_PUSH, MakeNotifyParam(button->HWindow, EN_CHANGE), {"push code 768"}},
        {ID_PUSH, 0, {"command 7"}},   // from no control: the WM_COMMAND entry
    };
    for (const Case& c : cases) {
        Log().clear();
        SendMessage(window->HWindow, WM_COMMAND, c.Id, c.LParam);
        EXPECT_EQ(Log(), c.Seen);
    }

    // A real click: the button's object sees the press, the button's own procedure still works and
    // notifies the parent.
    window->Show(SW_SHOW);
    PumpUntilIdle();
    Log().clear();
    ClickWindow(button->HWindow);
    PumpUntilIdle();
    std::erase(Log(), "set cursor");   // the button's cursor requests, passed up to the parent
    EXPECT_EQ(Log(), (std::vector<std::string>{"button pressed", "push code 0"}));
    EXPECT_EQ(GetWindowLongPtr(button->HWindow, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&FrameworkWindowProc));
    EXPECT_EQ(TWindowsObject::FromHandle(button->HWindow), button);
    delete window;
}

}   // namespace
