// SPDX-License-Identifier: MIT
// Messages of a window object: the window procedure that finds the object (binding it at creation),
// subclassing of a platform control's window, the message record through the response tables, default
// processing, and the detaching of the object when its window goes.
#include "platform/framework/internal.h"

TWindowsObject* TWindowsObject::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    void* p = reinterpret_cast<void*>(GetWindowLongPtr(hwnd, GWL_USERDATA));
    if (!framework::IsLiveObject(p)) return nullptr;
    auto* object = static_cast<TWindowsObject*>(p);
    return object->HWindow == hwnd ? object : nullptr;
}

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
    case WM_CREATE: SetupWindow(); break;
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
    default: break;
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
