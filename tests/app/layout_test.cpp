// SPDX-License-Identifier: MIT
// The main window's measurements, size and panel layout, the pixel/cell rules at and beyond the edges,
// and painting: the canvas shows exactly the grid's cells inside its frame.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "panel/panel_ids.h"
#include "panel/tool_button.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/test_hooks.h"
#include "tests/app/program_fixture.h"

namespace {

using Layout = TProgramTest;

// A control's rectangle in the panel's client coordinates.
RECT PlaceInPanel(HWND panel, HWND control) {
    // GetWindowRect answers in screen coordinates. Only the top left corner is converted, and the
    // size is then added back, since width and height are the same in both systems. The first
    // argument may be any window: one caller passes the main window to place the panel itself.
    RECT r;
    GetWindowRect(control, &r);
    POINT topLeft{r.left, r.top};
    ScreenToClient(panel, &topLeft);
    // The sums are computed as int, and braces refuse an implicit narrowing, hence the casts for
    // right and bottom.
    return RECT{topLeft.x, topLeft.y, static_cast<int16_t>(topLeft.x + r.right - r.left),
                static_cast<int16_t>(topLeft.y + r.bottom - r.top)};
}

TEST_F(Layout, MeasurementsComeFromTheFixedFontAndTheMenuBar) {
    const int result = Run({[this] {
        TPictureWindow& w = Main();
        HDC dc = GetDC(w.HWindow);
        SelectObject(dc, HFONT(GetStockObject(SYSTEM_FIXED_FONT)));
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        ReleaseDC(w.HWindow, dc);
        EXPECT_EQ(w.CellHeight(), tm.tmHeight);
        // A cell's centre: one half-width character in, half the font's height down.
        const POINT centre = w.CellCentre(TCellPos{0, 0});
        EXPECT_EQ(centre.x, tm.tmAveCharWidth);
        EXPECT_EQ(centre.y, w.PanelHeight() + tm.tmHeight / 2);
        EXPECT_EQ(w.CellWidth(), 2 * tm.tmAveCharWidth);
        EXPECT_EQ(w.CellHeight(), 16);   // the 16-dot font: every double-byte character is a 16 x 16 cell
        EXPECT_EQ(w.CellWidth(), 16);
        EXPECT_EQ(w.PanelHeight(), 2 * GetSystemMetrics(SM_CYMENU));
        const RECT canvas{0, w.PanelHeight(), 640, static_cast<int16_t>(w.PanelHeight() + 400)};
        EXPECT_EQ(w.CanvasRect().left, canvas.left);
        EXPECT_EQ(w.CanvasRect().top, canvas.top);
        EXPECT_EQ(w.CanvasRect().right, canvas.right);
        EXPECT_EQ(w.CanvasRect().bottom, canvas.bottom);

        // The client area holds the panel strip above the 40 x 25 cells and nothing more.
        RECT client;
        GetClientRect(w.HWindow, &client);
        EXPECT_EQ(client.right, 640);
        EXPECT_EQ(client.bottom, w.PanelHeight() + 400);
        EXPECT_EQ(w.Attr.W, 2 * GetSystemMetrics(SM_CXFRAME) + 640);
        EXPECT_EQ(w.Attr.H,
                  GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME) + 400 + w.PanelHeight());
        EXPECT_EQ(GetWindowLong(w.HWindow, GWL_STYLE) & ~(WS_VISIBLE | WS_CLIPSIBLINGS),
                  static_cast<LONG>(0x00CE0000));
        EXPECT_TRUE(IsWindowEnabled(w.HWindow));
        char className[32] = {};
        ::GetClassName(w.HWindow, className, sizeof className);
        EXPECT_STREQ(className, "KivrelWindowClass");
        EXPECT_EQ(Display->Surface(MainSurface())->Desc.Width, 640);
    }});
    EXPECT_EQ(result, 0);
}

TEST_F(Layout, PanelControlsSitWhereTheLayoutTablePutsThem) {
    // The example metrics: a menu bar 18 high and a scroll bar 17 high, with the 8-pixel font.
    gdi::testhooks::SetSystemMetricForTest(SM_CYMENU, 18);
    gdi::testhooks::SetSystemMetricForTest(SM_CYHSCROLL, 17);
    struct TPlace {
        int Id;
        int X, Y, W, H;
    };
    const TPlace places[] = {
        {ID_QUIT, 0, 0, 40, 36}, {ID_CLEAR, 40, 0, 40, 36}, {ID_ABOUT, 80, 0, 40, 36},
        {120, 240, 0, 40, 36},   {121, 280, 0, 40, 36},     {122, 320, 0, 40, 36},
        {123, 360, 0, 40, 36},   {124, 400, 0, 40, 36},     {125, 440, 0, 40, 36},
    };
    const char* const texts[] = {"\x8F\x49", "\x8F\xC1", "\x82\x89"};   // 終 消 ｉ
    const int result = Run({[&] {
        TToolPanel& panel = Panel();
        EXPECT_EQ(panel.CharWidth, 8);
        EXPECT_EQ(panel.ButtonWidth, 40);
        EXPECT_EQ(panel.PanelHeight, 36);
        EXPECT_EQ(panel.GetId(), ID_TOOLPANEL);
        EXPECT_EQ(PlaceInPanel(Main().HWindow, panel.HWindow).right, 641);   // one pixel wider than the grid
        EXPECT_EQ(panel.Attr.H, 36);
        char className[32] = {};
        ::GetClassName(panel.HWindow, className, sizeof className);
        EXPECT_STREQ(className, "OWLWindow31");
        for (const TPlace& p : places) {
            const RECT r = PlaceInPanel(panel.HWindow, Child(p.Id));
            EXPECT_EQ(r.left, p.X) << p.Id;
            EXPECT_EQ(r.top, p.Y) << p.Id;
            EXPECT_EQ(r.right - r.left, p.W) << p.Id;
            EXPECT_EQ(r.bottom - r.top, p.H) << p.Id;
        }
        for (int i = 0; i < 3; ++i) {
            char text[8] = {};
            GetWindowText(Child(ID_QUIT + i), text, sizeof text);
            EXPECT_STREQ(text, texts[i]);
            EXPECT_EQ(GetWindowLong(Child(ID_QUIT + i), GWL_STYLE) & 0x0F, static_cast<LONG>(BS_PUSHBUTTON));
        }
        // The character box: x 4q, y (h - 17) / 2, T(1.5q) wide, 3h high with its list dropped.
        TComboBox& box = Box();
        const RECT r = PlaceInPanel(panel.HWindow, box.HWindow);
        EXPECT_EQ(r.left, 160);
        EXPECT_EQ(r.top, 9);
        EXPECT_EQ(r.right - r.left, 60);
        EXPECT_EQ(box.Attr.H, 108);
        const LONG style = GetWindowLong(box.HWindow, GWL_STYLE);
        EXPECT_EQ(style & CBS_SORT, 0);
        EXPECT_EQ(style & 0x3, static_cast<LONG>(CBS_DROPDOWN));
        EXPECT_NE(GetWindowLong(box.HWindow, GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY, 0);
        EXPECT_NE(GetWindowLong(Child(120), GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY, 0);
        ::GetClassName(Child(120), className, sizeof className);
        EXPECT_STREQ(className, "PELLUM ToolBar");
        // Children in the order 130, 131, 132, 110, 120 to 125.
        std::vector<int> order;
        for (TWindowsObject* child : panel.Children()) order.push_back(child->GetId());
        EXPECT_EQ(order, (std::vector<int>{130, 131, 132, 110, 120, 121, 122, 123, 124, 125}));
    }});
    EXPECT_EQ(result, 0);
}

TEST(PanelLayout, CharBoxWidthTruncatesOneAndAHalfButtonWidths) {
    struct TCase {
        int16_t Q, Width;
    };
    // Odd widths show the truncation: 35 gives 52.5 and so 52, 3 gives 4.5 and so 4, 45 gives 67.5
    // and so 67. The function is static, so no program has to run for this test.
    for (const TCase c : {TCase{40, 60}, TCase{35, 52}, TCase{1, 1}, TCase{3, 4}, TCase{45, 67}})
        EXPECT_EQ(TToolPanel::CharBoxWidth(c.Q), c.Width) << c.Q;
}

TEST_F(Layout, CellFromPointTruncatesTowardZeroWithoutClamping) {
    struct TCase {
        int X, Y;   // client coordinates, y relative to the top of the canvas
        int Col, Row;
    };
    const TCase cases[] = {
        {0, 0, 0, 0},       {15, 15, 0, 0},     {16, 16, 1, 1},     {-1, -1, 0, 0},     {-15, -15, 0, 0},
        {-16, -16, -1, -1}, {-17, -17, -1, -1}, {639, 399, 39, 24}, {640, 400, 40, 25}, {1000, 900, 62, 56},
    };
    const int result = Run({[&] {
        const TPictureWindow& w = Main();
        for (const TCase& c : cases) {
            const TCellPos cell =
                w.CellFromPoint(static_cast<int16_t>(c.X), static_cast<int16_t>(c.Y + w.PanelHeight()));
            EXPECT_EQ(cell.Col, c.Col) << c.X;
            EXPECT_EQ(cell.Row, c.Row) << c.Y;
        }
        const POINT centre = w.CellCentre(TCellPos{3, 2});
        EXPECT_EQ(centre.x, 3 * 16 + 8);
        EXPECT_EQ(centre.y, 2 * 16 + 8 + w.PanelHeight());
    }});
    EXPECT_EQ(result, 0);
}

TEST_F(Layout, AFreshWindowIsBlankAndPaintsExactlyItsGrid) {
    const int result = Run(Join({
        {[this] {
            TPictureWindow& w = Main();
            for (int16_t col = 0; col < GRID_COLS; ++col)
                for (int16_t row = 0; row < GRID_ROWS; ++row) ASSERT_EQ(w.Grid().Get(col, row), BLANK_CELL);
            EXPECT_EQ(CurrentTool, TOOL_PEN);
            EXPECT_EQ(w.EraseMode(), 0);
            EXPECT_EQ(w.Dragging(), 0);
            EXPECT_TRUE(CanvasShowsGrid("blank"));
            // Cells put straight into the grid show at the next paint, each at its place.
            w.GridForTest().Put(0, 0, Cell{0x84, 0xAA});     // ━
            w.GridForTest().Put(39, 24, Cell{0x81, 0x9C});   // ●
            w.GridForTest().Put(20, 12, Cell{0x8E, 0xCA});   // 写
            w.GridForTest().Put(1, 0, Cell{0x41, 0x42});     // two single-byte letters
            InvalidateRect(w.HWindow, nullptr, TRUE);
        }},
        {[this] { EXPECT_TRUE(CanvasShowsGrid("painted")); }},
    }));
    EXPECT_EQ(result, 0);
}

TEST_F(Layout, EnlargedWindowShowsTheFrameLinesAndTheWorkspaceBeyond) {
    const int result = Run(Join({
        {[this] { Display->Resize(MainSurface(), 700, Main().PanelHeight() + 450); }},
        {[this] {
            const TPictureWindow& w = Main();
            const gdi::TSurface frame = Frame();
            EXPECT_TRUE(CanvasShowsGrid("enlarged"));   // with the frame's right and bottom lines
            const uint32_t black = 0;
            for (int y = w.PanelHeight(); y <= w.PanelHeight() + 400; ++y) ASSERT_EQ(frame.At(640, y), black) << y;
            for (int x = 0; x <= 640; ++x) ASSERT_EQ(frame.At(x, w.PanelHeight() + 400), black) << x;
            const uint32_t workspace = gdi::PixelOf(GetSysColor(COLOR_APPWORKSPACE));
            EXPECT_EQ(frame.At(641, w.PanelHeight() + 10), workspace);
            EXPECT_EQ(frame.At(699, w.PanelHeight() + 449), workspace);
            EXPECT_EQ(frame.At(10, w.PanelHeight() + 401), workspace);
            // The panel keeps its place and size.
            RECT panel;
            GetClientRect(Panel().HWindow, &panel);
            EXPECT_EQ(panel.right, 641);
            EXPECT_EQ(panel.bottom, w.PanelHeight());
        }},
    }));
    EXPECT_EQ(result, 0);
}

// The pen dragged to every side of the grid and beyond it (the capture holds the pointer): only the
// grid's cells are stored, and drawn at once; nothing is drawn beyond the grid.
TEST_F(Layout, PenStoresAndDrawsOnlyCellsOfTheGrid) {
    struct TCase {
        TCellPos Cell;
        bool Stored;
    };
    const TCase cases[] = {{{39, 24}, true}, {{0, 0}, true},   {{40, 0}, false},
                           {{-1, 5}, false}, {{3, 25}, false}, {{0, -1}, false}};
    // A cell's top-left corner lies in the cell on either side of zero (the division truncates toward it).
    auto pointAtCorner = [this](TCellPos cell) {
        const POINT p = Main().CellOrigin(cell);
        EXPECT_EQ(Main().CellFromPoint(p.x, p.y), cell);
        PointAt(Main().HWindow, p.x, p.y);
    };
    const Cell star = Cell::FromChar("\x81\x9C");   // ●, the first character of the box
    auto before = std::make_shared<gdi::TSurface>(1, 1);
    const int result = Run(Join({
        {[this] { Display->Resize(MainSurface(), 700, Main().PanelHeight() + 450); }},   // cells beyond would show
        {[&] {
            pointAtCorner(cases[0].Cell);
            Press();
        }},
        {[&] {
            *before = Frame();   // the focus has come to the canvas
            for (size_t i = 1; i < std::size(cases); ++i) pointAtCorner(cases[i].Cell);
            Release();
        }},
        {[&] {
            TCellGrid expected;
            for (const TCase& c : cases)
                if (c.Stored) expected.Put(c.Cell.Col, c.Cell.Row, star);
            EXPECT_EQ(0, memcmp(Main().Grid().Bytes, expected.Bytes, sizeof expected.Bytes));
            EXPECT_TRUE(CanvasShowsGrid("plotted"));   // drawn at once: nothing was invalidated
            const int16_t ph = Main().PanelHeight();
            const gdi::TSurface frame = Frame();
            for (const RECT r : {RECT{0, 0, 700, ph}, RECT{641, ph, 700, static_cast<int16_t>(ph + 450)},
                                 RECT{0, static_cast<int16_t>(ph + 401), 700, static_cast<int16_t>(ph + 450)}})
                EXPECT_TRUE(SameSurface(Region(frame, r), Region(*before, r), "outside"));
        }},
    }));
    EXPECT_EQ(result, 0);
}

}   // namespace
