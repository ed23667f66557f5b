// SPDX-License-Identifier: MIT
// Fault switches for tests and the leak counters. See faults.h.
#include "platform/user/faults.h"

#include "platform/user/window_state.h"

namespace user {

void ClearFaults() { State().Faults = TFaultSwitches{}; }

void InjectFault(TFault fault, int successes) { State().Faults.Pending[static_cast<size_t>(fault)] = successes; }

// Each call uses up one request of its kind. After InjectFault(TFault::GetDC, 2), two calls return
// false and leave the count at 0, the third returns true and leaves it at -1. A negative count
// means no fault is pending.
bool ShouldFail(TFault fault) {
    int& left = State().Faults.Pending[static_cast<size_t>(fault)];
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

}   // namespace user
