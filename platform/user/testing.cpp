// SPDX-License-Identifier: MIT
// The test reset of the window layer. See testing.h.
#include "platform/user/testing.h"

#include "platform/gdi/surface_dc.h"
#include "platform/gdi/test_overrides.h"
#include "platform/user/window_state.h"

namespace user {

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
    gdi::ResetForTest();
}

}   // namespace user
