// SPDX-License-Identifier: MIT
// Tests only: override one system metric (value < 0 restores the platform's value), put back every
// metric, and put back the default colour scheme. user::ResetForTest does both puts back.
#pragma once

namespace gdi {

void SetSystemMetricForTest(int index, int value);
void ResetSystemMetricsForTest();
void ResetSysColorsForTest();

}   // namespace gdi
