// SPDX-License-Identifier: MIT
// Fuzz body of the whole program: any sequence of user events (see program_session.h for what is given
// and what is checked after each), ending normally with status 0 and nothing left behind.
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/program/program_session.h"

int FuzzProgram(const uint8_t* data, size_t size) {
    TSessionResult result = RunProgramSession(data, size);
    FUZZ_CHECK(result.Status == 0);
    return 0;
}
