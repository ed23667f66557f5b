// SPDX-License-Identifier: MIT
// The window class of a framework window: the defaults of GetWindowClass, registration the first time
// a window of the class is made, and the unregistering of the program's classes when it ends.
#include "platform/framework/internal.h"

namespace framework {

void UnregisterClasses(HINSTANCE instance) {
    auto& classes = State().RegisteredClasses;
    for (auto it = classes.begin(); it != classes.end();) {
        if (it->Instance == instance && UnregisterClass(it->Name.c_str(), instance)) {
            it = classes.erase(it);
        } else {
            ++it;
        }
    }
}
}   // namespace framework

void TWindowsObject::GetWindowClass(WNDCLASS& wc) {
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = FrameworkWindowProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = Module ? Module->hInstance : HINSTANCE();
    wc.hIcon = HICON();
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1));   // follows the window colour
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = GetClassName();
}

// The class of the window is registered the first time a window of it is made; a class the platform
// registered (a control's) is found as it is.
bool TWindowsObject::RegisterIfNeeded() {
    HINSTANCE instance = Module ? Module->hInstance : HINSTANCE();
    WNDCLASS existing;
    if (GetClassInfo(instance, GetClassName(), &existing) || GetClassInfo(HINSTANCE(), GetClassName(), &existing))
        return true;
    WNDCLASS wc;
    GetWindowClass(wc);
    if (!RegisterClass(&wc)) {
        // The brush passes to the class only when the class is made; system colours are no objects.
        if (wc.hbrBackground.Value > COLOR_COUNT) DeleteObject(wc.hbrBackground);
        return false;
    }
    framework::State().RegisteredClasses.push_back({instance, GetClassName()});
    return true;
}
