// The test reset of the window layer. See testing.h.
#include "platform/user/testing.h"

#include "platform/gdi/surface_dc.h"
#include "platform/user/window_state.h"

namespace user {

void ResetClipboardForTest();
void ResetGlobalMemoryForTest();
void ResetResourcesForTest();
void ReleaseControlColourBrush();
void RemoveClass(const std::shared_ptr<TClass>& c);

void ResetForTest() {
    TState& s = State();
    for (int guard = 0; guard < 100 && !s.TopLevels.empty(); ++guard) {
        HWND h = s.TopLevels.back();
        if (!DestroyWindow(h) && Find(h)) s.TopLevels.pop_back();
    }
    for (WORD h : s.Windows.Handles()) s.Windows.Remove(h);   // anything a broken test left behind
    for (const TState::TOpenDC& d : s.OpenDCs) gdi::DeleteSurfaceDC(d.Dc);
    std::vector<std::shared_ptr<TClass>> classes = s.Classes;
    for (const auto& c : classes)
        if (!c->System) RemoveClass(c);
    ResetClipboardForTest();
    ResetGlobalMemoryForTest();
    ResetResourcesForTest();
    ReleaseControlColourBrush();
    ClearFaults();
    ForgetTextInput();
    s.TopLevels.clear();
    s.Queue.clear();
    s.QuitPosted = false;
    s.QuitCode = 0;
    s.Focus = s.Active = s.Capture = HWND();
    s.Cursor = POINT{};
    for (bool& k : s.Keys) k = false;
    s.CurrentCursor = HCURSOR();
    s.CascadeIndex = 0;
    s.EndedIdle = false;
    s.SendDepth = 0;
    s.OpenDCs.clear();
    s.Composition.clear();
    s.CompositionCursor = 0;
}

}  // namespace user
