// SPDX-License-Identifier: MIT
// Making a dialog from a template held as data: dialog units to pixels (the dialog font is the 16-dot system
// font: 8 x 16 base units), the place relative to the owner's client area unless DS_ABSALIGN, the controls in
// template order, WM_INITDIALOG and the first focus. Also the public entry points DialogBox and CreateDialog.
#include <algorithm>

#include "platform/controls/dialog_internal.h"
#include "platform/user/resources.h"

namespace controls {
namespace {

constexpr int BASE_X = 8;    // average character width of the dialog font
constexpr int BASE_Y = 16;   // its height

int PixelsX(int units, bool pixels) { return pixels ? units : units * BASE_X / 4; }
int PixelsY(int units, bool pixels) { return pixels ? units : units * BASE_Y / 8; }

bool MakeControls(HWND dialog, const TDialogTemplate& t, HINSTANCE module, bool pixels) {
    for (const TDialogItemTemplate& item : t.Items) {
        DWORD style = (item.Style | WS_CHILD) & ~WS_POPUP;
        HWND control =
            CreateWindowEx(item.ExStyle | WS_EX_NOPARENTNOTIFY, item.ClassName.c_str(), item.Text.c_str(), style,
                           PixelsX(item.X, pixels), PixelsY(item.Y, pixels), PixelsX(item.Cx, pixels),
                           PixelsY(item.Cy, pixels), dialog, HMENU(static_cast<WORD>(item.Id)), module, nullptr);
        if (!control) return false;
    }
    return true;
}

}   // namespace

HWND CreateDialogFromTemplate(const TDialogTemplate& t, HINSTANCE module, HWND owner, DLGPROC proc, LPARAM param,
                              bool pixels) {
    DWORD style = t.Style;
    DWORD exStyle = t.ExStyle;
    if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    bool child = (style & WS_CHILD) != 0;
    if (child && !IsWindow(owner)) return HWND();

    // The template gives the client area; the frame and the caption lie around it.
    POINT origin = {static_cast<int16_t>(PixelsX(t.X, pixels)), static_cast<int16_t>(PixelsY(t.Y, pixels))};
    if (!child && !(style & DS_ABSALIGN) && IsWindow(owner)) ClientToScreen(owner, &origin);
    RECT frame{0, 0, 0, 0};   // grown by the frame: left and top go negative
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    int cx = PixelsX(t.Cx, pixels), cy = PixelsY(t.Cy, pixels);
    LPCSTR className = t.ClassName.empty() ? DIALOG_CLASS : t.ClassName.c_str();
    HWND dialog =
        CreateWindowEx(exStyle, className, t.Caption.c_str(), style & ~WS_VISIBLE, origin.x + frame.left,
                       origin.y + frame.top, cx - frame.left + frame.right, cy - frame.top + frame.bottom,
                       child ? owner : (IsWindow(owner) ? TopLevelOwner(owner) : HWND()), HMENU(), module, nullptr);
    if (!dialog) return HWND();
    TDialogState* s = MakeDialogState(dialog);
    s->Proc = proc;
    if (!MakeControls(dialog, t, module, pixels)) {
        DestroyWindow(dialog);
        return HWND();
    }
    for (HWND c = GetWindow(dialog, GW_CHILD); c && !s->DefaultId; c = GetWindow(c, GW_HWNDNEXT))
        if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) s->DefaultId = GetDlgCtrlID(c);
    HWND first = GetNextDlgTabItem(dialog, HWND(), FALSE);
    LRESULT focusFirst = SendMessage(dialog, WM_INITDIALOG, first.Value, param);
    if (!IsWindow(dialog) || !(s = DialogStateOf(dialog))) return HWND();
    if (focusFirst) {
        s->LastFocus = first;
    } else {
        HWND focus = GetFocus();
        if (DialogChildOf(dialog, focus)) s->LastFocus = focus;
    }
    if ((t.Style & WS_VISIBLE) && !s->Ended) {
        ShowWindow(dialog, SW_SHOW);
        if (IsWindow(dialog)) FocusControl(dialog, s->LastFocus);
    }
    return dialog;
}

}   // namespace controls

using namespace controls;

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam) {
    const TDialogTemplate* t = user::FindDialogTemplate(instance, templateName);
    if (!t) return -1;
    TDialogTemplate copy = *t;   // the module may change while the dialog runs
    copy.Style &= ~WS_CHILD;
    HWND dialog = CreateDialogFromTemplate(copy, instance, owner, proc, initParam, false);
    if (!dialog) return -1;
    return RunModalDialog(dialog, owner);
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return DialogBoxParam(instance, templateName, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam) {
    const TDialogTemplate* t = user::FindDialogTemplate(instance, templateName);
    if (!t) return HWND();
    TDialogTemplate copy = *t;
    return CreateDialogFromTemplate(copy, instance, owner, proc, initParam, false);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return CreateDialogParam(instance, templateName, owner, proc, 0);
}
