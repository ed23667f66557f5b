// SPDX-License-Identifier: MIT
// The about box in the running program, on the headless display: the ｉ button opens it over the tool
// panel, it shows the same box every time and leaves the picture alone, its controls sit where the dialog
// units put them, control 3 shows two centred lines, and a missing template gives the error box with -5.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "panel/panel_ids.h"
#include "platform/user/resources.h"
#include "tests/app/program_fixture.h"

namespace {

using TFrame = std::vector<uint32_t>;

// The shared program fixture, with the box on top and the frames of top-level windows.
class AboutBoxInProgram : public TProgramTest {
protected:
    // Runs the program; each step runs when the program next waits with nothing to do. The main window
    // is found first; the last step should end the program.
    int RunProgram(std::vector<TStep> steps) {
        steps.insert(steps.begin(), [this] { mainWindow = GetActiveWindow(); });
        return Run(std::move(steps), false);
    }

    HWND PanelControl(int id) { return GetDlgItem(GetDlgItem(mainWindow, ID_TOOLPANEL), id); }
    void ClickWindow(HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        Display->Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void Key(int vk) {
        Display->KeyDown(vk);
        Display->KeyUp(vk);
    }
    POINT ClientOrigin(HWND hwnd) {
        POINT p;
        ClientToScreen(hwnd, &p);
        return p;
    }
    // The box on top, if one is open: the active window when it is not the main window.
    HWND OpenBox() {
        HWND active = GetActiveWindow();
        return active && active != mainWindow && IsWindowVisible(active) ? active : HWND();
    }
    TFrame Frame(HWND topLevel) {
        const gdi::TSurface* pixels = Display->SurfacePixels(SurfaceOf(topLevel));
        if (!pixels) return TFrame();
        return TFrame(pixels->Pixels(), pixels->Pixels() + pixels->Width() * pixels->Height());
    }
    // The surface showing a top-level window: the visible one whose client area lies where the window's does.
    display::TSurfaceId SurfaceOf(HWND topLevel) {
        const POINT origin = ClientOrigin(topLevel);
        for (display::TSurfaceId id : Display->VisibleSurfaces()) {
            const auto* s = Display->Surface(id);
            if (s && s->Desc.X == origin.x && s->Desc.Y == origin.y) return id;
        }
        return 0;
    }
    // A short pen stroke on the canvas, so the picture is not blank.
    void DrawStroke() {
        const POINT o = ClientOrigin(mainWindow);
        Display->MovePointer(o.x + 100, o.y + 120);
        Display->Press();
        Display->MovePointer(o.x + 260, o.y + 200);
        Display->Release();
    }
    void Quit() { ClickWindow(PanelControl(ID_QUIT)); }

    HWND mainWindow;
};

std::string Cp932(const std::string& utf8) { return Utf8ToCp932(utf8); }

TEST_F(AboutBoxInProgram, OpenedTwiceShowsTheSameBoxAndLeavesThePicture) {
    TFrame blank, before, between, after, first, second;
    HWND boxes[2];
    const int status = RunProgram({
        [&] {
            blank = Frame(mainWindow);
            DrawStroke();
        },
        [&] {
            before = Frame(mainWindow);
            ClickWindow(PanelControl(ID_ABOUT));
        },
        [&] {
            boxes[0] = OpenBox();
            first = Frame(boxes[0]);
            Key(VK_RETURN);
        },
        [&] {
            EXPECT_FALSE(OpenBox());
            between = Frame(mainWindow);
            ClickWindow(PanelControl(ID_ABOUT));
        },
        [&] {
            boxes[1] = OpenBox();
            second = Frame(boxes[1]);
            Key(VK_ESCAPE);
        },
        [&] {
            EXPECT_FALSE(OpenBox());
            InvalidateRect(mainWindow, nullptr, TRUE);   // the canvas painted afresh from the picture
        },
        [&] {
            after = Frame(mainWindow);
            Quit();
        },
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(boxes[0]);
    ASSERT_TRUE(boxes[1]);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << "the second box looks different";
    ASSERT_FALSE(before.empty());
    EXPECT_FALSE(before == blank) << "the stroke drew nothing";
    EXPECT_TRUE(before == between) << "the picture changed under the first box";
    EXPECT_TRUE(before == after) << "the picture changed under the second box";
}

// Dialog units of FixedSys 9 (the 8 x 16 system font): x pixels = units * 8 / 4, y pixels = units * 16 / 8.
TEST_F(AboutBoxInProgram, PlacesFollowFromTheDialogUnits) {
    struct TPlace {
        int X, Y, W, H;
    };
    std::vector<TPlace> controls;
    std::vector<std::string> texts;
    POINT boxOrigin{}, panelOrigin{};
    RECT client{};
    char caption[64] = {};
    RunProgram({
        [&] { ClickWindow(PanelControl(ID_ABOUT)); },
        [&] {
            HWND box = OpenBox();
            ASSERT_TRUE(box);
            boxOrigin = ClientOrigin(box);
            panelOrigin = ClientOrigin(GetDlgItem(mainWindow, ID_TOOLPANEL));
            GetClientRect(box, &client);
            GetWindowText(box, caption, sizeof caption);
            for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                RECT r;
                GetWindowRect(c, &r);
                POINT p{r.left, r.top};
                ScreenToClient(box, &p);
                controls.push_back({p.x, p.y, r.right - r.left, r.bottom - r.top});
                char text[64] = {};
                GetWindowText(c, text, sizeof text);
                texts.push_back(text);
            }
            Key(VK_ESCAPE);
        },
        [&] { Quit(); },
    });
    EXPECT_EQ(boxOrigin.x - panelOrigin.x, 99 * 2);   // the owner is the tool panel
    EXPECT_EQ(boxOrigin.y - panelOrigin.y, 49 * 2);
    EXPECT_EQ(client.right - client.left, 149 * 2);
    EXPECT_EQ(client.bottom - client.top, 72 * 2);
    EXPECT_EQ(std::string(caption), Cp932("バージョン情報"));
    const TPlace expected[] = {
        {24, 16, 32, 32},   // the icons take their own size, 32 x 32
        {240, 16, 32, 32}, {84, 8, 128, 32}, {56, 56, 184, 16}, {60, 80, 176, 16}, {102, 112, 96, 28},
    };
    ASSERT_EQ(controls.size(), std::size(expected));
    for (size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE("control " + std::to_string(i + 1));
        EXPECT_EQ(controls[i].X, expected[i].X);
        EXPECT_EQ(controls[i].Y, expected[i].Y);
        EXPECT_EQ(controls[i].W, expected[i].W);
        EXPECT_EQ(controls[i].H, expected[i].H);
    }
    EXPECT_EQ(texts[2], Cp932("キブレル\nVersion 1.02"));
    EXPECT_EQ(texts[5], "&OK");
}

// Control 3 lies at (84, 8), 128 x 32 pixels: "キブレル" (64 pixels) on rows 8 to 23 and "Version 1.02"
// (96 pixels) on rows 24 to 39, each centred on column 148.
TEST_F(AboutBoxInProgram, ProductLinesAreTwoCentredLines) {
    TFrame frame;
    int width = 0;
    RunProgram({
        [&] { ClickWindow(PanelControl(ID_ABOUT)); },
        [&] {
            HWND box = OpenBox();
            ASSERT_TRUE(box);
            frame = Frame(box);
            RECT r;
            GetClientRect(box, &r);
            width = r.right - r.left;
            Key(VK_ESCAPE);
        },
        [&] { Quit(); },
    });
    ASSERT_EQ(width, 298);
    ASSERT_EQ(frame.size(), 298u * 144u);
    const uint32_t paper = frame[8 * width + 84];
    struct TLine {
        int Top, Bottom, Left, Right;   // rows and the columns the text may take, right and bottom exclusive
    } lines[] = {{8, 24, 116, 180}, {24, 40, 100, 196}};
    for (const TLine& line : lines) {
        SCOPED_TRACE("line at row " + std::to_string(line.Top));
        int inkLeft = width, inkRight = -1;
        for (int y = line.Top; y < line.Bottom; ++y)
            for (int x = 84; x < 84 + 128; ++x)
                if (frame[y * width + x] != paper) inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
        ASSERT_GE(inkRight, 0) << "no text on this line";
        EXPECT_GE(inkLeft, line.Left);
        EXPECT_LT(inkRight, line.Right);
        EXPECT_LE(inkLeft, line.Left + 3);   // the text fills its width: 4 wide or 12 narrow characters
        EXPECT_GE(inkRight, line.Right - 4);
    }
}

TEST_F(AboutBoxInProgram, MissingTemplateGivesTheErrorBoxAndYesCarriesOn) {
    user::RemoveResource(Module, "ABOUTDIALOG");
    TFrame before, after;
    std::vector<std::string> boxTexts;
    bool boxOpenAfterwards = true;
    const int status = RunProgram({
        [&] { DrawStroke(); },
        [&] { before = Frame(mainWindow), ClickWindow(PanelControl(ID_ABOUT)); },
        [&] {
            HWND box = OpenBox();
            ASSERT_TRUE(box);
            char text[128];
            GetWindowText(box, text, sizeof text);
            boxTexts.push_back(text);
            for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                GetWindowText(c, text, sizeof text);
                boxTexts.push_back(text);
            }
            ClickWindow(GetDlgItem(box, IDYES));
        },
        [&] {
            boxOpenAfterwards = bool(OpenBox());
            after = Frame(mainWindow);
            Quit();
        },
    });
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(boxTexts.empty());
    EXPECT_EQ(boxTexts[0], "Kivrel");
    const std::string message = Cp932("エラー発生: エラーコード = -5\n続行しますか?");
    EXPECT_NE(std::find(boxTexts.begin(), boxTexts.end(), message), boxTexts.end());
    EXPECT_FALSE(boxOpenAfterwards);
    EXPECT_TRUE(before == after) << "the picture changed";
}

TEST_F(AboutBoxInProgram, MissingTemplateAndNoEndsTheProgram) {
    user::RemoveResource(Module, "ABOUTDIALOG");
    bool answered = false;
    const int status = RunProgram({
        [&] { ClickWindow(PanelControl(ID_ABOUT)); },
        [&] {
            HWND box = OpenBox();
            ASSERT_TRUE(box);
            ClickWindow(GetDlgItem(box, IDNO));
            answered = true;
        },
    });
    EXPECT_TRUE(answered);
    EXPECT_EQ(status, -5);   // the framework's quit message carries the code
}

}   // namespace
