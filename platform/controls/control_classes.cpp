// SPDX-License-Identifier: MIT
// The classes of the standard controls and of the system's dialog: "BUTTON", "EDIT", "LISTBOX",
// "COMBOBOX", "STATIC" and the dialog class, registered by the window core as the system's own whenever
// it starts (UseStandardControls gives it the registrar).
#include "platform/controls/control_common.h"
#include "platform/controls/dialog_internal.h"
#include "platform/user/system_classes.h"

namespace controls {

namespace {

void RegisterOne(LPCSTR name, WNDPROC proc, UINT style, LPCSTR cursor, int extraBytes, HBRUSH background) {
    WNDCLASS wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extraBytes;
    wc.hCursor = LoadCursor(HINSTANCE(), cursor);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    user::RegisterSystemClass(&wc);
}

void RegisterControlClasses() {
    HBRUSH window(static_cast<WORD>(COLOR_WINDOW + 1));
    RegisterOne("BUTTON", ButtonProc, CS_DBLCLKS, IDC_ARROW, 0, HBRUSH());
    RegisterOne("EDIT", EditProc, CS_DBLCLKS, IDC_IBEAM, 0, HBRUSH());
    RegisterOne("LISTBOX", ListBoxProc, CS_DBLCLKS, IDC_ARROW, 0, HBRUSH());
    RegisterOne("COMBOBOX", ComboBoxProc, CS_DBLCLKS, IDC_ARROW, 0, HBRUSH());
    RegisterOne("STATIC", StaticProc, 0, IDC_ARROW, 0, HBRUSH());
    RegisterOne(DIALOG_CLASS, DialogClassProc, CS_SAVEBITS | CS_DBLCLKS, IDC_ARROW, DLGWINDOWEXTRA, window);
}

}   // namespace

void UseStandardControls() { user::SetSystemClassRegistrar(&RegisterControlClasses); }

}   // namespace controls
