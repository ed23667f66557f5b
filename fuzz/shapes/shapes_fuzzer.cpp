// SPDX-License-Identifier: MIT
// libFuzzer driver of the shapes target; the body is FuzzShapes (shapes_target.cpp).
#include "fuzz/fuzz_driver.h"
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzShapes(data, size); }
