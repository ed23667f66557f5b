// The base of every window object: construction into the parent's child list, the binding of an object
// to its window, the dispatch of each message through the response tables, and destruction (window,
// then child objects). The window classes, controls and dialogs build on it in their own files.
#include <cstring>
#include <new>
#include <unordered_set>

#include "platform/framework/internal.h"

namespace framework {

namespace {
bool WindowAllocationFails = false;

// Every window object alive: a pointer arriving in a creation parameter is used only if it is one.
std::unordered_set<const TWindowsObject*>& LiveObjects() {
    static std::unordered_set<const TWindowsObject*> live;
    return live;
}
}  // namespace

void FailNextWindowAllocation(bool fail) { WindowAllocationFails = fail; }

std::vector<TRegisteredClass>& RegisteredClasses() {
    static std::vector<TRegisteredClass> classes;
    return classes;
}

void UnregisterClasses(HINSTANCE instance) {
    auto& classes = RegisteredClasses();
    for (auto it = classes.begin(); it != classes.end();) {
        if (it->Instance == instance && UnregisterClass(it->Name.c_str(), instance)) {
            it = classes.erase(it);
        } else {
            ++it;
        }
    }
}

bool IsLiveObject(const void* p) {
    return p && LiveObjects().count(static_cast<const TWindowsObject*>(p)) != 0;
}

char* CopyString(LPCSTR s) {
    if (!s) return nullptr;
    size_t n = std::strlen(s) + 1;
    char* copy = new char[n];
    std::memcpy(copy, s, n);
    return copy;
}

}  // namespace framework

void* TWindowsObject::operator new(size_t size) noexcept {
    if (framework::WindowAllocationFails) {
        framework::WindowAllocationFails = false;
        return nullptr;
    }
    return ::operator new(size, std::nothrow);
}

void TWindowsObject::operator delete(void* p) noexcept { ::operator delete(p); }

TWindowsObject::TWindowsObject(TWindowsObject* parent, LPCSTR title, TApplication* module)
    : Title(framework::CopyString(title)), Parent(parent) {
    Module = module ? module : parent ? parent->Module : GetApplicationObject();
    framework::LiveObjects().insert(this);
    if (Parent) Parent->AddChild(this);
}

TWindowsObject::~TWindowsObject() {
    if (HWindow && IsWindow(HWindow)) DestroyWindow(HWindow);   // WM_NCDESTROY detaches
    if (HWindow) DetachWindow();
    std::vector<TWindowsObject*> children;
    children.swap(ChildList);
    for (TWindowsObject* child : children) {
        child->Parent = nullptr;
        delete child;
    }
    if (Parent) Parent->RemoveChild(this);
    TApplication* app = GetApplication();
    if (app && app->MainWindow == this) app->MainWindow = nullptr;
    delete[] Title;
    framework::LiveObjects().erase(this);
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

TWindowsObject* TWindowsObject::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    void* p = reinterpret_cast<void*>(GetWindowLongPtr(hwnd, GWL_USERDATA));
    if (!framework::IsLiveObject(p)) return nullptr;
    auto* object = static_cast<TWindowsObject*>(p);
    return object->HWindow == hwnd ? object : nullptr;
}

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
    framework::RegisteredClasses().push_back({instance, GetClassName()});
    return true;
}

void TWindowsObject::SetupWindow() {
    std::vector<TWindowsObject*> children = ChildList;   // those constructed before now, in their order
    for (TWindowsObject* child : children) {
        if (child->HWindow) continue;
        if (!child->Create()) {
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
    if (HWindow) DestroyWindow(HWindow);
    delete this;
}

void TWindowsObject::Show(int showCmd) {
    if (HWindow) ShowWindow(HWindow, showCmd);
}

void TWindowsObject::Paint(HDC, PAINTSTRUCT&) {}

void TWindowsObject::DefWndProc(TMessage& msg) {
    WNDPROC proc = DefaultProc ? DefaultProc : DefWindowProc;
    msg.Result = CallWindowProc(proc, msg.Receiver, msg.Message, msg.WParam, msg.LParam);
}

bool TWindowsObject::Respond(TMessage&) { return false; }

// Subclasses a window made by another class's procedure: its messages come here first, and default
// processing goes on to that procedure.
void TWindowsObject::AttachWindow(HWND hwnd) {
    HWindow = hwnd;
    SetWindowLongPtr(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWL_WNDPROC));
    if (current == &FrameworkWindowProc) {   // a framework class after all: nothing to subclass
        DefaultProc = DefWindowProc;
        return;
    }
    DefaultProc = current;
    SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameworkWindowProc));
    SetFlags(WB_PREDEFINEDCLASS, true);
}

void TWindowsObject::DetachWindow() {
    if (!HWindow) return;
    if (FromHandle(HWindow) == this) SetWindowLongPtr(HWindow, GWL_USERDATA, 0);
    if (IsFlagSet(WB_PREDEFINEDCLASS) && DefaultProc)
        SetWindowLongPtr(HWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(DefaultProc));
    HWindow = HWND();
}

// One message of the object's window. Nothing here touches the object after a response or default
// processing has run: either may have closed the window and deleted the object.
LRESULT TWindowsObject::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    TMessage msg{HWindow, message, wParam, lParam, message == WM_SETCURSOR ? TRUE : 0};
    switch (message) {
    case WM_CREATE:
        SetupWindow();
        break;
    case WM_DESTROY: {
        TApplication* app = GetApplication();
        bool isMain = app && app->MainWindow == this;
        if (!Respond(msg)) DefWndProc(msg);
        if (isMain) PostQuitMessage(app->Status);
        return msg.Result;
    }
    case WM_NCDESTROY:
        DefWndProc(msg);
        DetachWindow();
        return msg.Result;
    default:
        break;
    }
    if (!Respond(msg)) DefWndProc(msg);
    return msg.Result;
}

LRESULT FrameworkWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TWindowsObject* object = TWindowsObject::FromHandle(hwnd);
    if (!object && (message == WM_NCCREATE || message == WM_CREATE) && lParam) {
        void* param = reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams;
        if (framework::IsLiveObject(param)) {
            object = static_cast<TWindowsObject*>(param);
            if (!object->HWindow) {
                object->HWindow = hwnd;
                object->DefaultProc = DefWindowProc;
                SetWindowLongPtr(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(object));
            } else {
                object = nullptr;
            }
        }
    }
    if (!object) return DefWindowProc(hwnd, message, wParam, lParam);
    return object->HandleMessage(message, wParam, lParam);
}
