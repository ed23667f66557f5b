// SPDX-License-Identifier: MIT
// The places the end-to-end scripts click, as tests/lib/panel_geometry.bash gives them, checked in the
// running program on the headless display: each place clicked hits what the file says is there, the
// canvas's cells lie where it says, and the colours it names are the ones drawn.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "panel/current_tool.h"
#include "panel/labels.h"
#include "panel/panel_ids.h"
#include "platform/controls/controls.h"
#include "tests/app/program_fixture.h"

namespace {

// The file's NAME=VALUE lines (the scripts' working directory, and the tests', is the source tree).
class TGeometry {
public:
    TGeometry() {
        std::ifstream in("tests/lib/panel_geometry.bash");
        const std::regex line(R"(^([A-Z][A-Z0-9_]*)=([0-9A-Fa-f]+)(\s.*)?$)");
        std::string text;
        std::smatch m;
        while (std::getline(in, text))
            if (std::regex_match(text, m, line)) values[m[1]] = m[2];
    }
    bool Empty() const { return values.empty(); }
    int operator[](const std::string& name) const { return std::stoi(Text(name)); }
    uint32_t Colour(const std::string& name) const { return std::stoul(Text(name), nullptr, 16); }

private:
    std::string Text(const std::string& name) const {
        auto it = values.find(name);
        if (it != values.end()) return it->second;
        ADD_FAILURE() << "the geometry file has no " << name;
        return "0";
    }
    std::map<std::string, std::string> values;
};

class PanelGeometry : public TProgramTest {
protected:
    void SetUp() override {
        TProgramTest::SetUp();
        ASSERT_FALSE(G.Empty()) << "tests/lib/panel_geometry.bash is missing or has no values";
    }
    // A point of the panel strip, in the main window's client area.
    void ClickStrip(int x) { ClickAt(Main().HWindow, x, G["KV_PANEL_Y"]); }
    void PointAtCellOfFile(int col, int row) {
        const int size = G["KV_CELL_SIZE"];
        PointAt(Main().HWindow, col * size + size / 2, G["KV_CANVAS_Y"] + row * size + size / 2);
    }
    std::string BoxText() {
        char text[3] = {};
        Box().GetText(text, 3);
        return text;
    }
    bool FocusInBox() {
        const HWND focus = GetFocus();
        return focus && (focus == Box().HWindow || GetParent(focus) == Box().HWindow);
    }
    HWND AboutBox() {
        const HWND active = GetActiveWindow();
        return active && active != Main().HWindow && IsWindowVisible(active) ? active : HWND();
    }

    TGeometry G;
};

TEST_F(PanelGeometry, ClientAreaPanelAndCells) {
    const int result = Run({[this] {
        RECT client;
        GetClientRect(Main().HWindow, &client);
        EXPECT_EQ(client.right, G["KV_CLIENT_WIDTH"]);
        EXPECT_EQ(client.bottom, G["KV_CLIENT_HEIGHT"]);
        EXPECT_EQ(Main().PanelHeight(), G["KV_PANEL_HEIGHT"]);
        EXPECT_EQ(G["KV_PANEL_Y"], G["KV_PANEL_HEIGHT"] / 2);
        const int size = G["KV_CELL_SIZE"], top = G["KV_CANVAS_Y"];
        EXPECT_EQ(Main().CellWidth(), size);
        EXPECT_EQ(Main().CellHeight(), size);
        EXPECT_EQ(Main().CanvasRect().top, top);
        EXPECT_EQ(Main().CanvasRect().right, G["KV_COLUMNS"] * size);
        EXPECT_EQ(Main().CanvasRect().bottom, top + G["KV_ROWS"] * size);
        const TCellPos corners[] = {{0, 0}, {39, 0}, {0, 24}, {39, 24}, {17, 11}};
        for (TCellPos c : corners) {
            const POINT p = Main().CellCentre(c);
            EXPECT_EQ(p.x, c.Col * size + size / 2) << c.Col << "," << c.Row;
            EXPECT_EQ(p.y, top + c.Row * size + size / 2) << c.Col << "," << c.Row;
        }
    }});
    EXPECT_EQ(result, 0);
}

TEST_F(PanelGeometry, EachToolsPlaceSelectsThatTool) {
    std::vector<TStep> steps;
    for (int16_t tool : {TOOL_COPY, TOOL_LINE, TOOL_FRAME, TOOL_BLOCK, TOOL_ELLIPSE, TOOL_PEN}) {
        steps.push_back([this, tool] { ClickStrip(G["KV_TOOL_X"] + tool * G["KV_TOOL_STEP"]); });
        steps.push_back([tool] { EXPECT_EQ(CurrentTool, tool); });
    }
    EXPECT_EQ(Run(steps), 0);
}

// The pen draws ● where a cell's middle is pressed, in the file's ink; 消's place clears it; the strip
// shows the arrow and the canvas a cursor of its own; the panel's face is the file's.
TEST_F(PanelGeometry, CellsColoursClearAndTheStrip) {
    const int result = Run({
        [this] {
            PointAtCellOfFile(7, 3);
            Press();
            Release();
        },
        [this] {
            EXPECT_EQ(Main().Grid().Get(7, 3), Cell::FromChar(PresetChars[0]));
            const gdi::TSurface frame = Frame();
            const int size = G["KV_CELL_SIZE"], top = G["KV_CANVAS_Y"];
            EXPECT_EQ(frame.At(7 * size + size / 2, top + 3 * size + size / 2), G.Colour("KV_INK"));
            EXPECT_EQ(frame.At(8 * size + size / 2, top + 3 * size + size / 2), G.Colour("KV_PAPER"));
            EXPECT_EQ(frame.At(G["KV_STRIP_X"], G["KV_PANEL_Y"]), G.Colour("KV_FACE"));
            EXPECT_NE(Display->CurrentCursor(), nullptr) << "the pen's cursor over the canvas";
            PointAt(Main().HWindow, G["KV_STRIP_X"], G["KV_PANEL_Y"]);
        },
        [this] {
            EXPECT_EQ(Display->CurrentCursor(), nullptr) << "the arrow over the strip";
            ClickStrip(G["KV_CLEAR_X"]);
        },
        [this] { EXPECT_EQ(Main().Grid().Get(7, 3), BLANK_CELL) << "消 cleared the picture"; },
    });
    EXPECT_EQ(result, 0);
}

TEST_F(PanelGeometry, TheBoxItsListAndItsItems) {
    std::vector<TStep> steps = {
        [this] { ClickStrip(G["KV_CLEAR_X"]); },   // the focus away from the box first
        [this] {
            EXPECT_FALSE(FocusInBox());
            ClickStrip(G["KV_BOX_FIELD_X"]);
        },
        [this] { EXPECT_TRUE(FocusInBox()) << "the field's place focuses the box"; },
    };
    for (int item = 0; item < 5; ++item) {   // the items the dropped list shows without scrolling
        steps.push_back([this] { ClickStrip(G["KV_LIST_BUTTON_X"]); });
        steps.push_back([this, item] {
            ASSERT_TRUE(SendMessage(Box().HWindow, CB_GETDROPPEDSTATE, 0, 0)) << "the list button's place drops it";
            ClickAt(Main().HWindow, G["KV_LIST_ITEM_X"], G["KV_LIST_ITEM_Y"] + item * G["KV_LIST_ITEM_HEIGHT"]);
        });
        steps.push_back([this, item] {
            EXPECT_FALSE(SendMessage(Box().HWindow, CB_GETDROPPEDSTATE, 0, 0));
            EXPECT_EQ(BoxText(), PresetChars[item]) << "item " << item;
        });
    }
    EXPECT_EQ(Run(steps), 0);
}

// ｉ's place opens the about box, its OK's place closes it, and 終's place ends the program.
TEST_F(PanelGeometry, AboutOkAndQuit) {
    bool opened = false;
    const int result = Run({
                               [this] { ClickStrip(G["KV_ABOUT_X"]); },
                               [&, this] {
                                   const HWND box = AboutBox();
                                   ASSERT_TRUE(box) << "no about box";
                                   opened = true;
                                   ClickAt(box, G["KV_ABOUT_OK_X"], G["KV_ABOUT_OK_Y"]);
                               },
                               [this] {
                                   EXPECT_FALSE(AboutBox()) << "OK's place did not close the box";
                                   ClickStrip(G["KV_QUIT_X"]);
                               },
                           },
                           false);
    EXPECT_TRUE(opened);
    EXPECT_EQ(result, 0) << "終's place did not end the program";
}

}   // namespace
