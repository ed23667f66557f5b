// Start-up and shutdown: the quit button and the desktop's close both end the run with 0 and leave no
// window, device context, graphics object or memory block behind; a main window that cannot be made
// gives the framework's error box and -3 (-4 when the framework cannot start at all).
#include <gtest/gtest.h>

#include "app/win_main.h"
#include "panel/brushes.h"
#include "panel/panel_ids.h"
#include "platform/framework/owl.h"
#include "platform/gdi/surface.h"
#include "platform/user/faults.h"
#include "tests/app/program_fixture.h"

namespace {

using Lifecycle = TProgramTest;

TEST_F(Lifecycle, QuitButtonAndDesktopCloseEndWithZeroAndLeaveNothingBehind)
{
    // A first run lets the platform make what it keeps for good (its cached control brush).
    EXPECT_EQ(Run({}), 0);
    for (const bool byButton : {true, false}) {
        const int objects = gdi::LiveObjectCount();
        const int blocks = user::LiveGlobalBlockCount();
        const int result = Run({[&] {
            EXPECT_TRUE(FaceBrush);
            if (byButton)
                ClickControl(ID_QUIT);
            else
                Display->RequestClose(MainSurface());
        }}, false);
        EXPECT_EQ(result, 0) << byButton;
        EXPECT_EQ(user::LiveWindowCount(), 0) << byButton;
        EXPECT_EQ(user::OpenDCCount(), 0) << byButton;
        EXPECT_EQ(gdi::LiveObjectCount(), objects) << byButton;   // pens, brushes and the class brush are gone
        EXPECT_EQ(user::LiveGlobalBlockCount(), blocks) << byButton;
        EXPECT_FALSE(FaceBrush);
    }
}

TEST_F(Lifecycle, CommandLineIsIgnored)
{
    char commandLine[] = "picture.txt --help";
    Display->WhenIdle([this] { ClickControl(ID_QUIT); });
    EXPECT_EQ(WinMain(Module, HINSTANCE(), commandLine, SW_SHOWNORMAL), 0);
}

TEST_F(Lifecycle, FailureBeforeTheLoopGivesTheErrorBoxAndItsCode)
{
    struct TCase {
        const char* Name;
        void (*Fault)();
        int Boxes;   // -5 then -3 when the platform refuses the window
        int Status;
    };
    const TCase cases[] = {
        {"allocation", [] { framework::FailNextWindowAllocation(true); }, 1, -3},
        {"window refused", [] { user::FailNextCreateWindow(); }, 2, -3},
        {"window procedure", [] { framework::FailNextProcInstance(true); }, 1, -4},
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
        EXPECT_EQ(user::LiveWindowCount(), 0) << c.Name;
        framework::FailNextWindowAllocation(false);
        framework::FailNextProcInstance(false);
        user::ClearFaults();
    }
}

}  // namespace
