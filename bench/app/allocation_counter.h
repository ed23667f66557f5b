// SPDX-License-Identifier: MIT
// Counts the calls of the global operator new in this binary, so a benchmark can tell whether a piece
// of work allocates. The counter is always on; read it before and after the work.
#pragma once

#include <cstdint>

namespace bench {

uint64_t AllocationCount();

}   // namespace bench
