// SPDX-License-Identifier: MIT
// libFuzzer driver of the program target; the body is FuzzProgram (program_target.cpp).
#include "fuzz/fuzz_driver.h"
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzProgram(data, size); }
