// SPDX-License-Identifier: MIT
// Window objects as a tree: children created in the order they were constructed, ChildWithId, a child
// that cannot be made, the class registered once with the framework's defaults, painting through Paint,
// and deletion of a window object deleting its children once each.
#include "tests/platform/framework/fixture.h"

using fwtest::Log;

namespace {

// Builds trees of window objects and checks them against the real windows behind them: creation
// order, lookup by id, failure, class registration, painting and deletion. Children attach
// themselves by being constructed with their parent, Create then makes the parent's window and
// theirs, and deleting the parent deletes them. SetupWindow and the destructors of the parent and
// child classes add lines to the shared log, which is cleared first where only the deletions
// matter. Each test has a TApplication in being and deletes its windows before that goes.
class TChild : public TControl {
public:
    TChild(TWindowsObject* parent, int id) : TControl(parent, id, "child", 0, 0, 20, 10) {}
    ~TChild() override { Log().push_back("~child " + std::to_string(GetId())); }
    void SetupWindow() override {
        Log().push_back("setup " + std::to_string(GetId()));
        TControl::SetupWindow();
    }
};

// Children 30, 10 and 20 are made by the constructor, 40 in SetupWindow before the base runs.
class TParent : public TWindow {
public:
    TParent() : TWindow(nullptr, "parent") {
        // The results are not stored: the parent passed in takes the children over and deletes
        // them.
        new TChild(this, 30);
        new TChild(this, 10);
        new TChild(this, 20);
    }
    ~TParent() override { Log().push_back("~parent"); }
    void SetupWindow() override {
        Log().push_back("setup parent");
        // Joins the end of the list before the children's windows are made, so 40 gets its window
        // in the same pass, after 30, 10 and 20.
        Late = new TChild(this, 40);
        TWindow::SetupWindow();
    }
    TChild* Late = nullptr;
};

class WindowTreeTest : public fwtest::FrameworkTest {};

TEST_F(WindowTreeTest, ChildrenAreCreatedInConstructionOrder) {
    TApplication app("Test", Module, HINSTANCE(), nullptr, SW_SHOW);
    auto* parent = new TParent;
    ASSERT_TRUE(parent->Create());
    EXPECT_EQ(Log(), (std::vector<std::string>{"setup parent", "setup 30", "setup 10", "setup 20", "setup 40"}));
    std::vector<int> windowIds;
    for (HWND c = GetWindow(parent->HWindow, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        windowIds.push_back(GetDlgCtrlID(c));
    EXPECT_EQ(windowIds, (std::vector<int>{30, 10, 20, 40}));

    struct Case {
        int Id;
        TWindowsObject* Expected;
    } cases[] = {
        {30, parent->Children()[0]}, {20, parent->Children()[2]}, {40, parent->Late}, {99, nullptr}, {0, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(parent->ChildWithId(c.Id), c.Expected) << c.Id;
    for (TWindowsObject* child : parent->Children()) {
        EXPECT_EQ(child->Parent, parent);
        EXPECT_EQ(GetParent(child->HWindow), parent->HWindow);
    }
    Log().clear();
    // The body of ~TParent runs before the base destructors, so its line comes first; the children
    // go afterwards, in the order they were constructed.
    delete parent;
    EXPECT_EQ(Log(), (std::vector<std::string>{"~parent", "~child 30", "~child 10", "~child 20", "~child 40"}));
}

TEST_F(WindowTreeTest, AChildThatCannotBeMadeFailsItsParent) {
    TApplication app("Test", Module, HINSTANCE(), nullptr, SW_SHOW);
    auto* parent = new TParent;
    user::testhooks::InjectFault(user::testhooks::TFault::CreateWindow,
                                 1);   // the parent's window is made, its first child's not
    EXPECT_FALSE(parent->Create());
    EXPECT_EQ(parent->Status, EM_INVALIDCHILD);
    // A failed Create leaves the parent's window standing, so the object still has to be deleted
    // for TearDown to find no window.
    EXPECT_TRUE(IsWindow(parent->HWindow));
    EXPECT_FALSE(parent->Children()[0]->HWindow);
    EXPECT_FALSE(parent->Children()[1]->HWindow) << "creation stops at the first failure";
    delete parent;
}

TEST_F(WindowTreeTest, DeletingAChildTakesItOutOfItsParent) {
    TApplication app("Test", Module, HINSTANCE(), nullptr, SW_SHOW);
    auto* parent = new TParent;
    ASSERT_TRUE(parent->Create());
    TWindowsObject* middle = parent->ChildWithId(10);
    HWND middleWindow = middle->HWindow;
    delete middle;
    EXPECT_FALSE(IsWindow(middleWindow));
    EXPECT_EQ(parent->ChildWithId(10), nullptr);
    EXPECT_EQ(parent->Children().size(), 3u);
    Log().clear();
    // Three children are left, and 10 is missing from the log: a child that has left the tree is
    // not deleted a second time.
    delete parent;
    EXPECT_EQ(Log(), (std::vector<std::string>{"~parent", "~child 30", "~child 20", "~child 40"}));
}

TEST_F(WindowTreeTest, TitleIsCopiedAndAttributesHaveTheFrameworkDefaults) {
    TApplication app("Test", Module, HINSTANCE(), nullptr, SW_SHOW);
    char title[] = "first";
    auto* window = new TWindow(nullptr, title);
    // A window that kept the caller's pointer would now show "Xirst".
    title[0] = 'X';
    EXPECT_STREQ(window->Title, "first");
    EXPECT_EQ(window->Attr.Style, WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(window->Attr.X, CW_USEDEFAULT);
    // Create is called on neither object: the attributes are already set by the constructors.
    auto* control = new TControl(window, 5, "c", 1, 2, 3, 4);
    EXPECT_EQ(control->Attr.Style, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP);
    EXPECT_EQ(control->GetId(), 5);
    EXPECT_EQ(std::vector<int>({control->Attr.X, control->Attr.Y, control->Attr.W, control->Attr.H}),
              std::vector<int>({1, 2, 3, 4}));
    EXPECT_EQ(window->GetApplication(), &app);
    EXPECT_EQ(control->GetModule(), &app);
    delete window;
}

// A class of its own, counting how often the framework asks for its description.
class TOwnClassWindow : public TWindow {
public:
    TOwnClassWindow() : TWindow(nullptr, "own") {}
    LPCSTR GetClassName() override { return "FrameworkTestClass"; }
    void GetWindowClass(WNDCLASS& wc) override {
        // The base comes first, since it fills in the defaults and would otherwise overwrite the
        // brush set below.
        TWindow::GetWindowClass(wc);
        ++Asked;
        wc.hbrBackground = CreateSolidBrush(RGB(1, 2, 3));   // the class owns it from now on
    }
    static inline int Asked = 0;
};

TEST_F(WindowTreeTest, ClassesAreRegisteredOnceWithTheDefaults) {
    {
        TApplication app("Test", Module, HINSTANCE(), nullptr, SW_SHOW);
        auto* plain = new TWindow(nullptr, "plain");
        ASSERT_TRUE(plain->Create());
        WNDCLASS wc;
        ASSERT_TRUE(GetClassInfo(Module, "OWLWindow31", &wc));
        EXPECT_EQ(wc.style, CS_HREDRAW | CS_VREDRAW);
        EXPECT_EQ(wc.hCursor, LoadCursor(HINSTANCE(), IDC_ARROW));
        // Windows takes a system colour as class brush in the form colour + 1, so that colour 0
        // does not look like no brush.
        EXPECT_EQ(wc.hbrBackground, HBRUSH(COLOR_WINDOW + 1));
        EXPECT_EQ(wc.lpfnWndProc, &FrameworkWindowProc);
        EXPECT_EQ(wc.hInstance, Module);
        EXPECT_EQ(TWindowsObject::FromHandle(plain->HWindow), plain);

        TOwnClassWindow::Asked = 0;
        auto* first = new TOwnClassWindow;
        auto* second = new TOwnClassWindow;
        EXPECT_TRUE(first->Create());
        EXPECT_TRUE(second->Create());
        EXPECT_EQ(TOwnClassWindow::Asked, 1);
        delete first;
        delete second;
        delete plain;
    }
    // Looked up outside the block because app has to be destroyed before its classes are gone.
    WNDCLASS wc;
    EXPECT_FALSE(GetClassInfo(Module, "FrameworkTestClass", &wc)) << "the program's classes go when it ends";
}

// Paint runs between BeginPaint and EndPaint: it gets the painting context of the invalid part, and what it
// draws shows; afterwards nothing is left to paint.
class TPaintedWindow : public TWindow {
public:
    TPaintedWindow() : TWindow(nullptr, "painted") {
        // A popup without a border has a client area as large as the window, so the first rcPaint
        // ends at 40 and 30; WS_VISIBLE makes a call to Show unnecessary.
        Attr.Style = WS_POPUP | WS_VISIBLE;
        Attr.X = 50, Attr.Y = 60, Attr.W = 40, Attr.H = 30;
    }
    void Paint(HDC dc, PAINTSTRUCT& ps) override {
        Seen.push_back(ps.rcPaint);
        EXPECT_EQ(dc, ps.hdc);
        RECT area = {0, 0, 40, 30};
        HBRUSH brush = CreateSolidBrush(RGB(200, 0, 0));
        FillRect(dc, &area, brush);
        DeleteObject(brush);
    }
    std::vector<RECT> Seen;
};

TEST_F(WindowTreeTest, PaintDrawsBetweenBeginAndEndPaint) {
    TApplication app("Test", Module, HINSTANCE(), nullptr, SW_SHOW);
    auto* window = new TPaintedWindow;
    ASSERT_TRUE(window->Create());
    PumpUntilIdle();
    ASSERT_EQ(window->Seen.size(), 1u);
    EXPECT_EQ(window->Seen[0].right, 40);
    EXPECT_EQ(window->Seen[0].bottom, 30);
    EXPECT_FALSE(GetUpdateRect(window->HWindow, nullptr, FALSE)) << "EndPaint left the window valid";
    // The window starts at (50, 60), so this screen point is (10, 10) inside it.
    display::TSurfaceId id = Screen.SurfaceAt(60, 70);
    const auto* surface = Screen.Surface(id);
    ASSERT_NE(surface, nullptr);
    // The surface holds red above green and blue, 200 being 0xC8, while RGB(200, 0, 0) itself is
    // 0x0000C8.
    EXPECT_EQ(Screen.PixelAt(id, 60 - surface->Desc.X, 70 - surface->Desc.Y), 0xC80000u);

    // Paint fills all 40 by 30 again whatever is invalid, so the narrower rectangle is looked for
    // in rcPaint, not in the pixels.
    RECT part = {10, 5, 20, 15};
    InvalidateRect(window->HWindow, &part, TRUE);
    PumpUntilIdle();
    ASSERT_EQ(window->Seen.size(), 2u);
    EXPECT_EQ(std::vector<int>(
                  {window->Seen[1].left, window->Seen[1].top, window->Seen[1].right, window->Seen[1].bottom}),
              std::vector<int>({10, 5, 20, 15}));
    delete window;
}

}   // namespace
