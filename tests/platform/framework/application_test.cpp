// SPDX-License-Identifier: MIT
// The application's run: initialisation, the closing sequence that ends the message loop with status 0,
// and every failure the framework reports with its error box and code.
#include "tests/platform/framework/fixture.h"

#include <cstring>

#include "platform/framework/error_text.h"
#include "platform/framework/test_hooks.h"

using fwtest::Log;

namespace {

// A child that logs each stage of closing, so that the tests can compare the whole order of events
// with a list.
class TPanel : public TControl {
public:
    TPanel(TWindowsObject* parent) : TControl(parent, 140, "", 0, 0, 100, 30) {}
    ~TPanel() override { Log().push_back("~panel"); }
    BOOL CanClose() override {
        Log().push_back("panel CanClose");
        // Counts refusals down: with Refuse at 1 the first call answers FALSE and leaves 0, and
        // the second answers TRUE. Further calls go below zero and still agree.
        return Refuse-- > 0 ? FALSE : TRUE;
    }
    static const TResponseTable<TPanel> Responses;
    // The class's own table comes first, and a message it does not hold goes on to the base.
    // Without the second half the control would lose its standard handling.
    bool Respond(TMessage& msg) override { return Responses.Dispatch(this, msg) || TControl::Respond(msg); }
    void WMDestroy(TMessage& msg) {
        Log().push_back("panel destroyed");
        // The handler only observes; the message must still get its default handling.
        DefWndProc(msg);
    }
    // Static because the panel is made inside TMain's constructor, which leaves a test no pointer
    // to it, and because tests set it before the panel exists.
    static inline int Refuse = 0;
};
const TResponseTable<TPanel> TPanel::Responses = {{WM_DESTROY, &TPanel::WMDestroy}};

class TMain : public TWindow {
public:
    // The pointer is not kept: passing this makes the panel a child, and the parent deletes it.
    TMain() : TWindow(nullptr, "main") { new TPanel(this); }
    ~TMain() override {
        // Leaves a mark if the object is deleted while its window still exists. A plain "~main" in
        // an expected log therefore also demands that the window went first.
        Log().push_back(std::string("~main") + (IsWindow(Saved) ? " (window alive)" : ""));
        ++Deleted;
    }
    void SetupWindow() override {
        Saved = HWindow;
        TWindow::SetupWindow();
    }
    static const TResponseTable<TMain> Responses;
    bool Respond(TMessage& msg) override { return Responses.Dispatch(this, msg) || TWindow::Respond(msg); }
    void WMDestroy(TMessage& msg) {
        Log().push_back("main destroyed");
        DefWndProc(msg);
    }
    HWND Saved;
    static inline int Deleted = 0;
};
const TResponseTable<TMain> TMain::Responses = {{WM_DESTROY, &TMain::WMDestroy}};

// With prev left empty the application counts as the first instance and InitApplication runs; any
// other value skips it.
class TTestApp : public TApplication {
public:
    TTestApp(HINSTANCE instance, HINSTANCE prev = HINSTANCE())
        : TApplication("Test", instance, prev, const_cast<LPSTR>("ignored args"), SW_SHOW) {}
    void InitApplication() override { Log().push_back("first instance"); }
    void InitMainWindow() override {
        Log().push_back("init main window");
        // Only the object is made here. The framework creates and shows its window afterwards, and
        // reports an error if either the object or the window is missing.
        MainWindow = new TMain;
    }
    BOOL CanClose() override {
        // Logged before the base call, which goes on to ask the main window and through it the
        // panel. That puts "app CanClose" ahead of "panel CanClose".
        Log().push_back("app CanClose");
        return TApplication::CanClose();
    }
};

class ApplicationTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Both counters are static and would otherwise carry over from one test to the next.
        TMain::Deleted = 0;
        TPanel::Refuse = 0;
    }
};

TEST(ErrorBox, TextIsTheCodePage932FormOfTheJapanese) {
    // The expected format is rebuilt from a finished message by turning its number back into %d.
    // If 12345 were not in the message, replace would throw and the test would fail.
    EXPECT_EQ(std::string(framework::ERROR_BOX_FORMAT), [] {
        std::string s = fwtest::ErrorBoxText(12345);
        s.replace(s.find("12345"), 5, "%d");
        return s;
    }());
}

TEST_F(ApplicationTest, CloseWindowEndsTheRunWithStatusZero) {
    TTestApp app(Module);
    // Run does not return until the loop ends, so whatever must happen during the loop is queued
    // beforehand.
    Screen.WhenIdle([&] {
        ASSERT_NE(app.MainWindow, nullptr);
        EXPECT_TRUE(IsWindowVisible(app.MainWindow->HWindow));
        Log().push_back("close");
        // Closing is synchronous: the question, the destruction of the windows and the deletion of
        // the objects are all over when this returns. app.MainWindow must not be used after it.
        app.MainWindow->CloseWindow();
        EXPECT_EQ(app.MainWindow, nullptr) << "the object is deleted before the loop sees the quit";
        Log().push_back("closed");
    });
    app.Run();
    Log().push_back("run returned");
    EXPECT_EQ(app.Status, 0);
    EXPECT_EQ(app.MainWindow, nullptr);
    // Windows go from parent to child, and only then the objects. "~main" precedes "~panel"
    // because a derived destructor's body runs before the base destructor that deletes the
    // children.
    EXPECT_EQ(Log(), (std::vector<std::string>{"first instance", "init main window", "close", "app CanClose",
                                               "panel CanClose", "main destroyed", "panel destroyed", "~main",
                                               "~panel", "closed", "run returned"}));
    EXPECT_EQ(TMain::Deleted, 1);
}

TEST_F(ApplicationTest, TheDesktopsCloseRequestClosesTheSameWayAndCanCloseCanRefuse) {
    TTestApp app(Module, HINSTANCE(7));   // a second instance starts just like the first, less InitApplication
    // One refusal: the first close request finds 1 and is turned down, the second finds 0 and goes
    // through, which gives the count of 2 below.
    TPanel::Refuse = 1;
    // Declared outside the actions because the first one fills it in and the second one uses it.
    display::TSurfaceId surface = 0;
    Screen.WhenIdle([&] {
        surface = Screen.VisibleSurfaces().at(0);
        Screen.RequestClose(surface);
    });
    Screen.WhenIdle([&] {
        EXPECT_NE(app.MainWindow, nullptr) << "the panel refused";
        Screen.RequestClose(surface);
    });
    app.Run();
    EXPECT_EQ(app.Status, 0);
    EXPECT_EQ(TMain::Deleted, 1);
    // No "first instance" comes before it, since the previous instance was not empty.
    EXPECT_EQ(Log().front(), "init main window");
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "panel CanClose"), 2);
}

TEST_F(ApplicationTest, TheEndOfTheSessionAsksCanClose) {
    TTestApp app(Module);
    for (int refuse : {0, 1}) {
        // refuse is captured by value, as the loop variable is gone by the time the action runs.
        // TPanel::Refuse is set inside for a like reason: set in the loop, the second value would
        // overwrite the first before either action ran.
        Screen.WhenIdle([&app, this, refuse] {
            TPanel::Refuse = refuse;
            Log().clear();
            // The message only asks. Even after TRUE the window stays open, so the second round
            // and the final CloseWindow still have a window to work on.
            EXPECT_EQ(SendMessage(app.MainWindow->HWindow, WM_QUERYENDSESSION, 0, 0), refuse ? FALSE : TRUE);
            EXPECT_EQ(Log(), (std::vector<std::string>{"app CanClose", "panel CanClose"}));
            Screen.MovePointer(1, 1);
        });
    }
    // The refusal of the round before has brought Refuse back to 0, so this close is not turned
    // down.
    Screen.WhenIdle([&] { app.MainWindow->CloseWindow(); });
    app.Run();
    EXPECT_EQ(app.Status, 0);
}

// The quit button's road: the click's notification reaches the panel, which asks the main window to
// close; the window, the panel and the very button are destroyed and deleted inside that notification.
constexpr UINT WM_QUITCOMMAND = WM_USER + 1;

class TQuitPanel : public TControl {
public:
    TQuitPanel(TWindowsObject* parent) : TControl(parent, 140, "", 0, 0, 200, 40) {
        Quit = new TButton(this, 130, "quit", 0, 0, 60, 30, FALSE);
    }
    ~TQuitPanel() override { Log().push_back("~panel"); }
    static const TResponseTable<TQuitPanel> Responses;
    bool Respond(TMessage& msg) override { return Responses.Dispatch(this, msg) || TControl::Respond(msg); }
    // SendMessage returns only after the main window has closed and deleted this panel. Nothing
    // may follow that touches a member.
    void HandleQuitMsg(TMessage&) { SendMessage(Parent->HWindow, WM_QUITCOMMAND, 200, 0); }
    TButton* Quit;
};
// The entry has to match the button's id, 130, offset by ID_FIRST; otherwise the click would never
// reach the handler.
const TResponseTable<TQuitPanel> TQuitPanel::Responses = {{ID_FIRST + 130, &TQuitPanel::HandleQuitMsg}};

class TQuitMain : public TWindow {
public:
    TQuitMain() : TWindow(nullptr, "main") { Panel = new TQuitPanel(this); }
    ~TQuitMain() override { Log().push_back("~main"); }
    static const TResponseTable<TQuitMain> Responses;
    bool Respond(TMessage& msg) override { return Responses.Dispatch(this, msg) || TWindow::Respond(msg); }
    // Deletes this object before it returns, so it must stay the last statement.
    void WMQuitCommand(TMessage&) { CloseWindow(); }
    TQuitPanel* Panel;
};
const TResponseTable<TQuitMain> TQuitMain::Responses = {{WM_QUITCOMMAND, &TQuitMain::WMQuitCommand}};

class TQuitApp : public TApplication {
public:
    TQuitApp(HINSTANCE instance) : TApplication("Test", instance, HINSTANCE(), nullptr, SW_SHOW) {}
    void InitMainWindow() override { MainWindow = new TQuitMain; }
};

TEST_F(ApplicationTest, TheQuitButtonClosesEverythingInsideItsOwnNotification) {
    TQuitApp app(Module);
    Screen.WhenIdle([&] {
        // Valid because TQuitApp makes no other kind of main window.
        auto* main = static_cast<TQuitMain*>(app.MainWindow);
        RECT r;
        GetWindowRect(main->Panel->Quit->HWindow, &r);
        Screen.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    });
    app.Run();
    EXPECT_EQ(app.Status, 0);
    EXPECT_EQ(app.MainWindow, nullptr);
    // Each destructor is logged once, so nothing was deleted twice on the way out of the nested
    // notifications.
    EXPECT_EQ(Log(), (std::vector<std::string>{"~main", "~panel"}));
}

// Each failure before the loop: the boxes shown, in order, whatever the answer, and the final status.
TEST_F(ApplicationTest, FailuresBeforeTheLoopAreReportedAndEndTheRun) {
    enum class TFault { ProcInstance, Allocation, RefusedWindow };
    // Codes lists the boxes in order, and Status is the last of them. A refused window gives two:
    // -5 for the window itself, then -3 because its object was deleted and no main window is left.
    // MainWindowInit is false where the run ends before InitMainWindow.
    struct Case {
        TFault Fault;
        std::vector<int> Codes;
        int Status;
        bool MainWindowInit;
    } cases[] = {
        {TFault::ProcInstance, {-4}, -4, false},
        {TFault::Allocation, {-3}, -3, true},
        {TFault::RefusedWindow, {-5, -3}, -3, true},
    };
    for (const Case& c : cases) {
        // The user's answer must make no difference before the loop, so each fault is run with
        // both.
        for (int answer : {IDYES, IDNO}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.Fault)) + " answered " + std::to_string(answer));
            Log().clear();
            Boxes.clear();
            TMain::Deleted = 0;
            // The fault is armed anew for each run, since the hooks act on the next attempt only.
            if (c.Fault == TFault::ProcInstance) framework::testhooks::FailNextProcInstance(true);
            if (c.Fault == TFault::Allocation) framework::testhooks::FailNextWindowAllocation(true);
            if (c.Fault == TFault::RefusedWindow) user::testhooks::FailNextCreateWindow();
            {
                TTestApp app(Module);
                // One answer for each box expected, queued ahead because Run does not return while
                // a box is up.
                for (size_t i = 0; i < c.Codes.size(); ++i) AnswerNextBox(answer);
                app.Run();
                EXPECT_EQ(app.Status, c.Status);
                EXPECT_EQ(app.MainWindow, nullptr);
                EXPECT_TRUE(Screen.VisibleSurfaces().empty());
            }
            // Must hold before the loop below, which indexes Boxes by the number of codes.
            ASSERT_EQ(Boxes.size(), c.Codes.size());
            for (size_t i = 0; i < c.Codes.size(); ++i) {
                EXPECT_EQ(Boxes[i].Caption, "Test");
                // A box has several texts, and the message may be any of them.
                EXPECT_NE(std::find(Boxes[i].Texts.begin(), Boxes[i].Texts.end(), fwtest::ErrorBoxText(c.Codes[i])),
                          Boxes[i].Texts.end())
                    << "box " << i << " shows code " << c.Codes[i];
            }
            bool initialised = std::find(Log().begin(), Log().end(), "init main window") != Log().end();
            EXPECT_EQ(initialised, c.MainWindowInit);
            // Only a refused window leaves a constructed TMain to delete. In the other two cases
            // no such object ever came to be.
            EXPECT_EQ(TMain::Deleted, c.Fault == TFault::RefusedWindow ? 1 : 0);
            // The same screen serves every case, so an event left behind would reach the next run.
            EXPECT_FALSE(Screen.HasPendingEvents());
        }
    }
}

}   // namespace
