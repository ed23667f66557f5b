// SPDX-License-Identifier: MIT
// The character box as a user meets it: the presets and ● at start with the input method asked to open,
// a character typed through the input method joining the list at the top, and texts that do not begin
// with a double-byte character replaced by list item 0 at the next press.
#include <gtest/gtest.h>

#include <memory>

#include "panel/labels.h"
#include "panel/panel_ids.h"
#include "platform/user/test_hooks.h"
#include "tests/app/program_fixture.h"

namespace {

using CharBox = TProgramTest;

constexpr Cell STAR{0x81, 0x9A};   // ★

std::vector<std::string> Items(TComboBox& box) {
    std::vector<std::string> items;
    for (int i = 0; i < box.GetCount(); ++i) {
        char item[8] = {};
        box.GetString(item, i);
        items.emplace_back(item);
    }
    return items;
}

std::vector<std::string> Presets() {
    return std::vector<std::string>(std::begin(PresetChars), std::end(PresetChars));
}

std::string TextOf(TComboBox& box) {
    char text[3] = {};
    box.GetText(text, 3);
    return text;
}

TEST_F(CharBox, StartsWithThePresetsAndTheCircleSelected) {
    const int result = Run({[this] {
        TComboBox& box = Box();
        EXPECT_EQ(Items(box), Presets());
        EXPECT_EQ(TextOf(box), "\x81\x9C");
        int start = -1, end = -1;
        box.GetEditSel(start, end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 2);
        const HWND focus = GetFocus();
        EXPECT_TRUE(focus == box.HWindow || GetParent(focus) == box.HWindow);
        EXPECT_TRUE(Display->TextInputOn(MainSurface())) << "the input method is on for the box";
        EXPECT_EQ(Display->InputMethodOpened(), std::vector<display::TSurfaceId>{MainSurface()})
            << "the desktop's input method is asked to switch on";
    }});
    EXPECT_EQ(result, 0);
}

TEST_F(CharBox, InputMethodRequestThatCannotBeMadeIsSkippedAndLeavesNoBlock) {
    struct TCase {
        const char* Name;
        void (*Fault)();
    };
    const TCase cases[] = {
        {"alloc", [] { user::testhooks::FailNextGlobalAlloc(); }},
        {"lock", [] { user::testhooks::FailNextGlobalLock(); }},
    };
    for (const TCase& c : cases) {
        const int blocks = user::testhooks::LiveGlobalBlockCount();
        c.Fault();
        const int result = Run({[&] {
            EXPECT_FALSE(Display->TextInputOn(MainSurface())) << c.Name << ": no request went out";
            EXPECT_TRUE(Display->InputMethodOpened().empty()) << c.Name;
            EXPECT_EQ(user::testhooks::LiveGlobalBlockCount(), blocks) << c.Name;
            EXPECT_EQ(Items(Box()), Presets()) << c.Name << ": the rest of the start-up ran";
        }});
        EXPECT_EQ(result, 0) << c.Name;
        user::testhooks::ClearFaults();
    }
}

TEST_F(CharBox, TypedCharacterIsDrawnAndJoinsTheListAtTheTop) {
    const int result = Run({
        [this] { TypeIntoBox("\xE2\x98\x85"); },   // ★ through the input method
        [this] {
            EXPECT_EQ(TextOf(Box()), "\x81\x9A");
            DragCells({{3, 3}});
        },
        [this] {
            std::vector<std::string> want = Presets();
            want.insert(want.begin(), "\x81\x9A");
            EXPECT_EQ(Items(Box()), want);
            EXPECT_EQ(Main().Grid().Get(3, 3), STAR);
            EXPECT_TRUE(CanvasShowsGrid("star"));
            DragCells({{4, 3}});   // a second press leaves the list as it is
        },
        [this] {
            EXPECT_EQ(Box().GetCount(), 13);
            EXPECT_EQ(Main().Grid().Get(4, 3), STAR);
            TypeIntoBox("");   // emptied: falls back to the newest typed character
        },
        [this] {
            DragCells({{5, 3}});
        },
        [this] {
            EXPECT_EQ(Main().Grid().Get(5, 3), STAR);
            EXPECT_EQ(TextOf(Box()), "\x81\x9A");
            EXPECT_EQ(Box().GetCount(), 13);
        },
    });
    EXPECT_EQ(result, 0);
}

TEST_F(CharBox, TextsWithASingleByteFirstAreReplacedByItemZero) {
    struct TCase {
        const char* Name;
        const char* Typed;   // UTF-8
        const char* Shown;   // what the edit field holds before the press (CP932)
    };
    const TCase cases[] = {
        {"empty", "", ""},
        {"one letter", "A", "A"},
        {"two letters, a third refused", "ABC", "AB"},
        {"half-width katakana", "\xEF\xBD\xB1", "\xB1"},   // ｱ
        {"digit", "7", "7"},
    };
    std::vector<TStep> steps;
    for (const TCase& c : cases) {
        steps.push_back([&] { TypeIntoBox(c.Typed); });
        steps.push_back([&] {
            EXPECT_EQ(TextOf(Box()), c.Shown) << c.Name;
            Main().GridForTest().Put(8, 8, Cell{0x84, 0xAA});
            DragCells({{8, 8}});
        });
        steps.push_back([&] {
            EXPECT_EQ(Main().Grid().Get(8, 8), (Cell{0x81, 0x9C})) << c.Name;
            EXPECT_EQ(TextOf(Box()), "\x81\x9C") << c.Name;
            EXPECT_EQ(Items(Box()), Presets()) << c.Name << ": nothing added";
            EXPECT_STREQ(Main().CurrentChar(), "\x81\x9C");
        });
    }
    EXPECT_EQ(Run(steps), 0);
}

TEST_F(CharBox, FirstByteRuleAtItsBoundaries) {
    // A picked cell puts any two bytes into the box; the next press keeps a text whose first byte counts
    // as a lead byte (and adds it at the top) and replaces any other by item 0.
    struct TCase {
        Cell Picked;
        bool Kept;
    };
    const TCase cases[] = {
        {{0x7E, 0x41}, false}, {{0x7F, 0x41}, true}, {{0x9F, 0x41}, true}, {{0xA0, 0x41}, false},
        {{0xDF, 0x41}, false}, {{0xE0, 0x41}, true}, {{0xFC, 0x41}, true}, {{0x41, 0x00}, false},
    };
    std::vector<TStep> steps;
    for (const TCase& c : cases) {
        steps.push_back([&] {
            Main().GridForTest().Put(30, 20, c.Picked);
            PointAtCell(30, 20);
            RightClick();
        });
        steps.push_back([&] { DragCells({{31, 20}}); });
        steps.push_back([&] {
            const int first = static_cast<uint8_t>(c.Picked.Lead);
            char item[3] = {};
            Box().GetString(item, 0);
            if (c.Kept) {
                EXPECT_EQ(Main().Grid().Get(31, 20), c.Picked) << std::hex << first;
                EXPECT_EQ(Cell::FromChar(item), c.Picked) << std::hex << first;
            } else {
                EXPECT_NE(Cell::FromChar(item), c.Picked) << std::hex << first << ": not added";
                EXPECT_EQ(Main().Grid().Get(31, 20), Cell::FromChar(item)) << std::hex << first;
                EXPECT_EQ(TextOf(Box()), std::string(item)) << std::hex << first;
            }
        });
    }
    EXPECT_EQ(Run(steps), 0);
}

TEST_F(CharBox, ChosenFromTheListIsDrawnAndTheListStays) {
    const int result = Run({
        [this] { SelectTool(TOOL_LINE); },
        [this] {
            // Open the list with its button at the right end of the box, then click its second item.
            RECT box;
            GetClientRect(Box().HWindow, &box);
            ClickAt(Box().HWindow, box.right - 6, box.bottom / 2);
        },
        [this] {
            ASSERT_TRUE(SendMessage(Box().HWindow, CB_GETDROPPEDSTATE, 0, 0));
            RECT box;
            GetClientRect(Box().HWindow, &box);
            ClickAt(Box().HWindow, 10, box.bottom + 16 + 8);   // items 16 pixels high below the field
        },
        [this] {
            EXPECT_EQ(TextOf(Box()), "\x84\xAA");   // ━
            DragCells({{1, 1}, {6, 1}});
        },
        [this] {
            for (int16_t col = 1; col <= 6; ++col) EXPECT_EQ(Main().Grid().Get(col, 1), (Cell{0x84, 0xAA})) << col;
            EXPECT_EQ(Items(Box()), Presets());
            char item[3] = {};
            Box().GetString(item, 1);
            EXPECT_STREQ(item, "\x84\xAA");
        },
    });
    EXPECT_EQ(result, 0);
}

}   // namespace
