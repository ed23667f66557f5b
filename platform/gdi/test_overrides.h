// Tests only: override one system metric (value < 0 restores the platform's value), and put back the
// default colour scheme.
#pragma once

namespace gdi {

void SetSystemMetricForTest(int index, int value);
void ResetSysColorsForTest();

}  // namespace gdi
