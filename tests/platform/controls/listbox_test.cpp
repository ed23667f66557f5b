// SPDX-License-Identifier: MIT
// The list box on its own: the list messages, a click and the arrow keys choosing (LBN_SELCHANGE with
// LBS_NOTIFY), and its scroll bar when more items than fit.
#include "tests/platform/controls/controls_fixture.h"

namespace controlstest {
namespace {

using ListBoxTest = ControlsTest;

TEST_F(ListBoxTest, ClickAndArrowsChooseAndNotify) {
    // Room for four rows of 16 pixels, plus one pixel of border above and below.
    HWND list = MakeControl("LISTBOX", "", WS_BORDER | LBS_NOTIFY, 10, 10, 100, 4 * 16 + 2, 9);
    for (const char* s : {"zero", "one", "two", "three", "four", "five", "six"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 7);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    // Clears earlier notes, so the list compared below holds just the click and the arrow key.
    TakeNotes();
    // Row 24 is the middle of the second item, index 1.
    ClickAt(list, 20, 16 + 8);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(GetFocus(), list);
    Key(VK_DOWN);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(TakeNotes(), (std::vector<TNote>{{9, LBN_SELCHANGE}, {9, LBN_SELCHANGE}}));
    Key(VK_END);   // the last item scrolls into view
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 6);
    // Item 6 becomes the last of four visible rows, which makes 6 - 3 = 3 the top one.
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 3);
    // Just inside the fourth visible row, where the chosen item 6 is now drawn.
    EXPECT_EQ(PixelOf(list, 20, 3 * 16 + 1), Pixel(GetSysColor(COLOR_HIGHLIGHT)));
}

TEST_F(ListBoxTest, ScrollBarArrowsMoveTheTopItem) {
    HWND list = MakeControl("LISTBOX", "", 0, 10, 10, 100, 4 * 16, 9);
    for (int i = 0; i < 10; ++i) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
    // The middle of the scroll bar, which takes the right edge of the list.
    int bar = 100 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    ClickAt(list, bar, 4 * 16 - 4);   // the down arrow
    ClickAt(list, bar, 4 * 16 - 4);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 2);
    ClickAt(list, bar, 4);   // the up arrow
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);   // scrolling chooses nothing
}

TEST_F(ListBoxTest, DeleteAndInsertKeepTheSelectionOnItsItem) {
    HWND list = MakeControl("LISTBOX", "", 0, 10, 10, 100, 64, 9);
    for (const char* s : {"a", "b", "c"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessage(list, LB_SETCURSEL, 1, 0);
    // Inserting in front of the chosen "b" moves it from index 1 to 2, and the selection follows
    // it.
    SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("new"));
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    // The result is the number of items left. Removing "new" brings "b" back to index 1.
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    // This deletes the chosen item itself, so no selection remains.
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 1, 0), 2);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    // Two items are left, so index 5 is out of range and is refused.
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 5, 0), LB_ERR);
}

}   // namespace
}   // namespace controlstest
