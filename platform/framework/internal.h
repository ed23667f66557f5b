// Helpers shared by the framework's own files; not part of what programs use.
#pragma once

#include <string>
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
std::vector<TRegisteredClass>& RegisteredClasses();
void UnregisterClasses(HINSTANCE instance);
}  // namespace framework
