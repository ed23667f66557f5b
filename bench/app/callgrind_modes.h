// SPDX-License-Identifier: MIT
// Driver modes for instruction counts under valgrind --tool=callgrind --instr-atstart=no: the work of
// a mode is run between CALLGRIND_START_INSTRUMENTATION and CALLGRIND_STOP_INSTRUMENTATION, so the
// count of the output file, divided by the steps printed, is the cost of one step.
#pragma once

#include <string>

namespace bench {

// Modes: drag-pen, drag-line, drag-rect (steps drag steps), startup (one start-up to the first
// presented frame on the headless display). Answers the exit code; unknown modes answer 2.
int RunCallgrindMode(const std::string& mode, int steps);

}   // namespace bench
