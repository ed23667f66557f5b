// SPDX-License-Identifier: MIT
// What the dialog manager's files share: each dialog window's record (its procedure, its end, the control
// that had the focus; TDialogState, kept in the layer's state, control_state.h) and the creation of a
// dialog from a template held as data. Internal to platform/controls.
#pragma once

#include "platform/controls/control_state.h"
#include "platform/controls/dialogs.h"

namespace controls {

inline constexpr char DIALOG_CLASS[] = "#32770";
constexpr int DLGWINDOWEXTRA = 16;   // DWL_MSGRESULT, the procedure's slot, DWL_USER

TDialogState* DialogStateOf(HWND dialog);     // null for a window that is not a dialog
TDialogState* MakeDialogState(HWND dialog);   // the record, made if the window has none yet

// Makes the dialog window and its controls, sends WM_INITDIALOG and sets the first focus. pixelUnits: the
// template counts in pixels rather than dialog units (the message box lays itself out in pixels). The window
// is shown only if the template says WS_VISIBLE. Null if the window or a control cannot be made.
HWND CreateDialogFromTemplate(const TDialogTemplate& t, HINSTANCE module, HWND owner, DLGPROC proc, LPARAM param,
                              bool pixelUnits);
// Runs a dialog made by CreateDialogFromTemplate modally: owner disabled, the nested loop, owner enabled and
// active again. Destroys the dialog and returns its result.
int RunModalDialog(HWND dialog, HWND owner);

HWND TopLevelOwner(HWND window);                // the top-level window holding window (itself if top-level)
bool IsPushButton(HWND control);                // answers DLGC_DEFPUSHBUTTON or DLGC_UNDEFPUSHBUTTON
HWND DialogChildOf(HWND dialog, HWND window);   // the dialog's own child holding window, or null
void FocusControl(HWND dialog, HWND control);   // focus it, and select an edit's whole text
// A push button of a dialog got or lost the focus: while a push button has it, that button is shown as the
// default one; otherwise the dialog's default button is.
void DialogButtonFocus(HWND button, bool gained, HWND other);

}   // namespace controls
