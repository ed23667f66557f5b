// SPDX-License-Identifier: MIT
// Drawing with the mouse, for every tool and four gestures: after the release the grid holds exactly the
// rasteriser's cells (the pen: the cells under the reported points), and the screen equals a fresh
// paint of the grid, so no rubber band is left anywhere. Also Shift half-way through a pen drag, and a
// press that finds the last drag never released.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "panel/panel_ids.h"
#include "platform/user/test_hooks.h"
#include "tests/app/program_fixture.h"

namespace {

constexpr Cell CIRCLE{0x81, 0x9C};   // ●, item 0 of the character box

struct TGesture {
    const char* Name;
    std::vector<TCellPos> Cells;   // press, moves, release
};

const TGesture GESTURES[] = {
    {"one_cell", {{5, 5}, {5, 5}}},
    {"inside", {{3, 4}, {5, 5}, {9, 7}, {12, 9}}},
    {"leaves_and_returns", {{10, 10}, {4, 3}, {-3, -2}, {-6, 30}, {48, 30}, {50, 12}, {15, 12}}},
    {"release_outside", {{30, 20}, {36, 23}, {40, 26}, {45, 30}}},
    {"above_canvas", {{6, 2}, {8, 0}, {9, -1}, {12, -3}}},
};

std::string NameOf(const ::testing::TestParamInfo<std::tuple<int16_t, int>>& info) {
    static const char* const tools[] = {"pen", "line", "frame", "block", "ellipse", "copy"};
    return std::string(tools[std::get<0>(info.param)]) + "_" + GESTURES[std::get<1>(info.param)].Name;
}

class DragEveryTool : public TProgramTest, public ::testing::WithParamInterface<std::tuple<int16_t, int>> {};

TEST_P(DragEveryTool, GridHoldsTheShapeAndTheScreenAFreshPaint) {
    const int16_t tool = std::get<0>(GetParam());
    const TGesture& gesture = GESTURES[std::get<1>(GetParam())];
    // The cells the program sees: the pointer is put on each cell's centre, and a centre less than one
    // cell left of or above the canvas still lies in column or row 0 (truncation toward zero).
    auto seen = [this](TCellPos c) {
        const POINT p = Main().CellCentre(c);
        return Main().CellFromPoint(p.x, p.y);
    };
    const int result = Run(Join({
        {[&] { SelectTool(tool); },
         [&] {
             ASSERT_EQ(CurrentTool, tool);
             DragCells(gesture.Cells);
         },
         [&] {
             TPictureWindow& w = Main();
             const TCellPos anchor = seen(gesture.Cells.front());
             const TCellPos end = seen(gesture.Cells.back());
             EXPECT_EQ(w.Dragging(), 0);
             EXPECT_EQ(GetCapture(), HWND());
             EXPECT_EQ(user::testhooks::OpenDCCount(), 0) << "the drag's device context was released";
             TCellGrid expected;
             if (tool == TOOL_PEN) {
                 for (const TCellPos& c : gesture.Cells) expected.Put(seen(c).Col, seen(c).Row, CIRCLE);
             } else {
                 expected = WithShape(expected, tool, anchor, end, CIRCLE);
             }
             EXPECT_EQ(0, memcmp(w.Grid().Bytes, expected.Bytes, sizeof expected.Bytes));
             EXPECT_TRUE(CanvasShowsGrid("after_release"));
             if (tool == TOOL_COPY) {
                 char text[REGION_TEXT_SIZE];
                 const int n = expected.RegionText(anchor.Col, anchor.Row, end.Col, end.Row, text);
                 EXPECT_EQ(ClipboardBytes(n), std::string(text, n));
             }
         }},
        ExpectFreshPaint("after_release"),
    }));
    EXPECT_EQ(result, 0);
}

INSTANTIATE_TEST_SUITE_P(AllToolsAndGestures, DragEveryTool,
                         ::testing::Combine(::testing::Values(TOOL_PEN, TOOL_LINE, TOOL_FRAME, TOOL_BLOCK,
                                                              TOOL_ELLIPSE, TOOL_COPY),
                                            ::testing::Range(0, static_cast<int>(std::size(GESTURES)))),
                         NameOf);

using Drag = TProgramTest;

TEST_F(Drag, PreviewShowsDuringTheDragAndGoesAtTheRelease) {
    auto idle = std::make_shared<gdi::TSurface>(1, 1);
    auto dragging = std::make_shared<gdi::TSurface>(1, 1);
    const int result = Run({
        [&] { SelectTool(TOOL_FRAME); },
        [&] {
            *idle = Frame();
            PointAtCell(2, 2);
            Press();
            PointAtCell(8, 6);
        },
        [&] {
            TPictureWindow& w = Main();
            EXPECT_EQ(w.Dragging(), 1);
            EXPECT_EQ(GetCapture(), w.HWindow);
            EXPECT_EQ(GetFocus(), w.HWindow);
            EXPECT_EQ(w.LastPreview(), (TCellPos{8, 6}));
            // The rubber band inverts the canvas along the rectangle between the two centres (a pen two
            // pixels wide), and nothing inside it; the grid is untouched so far.
            const POINT a = w.CellCentre(TCellPos{2, 2});
            const POINT b = w.CellCentre(TCellPos{8, 6});
            const gdi::TSurface now = Frame();
            *dragging = now;
            auto inverted = [&](int x, int y) { return now.At(x, y) == (~idle->At(x, y) & 0xFFFFFF); };
            auto changedNear = [&](int x, int y, bool alongX) {
                for (int d = -2; d <= 1; ++d)
                    if (inverted(alongX ? x + d : x, alongX ? y : y + d)) return true;
                return false;
            };
            EXPECT_TRUE(changedNear(a.x, (a.y + b.y) / 2, true)) << "left edge";
            EXPECT_TRUE(changedNear(b.x, (a.y + b.y) / 2, true)) << "right edge";
            EXPECT_TRUE(changedNear((a.x + b.x) / 2, a.y, false)) << "top edge";
            EXPECT_TRUE(changedNear((a.x + b.x) / 2, b.y, false)) << "bottom edge";
            EXPECT_EQ(now.At((a.x + b.x) / 2, (a.y + b.y) / 2), idle->At((a.x + b.x) / 2, (a.y + b.y) / 2));
            EXPECT_EQ(w.Grid().Get(2, 2), BLANK_CELL);
            PointAtCell(8, 6);   // the same cell again: erased and drawn again, the picture stays
        },
        [&] {
            const TPictureWindow& w = Main();
            const POINT a = w.CellCentre(TCellPos{2, 2});
            const POINT b = w.CellCentre(TCellPos{8, 6});
            EXPECT_TRUE(Frame().At(a.x, (a.y + b.y) / 2) != idle->At(a.x, (a.y + b.y) / 2) ||
                        Frame().At(a.x + 1, (a.y + b.y) / 2) != idle->At(a.x + 1, (a.y + b.y) / 2))
                << "the band is still there";
            EXPECT_EQ(Frame().At((a.x + b.x) / 2, (a.y + b.y) / 2), idle->At((a.x + b.x) / 2, (a.y + b.y) / 2));
            PointAt(w.HWindow, 200, 4);   // over the panel: the band's far side lies in the panel's strip
        },
        [&] {
            const TPictureWindow& w = Main();
            EXPECT_EQ(w.LastPreview().Row, -2);
            const RECT strip{0, 0, w.CanvasRect().right, w.PanelHeight()};
            EXPECT_TRUE(SameSurface(Region(Frame(), strip), Region(*dragging, strip), "strip"))
                << "nothing drawn on the panel";
            const POINT a = w.CellCentre(TCellPos{2, 2});
            EXPECT_NE(Frame().At(a.x, w.PanelHeight() + 2), idle->At(a.x, w.PanelHeight() + 2))
                << "the band below it shows";
            Release();
        },
        [&] { EXPECT_TRUE(CanvasShowsGrid("frame_drawn")); },
    });
    EXPECT_EQ(result, 0);
}

TEST_F(Drag, MovesAndReleasesWithoutAPressChangeNothing) {
    auto before = std::make_shared<gdi::TSurface>(1, 1);
    const int result = Run({
        [&] {
            *before = Frame();
            PointAtCell(4, 4);
            PointAtCell(9, 9);
            Release();
        },
        [&] {
            const TPictureWindow& w = Main();
            EXPECT_EQ(w.Dragging(), 0);
            EXPECT_TRUE(SameSurface(Frame(), *before, "untouched"));
            EXPECT_TRUE(w.Grid().Get(4, 4) == BLANK_CELL && w.Grid().Get(9, 9) == BLANK_CELL);
        },
    });
    EXPECT_EQ(result, 0);
}

TEST_F(Drag, ShiftHalfWayThroughAPenDragErasesFromTheNextMove) {
    const Cell bar{0x84, 0xAA};   // ━
    const int result = Run(Join({
        {[&] {
             TPictureWindow& w = Main();
             for (int16_t col = 0; col < GRID_COLS; ++col) w.GridForTest().Put(col, 2, bar);
             InvalidateRect(w.HWindow, nullptr, TRUE);
         },
         [&] {
             PointAtCell(2, 2);
             Press();
             PointAtCell(3, 2);
             PointAtCell(4, 2);
             Display->KeyDown(VK_SHIFT);
             PointAtCell(5, 2);
             PointAtCell(6, 2);
             Display->KeyUp(VK_SHIFT);
             PointAtCell(7, 2);
             Release();
         },
         [&] {
             const TPictureWindow& w = Main();
             const Cell want[] = {bar, bar, CIRCLE, CIRCLE, CIRCLE, BLANK_CELL, BLANK_CELL, CIRCLE, bar};
             for (int16_t col = 0; col < 9; ++col) EXPECT_EQ(w.Grid().Get(col, 2), want[col]) << col;
             EXPECT_EQ(w.EraseMode(), 0);
             EXPECT_TRUE(CanvasShowsGrid("shift_pen"));
         }},
        ExpectFreshPaint("shift_pen"),
    }));
    EXPECT_EQ(result, 0);
}

// The release of a drag can be lost when another window takes the mouse. What comes next, a new drag or
// the clear command, first ends the old drag: its rubber band goes, its device context is given back,
// and the capture is taken only once.
TEST_F(Drag, AfterALostReleaseTheNextPressOrClearEndsTheOldDragCleanly) {
    for (const bool clear : {false, true}) {
        const int result = Run(Join({
            {[&] { SelectTool(TOOL_FRAME); },
             [&] {
                 PointAtCell(3, 3);
                 Press();
                 PointAtCell(8, 8);
             },
             [&] {
                 SetCapture(Panel().HWindow);   // another window takes the mouse: the release goes there
                 Release();
             },
             [&] {
                 ReleaseCapture();
                 EXPECT_EQ(Main().Dragging(), 1);
                 EXPECT_EQ(user::testhooks::OpenDCCount(), 1);
                 if (clear)
                     ClickControl(ID_CLEAR);
                 else
                     DragCells({{10, 10}, {11, 11}, {12, 12}});
             },
             [&] {
                 const TPictureWindow& w = Main();
                 EXPECT_EQ(w.Dragging(), 0) << clear;
                 EXPECT_EQ(user::testhooks::OpenDCCount(), 0) << clear << ": every device context was released";
                 EXPECT_EQ(GetCapture(), HWND()) << clear;
                 const TCellGrid expected =
                     clear ? TCellGrid() : WithShape(TCellGrid(), TOOL_FRAME, {10, 10}, {12, 12}, CIRCLE);
                 EXPECT_EQ(0, memcmp(w.Grid().Bytes, expected.Bytes, sizeof expected.Bytes)) << clear;
                 EXPECT_TRUE(CanvasShowsGrid(clear ? "cleared" : "second_drag"));
             }},
            ExpectFreshPaint(clear ? "cleared" : "second_drag"),
        }));
        EXPECT_EQ(result, 0);
    }
}

TEST_F(Drag, EveryPressMovesTheFocusAndRereadsTheBox) {
    const int result = Run({
        [&] { SelectTool(TOOL_COPY); },
        [&] {
            EXPECT_NE(GetFocus(), Main().HWindow);
            TypeIntoBox("\xE2\x94\x83");   // ┃
        },
        [&] {
            PointAtCell(1, 1);
            Press();
            Release();
        },
        [&] {
            EXPECT_EQ(GetFocus(), Main().HWindow);
            EXPECT_STREQ(Main().CurrentChar(), "\x84\xAB");
        },
    });
    EXPECT_EQ(result, 0);
}

}   // namespace
