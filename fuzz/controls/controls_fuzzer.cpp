// SPDX-License-Identifier: MIT
// libFuzzer driver of the controls target; the body is FuzzControls (controls_target.cpp).
#include "fuzz/fuzz_driver.h"
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzControls(data, size); }
