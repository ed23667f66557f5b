// SPDX-License-Identifier: MIT
// TDialog: a dialog made from a template of its module, modal (Execute) or modeless (Create), whose
// messages reach the response tables through the framework's dialog procedure. OK and Cancel end it.
#include <cstdint>

#include "platform/framework/internal.h"

namespace {
const TResponseTable<TDialog> DialogResponses = {
    {ID_FIRST + IDOK, &TDialog::Ok},
    {ID_FIRST + IDCANCEL, &TDialog::Cancel},
};

// Default processing of a dialog is the dialog manager's, after the dialog procedure answers FALSE.
LRESULT NoDefault(HWND, UINT, WPARAM, LPARAM) { return 0; }

bool IsIntegerName(LPCSTR name) { return reinterpret_cast<uintptr_t>(name) <= 0xFFFF; }
}   // namespace

TDialog::TDialog(TWindowsObject* parent, LPCSTR name, TApplication* module)
    : TWindowsObject(parent, nullptr, module) {
    TemplateName = IsIntegerName(name) ? name : framework::CopyString(name);
}

TDialog::~TDialog() {
    if (!IsIntegerName(TemplateName)) delete[] TemplateName;
}

LPCSTR TDialog::GetClassName() { return "#32770"; }

bool TDialog::Create() {
    if (HWindow) return true;
    IsModal = false;
    HINSTANCE instance = Module ? Module->hInstance : HINSTANCE();
    HWND owner = Parent ? Parent->HWindow : HWND();
    HWND hwnd = CreateDialogParam(instance, TemplateName, owner, FrameworkDialogProc,
                                  reinterpret_cast<LPARAM>(static_cast<TWindowsObject*>(this)));
    if (!hwnd) {
        Status = EM_INVALIDWINDOW;
        return false;
    }
    return Status == 0;
}

int TDialog::Execute() {
    if (Status != 0) return Status;
    IsModal = true;
    HINSTANCE instance = Module ? Module->hInstance : HINSTANCE();
    HWND owner = Parent ? Parent->HWindow : HWND();
    int result = DialogBoxParam(instance, TemplateName, owner, FrameworkDialogProc,
                                reinterpret_cast<LPARAM>(static_cast<TWindowsObject*>(this)));
    IsModal = false;
    if (result == -1) {
        Status = EM_INVALIDWINDOW;
        return Status;
    }
    return result;
}

// Child objects made for the template's controls take them over by id.
void TDialog::SetupWindow() {
    for (TWindowsObject* child : ChildList) {
        if (child->HWindow) continue;
        HWND item = GetDlgItem(HWindow, child->GetId());
        if (item)
            child->AttachWindow(item);
        else
            Status = EM_INVALIDCHILD;
    }
}

void TDialog::Ok(TMessage&) { CloseWindow(IDOK); }

void TDialog::Cancel(TMessage&) { CloseWindow(IDCANCEL); }

void TDialog::CloseWindow(int returnValue) {
    if (!CanClose()) return;
    if (IsModal)
        EndDialog(HWindow, returnValue);
    else
        ShutDownWindow();
}

void TDialog::CloseWindow() { CloseWindow(IDCANCEL); }

// IDOK and IDCANCEL from a button arrive under the button's key; from the keyboard, with no control
// in the long parameter, as plain WM_COMMAND.
bool TDialog::Respond(TMessage& msg) {
    if (DialogResponses.Dispatch(this, msg)) return true;
    if (msg.Message == WM_COMMAND && msg.LPLo() == 0 && (msg.WParam == IDOK || msg.WParam == IDCANCEL)) {
        if (msg.WParam == IDOK)
            Ok(msg);
        else
            Cancel(msg);
        return true;
    }
    return TWindowsObject::Respond(msg);
}

BOOL FrameworkDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TWindowsObject* object = TWindowsObject::FromHandle(hwnd);
    if (!object && message == WM_INITDIALOG && framework::IsLiveObject(reinterpret_cast<void*>(lParam))) {
        object = reinterpret_cast<TWindowsObject*>(lParam);
        object->HWindow = hwnd;
        object->DefaultProc = NoDefault;
        SetWindowLongPtr(hwnd, GWL_USERDATA, lParam);
    }
    if (!object) return FALSE;
    TMessage msg{hwnd, message, wParam, lParam, message == WM_SETCURSOR || message == WM_INITDIALOG ? TRUE : 0};
    switch (message) {
    case WM_INITDIALOG:
        object->SetupWindow();
        object->Respond(msg);
        return static_cast<BOOL>(msg.Result);
    case WM_NCDESTROY:
        object->Respond(msg);
        object->DetachWindow();
        return FALSE;
    default: break;
    }
    if (!object->Respond(msg)) return FALSE;
    SetWindowLongPtr(hwnd, DWL_MSGRESULT, msg.Result);   // the dialog may be gone; the handle is then refused
    return TRUE;
}
