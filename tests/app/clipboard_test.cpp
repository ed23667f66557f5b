// SPDX-License-Identifier: MIT
// The copy tool's hand-over: the CF_TEXT bytes for one cell, the whole grid, a region clamped to the
// grid and a cell holding 0x41 0x00; the UTF-8 text the desktop receives; and the failures of the
// clipboard and of the memory block, which leave nothing behind.
#include <gtest/gtest.h>

#include "panel/panel_ids.h"
#include "platform/user/test_hooks.h"
#include "tests/app/program_fixture.h"

namespace {

using Clipboard = TProgramTest;

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

std::string Blanks(int cells) {
    std::string s;
    for (int i = 0; i < cells; ++i) s += "\x81\x40";
    return s;
}

TEST_F(Clipboard, CopyToolHandsOverTheRegionText) {
    struct TCase {
        const char* Name;
        std::vector<TCellPos> Drag;
        std::string Bytes;
        std::string Desktop;   // UTF-8, LF line ends, up to the first NUL
    };
    std::string whole;
    for (int row = 0; row < GRID_ROWS; ++row) whole += Blanks(GRID_COLS) + "\r\n";
    whole.push_back('\0');
    std::string clamped;
    for (int row = 20; row < GRID_ROWS; ++row) clamped += Blanks(5) + "\r\n";
    clamped.push_back('\0');
    const TCase cases[] = {
        {"one cell", {{5, 5}, {5, 5}}, Bytes({0x81, 0x40, 0x0D, 0x0A, 0x00}), "\xE3\x80\x80\n"},
        {"whole grid", {{0, 0}, {20, 12}, {39, 24}}, whole, ""},
        {"clamped", {{35, 20}, {41, 27}, {45, 30}}, clamped, ""},
        {"reversed corners",
         {{7, 6}, {6, 5}},
         Bytes({0x81, 0x40, 0x81, 0x40, 0x0D, 0x0A, 0x81, 0x40, 0x81, 0x40, 0x0D, 0x0A, 0x00}),
         "\xE3\x80\x80\xE3\x80\x80\n\xE3\x80\x80\xE3\x80\x80\n"},
    };
    ASSERT_EQ(whole.size(), 2051u);
    ASSERT_EQ(clamped.size(), 61u);
    std::vector<TStep> steps{[this] { SelectTool(TOOL_COPY); }};
    for (const TCase& c : cases) {
        steps.push_back([&] { DragCells(c.Drag); });
        steps.push_back([&] {
            EXPECT_EQ(ClipboardBytes(c.Bytes.size()), c.Bytes) << c.Name;
            if (!c.Desktop.empty()) {
                EXPECT_EQ(Display->ClipboardText(), c.Desktop) << c.Name;
            }
            EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
            EXPECT_FALSE(IsClipboardFormatAvailable(CF_OEMTEXT)) << "only the one format";
        });
    }
    EXPECT_EQ(Run(steps), 0);
}

TEST_F(Clipboard, DesktopGetsUtf8LinesUpToTheFirstNul) {
    const int result = Run({
        [&] {
            TPictureWindow& w = Main();
            w.GridForTest().Put(5, 5, Cell{0x84, 0xAA});   // ━
            w.GridForTest().Put(6, 5, Cell{0x84, 0xAB});   // ┃
            w.GridForTest().Put(5, 6, Cell{0x81, 0x9A});   // ★
            w.GridForTest().Put(6, 6, Cell{0x81, 0x9C});   // ●
            w.GridForTest().Put(9, 9, Cell{0x41, 0x00});   // a single-byte letter and a NUL
            InvalidateRect(w.HWindow, nullptr, TRUE);
            SelectTool(TOOL_COPY);
        },
        [&] {
            DragCells({{5, 5}, {6, 6}});
        },
        [&] {
            EXPECT_EQ(Display->ClipboardText(), "\xE2\x94\x81\xE2\x94\x83\n\xE2\x98\x85\xE2\x97\x8F\n");   // ━┃ ★●
            DragCells({{8, 9}, {10, 9}});
        },
        [&] {
            // The cell's two bytes travel as they are; a reader stops at the NUL after the 0x41.
            EXPECT_EQ(ClipboardBytes(9), Bytes({0x81, 0x40, 0x41, 0x00, 0x81, 0x40, 0x0D, 0x0A, 0x00}));
            EXPECT_EQ(Display->ClipboardText(),
                      "\xE3\x80\x80"
                      "A");
        },
    });
    EXPECT_EQ(result, 0);
}

TEST_F(Clipboard, FailuresHandOverNothingAndKeepNoBlock) {
    struct TCase {
        const char* Name;
        void (*Fault)();
        bool Emptied;   // the clipboard was opened and emptied before the failure
    };
    const TCase cases[] = {
        {"open", [] { user::testhooks::FailNextOpenClipboard(); }, false},
        {"alloc", [] { user::testhooks::FailNextGlobalAlloc(); }, true},
        {"lock", [] { user::testhooks::FailNextGlobalLock(); }, true},
    };
    std::vector<TStep> steps{[this] { SelectTool(TOOL_COPY); }};
    auto blocks = std::make_shared<int>(0);
    for (const TCase& c : cases) {
        steps.push_back([&] { DragCells({{1, 1}, {2, 2}}); });   // a good copy first
        steps.push_back([&] {
            ASSERT_TRUE(IsClipboardFormatAvailable(CF_TEXT)) << c.Name;
            *blocks = user::testhooks::LiveGlobalBlockCount();
            PointAtCell(3, 3);
            Press();
            PointAtCell(4, 4);
        });
        steps.push_back([&] {
            c.Fault();
            Release();
        });
        steps.push_back([&] {
            user::testhooks::ClearFaults();
            EXPECT_EQ(IsClipboardFormatAvailable(CF_TEXT), !c.Emptied) << c.Name;
            // A failed hand-over frees its block; an emptied clipboard freed the old one.
            EXPECT_EQ(user::testhooks::LiveGlobalBlockCount(), *blocks - (c.Emptied ? 1 : 0)) << c.Name;
            EXPECT_EQ(Main().Dragging(), 0);
            EXPECT_TRUE(CanvasShowsGrid(c.Name));
        });
    }
    EXPECT_EQ(Run(steps), 0);
}

}   // namespace
