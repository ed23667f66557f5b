// SPDX-License-Identifier: MIT
// Tests only: override one system metric (value < 0 restores the platform's value), put back every
// metric, put back the default colour scheme, or start the whole layer anew. user::ResetForTest ends
// with gdi::ResetForTest.
#pragma once

namespace gdi {

void SetSystemMetricForTest(int index, int value);
void ResetSystemMetricsForTest();
void ResetSysColorsForTest();
// Replaces the layer's whole state (graphics_state.h) with a fresh one: every created pen, brush and
// font and every device context is gone, the tables count from their first slot again, the colours and
// metrics are the defaults, and no colour hook is set (the window layer sets it again when it starts).
void ResetForTest();

}   // namespace gdi
