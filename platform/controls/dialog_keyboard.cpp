// SPDX-License-Identifier: MIT
// The dialog keyboard (IsDialogMessage): Tab and Shift+Tab between WS_TABSTOP controls, Enter for the
// focused or default push button (IDOK where none is default), Esc for IDCANCEL, and mnemonics: Alt plus the
// letter after '&' in a control's text, or the letter alone where the focused control takes no characters.
// Arrow keys between the controls of a group are not made.
#include <vector>

#include "platform/controls/control_common.h"
#include "platform/controls/dialog_internal.h"

namespace controls {
namespace {

std::vector<HWND> Controls(HWND dialog) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

bool IsTabStop(HWND c) {
    DWORD style = static_cast<DWORD>(GetWindowLong(c, GWL_STYLE));
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The letter after a single '&' in text, upper-cased; 0 if none. Double-byte characters are stepped over.
int MnemonicOf(const std::string& text) {
    for (size_t i = 0; i < text.size(); i = NextCharPos(text, i)) {
        if (text[i] != '&') continue;
        if (i + 1 >= text.size()) return 0;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        if (IsLeadAt(text, i + 1)) return 0;
        BYTE c = static_cast<BYTE>(text[i + 1]);
        return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
    }
    return 0;
}

// Sends the click of a push button to its parent, as the button does.
void PressButton(HWND button) {
    if (!IsWindowEnabled(button)) return;
    NotifyParent(button, BN_CLICKED);
}

bool DoMnemonic(HWND dialog, WPARAM ch) {
    if (ch > 0xFF || IsDBCSLeadByte(static_cast<BYTE>(ch))) return false;
    int key = (ch >= 'a' && ch <= 'z') ? static_cast<int>(ch - 'a' + 'A') : static_cast<int>(ch);
    std::vector<HWND> controls = Controls(dialog);
    for (size_t i = 0; i < controls.size(); ++i) {
        HWND c = controls[i];
        DWORD style = static_cast<DWORD>(GetWindowLong(c, GWL_STYLE));
        if (!(style & WS_VISIBLE) || (style & WS_DISABLED)) continue;
        char text[256];
        int n = GetWindowText(c, text, sizeof text);
        if (GetWindowLong(c, GWL_STYLE) & SS_NOPREFIX && (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_STATIC))
            continue;
        if (MnemonicOf(std::string(text, static_cast<size_t>(n))) != key) continue;
        LRESULT code = SendMessage(c, WM_GETDLGCODE, 0, 0);
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            PressButton(c);
        } else if (code & DLGC_STATIC) {
            // A label hands the focus to the next control that takes it.
            for (size_t k = i + 1; k < controls.size(); ++k)
                if (IsTabStop(controls[k])) {
                    FocusControl(dialog, controls[k]);
                    break;
                }
        } else {
            FocusControl(dialog, c);
        }
        return true;
    }
    return false;
}

LRESULT DlgCode(HWND focus, MSG* msg) {
    return focus ? SendMessage(focus, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) : 0;
}

void SendCommand(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (control && !IsWindowEnabled(control)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MakeNotifyParam(control, BN_CLICKED));
}

// Enter: the focused push button, else the default one, else IDOK.
int EnterId(HWND dialog, HWND focusChild) {
    if (focusChild && IsPushButton(focusChild)) return GetDlgCtrlID(focusChild);
    LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(static_cast<uint32_t>(def)) == 0x534B)
        return static_cast<int16_t>(LOWORD(static_cast<uint32_t>(def)));
    return IDOK;
}

bool KeyDown(HWND dialog, MSG* msg) {
    HWND focus = GetFocus();
    LRESULT code = DlgCode(focus, msg);
    if (code & DLGC_WANTALLKEYS) return false;
    HWND focusChild = DialogChildOf(dialog, focus);
    switch (msg->wParam) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB) return false;
        HWND next = GetNextDlgTabItem(dialog, focusChild, GetKeyState(VK_SHIFT) < 0);
        if (next) FocusControl(dialog, next);
        return true;
    }
    case VK_RETURN: SendCommand(dialog, EnterId(dialog, focusChild)); return true;
    case VK_ESCAPE: SendCommand(dialog, IDCANCEL); return true;
    }
    return false;
}

}   // namespace

}   // namespace controls

using namespace controls;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> all = Controls(dialog);
    std::vector<HWND> stops;
    for (HWND c : all)
        if (IsTabStop(c) || c == control) stops.push_back(c);
    if (stops.empty()) return HWND();
    int n = static_cast<int>(stops.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (stops[static_cast<size_t>(i)] == control) at = i;
    for (int step = 1; step <= n; ++step) {
        int i = at < 0 ? (previous ? n - step : step - 1) : ((at + (previous ? -step : step)) % n + n) % n;
        HWND c = stops[static_cast<size_t>(i)];
        if (IsTabStop(c)) return c;
    }
    return HWND();
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!msg || !IsWindow(dialog)) return FALSE;
    if (msg->hwnd != dialog && !DialogChildOf(dialog, msg->hwnd)) return FALSE;
    switch (msg->message) {
    case WM_KEYDOWN:
        if (KeyDown(dialog, msg)) return TRUE;
        break;
    case WM_CHAR: {
        HWND focus = GetFocus();
        LRESULT code = DlgCode(focus, msg);
        if (!(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) && msg->wParam > ' ' && DoMnemonic(dialog, msg->wParam))
            return TRUE;
        break;
    }
    case WM_SYSCHAR:
        if (DoMnemonic(dialog, msg->wParam)) return TRUE;
        break;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
