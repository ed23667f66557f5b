// SPDX-License-Identifier: MIT
// System colours and metrics: the VGA defaults, SetSysColors and its hook, the test override, and
// system-colour values accepted in place of a brush.
#include "pixel_check.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"
#include "platform/gdi/sys_color_hook.h"
#include "platform/gdi/test_hooks.h"

namespace {

// Checks the screen metrics, the system colours with their change hook, and region arithmetic,
// each against values worked out by hand. Overridden metrics and changed colours outlast the call
// that sets them, so the tests put the defaults back before they end. An override of -1 brings
// back the built-in metric, and the indices -1 and SM_COUNT read as 0.
TEST(System, MetricsOfAVgaScreen) {
    struct {
        int Index, Value;
    } cases[] = {
        {SM_CXSCREEN, 640},  {SM_CYSCREEN, 480},
        {SM_CYMENU, 18},     {SM_CYHSCROLL, 17},
        {SM_CXVSCROLL, 17},  {SM_CYCAPTION, 20},
        {SM_CXFRAME, 4},     {SM_CYFRAME, 4},
        {SM_CXBORDER, 1},    {SM_CYBORDER, 1},
        {SM_CXICON, 32},     {SM_CYCURSOR, 32},
        {SM_DBCSENABLED, 1}, {-1, 0},
        {SM_COUNT, 0},
    };
    for (auto c : cases) EXPECT_EQ(GetSystemMetrics(c.Index), c.Value) << c.Index;
    gdi::testhooks::SetSystemMetricForTest(SM_CYMENU, 15);
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 15);
    gdi::testhooks::SetSystemMetricForTest(SM_CYMENU, -1);
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 18);
}

int hookCalls = 0;
void CountHook() { ++hookCalls; }

TEST(System, DefaultSchemeAndSetSysColorsCallsTheHook) {
    struct {
        int Index;
        COLORREF Value;
    } cases[] = {
        {COLOR_WINDOW, RGB(255, 255, 255)},
        {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_BTNFACE, RGB(192, 192, 192)},
        {COLOR_BTNSHADOW, RGB(128, 128, 128)},
        {COLOR_BTNTEXT, RGB(0, 0, 0)},
        {COLOR_APPWORKSPACE, RGB(255, 255, 255)},
        {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
        {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
    };
    for (auto c : cases) EXPECT_EQ(GetSysColor(c.Index), c.Value) << c.Index;
    gdi::SetSysColorHook(&CountHook);
    int indices[] = {COLOR_WINDOW, COLOR_COUNT};   // the second index is out of range and ignored
    COLORREF colours[] = {RGB(1, 2, 3), RGB(4, 5, 6)};
    SetSysColors(2, indices, colours);
    // One SetSysColors call runs the hook once, though two entries were passed.
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(1, 2, 3));
    gditest::TCanvas canvas(2, 1);
    RECT r{0, 0, 1, 1};
    // A colour index plus one stands in for a brush handle; the offset keeps index 0 from looking
    // like a null handle. The fill must use the colour just set.
    EXPECT_TRUE(FillRect(canvas.Dc, &r, HBRUSH(COLOR_WINDOW + 1)));
    // A surface pixel holds red in its high byte and a COLORREF in its low one, so 0x010203 has to
    // be converted before comparing.
    EXPECT_EQ(gdi::ColorOf(canvas.Surface.At(0, 0)), RGB(1, 2, 3));
    gdi::SetSysColorHook(nullptr);
    gdi::testhooks::ResetSysColorsForTest();
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
}

TEST(Regions, SubtractSplitsAndUniteDoesNotOverlap) {
    gdi::TRegion r(RECT{0, 0, 10, 10});
    // Cutting a hole from the middle leaves four pieces around it, 100 - 9 = 91 pixels in all.
    r.Subtract(RECT{3, 3, 6, 6});
    EXPECT_EQ(r.Rects().size(), 4u);
    EXPECT_FALSE(r.Contains(4, 4));
    EXPECT_TRUE(r.Contains(9, 9));
    EXPECT_FALSE(r.Contains(10, 0));
    r.Unite(RECT{2, 2, 12, 4});
    int area = 0;
    for (const RECT& a : r.Rects()) area += (a.right - a.left) * (a.bottom - a.top);
    // The added rectangle refills 3 pixels of the hole in row 3 and adds columns 10 and 11 in two
    // rows, giving 98. Overlapping pieces would make the sum larger.
    EXPECT_EQ(area, 100 - 9 + 3 + 2 * 2) << "united area counted once";
    RECT b = r.Bounds();
    EXPECT_EQ(b.right, 12);
    r.Intersect(RECT{20, 20, 30, 30});
    EXPECT_TRUE(r.IsEmpty());
}

}   // namespace
