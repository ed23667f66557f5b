// SPDX-License-Identifier: MIT
// TWindow: a window made from its creation attributes, with the framework's own responses (painting
// through Paint, closing through CloseWindow). Controls and dialogs are in their own files.
#include "platform/framework/internal.h"

namespace {
const TResponseTable<TWindow> WindowResponses = {
    {WM_PAINT, &TWindow::WMPaint},
    {WM_CLOSE, &TWindow::WMClose},
    {WM_QUERYENDSESSION, &TWindow::WMQueryEndSession},
};
}   // namespace

TWindow::TWindow(TWindowsObject* parent, LPCSTR title, TApplication* module)
    : TWindowsObject(parent, title, module) {
    Attr.Style = WS_OVERLAPPEDWINDOW;
}

LPCSTR TWindow::GetClassName() { return "OWLWindow31"; }

void TWindow::GetWindowClass(WNDCLASS& wc) { TWindowsObject::GetWindowClass(wc); }

// Registers the class if needed and creates the window. A window of a framework class is bound to this
// object while it is created and runs SetupWindow from WM_CREATE; a window of a platform class (a
// control) is subclassed once it exists and set up then.
bool TWindow::Create() {
    if (HWindow) return true;
    if (!RegisterIfNeeded()) {
        Status = EM_INVALIDWINDOW;
        return false;
    }
    HWND parentWindow = Parent ? Parent->HWindow : HWND();
    HMENU menuOrId = (Attr.Style & WS_CHILD) ? HMENU(static_cast<WORD>(Attr.Id)) : HMENU();
    HINSTANCE instance = Module ? Module->hInstance : HINSTANCE();
    HWND hwnd =
        CreateWindowEx(Attr.ExStyle, GetClassName(), Title ? Title : "", Attr.Style, Attr.X, Attr.Y, Attr.W, Attr.H,
                       parentWindow, menuOrId, instance, static_cast<void*>(static_cast<TWindowsObject*>(this)));
    if (!hwnd) {
        Status = EM_INVALIDWINDOW;
        return false;
    }
    if (HWindow != hwnd) {
        AttachWindow(hwnd);
        SetupWindow();
    }
    return Status == 0;
}

bool TWindow::Respond(TMessage& msg) { return WindowResponses.Dispatch(this, msg) || TWindowsObject::Respond(msg); }

void TWindow::WMPaint(TMessage& msg) {
    if (IsFlagSet(WB_PREDEFINEDCLASS)) {
        DefWndProc(msg);
        return;
    }
    PAINTSTRUCT ps;
    BeginPaint(HWindow, &ps);
    Paint(ps.hdc, ps);
    EndPaint(HWindow, &ps);
}

void TWindow::WMClose(TMessage&) { CloseWindow(); }

void TWindow::WMQueryEndSession(TMessage& msg) {
    TApplication* app = GetApplication();
    msg.Result = (app && app->MainWindow == this) ? app->CanClose() : CanClose();
}
