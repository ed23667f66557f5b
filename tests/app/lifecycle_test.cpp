// SPDX-License-Identifier: MIT
// Start-up and shutdown: the quit button and the desktop's close both end the run with 0 and leave no
// window, device context, graphics object or memory block behind; a main window that cannot be made
// gives the framework's error box and -3 (-4 when the framework cannot start at all).
#include <gtest/gtest.h>

#include "app/picture_app.h"
#include "app/win_main.h"
#include "panel/brushes.h"
#include "panel/panel_ids.h"
#include "platform/framework/owl.h"
#include "platform/framework/test_hooks.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/test_hooks.h"
#include "platform/user/test_hooks.h"
#include "tests/app/program_fixture.h"

namespace {

using Lifecycle = TProgramTest;

// The program's application, except that the window object allocated right after the main window's
// (its tool panel) cannot be had.
class TPanelStarvedApp : public TPictureApp {
public:
    using TPictureApp::TPictureApp;
    void InitMainWindow() override {
        TPictureApp::InitMainWindow();
        framework::testhooks::FailNextWindowAllocation(true);
    }
};

TEST_F(Lifecycle, QuitButtonAndDesktopCloseEndWithZeroAndLeaveNothingBehind) {
    // A first run lets the platform make what it keeps for good (its cached control brush).
    EXPECT_EQ(Run({}), 0);
    for (const bool byButton : {true, false}) {
        const int objects = gdi::testhooks::LiveObjectCount();
        const int blocks = user::testhooks::LiveGlobalBlockCount();
        const int result = Run({[&] {
                                   EXPECT_TRUE(FaceBrush);
                                   if (byButton)
                                       ClickControl(ID_QUIT);
                                   else
                                       Display->RequestClose(MainSurface());
                               }},
                               false);
        EXPECT_EQ(result, 0) << byButton;
        EXPECT_EQ(user::testhooks::LiveWindowCount(), 0) << byButton;
        EXPECT_EQ(user::testhooks::OpenDCCount(), 0) << byButton;
        EXPECT_EQ(gdi::testhooks::LiveObjectCount(), objects)
            << byButton;   // pens, brushes and the class brush are gone
        EXPECT_EQ(user::testhooks::LiveGlobalBlockCount(), blocks) << byButton;
        EXPECT_FALSE(FaceBrush);
    }
}

TEST_F(Lifecycle, TheDesktopsQuitEndsTheRunAlsoWithABoxOpen) {
    // A termination signal (a logout) reaches the program as the display's quit event: with the picture
    // alone and with the about box's modal loop running, the run ends with 0 and
    // leaves no window behind.
    EXPECT_EQ(Run({}), 0);
    for (const int box : {0, 1}) {
        int shownBefore = 0;
        std::vector<TStep> steps;
        if (box == 1) steps.push_back([&] { ClickControl(ID_ABOUT); });
        steps.push_back([&] {
            shownBefore = static_cast<int>(Display->VisibleSurfaces().size());
            Display->EndSession();
        });
        const int result = Run(steps, false);
        EXPECT_EQ(result, 0) << box;
        EXPECT_EQ(shownBefore, 1 + box) << "the about box was open";
        EXPECT_EQ(user::testhooks::LiveWindowCount(), 0) << box;
        EXPECT_EQ(user::testhooks::OpenDCCount(), 0) << box;
    }
}

TEST_F(Lifecycle, CommandLineIsIgnored) {
    char commandLine[] = "picture.txt --help";
    Display->WhenIdle([this] { ClickControl(ID_QUIT); });
    EXPECT_EQ(WinMain(Module, HINSTANCE(), commandLine, SW_SHOWNORMAL), 0);
}

TEST_F(Lifecycle, FailureBeforeTheLoopGivesTheErrorBoxAndItsCode) {
    struct TCase {
        const char* Name;
        void (*Fault)();
        int Boxes;   // -5 then -3 when the platform refuses the window
        int Status;
    };
    const TCase cases[] = {
        {"allocation", [] { framework::testhooks::FailNextWindowAllocation(true); }, 1, -3},
        {"window refused", [] { user::testhooks::FailNextCreateWindow(); }, 2, -3},
        {"window procedure", [] { framework::testhooks::FailNextProcInstance(true); }, 1, -4},
    };
    for (const TCase& c : cases) {
        c.Fault();
        int boxes = 0;
        std::vector<TStep> steps;
        for (int i = 0; i < c.Boxes; ++i)
            steps.push_back([&, i] {
                const std::vector<display::TSurfaceId> shown = Display->VisibleSurfaces();
                ASSERT_EQ(shown.size(), 1u) << c.Name << i;
                EXPECT_EQ(Display->Surface(shown.front())->Desc.TitleUtf8, "Kivrel") << c.Name;
                EXPECT_EQ(MainSurface(), 0u) << "no main window opens";
                ++boxes;
                Display->KeyDown(VK_RETURN);
                Display->KeyUp(VK_RETURN);
            });
        const int result = Run(steps, false);
        EXPECT_EQ(result, c.Status) << c.Name;
        EXPECT_EQ(boxes, c.Boxes) << c.Name;
        EXPECT_EQ(user::testhooks::LiveWindowCount(), 0) << c.Name;
        framework::testhooks::FailNextWindowAllocation(false);
        framework::testhooks::FailNextProcInstance(false);
        user::testhooks::ClearFaults();
    }
}

TEST_F(Lifecycle, AMainWindowMissingItsPanelOrAControlIsReportedAndLeavesNothing) {
    // Every window of the start-up refused in turn (the main window, the panel, each control and the
    // parts of the box), and the panel's object not had at all: the framework reports the child it could
    // not make and then the main window, no window opens, and the run ends with -3 leaving nothing behind.
    int windows = 0;
    EXPECT_EQ(Run({[&] { windows = user::testhooks::LiveWindowCount(); }}), 0);
    ASSERT_GT(windows, 10);
    const int objects = gdi::testhooks::LiveObjectCount();
    const int blocks = user::testhooks::LiveGlobalBlockCount();
    for (int failing = 0; failing <= windows; ++failing) {
        const bool panelObject = failing == windows;   // the last round: no window refused, no panel object
        int boxes = 0;
        auto answerBox = [&] {
            const std::vector<display::TSurfaceId> shown = Display->VisibleSurfaces();
            ASSERT_EQ(shown.size(), 1u) << failing;
            EXPECT_EQ(Display->Surface(shown.front())->Desc.TitleUtf8, "Kivrel")
                << failing << ": only the error box";
            ++boxes;
            Display->KeyDown(VK_RETURN);
            Display->KeyUp(VK_RETURN);
        };
        int result = 0;
        if (!panelObject) {
            user::testhooks::InjectFault(user::testhooks::TFault::CreateWindow, failing);
            result = Run({answerBox, answerBox}, false);
            user::testhooks::ClearFaults();
        } else {
            Display->WhenIdle([&] {
                answerBox();
                Display->WhenIdle(answerBox);
            });
            char commandLine[] = "";
            TPanelStarvedApp application("Kivrel", Module, HINSTANCE(), commandLine, SW_SHOWNORMAL);
            NullBrush = HBRUSH(GetStockObject(NULL_BRUSH));
            FaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
            application.Run();
            DeleteObject(FaceBrush);
            FaceBrush = HBRUSH();
            result = application.Status;
        }
        EXPECT_EQ(result, -3) << failing;
        EXPECT_EQ(boxes, 2) << failing << ": the failed window's code, then -3";
        EXPECT_EQ(user::testhooks::LiveWindowCount(), 0) << failing;
        EXPECT_EQ(user::testhooks::OpenDCCount(), 0) << failing;
        EXPECT_EQ(user::testhooks::LiveGlobalBlockCount(), blocks) << failing;
        EXPECT_EQ(gdi::testhooks::LiveObjectCount(), objects) << failing;
    }
}

}   // namespace
