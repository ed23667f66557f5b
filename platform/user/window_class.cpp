// SPDX-License-Identifier: MIT
// Window classes: registration by name (case-blind), lookup, and the class's background brush, which the
// class owns and deletes when it goes.
#include <cstring>

#include "platform/user/names.h"
#include "platform/user/window_state.h"

namespace user {

// Compares without regard to case, so "EDIT" and "Edit" are one class. A null or unknown name
// gives null.
std::shared_ptr<TClass> FindClass(LPCSTR name) {
    if (!name) return nullptr;
    for (const auto& c : State().Classes)
        if (EqualNoCase(c->Name.c_str(), name)) return c;
    return nullptr;
}

bool RegisterClassAs(const WNDCLASS* wc, bool system) {
    // An integer resource value in place of a name is refused, since the name is copied as a
    // string below.
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || IsIntResource(wc->lpszClassName)) return false;
    if (FindClass(wc->lpszClassName)) return false;
    auto c = std::make_shared<TClass>();
    c->Info = *wc;
    c->Name = wc->lpszClassName;
    if (wc->lpszMenuName && !IsIntResource(wc->lpszMenuName)) c->MenuName = wc->lpszMenuName;
    c->Info.lpszClassName = nullptr;   // the strings live in the record, not in the caller's memory
    c->Info.lpszMenuName = nullptr;
    c->System = system;
    State().Classes.push_back(c);
    return true;
}

// A class's background brush: system colour indices + 1 are the platform's shorthand, not objects.
void DeleteClassBrush(TClass& c) {
    HBRUSH brush = c.Info.hbrBackground;
    // Values 1 to COLOR_COUNT are a colour index plus one, so only a larger value is a brush
    // object to delete.
    if (brush && brush.Value > COLOR_COUNT) DeleteObject(brush);
    c.Info.hbrBackground = HBRUSH();
}

// The caller must hold its own shared_ptr: a reference to the element inside Classes would dangle
// after the erase, and c is still needed for its brush.
void RemoveClass(const std::shared_ptr<TClass>& c) {
    auto& classes = State().Classes;
    for (auto it = classes.begin(); it != classes.end(); ++it)
        if (*it == c) {
            classes.erase(it);
            break;
        }
    DeleteClassBrush(*c);
}

// A window counts until FreeTree takes its record out of the table, so its class is still in use
// during WM_NCDESTROY.
bool ClassInUse(const TClass* c) {
    for (WORD h : State().Windows.Handles())
        if (State().Windows.Find(h)->Class.get() == c) return true;
    return false;
}

}   // namespace user

using namespace user;

BOOL RegisterClass(const WNDCLASS* wc) {
    RegisterSystemClassesOnce();
    return RegisterClassAs(wc, false) ? TRUE : FALSE;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    std::shared_ptr<TClass> c = FindClass(className);
    if (!c || c->System || ClassInUse(c.get())) return FALSE;
    RemoveClass(c);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* wc) {
    RegisterSystemClassesOnce();
    std::shared_ptr<TClass> c = FindClass(className);
    if (!c || !wc) return FALSE;
    *wc = c->Info;
    // Info keeps null string pointers, so the caller's copy gets pointers into the class record,
    // valid only as long as that record lives.
    wc->lpszClassName = c->Name.c_str();
    wc->lpszMenuName = c->MenuName.empty() ? nullptr : c->MenuName.c_str();
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int maxCount) {
    TWnd* w = Find(hwnd);
    if (!w || !buffer || maxCount <= 0) return 0;
    // One place is kept for the terminating zero: "Button" with maxCount 4 gives "But" and returns
    // 3.
    int n = static_cast<int>(std::min<size_t>(w->Class->Name.size(), maxCount - 1));
    std::memcpy(buffer, w->Class->Name.data(), n);
    buffer[n] = 0;
    return n;
}
