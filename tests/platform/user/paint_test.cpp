// SPDX-License-Identifier: MIT
// Painting and clipping: what a window's device context may touch between a parent, its child and an
// owned popup above them, checked on the presented pixels; paint order and erasing.
#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

constexpr uint32_t WHITE = 0xFFFFFF, RED = 0xFF0000, BLUE = 0x0000FF;

class PaintTest : public UserTest {
protected:
    // Parent P: a 100 x 60 client at screen (200, 100); child C at (10, 10)-(40, 40) in it; popup O owned
    // by P without a caption, covering P's client (60, 20)-(90, 50), i.e. screen (260, 120).
    void Build(DWORD parentStyle) {
        parent = Make("P", WS_POPUP | WS_VISIBLE | parentStyle, 200, 100, 100, 60);
        child = Make("C", WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, parent, 1);
        popup = Make("O", WS_POPUP | WS_VISIBLE, 260, 120, 30, 30, parent);
        Pump();
        surface = display.VisibleSurfaces().front();
    }
    void Fill(HWND hwnd, COLORREF colour) {
        HDC dc = GetDC(hwnd);
        ASSERT_TRUE(dc);
        HBRUSH brush = CreateSolidBrush(colour);
        RECT all{-1000, -1000, 1000, 1000};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        ReleaseDC(hwnd, dc);
    }
    uint32_t At(int x, int y) const { return display.PixelAt(surface, x, y); }
    HWND parent, child, popup;
    display::TSurfaceId surface = 0;
};

TEST_F(PaintTest, ParentDrawsOverItsChildButNotOverThePopup) {
    Build(0);
    ASSERT_EQ(display.VisibleSurfaces().size(), 1u);   // the popup is composed into its owner's surface
    Fill(parent, RGB(255, 0, 0));
    Pump();
    struct Case {
        int x, y;
        uint32_t colour;
        const char* where;
    };
    for (const Case& c : std::vector<Case>{{0, 0, RED, "parent"},
                                           {20, 20, RED, "over the child"},
                                           {70, 30, WHITE, "under the popup"},
                                           {99, 59, RED, "last pixel"}})
        EXPECT_EQ(At(c.x, c.y), c.colour) << c.where;
}

TEST_F(PaintTest, ClipChildrenKeepsTheParentOffItsChild) {
    Build(WS_CLIPCHILDREN);
    Fill(parent, RGB(255, 0, 0));
    Pump();
    EXPECT_EQ(At(5, 5), RED);
    EXPECT_EQ(At(20, 20), WHITE);
    EXPECT_EQ(At(39, 39), WHITE);
    EXPECT_EQ(At(40, 40), RED);
}

TEST_F(PaintTest, ChildDrawsOnlyInsideItselfAndNotUnderThePopup) {
    Build(0);
    SetWindowPos(child, HWND(), 50, 10, 30, 30, SWP_NOZORDER);   // now partly under the popup
    Pump();
    Fill(child, RGB(0, 0, 255));
    Pump();
    struct Case {
        int x, y;
        uint32_t colour;
    };
    for (const Case& c : std::vector<Case>{{50, 10, BLUE},
                                           {59, 39, BLUE},
                                           {60, 20, WHITE},
                                           {49, 10, WHITE},
                                           {79, 15, BLUE},
                                           {79, 39, WHITE},
                                           {80, 15, WHITE}})
        EXPECT_EQ(At(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(PaintTest, HidingThePopupRepaintsWhatItCovered) {
    Build(0);
    answers["P"] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        RECT all{0, 0, 100, 60};
        FillRect(dc, &all, red);
        DeleteObject(red);
        EndPaint(h, &ps);
        return true;
    };
    InvalidateRect(parent, nullptr, TRUE);
    Pump();
    EXPECT_EQ(At(70, 30), WHITE);   // the popup's own background
    ClearLog();
    ShowWindow(popup, SW_HIDE);
    Pump();
    EXPECT_EQ(At(70, 30), RED);
    EXPECT_EQ(Log(WM_PAINT), (std::vector<std::string>{"P WM_PAINT"}));   // the child was not under it
}

TEST_F(PaintTest, BeginPaintErasesWithTheClassBrushAndClipsToTheUpdateRegion) {
    Build(0);
    Fill(parent, RGB(255, 0, 0));
    RECT part{0, 0, 5, 5};
    InvalidateRect(parent, &part, TRUE);
    Pump();
    EXPECT_EQ(At(0, 0), WHITE);   // erased by the class brush
    EXPECT_EQ(At(4, 4), WHITE);
    EXPECT_EQ(At(5, 5), RED);   // outside the update region: left alone
}

TEST_F(PaintTest, InvalidatingAParentRepaintsTheChildrenItDrawsOver) {
    Build(0);
    ClearLog();
    RECT overChild{15, 15, 20, 20};
    InvalidateRect(parent, &overChild, TRUE);
    Pump();
    EXPECT_EQ(Log(WM_PAINT), (std::vector<std::string>{"P WM_PAINT", "C WM_PAINT"}));
    ClearLog();
    RECT clear{80, 2, 90, 8};
    InvalidateRect(parent, &clear, TRUE);
    Pump();
    EXPECT_EQ(Log(WM_PAINT), (std::vector<std::string>{"P WM_PAINT"}));
}

TEST_F(PaintTest, GetDcFaultSwitchAndLeakCounters) {
    Build(0);
    user::testhooks::FailNextGetDC();
    EXPECT_FALSE(GetDC(parent));
    HDC dc = GetDC(parent);
    EXPECT_TRUE(dc);
    EXPECT_EQ(user::testhooks::OpenDCCount(), 1);
    EXPECT_EQ(ReleaseDC(parent, dc), 1);
    EXPECT_EQ(ReleaseDC(parent, dc), 0);   // twice: refused
    EXPECT_EQ(user::testhooks::OpenDCCount(), 0);
}

}   // namespace
}   // namespace usertest

namespace usertest {
namespace {

TEST_F(UserTest, ShowingAParentPaintsEveryVisibleDescendantOnceParentFirst) {
    for (DWORD style : {DWORD(0), WS_CLIPCHILDREN}) {
        HWND p = Make("P", WS_POPUP | style, 0, 0, 100, 100);
        HWND c = Make("C", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 50, 50, p, 1, WS_EX_NOPARENTNOTIFY);
        Make("G", WS_CHILD | WS_VISIBLE, 5, 5, 10, 10, c, 2, WS_EX_NOPARENTNOTIFY);
        Make("H", WS_CHILD, 20, 20, 10, 10, c, 3, WS_EX_NOPARENTNOTIFY);   // hidden: not painted
        ClearLog();
        ShowWindow(p, SW_SHOWNA);
        Pump();
        EXPECT_EQ(Log(WM_PAINT), (std::vector<std::string>{"P WM_PAINT", "C WM_PAINT", "G WM_PAINT"})) << style;
        DestroyWindow(p);
    }
}

}   // namespace
}   // namespace usertest

namespace usertest {
namespace {

// Two overlapping siblings: the one created first is on top. A sibling that clips its siblings keeps off
// the one above it; one that does not draws over it.
TEST_F(UserTest, ClipSiblingsKeepsAChildOffTheSiblingAboveIt) {
    struct Case {
        DWORD lowerStyle;
        uint32_t overlap;
    };
    for (const Case& c : {Case{0, 0x0000FFu}, Case{WS_CLIPSIBLINGS, 0xFFFFFFu}}) {
        HWND p = Make("P", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
        Make("Top", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, p, 1, WS_EX_NOPARENTNOTIFY);
        HWND lower = Make("Low", WS_CHILD | WS_VISIBLE | c.lowerStyle, 25, 25, 50, 50, p, 2, WS_EX_NOPARENTNOTIFY);
        EXPECT_EQ(GetWindow(p, GW_CHILD), GetDlgItem(p, 1));   // the first created is first (on top)
        Pump();
        HDC dc = GetDC(lower);
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        RECT all{0, 0, 50, 50};
        FillRect(dc, &all, blue);
        DeleteObject(blue);
        ReleaseDC(lower, dc);
        Pump();
        auto s = display.VisibleSurfaces().front();
        EXPECT_EQ(display.PixelAt(s, 30, 30), c.overlap) << c.lowerStyle;
        EXPECT_EQ(display.PixelAt(s, 60, 60), 0x0000FFu);
        DestroyWindow(p);
    }
}

TEST_F(UserTest, UpdateWindowPaintsAtOnceAndOnlyWhenSomethingIsInvalid) {
    HWND w = Make("W", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    Pump();
    ClearLog();
    UpdateWindow(w);
    EXPECT_TRUE(Log(WM_PAINT).empty());
    RECT r{1, 2, 3, 4}, update;
    InvalidateRect(w, &r, FALSE);
    EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update.left, 1);
    EXPECT_EQ(update.bottom, 4);
    UpdateWindow(w);
    EXPECT_EQ(Log(), (std::vector<std::string>{"W WM_PAINT"}));   // no erase asked for
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
}

}   // namespace
}   // namespace usertest
