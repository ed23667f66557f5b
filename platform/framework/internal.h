// SPDX-License-Identifier: MIT
// Helpers shared by the framework's own files; not part of what programs use.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/framework/owl.h"

namespace framework {
bool IsLiveObject(const void* p);   // p is a window object that has not been deleted
char* CopyString(LPCSTR s);         // new[] copy, or null for null

// The classes the framework registered, unregistered (their brushes with them) when the program ends.
struct TRegisteredClass {
    HINSTANCE Instance;
    std::string Name;
};
void UnregisterClasses(HINSTANCE instance);

// The framework's mutable state: one object (state.cpp), cleared whole by framework::testhooks::ResetForTest.
struct TFrameworkState {
    TApplication* Application = nullptr;   // the application object, while it lives
    int LoopDepth = 0;   // message loops running: only inside one can the error box end the program by a quit
    std::vector<TRegisteredClass> RegisteredClasses;
    std::unordered_set<const TWindowsObject*> LiveObjects;   // every window object alive
    bool ProcInstanceFails = false;                          // fault switches (owl.h)
    bool WindowAllocationFails = false;
};
TFrameworkState& State();
}   // namespace framework
