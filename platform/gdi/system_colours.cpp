// SPDX-License-Identifier: MIT
// System colours and metrics. The colours are the platform's default scheme for 16-colour VGA displays
// (its display-driver kit's recommended defaults); the metrics are those of a 640 x 480 VGA screen.
#include <array>

#include "platform/gdi/gdi.h"
#include "platform/gdi/sys_color_hook.h"
#include "platform/gdi/test_overrides.h"

namespace {

constexpr std::array<COLORREF, COLOR_COUNT> DEFAULT_COLOURS = {
    RGB(192, 192, 192),   // COLOR_SCROLLBAR
    RGB(128, 128, 0),     // COLOR_BACKGROUND (desktop)
    RGB(0, 0, 128),       // COLOR_ACTIVECAPTION
    RGB(255, 255, 255),   // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),   // COLOR_MENU
    RGB(255, 255, 255),   // COLOR_WINDOW
    RGB(0, 0, 0),         // COLOR_WINDOWFRAME
    RGB(0, 0, 0),         // COLOR_MENUTEXT
    RGB(0, 0, 0),         // COLOR_WINDOWTEXT
    RGB(255, 255, 255),   // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),   // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),   // COLOR_INACTIVEBORDER
    RGB(255, 255, 255),   // COLOR_APPWORKSPACE
    RGB(0, 0, 128),       // COLOR_HIGHLIGHT
    RGB(255, 255, 255),   // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),   // COLOR_BTNFACE
    RGB(128, 128, 128),   // COLOR_BTNSHADOW
    RGB(128, 128, 128),   // COLOR_GRAYTEXT: the VGA driver's solid grey; the scheme's 192 would vanish on the face
    RGB(0, 0, 0),         // COLOR_BTNTEXT
    RGB(0, 0, 0),         // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),   // COLOR_BTNHIGHLIGHT
};

std::array<COLORREF, COLOR_COUNT> colours = DEFAULT_COLOURS;
gdi::TSysColorHook colourHook = nullptr;

constexpr std::array<int, SM_COUNT> DEFAULT_METRICS = [] {
    std::array<int, SM_COUNT> m{};
    m[SM_CXSCREEN] = 640;
    m[SM_CYSCREEN] = 480;
    m[SM_CXVSCROLL] = 17;
    m[SM_CYHSCROLL] = 17;
    m[SM_CYCAPTION] = 20;
    m[SM_CXBORDER] = 1;
    m[SM_CYBORDER] = 1;
    m[SM_CXDLGFRAME] = 4;
    m[SM_CYDLGFRAME] = 4;
    m[SM_CYVTHUMB] = 17;
    m[SM_CXHTHUMB] = 17;
    m[SM_CXICON] = 32;
    m[SM_CYICON] = 32;
    m[SM_CXCURSOR] = 32;
    m[SM_CYCURSOR] = 32;
    m[SM_CYMENU] = 18;
    m[SM_CXFULLSCREEN] = 640;
    m[SM_CYFULLSCREEN] = 461;   // the screen less a caption, whose bottom line overlaps the client
    m[19] = 1;                  // SM_MOUSEPRESENT
    m[SM_CYVSCROLL] = 17;
    m[SM_CXHSCROLL] = 17;
    m[SM_CXMIN] = 100;
    m[SM_CYMIN] = 27;
    m[SM_CXSIZE] = 18;
    m[SM_CYSIZE] = 18;
    m[SM_CXFRAME] = 4;
    m[SM_CYFRAME] = 4;
    m[34] = 100;   // SM_CXMINTRACK
    m[35] = 27;    // SM_CYMINTRACK
    m[SM_CXDOUBLECLK] = 4;
    m[SM_CYDOUBLECLK] = 4;
    m[38] = 68;   // SM_CXICONSPACING
    m[39] = 72;   // SM_CYICONSPACING
    m[SM_DBCSENABLED] = 1;
    return m;
}();

std::array<int, SM_COUNT> metricOverride = [] {
    std::array<int, SM_COUNT> m{};
    m.fill(-1);
    return m;
}();

}   // namespace

COLORREF GetSysColor(int index) {
    if (index < 0 || index >= COLOR_COUNT) return 0;
    return colours[index];
}

void SetSysColors(int count, const int* indices, const COLORREF* values) {
    if (count <= 0 || indices == nullptr || values == nullptr) return;
    for (int i = 0; i < count; ++i)
        if (indices[i] >= 0 && indices[i] < COLOR_COUNT) colours[indices[i]] = values[i] & 0xFFFFFF;
    if (colourHook) colourHook();
}

int GetSystemMetrics(int index) {
    if (index < 0 || index >= SM_COUNT) return 0;
    return metricOverride[index] >= 0 ? metricOverride[index] : DEFAULT_METRICS[index];
}

namespace gdi {

void SetSysColorHook(TSysColorHook hook) { colourHook = hook; }

void SetSystemMetricForTest(int index, int value) {
    if (index >= 0 && index < SM_COUNT) metricOverride[index] = value;
}

void ResetSystemMetricsForTest() { metricOverride.fill(-1); }

void ResetSysColorsForTest() { colours = DEFAULT_COLOURS; }

}   // namespace gdi
