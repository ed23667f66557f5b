// SPDX-License-Identifier: MIT
// The graphics layer's hooks for tests (namespace gdi::testhooks), not part of what programs use:
// override a system metric or the colour scheme, start the whole layer anew, and count what is alive
// for leak checks. user::testhooks::ResetForTest ends with gdi::testhooks::ResetForTest.
#pragma once

namespace gdi::testhooks {

void SetSystemMetricForTest(int index, int value);   // value < 0 restores the platform's value
void ResetSystemMetricsForTest();                    // every metric back
void ResetSysColorsForTest();                        // the default colour scheme back
// Replaces the layer's whole state (graphics_state.h) with a fresh one: every created pen, brush and
// font and every device context is gone, the tables count from their first slot again, the colours and
// metrics are the defaults, and no colour hook is set (the window layer sets it again when it starts).
void ResetForTest();

int LiveObjectCount();   // created (non-stock) pens, brushes and fonts
int LiveDCCount();       // device contexts

}   // namespace gdi::testhooks
