// SPDX-License-Identifier: MIT
// FuzzFail for the test binary: a broken invariant is a test failure naming the input, and the run goes on.
#include "tests/reliability/fuzz_failures.h"

#include <gtest/gtest.h>

#include "fuzz/fuzz_check.h"

std::string FuzzInputName;

void FuzzFail(const char* what, const char* file, int line) {
    ADD_FAILURE_AT(file, line) << "invariant broken: " << what << "\n  input: " << FuzzInputName;
}
