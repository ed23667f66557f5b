// SPDX-License-Identifier: MIT
// Broken fuzz invariants become test failures in this binary; FuzzInputName says which input (or which
// scripted scenario) was running.
#pragma once

#include <string>

extern std::string FuzzInputName;
