// SPDX-License-Identifier: MIT
// The instruction-count driver modes; see callgrind_modes.h. Outside valgrind the macros do nothing,
// so a mode also runs as a plain program (and says what it did).
#include "bench/app/callgrind_modes.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else   // valgrind is a test dependency only: without its header the modes run uninstrumented
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <cstdio>

#include "bench/app/allocation_counter.h"
#include "bench/app/drag_cases.h"

namespace bench {

namespace {

int RunDragMode(const TDragCase& c, int steps) {
    uint64_t allocs = 0;
    const int status = RunProgram([&] {
        StartDrag(c);
        for (uint64_t i = 0; i < 8; ++i) DragStep(c, i);   // warm: glyphs cached, queues grown
        const uint64_t before = AllocationCount();
        CALLGRIND_START_INSTRUMENTATION;
        for (int i = 0; i < steps; ++i) DragStep(c, static_cast<uint64_t>(i));
        CALLGRIND_STOP_INSTRUMENTATION;
        allocs = AllocationCount() - before;
        EndDrag();
    });
    std::printf("mode %s steps %d allocations %llu status %d\n", c.Name, steps,
                static_cast<unsigned long long>(allocs), status);
    return status;
}

int RunStartupMode() {
    CALLGRIND_START_INSTRUMENTATION;
    const int status = RunProgram([] { CALLGRIND_STOP_INSTRUMENTATION; });
    std::printf("mode startup steps 1 status %d\n", status);
    return status;
}

}   // namespace

int RunCallgrindMode(const std::string& mode, int steps) {
    if (mode == "drag-pen") return RunDragMode(DRAG_PEN, steps);
    if (mode == "drag-line") return RunDragMode(DRAG_LINE, steps);
    if (mode == "drag-rect") return RunDragMode(DRAG_RECT, steps);
    if (mode == "startup") return RunStartupMode();
    std::fprintf(stderr, "app_bench: unknown mode %s (drag-pen, drag-line, drag-rect, startup)\n", mode.c_str());
    return 2;
}

}   // namespace bench
