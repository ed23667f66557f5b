// Fault switches for tests and the leak counters. See faults.h.
#include "platform/user/faults.h"

#include <array>

#include "platform/user/window_state.h"

namespace user {

namespace {
std::array<int, static_cast<size_t>(TFault::COUNT)> pending;   // -1: none; else successes left
bool initialised = false;
}  // namespace

void ClearFaults() {
    pending.fill(-1);
    initialised = true;
}

void InjectFault(TFault fault, int successes) {
    if (!initialised) ClearFaults();
    pending[static_cast<size_t>(fault)] = successes;
}

bool ShouldFail(TFault fault) {
    if (!initialised) ClearFaults();
    int& left = pending[static_cast<size_t>(fault)];
    if (left < 0) return false;
    if (left-- == 0) return true;
    return false;
}

int LiveWindowCount() { return State().Windows.Count(); }

int RegisteredClassCount() {
    int n = 0;
    for (const auto& c : State().Classes)
        if (!c->System) ++n;
    return n;
}

int OpenDCCount() { return static_cast<int>(State().OpenDCs.size()); }

}  // namespace user
