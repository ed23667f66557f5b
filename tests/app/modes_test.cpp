// SPDX-License-Identifier: MIT
// Erase mode, cursors, the pick and the panel commands, driven as a user would: each tool's cursor over
// the canvas, the erase cursor under Shift (not for the copy tool), the arrow beyond the canvas of an
// enlarged window, a Shift released elsewhere, the right-button pick, 消 and the character box's notices.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "panel/panel_ids.h"
#include "platform/user/resources.h"
#include "platform/user/test_hooks.h"
#include "tests/app/program_fixture.h"

namespace {

using Modes = TProgramTest;

// The two-byte code of ●. The box holds it when a run starts, so it is what a drag draws until
// another character is picked.
constexpr Cell CIRCLE{0x81, 0x9C};

// Records the panel's commands on their way into the main window.
struct TCommandSpy {
    // Static because a window procedure is a plain function with no object to reach. The spy can
    // therefore watch one window at a time.
    static inline WNDPROC Original = nullptr;
    static inline std::vector<std::pair<WPARAM, LPARAM>> Seen;
    static inline int Paints = 0;
    // Notes the message, then hands it to the saved procedure unchanged, so the window behaves as
    // it would without the spy.
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_PANELCOMMAND) Seen.emplace_back(wParam, lParam);
        if (message == WM_PAINT) ++Paints;
        return CallWindowProc(Original, hwnd, message, wParam, lParam);
    }
    // The old procedure has to be saved before the new one is set, since Proc forwards to it. A
    // second Install on the same window without a Remove would save Proc itself, which would then
    // call itself without end.
    static void Install(HWND hwnd) {
        // The records are static and outlive a run, so they are emptied here. Both counts start
        // from this moment, not from the start of the run.
        Seen.clear();
        Paints = 0;
        Original = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWL_WNDPROC));
        SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc));
    }
    static void Remove(HWND hwnd) { SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Original)); }
    // A command counts if its code matches and its lParam is 0; the same code with another lParam
    // is passed over.
    static bool Saw(WPARAM code) {
        for (auto [w, l] : Seen)
            if (w == code && l == 0) return true;
        return false;
    }
};

// The display shows the cursor resource's picture.
::testing::AssertionResult Shows(const display::THeadlessDisplay& d, HCURSOR cursor, const char* name) {
    // The cursor is compared by content, hot spot and both bit masks, because the display holds a
    // shape and not the handle. Two cursors with the same picture could not be told apart here.
    const user::TCursorImage* image = user::CursorImageOf(cursor);
    const display::TCursorShape* shown = d.CurrentCursor();
    if (!image) return ::testing::AssertionFailure() << name << " was not loaded";
    // The display reports the arrow as no shape at all, so a null here is an answer and not an
    // error.
    if (!shown) return ::testing::AssertionFailure() << "the arrow shows, not " << name;
    if (shown->HotX != image->HotX || shown->HotY != image->HotY || shown->AndBits != image->AndBits ||
        shown->XorBits != image->XorBits)
        return ::testing::AssertionFailure() << "another cursor shows, not " << name;
    return ::testing::AssertionSuccess();
}

// The list searched holds the erase cursor as well as the tools' own, so false means that neither
// kind shows. The name is empty because the failure text is dropped.
bool ShowsAnyToolCursor(const display::THeadlessDisplay& d, const TPictureWindow& w) {
    for (HCURSOR c : w.Cursors())
        if (Shows(d, c, "")) return true;
    return false;
}

TEST_F(Modes, EachToolShowsItsCursorOverTheCanvasAndTheArrowBeyondIt) {
    std::vector<TStep> steps;
    for (int16_t tool = 0; tool < TOOL_COUNT; ++tool) {
        // The steps run after the loop has ended, so each one must hold its own copy of the tool
        // number; a reference would dangle.
        steps.push_back([this, tool] { SelectTool(tool); });
        steps.push_back([this, tool] {
            // SelectTool has left the pointer over the panel, so the new tool's cursor must not
            // show yet.
            EXPECT_FALSE(ShowsAnyToolCursor(*Display, Main())) << "over the panel";
            PointAtCell(10 + tool, 10);
        });
        steps.push_back(
            [this, tool] { EXPECT_TRUE(Shows(*Display, Main().Cursors()[tool], "the tool's cursor")) << tool; });
    }
    steps.push_back([this] { Display->Resize(MainSurface(), 760, Main().PanelHeight() + 480); });
    // Cells are 16 pixels wide, so x = 700 would be column 43: inside the 760-pixel window but to
    // the right of the canvas. The height is that of an ordinary row, so only the column is out of
    // range.
    steps.push_back([this] { PointAt(Main().HWindow, 700, Main().PanelHeight() + 100); });
    steps.push_back([this] {
        EXPECT_FALSE(ShowsAnyToolCursor(*Display, Main())) << "beyond the canvas";
        // A click of either button there does nothing.
        Press();
        Release();
        RightClick();
    });
    steps.push_back([this] {
        // A press beyond the canvas must start no drag, take no focus and draw nothing, and the
        // right click must leave the box's ● alone.
        const TPictureWindow& w = Main();
        EXPECT_EQ(w.Dragging(), 0);
        EXPECT_NE(GetFocus(), w.HWindow);
        EXPECT_EQ(0, memcmp(w.Grid().Bytes, TCellGrid().Bytes, sizeof w.Grid().Bytes));
        char text[3] = {};
        Box().GetText(text, 3);
        EXPECT_STREQ(text, "\x81\x9C");
        PointAtCell(5, 5);   // back over the canvas
    });
    // The loop's last choice is still in force. This check therefore relies on TOOL_COPY being the
    // last tool before TOOL_COUNT.
    steps.push_back([this] { EXPECT_TRUE(Shows(*Display, Main().Cursors()[TOOL_COPY], "the copy cursor")); });
    EXPECT_EQ(Run(steps), 0);
}

TEST_F(Modes, ShiftShowsTheEraseCursorExceptForTheCopyTool) {
    const int result = Run({
        [this] { ClickAt(Main().HWindow, 8, Main().PanelHeight() + 8); },   // the focus comes to the canvas
        [this] { Display->KeyDown(VK_SHIFT); },
        [this] {
            EXPECT_EQ(Main().EraseMode(), 1);
            EXPECT_TRUE(Shows(*Display, Main().Cursors()[CURSOR_ERASE], "the erase cursor"));
            // The second argument marks an automatic repeat. Erase mode is set by it and not
            // toggled, so it must still be 1 in the next step.
            Display->KeyDown(VK_SHIFT, true);   // held: the same again
        },
        [this] {
            EXPECT_EQ(Main().EraseMode(), 1);
            Display->KeyUp(VK_SHIFT);
        },
        [this] {
            EXPECT_EQ(Main().EraseMode(), 0);
            // No tool has been chosen in this run, so this is the pen the program starts with.
            EXPECT_TRUE(Shows(*Display, Main().Cursors()[TOOL_PEN], "the pen cursor"));
            SelectTool(TOOL_COPY);
        },
        [this] { ClickAt(Main().HWindow, 8, Main().PanelHeight() + 8); },
        [this] {
            EXPECT_TRUE(Shows(*Display, Main().Cursors()[TOOL_COPY], "the copy cursor"));
            Display->KeyDown(VK_SHIFT);
        },
        [this] {
            EXPECT_EQ(Main().EraseMode(), 1) << "erase mode is on for every tool";
            EXPECT_TRUE(Shows(*Display, Main().Cursors()[TOOL_COPY], "the copy cursor under Shift"));
            // Pressing Shift and moving the pointer can each set the cursor, so the copy tool's
            // exception is checked after both.
            PointAtCell(20, 20);
        },
        [this] {
            EXPECT_TRUE(Shows(*Display, Main().Cursors()[TOOL_COPY], "the copy cursor under Shift, moved"));
            Display->KeyUp(VK_SHIFT);
        },
    });
    EXPECT_EQ(result, 0);
}

TEST_F(Modes, ShiftOverThePanelChangesTheCursorOnlyOnEnteringTheCanvas) {
    const int result = Run({
        [this] { ClickAt(Main().HWindow, 8, Main().PanelHeight() + 8); },
        [this] { PointAt(Panel().HWindow, 3 * Panel().ButtonWidth + 5, 5); },   // over the panel's face
        [this] { Display->KeyDown(VK_SHIFT); },
        [this] {
            EXPECT_EQ(Main().EraseMode(), 1);
            EXPECT_FALSE(ShowsAnyToolCursor(*Display, Main()));
            PointAtCell(3, 3);
        },
        [this] {
            EXPECT_TRUE(Shows(*Display, Main().Cursors()[CURSOR_ERASE], "the erase cursor"));
            Display->KeyUp(VK_SHIFT);
        },
    });
    EXPECT_EQ(result, 0);
}

TEST_F(Modes, ShiftReleasedDuringADragOutsideTheWindowBringsTheToolCursorBack) {
    const int result = Run({
        [this] { SelectTool(TOOL_LINE); },
        [this] {
            PointAtCell(5, 5);
            Press();
            Display->KeyDown(VK_SHIFT);
            // Windows sends no WM_SETCURSOR while the mouse is captured, so out here a change of
            // cursor cannot wait for that message and has to follow from the key itself.
            PointAtCell(-8, -8);   // outside the window, still captured
        },
        [this] {
            EXPECT_TRUE(Shows(*Display, Main().Cursors()[CURSOR_ERASE], "the erase cursor"));
            Display->KeyUp(VK_SHIFT);
        },
        [this] {
            EXPECT_EQ(Main().EraseMode(), 0);
            EXPECT_TRUE(Shows(*Display, Main().Cursors()[TOOL_LINE], "the line cursor"));
            Release();
        },
    });
    EXPECT_EQ(result, 0);
}

TEST_F(Modes, ShiftReleasedInTheCharacterBoxLeavesEraseModeOn) {
    const Cell bar{0x84, 0xAA};   // ━
    const int result = Run({
        [&] {
            TPictureWindow& w = Main();
            // Put writes to the grid without drawing, hence the InvalidateRect below to bring the
            // window into line.
            w.GridForTest().Put(4, 4, bar);
            w.GridForTest().Put(5, 5, bar);
            InvalidateRect(w.HWindow, nullptr, TRUE);
            // 300 / 16 gives 18, so this click also draws ● at cell (18, 18), which the next step
            // checks.
            ClickAt(w.HWindow, 300, w.PanelHeight() + 300);   // focus to the canvas
        },
        [&] {
            EXPECT_EQ(Main().Grid().Get(18, 18), CIRCLE);
            Display->KeyDown(VK_SHIFT);
            ClickAt(Box().HWindow, 6, 6);   // the focus goes into the box
            // The release goes to the box, which has the focus. The main window does not see it
            // and stays in erase mode although the key is up.
            Display->KeyUp(VK_SHIFT);       // and the release with it
        },
        [&] {
            EXPECT_EQ(Main().EraseMode(), 1);
            // The press brings the focus back but does not look at the key's real state, so the
            // two bars are erased with Shift up.
            DragCells({{4, 4}, {5, 5}});   // the next drag erases
        },
        [&] {
            const TPictureWindow& w = Main();
            EXPECT_EQ(w.Grid().Get(4, 4), BLANK_CELL);
            EXPECT_EQ(w.Grid().Get(5, 5), BLANK_CELL);
            // It takes a release that reaches the main window to end the mode, so the key is
            // pressed again just to be let go there.
            Display->KeyDown(VK_SHIFT);   // pressed and released with the focus on the window
            Display->KeyUp(VK_SHIFT);
        },
        [&] {
            EXPECT_EQ(Main().EraseMode(), 0);
            DragCells({{6, 6}});
        },
        [&] { EXPECT_EQ(Main().Grid().Get(6, 6), CIRCLE); },
    });
    EXPECT_EQ(result, 0);
}

// With the desktop's repeat (500 ms, then every 40), Shift held while the focus is elsewhere (the box at
// start-up, the 消 button) repeats to the box or button until the press gives the canvas the focus; the
// next repeat reaches the canvas and the drag erases from there on. The cell under the press keeps ●.
TEST_F(Modes, ShiftHeldBeforeThePressErasesFromTheFirstRepeatAfterIt) {
    // Both cases start with the focus away from the canvas: 0 leaves it where start-up put it,
    // ID_CLEAR moves it to the button.
    const struct {
        const char* Focus;
        int Control;   // clicked first: 0 none
    } cases[] = {{"the box at start-up", 0}, {"the clear button", ID_CLEAR}};
    for (const auto& c : cases) {
        const int result = Run({
            [&] {
                Display->SetKeyRepeat(500, 40);
                if (c.Control) ClickControl(c.Control);
            },
            [&] { Display->KeyDown(VK_SHIFT); },
            [&] { Display->AdvanceClock(600); },   // the first repeats reach the focus of before
            [&] {
                EXPECT_EQ(Main().EraseMode(), 0) << c.Focus;
                PointAtCell(0, 2);
                // The mode is still off at the press, so cell (0, 2) is drawn with ●.
                Press();
            },
            [&] { Display->AdvanceClock(40); },   // the first repeat after the press
            [&] {
                EXPECT_EQ(Main().EraseMode(), 1) << c.Focus;
                // The pointer visits the columns one at a time. The grid began empty, so blanks in
                // 1 to 11 prove that the drag was no longer drawing; otherwise they would hold ●.
                for (int16_t col = 1; col <= 11; ++col) PointAtCell(col, 2);
                Release();
                Display->KeyUp(VK_SHIFT);
            },
            [&] {
                const TPictureWindow& w = Main();
                EXPECT_EQ(w.Grid().Get(0, 2), CIRCLE) << c.Focus;
                for (int16_t col = 1; col <= 11; ++col)
                    EXPECT_EQ(w.Grid().Get(col, 2), BLANK_CELL) << c.Focus << col;
            },
        });
        EXPECT_EQ(result, 0) << c.Focus;
    }
}

TEST_F(Modes, PickPutsTheCellIntoTheBox) {
    const Cell thick{0x84, 0xAB};   // ┃, list item 2
    const int result = Run({
        [&] {
            PointAtCell(7, 7);
            RightClick();   // an empty cell
        },
        [&] {
            TComboBox& box = Box();
            char text[3] = {};
            box.GetText(text, 3);
            // An empty cell is picked as the ideographic space, a two-byte character like the
            // others.
            EXPECT_STREQ(text, "\x81\x40");
            int start = -1, end = -1;
            box.GetEditSel(start, end);
            // The selection is counted in bytes: 0 to 2 covers the one character, so typing would
            // replace it.
            EXPECT_EQ(start, 0);
            EXPECT_EQ(end, 2);
            EXPECT_EQ(box.GetCount(), 12);
            // The drawing character is still empty because no drag has started; a press takes it
            // from the box.
            EXPECT_STREQ(Main().CurrentChar(), "") << "the pick does not change the drawing character";
            // A bar is put there first, since drawing a blank on an empty cell would leave nothing
            // to see.
            Main().GridForTest().Put(9, 9, Cell{0x84, 0xAA});
            DragCells({{9, 9}});   // draws the ideographic space and adds it at the top
        },
        [&] {
            TComboBox& box = Box();
            EXPECT_EQ(Main().Grid().Get(9, 9), BLANK_CELL);
            EXPECT_EQ(box.GetCount(), 13);
            char item[3] = {};
            box.GetString(item, 0);
            EXPECT_STREQ(item, "\x81\x40");
            Main().GridForTest().Put(2, 3, thick);
            PointAtCell(2, 3);
            RightClick();
        },
        [&] {
            TComboBox& box = Box();
            // ┃ was item 2, counted from 0; the blank added at the top moves it to 3.
            EXPECT_EQ(box.GetSelIndex(), 3) << "the existing item ┃, after the added blank";
            char text[3] = {};
            box.GetText(text, 3);
            EXPECT_STREQ(text, "\x84\xAB");
            DragCells({{12, 3}});
        },
        [&] {
            // The drawn character is already in the list, so the count stays at 13.
            EXPECT_EQ(Box().GetCount(), 13);
            EXPECT_EQ(Main().Grid().Get(12, 3), thick);
        },
    });
    EXPECT_EQ(result, 0);
}

TEST_F(Modes, PickDuringADragChangesTheBoxNotTheDrag) {
    const int result = Run({
        [&] { SelectTool(TOOL_LINE); },
        [&] {
            Main().GridForTest().Put(20, 5, Cell{0x84, 0xAA});   // ━
            PointAtCell(2, 10);
            Press();
            PointAtCell(3, 10);
            PointAtCell(-4, -4);   // outside the grid and the window: a pick here picks nothing
            RightClick();
        },
        [&] {
            char text[3] = {};
            Box().GetText(text, 3);
            EXPECT_STREQ(text, "\x81\x9C") << "nothing read from outside the grid";
            PointAtCell(20, 5);
            // The pick happens in mid-drag and puts ━ into the box, but the line took its
            // character at the press and must finish with ●.
            RightClick();   // inside the grid: picked
            PointAtCell(6, 10);
            Release();
        },
        [&] {
            const TPictureWindow& w = Main();
            char text[3] = {};
            Box().GetText(text, 3);
            EXPECT_STREQ(text, "\x84\xAA");
            const TCellGrid expected = WithShape(TCellGrid(), TOOL_LINE, {2, 10}, {6, 10}, CIRCLE);
            for (int16_t col = 2; col <= 6; ++col)
                EXPECT_EQ(w.Grid().Get(col, 10), expected.Get(col, 10))
                    << "the drag goes on with its start's character";
            // The line's moving end was on this cell for a moment. The bar must survive, since
            // only the shape at the release goes into the grid.
            EXPECT_EQ(w.Grid().Get(20, 5), (Cell{0x84, 0xAA}));
            EXPECT_EQ(w.Dragging(), 0);
        },
    });
    EXPECT_EQ(result, 0);
}

TEST_F(Modes, ClearBlanksTheCanvasAndOtherCommandsDoNothing) {
    const int result = Run(Join({
        {[this] { SelectTool(TOOL_BLOCK); },
         [this] {
             // Installed after the tool is chosen, so the records cover the drag and the clear
             // button but not the choice.
             TCommandSpy::Install(Main().HWindow);
             DragCells({{2, 2}, {30, 20}});
         },
         [this] {
             ASSERT_EQ(Main().Grid().Get(10, 10), CIRCLE);
             EXPECT_TRUE(CanvasShowsGrid("block"));
             ClickControl(ID_CLEAR);
         },
         [this] {
             const TPictureWindow& w = Main();
             EXPECT_EQ(0, memcmp(w.Grid().Bytes, TCellGrid().Bytes, sizeof w.Grid().Bytes));
             EXPECT_TRUE(CanvasShowsGrid("cleared"));
             EXPECT_EQ(user::testhooks::OpenDCCount(), 0);
             EXPECT_TRUE(TCommandSpy::Saw(PC_CLEAR));
             // The count runs from Install, so it covers the block's drag as well as the clearing.
             EXPECT_EQ(TCommandSpy::Paints, 0) << "drawn at once, without a paint message";
             // Gives the commands that follow something to destroy: if one of them cleared the
             // canvas, this ● would be gone.
             Main().GridForTest().Put(1, 1, CIRCLE);
             InvalidateRect(Main().HWindow, nullptr, TRUE);
         },
         [this] {
             TPictureWindow& w = Main();
             const int16_t tool = CurrentTool;
             for (WPARAM code : {PC_CHARBOX, WPARAM(0), WPARAM(201), WPARAM(999)})
                 SendMessage(w.HWindow, WM_PANELCOMMAND, code, 0);
             EXPECT_EQ(w.Grid().Get(1, 1), CIRCLE);
             EXPECT_EQ(CurrentTool, tool);
             EXPECT_EQ(w.EraseMode(), 0);
             // Typing into the box and opening its list notify the panel, and nothing changes here.
             TypeIntoBox("A");
             Box().ShowList();
         },
         [this] {
             Box().HideList();
             EXPECT_TRUE(TCommandSpy::Saw(PC_CHARBOX)) << "the box's notices reach the main window";
             // The window gets its own procedure back before the repaint check that Join adds
             // after these steps.
             TCommandSpy::Remove(Main().HWindow);
             EXPECT_EQ(Main().Grid().Get(1, 1), CIRCLE);
             EXPECT_TRUE(IsWindow(Main().HWindow));
         }},
        ExpectFreshPaint("commands"),
    }));
    EXPECT_EQ(result, 0);
}

}   // namespace
