// SPDX-License-Identifier: MIT
// TComboBox: the list operations of TListBox sent as combo-box messages, the edit field's text and
// selection, and the text limit applied as soon as the box's window exists.
#include "platform/framework/internal.h"

TComboBox::TComboBox(TWindowsObject* parent, int id, int x, int y, int w, int h, DWORD style, WORD textLen,
                     TApplication* module)
    : TListBox(parent, id, x, y, w, h, module), TextLen(textLen) {
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL | CBS_SORT | style;
}

LPCSTR TComboBox::GetClassName() { return "COMBOBOX"; }

void TComboBox::SetupWindow() {
    if (TextLen != 0) SendMessage(HWindow, CB_LIMITTEXT, static_cast<WPARAM>(TextLen - 1), 0);
    TListBox::SetupWindow();
}

UINT TComboBox::ListMessage(UINT listBoxMessage) {
    switch (listBoxMessage) {
    case LB_ADDSTRING: return CB_ADDSTRING;
    case LB_INSERTSTRING: return CB_INSERTSTRING;
    case LB_DELETESTRING: return CB_DELETESTRING;
    case LB_RESETCONTENT: return CB_RESETCONTENT;
    case LB_SETCURSEL: return CB_SETCURSEL;
    case LB_GETCURSEL: return CB_GETCURSEL;
    case LB_GETTEXT: return CB_GETLBTEXT;
    case LB_GETTEXTLEN: return CB_GETLBTEXTLEN;
    case LB_GETCOUNT: return CB_GETCOUNT;
    case LB_SELECTSTRING: return CB_SELECTSTRING;
    case LB_FINDSTRING: return CB_FINDSTRING;
    default: return listBoxMessage;
    }
}

// At most maxChars - 1 bytes of the edit field and a NUL.
int TComboBox::GetText(LPSTR buffer, int maxChars) { return GetWindowText(HWindow, buffer, maxChars); }

// An item beginning with s becomes the selection; failing that, s is put in the edit field, all selected.
void TComboBox::SetText(LPCSTR s) {
    if (SetSelString(s, -1) < 0) {
        SetWindowText(HWindow, s);
        SetEditSel(0, lstrlen(s));
    }
}

int TComboBox::GetEditSel(int& start, int& end) {
    LRESULT r = SendMessage(HWindow, CB_GETEDITSEL, 0, 0);
    if (r < 0) return static_cast<int>(r);
    start = LOWORD(static_cast<uint32_t>(r));
    end = HIWORD(static_cast<uint32_t>(r));
    return 0;
}

int TComboBox::SetEditSel(int start, int end) {
    LPARAM range = MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end));
    return static_cast<int>(SendMessage(HWindow, CB_SETEDITSEL, 0, range));
}

void TComboBox::ShowList() { SendMessage(HWindow, CB_SHOWDROPDOWN, TRUE, 0); }

void TComboBox::HideList() { SendMessage(HWindow, CB_SHOWDROPDOWN, FALSE, 0); }
