// SPDX-License-Identifier: MIT
// Modal dialogs through ExecDialog: the code the dialog ended with comes back and the object is deleted,
// whether it closed by OK, Enter, Esc or a response of its own table; a dialog that cannot be made is
// reported with code -5, and No on that box ends the program.
#include "tests/platform/framework/fixture.h"

using fwtest::Log;

namespace {

// Runs a small dialog with OK, Cancel and Other buttons through ExecDialog, Execute and Create,
// and checks the ending code, the log and that the object is gone. DialogTest::SetUp registers the
// template; a test that needs user input first queues it with Screen.WhenIdle, because ExecDialog
// returns only after the dialog has ended. Button clicks come back through the response tables,
// where the handler for Other closes the dialog with its own code. Static counters and the shared
// log hold the evidence, since they outlive the deleted objects.
constexpr int ID_OTHER = 100;

class TTestDialog : public TDialog {
public:
    TTestDialog(TWindowsObject* parent, LPCSTR name) : TDialog(parent, name) { ++Made; }
    ~TTestDialog() override { ++Deleted; }
    void SetupWindow() override {
        Log().push_back("dialog set up");
        TDialog::SetupWindow();
    }
    static const TResponseTable<TTestDialog> Responses;
    // The base is asked only when the own table does not answer, which is how OK and Cancel,
    // missing from that table, still end the dialog.
    bool Respond(TMessage& msg) override { return Responses.Dispatch(this, msg) || TDialog::Respond(msg); }
    void HandleOther(TMessage&) { CloseWindow(ID_OTHER); }
    // Static so that they can be read after the framework has deleted the dialog. They also
    // outlive a test, so SetUp and the Yes/No loop set them back to zero.
    static inline int Made = 0, Deleted = 0;
};
const TResponseTable<TTestDialog> TTestDialog::Responses = {{ID_FIRST + ID_OTHER, &TTestDialog::HandleOther}};

TDialogItemTemplate Button(LPCSTR text, int id, DWORD style) {
    TDialogItemTemplate item;
    item.ClassName = "BUTTON";
    item.Text = text;
    item.Id = id;
    item.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
    item.Cx = 40;
    item.Cy = 14;
    return item;
}

class DialogTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        // The base must run first: it creates Module, which the dialog resource is added to.
        FrameworkTest::SetUp();
        TDialogTemplate t;
        t.Style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
        t.Caption = "dialog";
        t.X = 10;
        t.Y = 10;
        t.Cx = 150;
        t.Cy = 60;
        t.Items.push_back(Button("OK", IDOK, BS_DEFPUSHBUTTON));
        t.Items.push_back(Button("Cancel", IDCANCEL, BS_PUSHBUTTON));
        t.Items.push_back(Button("Other", ID_OTHER, BS_PUSHBUTTON));
        // ClickWindow hits by position, so the buttons must not overlap: 40 wide, these two cover
        // 50 to 90 and 100 to 140, within the dialog's width of 150.
        t.Items[1].X = 50;
        t.Items[2].X = 100;
        user::AddDialogResource(Module, "TESTDIALOG", t);
        TTestDialog::Made = TTestDialog::Deleted = 0;
    }
};

TEST_F(DialogTest, ExecDialogReturnsTheEndingCodeAndDeletesTheObject) {
    struct Case {
        const char* How;
        int Expected;
    } cases[] = {
        {"click OK", IDOK},         {"Enter", IDOK},           {"Esc", IDCANCEL},
        {"click Cancel", IDCANCEL}, {"click Other", ID_OTHER},
    };
    TApplication app("Test", Module, HINSTANCE(), nullptr, SW_SHOW);
    auto* owner = new TWindow(nullptr, "owner");
    ASSERT_TRUE(owner->Create());
    owner->Show(SW_SHOW);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.How);
        Log().clear();
        // A std::string makes the comparisons in the idle step compare text, not pointers, and the
        // step keeps its own copy.
        std::string how = c.How;
        Screen.WhenIdle([this, how] {
            HWND dialog = TopWindow();
            if (how == "click OK") ClickWindow(GetDlgItem(dialog, IDOK));
            if (how == "click Cancel") ClickWindow(GetDlgItem(dialog, IDCANCEL));
            if (how == "click Other") ClickWindow(GetDlgItem(dialog, ID_OTHER));
            if (how == "Enter") Screen.KeyDown(VK_RETURN), Screen.KeyUp(VK_RETURN);
            if (how == "Esc") Screen.KeyDown(VK_ESCAPE), Screen.KeyUp(VK_ESCAPE);
        });
        // The counter runs on through the five cases, so each compares with its own start: 0 to 1
        // in the first, 4 to 5 in the last.
        int deletedBefore = TTestDialog::Deleted;
        EXPECT_EQ(app.ExecDialog(new TTestDialog(owner, "TESTDIALOG")), c.Expected);
        EXPECT_EQ(TTestDialog::Deleted, deletedBefore + 1);
        EXPECT_EQ(Log(), std::vector<std::string>{"dialog set up"});
        EXPECT_TRUE(Boxes.empty());
    }
    EXPECT_EQ(TTestDialog::Made, TTestDialog::Deleted);
    delete owner;
}

// A button object made for one of the template's controls takes that control over.
class TOtherButton : public TButton {
public:
    TOtherButton(TWindowsObject* parent) : TButton(parent, ID_OTHER, "", 0, 0, 0, 0, FALSE) {}
    ~TOtherButton() override { Log().push_back("~other button"); }
    static const TResponseTable<TOtherButton> Responses;
    bool Respond(TMessage& msg) override { return Responses.Dispatch(this, msg) || TButton::Respond(msg); }
    void WMLButtonDown(TMessage& msg) {
        Log().push_back("other pressed");
        // The button's own procedure has to get the press too, since the click notification it
        // then sends is what ends the dialog with ID_OTHER.
        DefWndProc(msg);
    }
};
const TResponseTable<TOtherButton> TOtherButton::Responses = {{WM_LBUTTONDOWN, &TOtherButton::WMLButtonDown}};

TEST_F(DialogTest, ChildObjectsTakeOverTheTemplatesControls) {
    TApplication app("Test", Module, HINSTANCE(), nullptr, SW_SHOW);
    auto* dialog = new TTestDialog(nullptr, "TESTDIALOG");
    // Constructed before ExecDialog, so the object is there as a child when the template's
    // controls are made; it is deleted along with the dialog, as the log's last entry shows.
    auto* other = new TOtherButton(dialog);
    Screen.WhenIdle([&] {
        EXPECT_EQ(other->HWindow, GetDlgItem(dialog->HWindow, ID_OTHER));
        ClickWindow(other->HWindow);
    });
    EXPECT_EQ(app.ExecDialog(dialog), ID_OTHER);
    EXPECT_EQ(Log(), (std::vector<std::string>{"dialog set up", "other pressed", "~other button"}));
    EXPECT_EQ(TTestDialog::Deleted, 1);
}

TEST_F(DialogTest, AModelessDialogClosesAndDeletesItself) {
    TApplication app("Test", Module, HINSTANCE(), nullptr, SW_SHOW);
    auto* dialog = new TTestDialog(nullptr, "TESTDIALOG");
    ASSERT_TRUE(dialog->Create());
    // Kept apart because the object no longer exists after the WM_COMMAND below, so
    // dialog->HWindow could not be read then.
    HWND hwnd = dialog->HWindow;
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(Log(), std::vector<std::string>{"dialog set up"});
    SendMessage(hwnd, WM_COMMAND, IDOK, MakeNotifyParam(GetDlgItem(hwnd, IDOK), BN_CLICKED));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(TTestDialog::Deleted, 1);
}

TEST_F(DialogTest, ExecuteOfAMissingTemplateGivesMinusFive) {
    TApplication app("Test", Module, HINSTANCE(), nullptr, SW_SHOW);
    TTestDialog* dialog = new TTestDialog(nullptr, "NOSUCHDIALOG");
    // Execute, unlike ExecDialog, leaves the object to its caller, so Status can still be read and
    // the test deletes it.
    EXPECT_EQ(dialog->Execute(), EM_INVALIDWINDOW);
    EXPECT_EQ(dialog->Status, EM_INVALIDWINDOW);
    delete dialog;
}

// Inside the running program: Yes carries on (the program closes normally later), No ends the loop with
// the code as status. The dialog object is deleted either way.
TEST_F(DialogTest, ADialogThatCannotBeMadeIsReportedAndNoEndsTheProgram) {
    for (int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer);
        Boxes.clear();
        TTestDialog::Made = TTestDialog::Deleted = 0;
        int result = 0;
        {
            TApplication app("Test", Module, HINSTANCE(), nullptr, SW_SHOW);
            Screen.WhenIdle([&] {
                result = app.ExecDialog(new TTestDialog(app.MainWindow, "NOSUCHDIALOG"));
                Screen.MovePointer(1, 1);   // input to come, so the loop goes on to the next idle step
            });
            // Has to be queued after the step above: that one is still inside ExecDialog, showing
            // the box, when this one answers it.
            AnswerNextBox(answer);
            if (answer == IDYES) Screen.WhenIdle([&] { app.MainWindow->CloseWindow(); });
            app.Run();
            EXPECT_EQ(app.Status, answer == IDYES ? 0 : EM_INVALIDWINDOW);
            EXPECT_EQ(app.MainWindow != nullptr, answer == IDNO) << "No leaves the main window to the end";
        }
        EXPECT_EQ(result, EM_INVALIDWINDOW);
        EXPECT_EQ(TTestDialog::Made, 1);
        EXPECT_EQ(TTestDialog::Deleted, 1);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_NE(std::find(Boxes[0].Texts.begin(), Boxes[0].Texts.end(), fwtest::ErrorBoxText(-5)),
                  Boxes[0].Texts.end());
    }
}

}   // namespace
