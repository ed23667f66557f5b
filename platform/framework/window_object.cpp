// SPDX-License-Identifier: MIT
// The base of every window object: construction into the parent's child list, the non-throwing
// allocation, the children's windows made in SetupWindow, closing, and destruction (window, then child
// objects). Class registration and message dispatch are in their own files.
#include <cstring>
#include <new>

#include "platform/framework/internal.h"
#include "platform/framework/test_hooks.h"

namespace framework {

void testhooks::FailNextWindowAllocation(bool fail) { State().WindowAllocationFails = fail; }

// A pointer arriving in a creation parameter is used only if it is a window object alive.
bool IsLiveObject(const void* p) {
    // The address is only looked up, never dereferenced, so a stale pointer is harmless here. It
    // must be the TWindowsObject address, which is why TWindow::Create casts to that base before
    // passing itself as the creation parameter.
    return p && State().LiveObjects.count(static_cast<const TWindowsObject*>(p)) != 0;
}

char* CopyString(LPCSTR s) {
    if (!s) return nullptr;
    size_t n = std::strlen(s) + 1;
    char* copy = new char[n];
    std::memcpy(copy, s, n);
    return copy;
}

}   // namespace framework

// Being noexcept, a null return makes the new expression skip the constructor and yield null, so
// callers have to test the result.
void* TWindowsObject::operator new(size_t size) noexcept {
    if (framework::State().WindowAllocationFails) {
        framework::State().WindowAllocationFails = false;
        return nullptr;
    }
    return ::operator new(size, std::nothrow);
}

void TWindowsObject::operator delete(void* p) noexcept { ::operator delete(p); }

TWindowsObject::TWindowsObject(TWindowsObject* parent, LPCSTR title, TApplication* module)
    : Title(framework::CopyString(title)), Parent(parent) {
    Module = module ? module : parent ? parent->Module : GetApplicationObject();
    framework::State().LiveObjects.insert(this);
    if (Parent) Parent->AddChild(this);
}

TWindowsObject::~TWindowsObject() {
    // Derived parts are already gone, so messages sent during this call reach only the base
    // versions of the virtual methods. The object is still in LiveObjects, which lets FromHandle
    // find it.
    if (HWindow && IsWindow(HWindow)) DestroyWindow(HWindow);   // WM_NCDESTROY detaches
    if (HWindow) DetachWindow();
    std::vector<TWindowsObject*> children;
    // With the list emptied and each Parent cleared, a child's destructor does not call back into
    // RemoveChild while this loop runs.
    children.swap(ChildList);
    for (TWindowsObject* child : children) {
        child->Parent = nullptr;
        delete child;
    }
    if (Parent) Parent->RemoveChild(this);
    TApplication* app = GetApplication();
    if (app && app->MainWindow == this) app->MainWindow = nullptr;
    delete[] Title;
    framework::State().LiveObjects.erase(this);
}

void TWindowsObject::AddChild(TWindowsObject* child) { ChildList.push_back(child); }

void TWindowsObject::RemoveChild(TWindowsObject* child) {
    for (auto it = ChildList.begin(); it != ChildList.end(); ++it)
        if (*it == child) {
            ChildList.erase(it);
            return;
        }
}

TWindowsObject* TWindowsObject::ChildWithId(int id) {
    for (TWindowsObject* child : ChildList)
        if (child->GetId() == id) return child;
    return nullptr;
}

int TWindowsObject::GetId() {
    // A TWindow knows its id before its window exists; other objects must ask the window and give
    // 0 without one.
    if (auto* window = dynamic_cast<TWindow*>(this)) return window->Attr.Id;
    return HWindow ? GetDlgCtrlID(HWindow) : 0;
}

TApplication* TWindowsObject::GetApplication() { return Module ? Module : GetApplicationObject(); }

void TWindowsObject::SetFlags(int mask, bool on) {
    if (on)
        Flags |= mask;
    else
        Flags &= ~mask;
}

void TWindowsObject::SetupWindow() {
    // Iterating over a copy keeps the loop valid if a child's Create changes ChildList.
    std::vector<TWindowsObject*> children = ChildList;   // those constructed before now, in their order
    for (TWindowsObject* child : children) {
        if (child->HWindow) continue;
        if (!child->Create()) {
            // The first failure leaves later children without windows, and the nonzero Status
            // makes TWindow::Create return false even though its own window exists.
            Status = EM_INVALIDCHILD;
            return;
        }
    }
}

BOOL TWindowsObject::CanClose() {
    for (TWindowsObject* child : ChildList)
        if (!child->CanClose()) return FALSE;
    return TRUE;
}

void TWindowsObject::CloseWindow() {
    TApplication* app = GetApplication();
    BOOL canClose = (app && app->MainWindow == this) ? app->CanClose() : CanClose();
    if (canClose) ShutDownWindow();
}

void TWindowsObject::ShutDownWindow() {
    // Destroying first lets WM_DESTROY still see this object as MainWindow and post the quit
    // message. The object must come from new, and callers must not touch it afterwards.
    if (HWindow) DestroyWindow(HWindow);
    delete this;
}

void TWindowsObject::Show(int showCmd) {
    if (HWindow) ShowWindow(HWindow, showCmd);
}

void TWindowsObject::Paint(HDC, PAINTSTRUCT&) {}
