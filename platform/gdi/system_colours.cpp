// SPDX-License-Identifier: MIT
// System colours and metrics. The colours start as the platform's default scheme for 16-colour VGA
// displays (graphics_state.h, where they live); the metrics are those of a 640 x 480 VGA screen.
#include <array>

#include "platform/gdi/gdi.h"
#include "platform/gdi/graphics_state.h"
#include "platform/gdi/test_hooks.h"

using gdi::State;

namespace {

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

}   // namespace

COLORREF GetSysColor(int index) {
    if (index < 0 || index >= COLOR_COUNT) return 0;
    return State().System.Colours[index];
}

void SetSysColors(int count, const int* indices, const COLORREF* values) {
    if (count <= 0 || indices == nullptr || values == nullptr) return;
    gdi::TSystemSettings& system = State().System;
    for (int i = 0; i < count; ++i)
        if (indices[i] >= 0 && indices[i] < COLOR_COUNT) system.Colours[indices[i]] = values[i] & 0xFFFFFF;
    if (system.ColourHook) system.ColourHook();
}

int GetSystemMetrics(int index) {
    if (index < 0 || index >= SM_COUNT) return 0;
    const int overridden = State().System.MetricOverrides[index];
    return overridden >= 0 ? overridden : DEFAULT_METRICS[index];
}

namespace gdi {

void SetSysColorHook(TSysColorHook hook) { State().System.ColourHook = hook; }

void testhooks::SetSystemMetricForTest(int index, int value) {
    if (index >= 0 && index < SM_COUNT) State().System.MetricOverrides[index] = value;
}

void testhooks::ResetSystemMetricsForTest() { State().System.MetricOverrides = NO_METRIC_OVERRIDES; }

void testhooks::ResetSysColorsForTest() { State().System.Colours = DEFAULT_SYS_COLOURS; }

}   // namespace gdi
