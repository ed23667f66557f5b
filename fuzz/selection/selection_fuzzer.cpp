// SPDX-License-Identifier: MIT
// libFuzzer driver of the clipboard's selection target; the body is FuzzSelection (selection_target.cpp).
#include "fuzz/fuzz_driver.h"
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzSelection(data, size); }
