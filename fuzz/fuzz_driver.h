// SPDX-License-Identifier: MIT
// The libFuzzer side of a target: FuzzFail prints the broken invariant and aborts, so the fuzzer keeps
// the input as a crash. Include once, in the target's *_fuzzer.cpp.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_check.h"

void FuzzFail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz invariant broken: %s at %s:%d\n", what, file, line);
    std::abort();
}
