// SPDX-License-Identifier: MIT
// The window layer's hooks for tests: the reset, the fault switches and the leak counters. See
// test_hooks.h.
#include "platform/user/test_hooks.h"

#include "platform/gdi/surface_dc.h"
#include "platform/gdi/test_hooks.h"
#include "platform/user/window_state.h"

namespace user::testhooks {

void ResetForTest() {
    TState& s = State();
    // What the state holds outside itself goes first: windows (with the display that shows them, if one
    // is still set), device contexts, the program's classes with their brushes, the control brush.
    for (int guard = 0; display::HasDisplay() && guard < 100 && !s.TopLevels.empty(); ++guard) {
        HWND h = s.TopLevels.back();
        if (!DestroyWindow(h) && Find(h)) s.TopLevels.pop_back();
    }
    for (const TState::TOpenDC& d : s.OpenDCs) gdi::DeleteSurfaceDC(d.Dc);
    std::vector<std::shared_ptr<TClass>> classes = s.Classes;
    for (const auto& c : classes)
        if (!c->System) RemoveClass(c);
    ReleaseControlColourBrush();
    // Then the whole state at once: every table, the clipboard, global memory, modules, faults, input;
    // and the graphics layer's beneath it (objects, contexts, colours, metrics, the colour hook).
    s = TState{};
    gdi::testhooks::ResetForTest();
}

void ClearFaults() { State().Faults = TFaultSwitches{}; }

void InjectFault(TFault fault, int successes) { State().Faults.Pending[static_cast<size_t>(fault)] = successes; }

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

}   // namespace user::testhooks
