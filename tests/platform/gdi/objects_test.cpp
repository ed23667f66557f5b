// SPDX-License-Identifier: MIT
// Graphics objects and contexts behind handles: defaults of a fresh context, SelectObject returning
// the previous object, DeleteObject's rules, stale handles refused, the live-object counts, and the
// layer's reset.
#include "pixel_check.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/gdi/sys_color_hook.h"
#include "platform/gdi/test_hooks.h"

namespace {

// Checks that pens, brushes, fonts and device contexts are reached only through handles, and that
// a handle stops working once its object is gone. The tests draw on small in-memory surfaces and
// read pixels back, so a refused call shows in what was painted as well as in its return value.
// The object and context tables are shared by the tests, so counts are compared with a value taken
// inside the test. An object must be deselected, or its context deleted, before DeleteObject
// accepts it. The last test wipes the tables, after which earlier handles are dead.
TEST(Objects, FreshContextHoldsTheDefaultObjects) {
    gditest::TCanvas canvas(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    EXPECT_EQ(SelectObject(canvas.Dc, pen), HPEN(GetStockObject(BLACK_PEN)));
    EXPECT_EQ(SelectObject(canvas.Dc, brush), HBRUSH(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(SelectObject(canvas.Dc, HFONT(GetStockObject(SYSTEM_FIXED_FONT))),
              HFONT(GetStockObject(SYSTEM_FONT)));
    // Selecting the stock pen hands back the created one and also frees it, so that DeleteObject
    // can succeed at the end.
    EXPECT_EQ(SelectObject(canvas.Dc, HPEN(GetStockObject(BLACK_PEN))), pen);
    // The casts choose the untyped HGDIOBJ form of SelectObject, which must find the brush slot
    // from the object itself and return the brush that was there.
    EXPECT_EQ(
        static_cast<HGDIOBJ>(SelectObject(canvas.Dc, static_cast<HGDIOBJ>(HBRUSH(GetStockObject(NULL_BRUSH))))),
        static_cast<HGDIOBJ>(brush));
    EXPECT_EQ(GetBkMode(canvas.Dc), OPAQUE);
    EXPECT_EQ(GetROP2(canvas.Dc), R2_COPYPEN);
    EXPECT_EQ(GetTextColor(canvas.Dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(canvas.Dc), RGB(255, 255, 255));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(Objects, DeleteObjectRulesAndLiveCount) {
    int live = gdi::testhooks::LiveObjectCount();
    gditest::TCanvas canvas(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    // The canvas was made after the first count, so a rise of exactly 2 also shows that its
    // context and the stock objects it holds are not counted.
    EXPECT_EQ(gdi::testhooks::LiveObjectCount(), live + 2);
    SelectObject(canvas.Dc, pen);
    // The rows run in order and depend on it: the brush is deleted by one row, and the next passes
    // the same handle again.
    struct {
        const char* Name;
        HGDIOBJ Object;
        BOOL Result;
    } cases[] = {
        {"stock pen", GetStockObject(BLACK_PEN), FALSE},
        {"stock font", GetStockObject(SYSTEM_FIXED_FONT), FALSE},
        {"selected pen", pen, FALSE},
        {"unselected brush", brush, TRUE},
        {"brush again (stale)", brush, FALSE},
        {"null handle", HGDIOBJ(), FALSE},
        {"not an object", HGDIOBJ(0x7FFF), FALSE},
        {"a system-colour value", HGDIOBJ(COLOR_WINDOW + 1), FALSE},
    };
    for (auto& c : cases) EXPECT_EQ(DeleteObject(c.Object), c.Result) << c.Name;
    // Of the two created objects only the brush went, so live + 2 has dropped to live + 1; the
    // refused calls changed nothing.
    EXPECT_EQ(gdi::testhooks::LiveObjectCount(), live + 1);
    SelectObject(canvas.Dc, HPEN(GetStockObject(WHITE_PEN)));
    EXPECT_TRUE(DeleteObject(pen)) << "deletable once deselected";
    EXPECT_EQ(gdi::testhooks::LiveObjectCount(), live);
    EXPECT_TRUE(GetStockObject(WHITE_BRUSH)) << "stock objects survive";
    // Index 9 falls between NULL_PEN (8) and OEM_FIXED_FONT (10) and names no stock object.
    EXPECT_FALSE(GetStockObject(9));
}

TEST(Objects, StaleHandlesAreRefused) {
    gditest::TCanvas canvas(6, 1);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    ASSERT_TRUE(DeleteObject(red));
    std::vector<HPEN> fresh;
    for (int i = 0; i < 2000; ++i) {   // reuse every slot several times over
        fresh.push_back(CreatePen(PS_SOLID, 1, RGB(0, 0, 255)));
        if (fresh.back() == red) ADD_FAILURE() << "a stale value came back as a live handle";
        // Deleting at once frees the slot for the next pass, which is what makes the slots come
        // round again.
        DeleteObject(fresh.back());
    }
    // A refused selection returns null and must leave the current pen in place. The line below
    // proves it: red would read 0xFF0000 and a reused slot's blue 0x0000FF, but black reads 0.
    EXPECT_FALSE(SelectObject(canvas.Dc, red));
    MoveTo(canvas.Dc, 0, 0);
    LineTo(canvas.Dc, 6, 0);
    EXPECT_EQ(canvas.Surface.At(3, 0), 0u) << "still the black pen";

    HDC dc = gditest::WholeSurfaceDC(canvas.Surface);
    // Counted while dc is still alive, so deleting it must lower the count by exactly one; the
    // canvas keeps its own context.
    int dcs = gdi::testhooks::LiveDCCount();
    gdi::DeleteSurfaceDC(dc);
    EXPECT_EQ(gdi::testhooks::LiveDCCount(), dcs - 1);
    EXPECT_FALSE(gdi::IsValidDC(dc));
    EXPECT_EQ(SetTextColor(dc, RGB(1, 1, 1)), CLR_INVALID);
    EXPECT_FALSE(Rectangle(dc, 0, 0, 1, 1));
    EXPECT_FALSE(TextOut(dc, 0, 0, "A", 1));
}

struct TStockCase {
    const char* Name;
    int Index;
    bool IsBrush;
    // Signed and 64 bits wide, so that -1 can never equal a pixel value.
    int64_t Pixel;   // what it paints; -1: nothing
};

// Every stock brush and pen the program and the controls use, by what it paints.
TEST(Objects, StockBrushesAndPensPaintTheirColours) {
    const TStockCase cases[] = {
        {"white brush", WHITE_BRUSH, true, 0xFFFFFF}, {"light grey brush", LTGRAY_BRUSH, true, 0xC0C0C0},
        {"grey brush", GRAY_BRUSH, true, 0x808080},   {"dark grey brush", DKGRAY_BRUSH, true, 0x404040},
        {"black brush", BLACK_BRUSH, true, 0x000000}, {"null brush", NULL_BRUSH, true, -1},
        {"hollow brush", HOLLOW_BRUSH, true, -1},     {"white pen", WHITE_PEN, false, 0xFFFFFF},
        {"black pen", BLACK_PEN, false, 0x000000},    {"null pen", NULL_PEN, false, -1},
    };
    for (const TStockCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The background differs from every colour in the table, so an untouched pixel cannot pass
        // for a painted one.
        gditest::TCanvas canvas(4, 1, 0x123456);
        HGDIOBJ stock = GetStockObject(c.Index);
        ASSERT_TRUE(stock);
        EXPECT_EQ(GetStockObject(c.Index), stock) << "the same handle every time";
        if (c.IsBrush) {
            RECT r{0, 0, 4, 1};
            FillRect(canvas.Dc, &r, HBRUSH(stock));
        } else {
            SelectObject(canvas.Dc, HPEN(stock));
            MoveTo(canvas.Dc, 0, 0);
            LineTo(canvas.Dc, 4, 0);
        }
        EXPECT_EQ(canvas.Surface.At(2, 0), c.Pixel < 0 ? 0x123456u : static_cast<uint32_t>(c.Pixel));
        SelectObject(canvas.Dc, HPEN(GetStockObject(BLACK_PEN)));
    }
    // Every stock font is the 16-dot system font.
    gditest::TCanvas canvas(2, 2);
    for (int index : {SYSTEM_FONT, SYSTEM_FIXED_FONT, OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT}) {
        ASSERT_TRUE(GetStockObject(index)) << index;
        SelectObject(canvas.Dc, HFONT(GetStockObject(index)));
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(canvas.Dc, &tm));
        EXPECT_EQ(tm.tmHeight, 16) << index;
        EXPECT_EQ(tm.tmAveCharWidth, 8) << index;
    }
}

// An object stays selected, and undeletable, only while a live context holds it, whatever its kind.
TEST(Objects, SelectedBrushIsRefusedUntilItsContextGoes) {
    int live = gdi::testhooks::LiveObjectCount();
    gdi::TSurface s(2, 2);
    HDC first = gditest::WholeSurfaceDC(s), second = gditest::WholeSurfaceDC(s);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    SelectObject(first, brush);
    SelectObject(second, brush);
    SelectObject(second, pen);
    EXPECT_FALSE(DeleteObject(brush));
    // Two contexts hold the brush, so letting go of it in one is not enough.
    SelectObject(first, HBRUSH(GetStockObject(WHITE_BRUSH)));
    EXPECT_FALSE(DeleteObject(brush)) << "still in the second context";
    gdi::DeleteSurfaceDC(second);
    EXPECT_TRUE(DeleteObject(brush)) << "deleting a context deselects its objects";
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(gdi::testhooks::LiveObjectCount(), live);
    // The first context is still alive here, so the refusal can only come from the brush handle.
    EXPECT_FALSE(SelectObject(first, brush)) << "a deleted brush cannot be selected";
    gdi::DeleteSurfaceDC(first);
}

// At namespace scope, so the hook lambda can reach it without a capture.
int resetHookCalls = 0;

// The reset takes every piece of the layer's state back at once, and gives back the stock objects a
// blank table would lose.
TEST(Objects, ResetForTestStartsTheWholeLayerAnew) {
    gdi::TSurface s(4, 1, 0x123456);
    HDC old = gditest::WholeSurfaceDC(s);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    SelectObject(old, pen);
    const int indices[] = {COLOR_WINDOW};
    const COLORREF colours[] = {RGB(1, 2, 3)};
    SetSysColors(1, indices, colours);
    gdi::testhooks::SetSystemMetricForTest(SM_CYMENU, 15);
    // Installed after the colour change above, so the counter is still 0 when the reset runs.
    gdi::SetSysColorHook([] { ++resetHookCalls; });

    gdi::testhooks::ResetForTest();
    // Zero outright, not a difference: the pen is dropped although it was never deleted and is
    // still selected.
    EXPECT_EQ(gdi::testhooks::LiveObjectCount(), 0);
    EXPECT_EQ(gdi::testhooks::LiveDCCount(), 0);
    EXPECT_FALSE(gdi::IsValidDC(old));
    EXPECT_FALSE(DeleteObject(pen)) << "the pen went with the table";
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 18);
    // If the hook had survived the reset, this call would raise the counter to 1.
    SetSysColors(1, indices, colours);
    EXPECT_EQ(resetHookCalls, 0) << "no hook after the reset";
    // Undoes the colour change just made, which would otherwise carry over into later tests.
    gdi::testhooks::ResetSysColorsForTest();

    // A context made now starts from the stock objects, and they draw.
    HDC dc = gditest::WholeSurfaceDC(s);
    EXPECT_EQ(SelectObject(dc, HPEN(GetStockObject(WHITE_PEN))), HPEN(GetStockObject(BLACK_PEN)));
    MoveTo(dc, 0, 0);
    LineTo(dc, 4, 0);
    EXPECT_EQ(s.At(2, 0), 0xFFFFFFu);
    RECT r{0, 0, 1, 1};
    EXPECT_TRUE(FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH))));
    // The white line covered x = 0 to 3, then the black fill replaced only x = 0.
    EXPECT_EQ(s.At(0, 0), 0u);
    gdi::DeleteSurfaceDC(dc);
    EXPECT_EQ(gdi::testhooks::LiveDCCount(), 0);
}

}   // namespace
