// SPDX-License-Identifier: MIT
// The dialog window: DefDlgProc (the dialog procedure first, DWL_MSGRESULT, then the default answers: the
// close request as IDCANCEL, the default button, the focus kept on the last control), EndDialog and the modal
// loop (owner disabled, GetMessage / IsDialogMessage / TranslateMessage / DispatchMessage until the end).
#include "platform/controls/control_common.h"
#include "platform/controls/dialog_internal.h"

namespace controls {
namespace {

// High word of the DM_GETDEFID answer. EnterId in the dialog keyboard compares it before trusting
// the low word, so the two values must stay equal.
constexpr WORD DC_HASDEFID = 0x534B;

// Looks the button up by id each time, so a default button destroyed meanwhile gives null rather
// than a stale handle. Id 0 means the dialog has no default.
HWND DefaultButton(HWND dialog, const TDialogState& s) {
    return s.DefaultId ? GetDlgItem(dialog, s.DefaultId) : HWND();
}

// Shows `shown` (or no button, if null) as the default push button among the dialog's buttons.
void ShowDefault(HWND dialog, HWND shown) {
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsPushButton(c)) continue;
        bool isDefault = (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
        // Only buttons whose look changes get BM_SETSTYLE, so the others are not redrawn.
        if (isDefault != (c == shown))
            SendMessage(c, BM_SETSTYLE, c == shown ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

void SetDefaultId(HWND dialog, TDialogState& s, int id) {
    s.DefaultId = id;
    HWND focus = DialogChildOf(dialog, GetFocus());
    // While a push button has the focus it keeps the default look. The new id is only recorded
    // then, and shows once the focus leaves the push buttons (DialogButtonFocus).
    if (!(focus && IsPushButton(focus))) ShowDefault(dialog, DefaultButton(dialog, s));
}

void EraseBackground(HWND dialog, HDC dc) {
    RECT rc;
    GetClientRect(dialog, &rc);
    FillSolid(dc, rc, GetSysColor(COLOR_WINDOW));
}

// Messages whose answer is the dialog procedure's own result rather than DWL_MSGRESULT.
bool AnswersDirectly(UINT message) { return message == WM_INITDIALOG || message == WM_CTLCOLOR; }

// Runs when the dialog procedure is absent or returned FALSE. The first switch needs no record;
// the second reads it, so a null s goes to DefWindowProc between them.
LRESULT DefaultAnswer(HWND dialog, TDialogState* s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_ERASEBKGND: EraseBackground(dialog, HDC(static_cast<WORD>(wParam))); return TRUE;
    case WM_CLOSE:
        // Closing destroys nothing here: the command comes back through DefDlgProc to the dialog
        // procedure, and a dialog that ignores IDCANCEL stays open.
        SendMessage(dialog, WM_COMMAND, IDCANCEL, MakeNotifyParam(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are the system's own: 0xF063 is masked to 0xF060 before the
        // comparison.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            SendMessage(dialog, WM_COMMAND, IDCANCEL, MakeNotifyParam(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
            return 0;
        }
        break;
    case WM_COMMAND: return 0;
    case WM_NCDESTROY: State().Dialogs.Drop(dialog); break;
    }
    if (!s) return DefWindowProc(dialog, message, wParam, lParam);
    switch (message) {
    case DM_GETDEFID: {
        HWND button = DefaultButton(dialog, *s);
        // Id 1 gives 0x534B0001. The answer 0 has no marker, and EnterId then falls back to IDOK.
        return button ? MAKELONG(static_cast<WORD>(GetDlgCtrlID(button)), DC_HASDEFID) : 0;
    }
    // The cast keeps the sign: 0xFFFF becomes id -1, as EnterId reads it back.
    case DM_SETDEFID: SetDefaultId(dialog, *s, static_cast<int16_t>(wParam)); return TRUE;
    case WM_SETFOCUS:
        // The dialog window passes the focus on to its last control, provided that control is
        // still inside it.
        if (DialogChildOf(dialog, s->LastFocus)) FocusControl(dialog, s->LastFocus);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (DialogChildOf(dialog, focus)) s->LastFocus = focus;
        }
        break;
    case WM_NEXTDLGCTL: {
        // With lParam nonzero, wParam is the control's handle; otherwise it is a direction,
        // nonzero for the previous tab stop.
        HWND target = lParam ? HWND(static_cast<WORD>(wParam)) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (target) FocusControl(dialog, target);
        return 0;
    }
    }
    return DefWindowProc(dialog, message, wParam, lParam);
}

}   // namespace

TDialogState* DialogStateOf(HWND dialog) { return State().Dialogs.Get(dialog); }

TDialogState* MakeDialogState(HWND dialog) {
    TDialogState* s = State().Dialogs.Get(dialog);
    return s ? s : State().Dialogs.Make(dialog);
}

HWND TopLevelOwner(HWND window) {
    HWND w = window;
    while (IsWindow(w) && (GetWindowLong(w, GWL_STYLE) & WS_CHILD)) {
        HWND parent = GetParent(w);
        if (!parent) break;
        w = parent;
    }
    return w;
}

bool IsPushButton(HWND control) {
    return (SendMessage(control, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

HWND DialogChildOf(HWND dialog, HWND window) {
    HWND w = window;
    while (IsWindow(w) && (GetWindowLong(w, GWL_STYLE) & WS_CHILD)) {
        HWND parent = GetParent(w);
        // The window returned is the dialog's direct child, so a focused edit field inside a combo
        // box yields the combo box. The dialog itself yields null.
        if (parent == dialog) return w;
        w = parent;
    }
    return HWND();
}

void FocusControl(HWND dialog, HWND control) {
    if (!IsWindow(control)) {
        SetFocus(dialog);
        return;
    }
    SetFocus(control);
    if (TDialogState* s = DialogStateOf(dialog)) s->LastFocus = control;
    // Asks the window that really holds the focus now, since a control may have passed it on to a
    // child of its own.
    HWND focus = GetFocus();
    if (focus && (SendMessage(focus, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
        SendMessage(focus, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void DialogButtonFocus(HWND button, bool gained, HWND other) {
    HWND dialog = GetParent(button);
    TDialogState* s = DialogStateOf(dialog);
    if (!s) return;
    if (gained) {
        // If another push button of this dialog takes the focus, its own gain call moves the
        // default look, so nothing is restored here.
        ShowDefault(dialog, button);
    } else if (!(other && GetParent(other) == dialog && IsPushButton(other))) {
        ShowDefault(dialog, DefaultButton(dialog, *s));
    }
}

int RunModalDialog(HWND dialog, HWND owner) {
    HWND top = IsWindow(owner) ? TopLevelOwner(owner) : HWND();
    // Remembers whether this call disabled the owner: one already disabled, as by an outer modal
    // dialog, must stay so afterwards.
    bool disabled = top && IsWindowEnabled(top);
    if (disabled) EnableWindow(top, FALSE);
    TDialogState* s = DialogStateOf(dialog);
    // A dialog ended during WM_INITDIALOG is never shown.
    if (s && !s->Ended) {
        if (!IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOW);
        if (IsWindow(dialog) && (s = DialogStateOf(dialog)) && !DialogChildOf(dialog, GetFocus()))
            FocusControl(dialog, s->LastFocus);
    }
    MSG msg;
    // The record is fetched anew on each pass, because a dispatched message may have destroyed the
    // dialog.
    while (IsWindow(dialog) && (s = DialogStateOf(dialog)) && !s->Ended) {
        if (!GetMessage(&msg, HWND(), 0, 0)) {
            // A quit ends the dialog and goes on to the loop outside; a headless display that ran dry just ends it.
            if (!user::LoopEndedIdle()) PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    s = IsWindow(dialog) ? DialogStateOf(dialog) : nullptr;
    // Must be read before DestroyWindow, which drops the record. A dialog that did not end through
    // EndDialog gives 0.
    int result = s && s->Ended ? s->Result : 0;
    // The owner is enabled before the dialog goes, so that it can take the activation; a disabled
    // window could not.
    if (disabled && IsWindow(top)) EnableWindow(top, TRUE);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    if (top && IsWindow(top)) SetActiveWindow(top);
    return result;
}

LRESULT DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefDlgProc(hwnd, message, wParam, lParam);
}

}   // namespace controls

using namespace controls;

// The record exists from WM_NCCREATE, but CreateDialogFromTemplate sets Proc only after
// CreateWindowEx returns, so messages during creation get the default answers.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    TDialogState* s = message == WM_NCCREATE ? MakeDialogState(dialog) : DialogStateOf(dialog);
    if (s && s->Proc) {
        // Cleared first, so a procedure that returns TRUE without setting a result answers 0.
        SetWindowLongPtr(dialog, DWL_MSGRESULT, 0);
        BOOL handled = s->Proc(dialog, message, wParam, lParam);
        if (handled) {
            if (AnswersDirectly(message)) return handled;
            // A handled WM_NCDESTROY skips DefaultAnswer, so the record is dropped here too.
            if (message == WM_NCDESTROY) State().Dialogs.Drop(dialog);
            return IsWindow(dialog) ? GetWindowLongPtr(dialog, DWL_MSGRESULT) : 0;
        }
        if (!IsWindow(dialog)) return 0;
        // The procedure may have changed or dropped the record, so the old pointer is not reused.
        s = DialogStateOf(dialog);
    }
    return DefaultAnswer(dialog, s, message, wParam, lParam);
}

void EndDialog(HWND dialog, int result) {
    TDialogState* s = DialogStateOf(dialog);
    if (!s) return;
    // Only marks the end; RunModalDialog sees it once the current message returns, then destroys
    // the window.
    s->Ended = true;
    s->Result = result;
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        if (buffer && maxCount > 0) buffer[0] = 0;
        return 0;
    }
    return GetWindowText(item, buffer, maxCount);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}
