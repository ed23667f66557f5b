// SPDX-License-Identifier: MIT
// The framework's controls: TControl (a child window at a given place), TButton, and the list operations
// TListBox shares with TComboBox, each one message to the platform's control.
#include "platform/framework/internal.h"

// Describes child-window controls and turns each list operation into one message to the control's
// window. The constructors only record id, style and place in Attr; the window is made later, so
// the list operations need HWindow to be set first. Each of them names an LB_ message, passes it
// through ListMessage and returns the reply as an int. TComboBox maps the number to its CB_
// counterpart there and so shares these methods.
TControl::TControl(TWindowsObject* parent, int id, LPCSTR title, int x, int y, int w, int h, TApplication* module)
    : TWindow(parent, title, module) {
    Attr.Id = id;
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP;
    Attr.X = x;
    Attr.Y = y;
    Attr.W = w;
    Attr.H = h;
}

TButton::TButton(TWindowsObject* parent, int id, LPCSTR text, int x, int y, int w, int h, BOOL isDefault,
                 TApplication* module)
    : TControl(parent, id, text, x, y, w, h, module) {
    Attr.Style |= isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

LPCSTR TButton::GetClassName() { return "BUTTON"; }

TListBox::TListBox(TWindowsObject* parent, int id, int x, int y, int w, int h, TApplication* module)
    : TControl(parent, id, nullptr, x, y, w, h, module) {
    // Added to TControl's style; TComboBox assigns its style afresh, so these LBS_ bits do not
    // reach a combo box.
    Attr.Style |= WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT;
}

LPCSTR TListBox::GetClassName() { return "LISTBOX"; }

// A list operation using a further LB_ message also needs a case in TComboBox::ListMessage, which
// otherwise passes the number on unchanged.
UINT TListBox::ListMessage(UINT listBoxMessage) { return listBoxMessage; }

namespace {
// A control's answer as the int the caller sees; LB_ERR and CB_ERR stay negative.
int ToInt(LRESULT r) { return static_cast<int>(r); }
LPARAM StringParam(LPCSTR s) { return reinterpret_cast<LPARAM>(s); }
WPARAM IndexParam(int index) { return static_cast<WPARAM>(index); }   // -1 travels as 0xFFFF
}   // namespace

int TListBox::AddString(LPCSTR s) {
    return ToInt(SendMessage(HWindow, ListMessage(LB_ADDSTRING), 0, StringParam(s)));
}

int TListBox::InsertString(LPCSTR s, int index) {
    return ToInt(SendMessage(HWindow, ListMessage(LB_INSERTSTRING), IndexParam(index), StringParam(s)));
}

int TListBox::GetCount() { return ToInt(SendMessage(HWindow, ListMessage(LB_GETCOUNT), 0, 0)); }

int TListBox::FindString(LPCSTR s, int start) {
    return ToInt(SendMessage(HWindow, ListMessage(LB_FINDSTRING), IndexParam(start), StringParam(s)));
}

// TComboBox::SetText starts at -1, to search from the first item, and takes a negative answer as
// no match.
int TListBox::SetSelString(LPCSTR s, int start) {
    return ToInt(SendMessage(HWindow, ListMessage(LB_SELECTSTRING), IndexParam(start), StringParam(s)));
}

// No size goes with the message: the buffer must already have room for the item's text and its
// NUL.
int TListBox::GetString(LPSTR buffer, int index) {
    return ToInt(
        SendMessage(HWindow, ListMessage(LB_GETTEXT), IndexParam(index), reinterpret_cast<LPARAM>(buffer)));
}

int TListBox::GetSelIndex() { return ToInt(SendMessage(HWindow, ListMessage(LB_GETCURSEL), 0, 0)); }

int TListBox::SetSelIndex(int index) {
    return ToInt(SendMessage(HWindow, ListMessage(LB_SETCURSEL), IndexParam(index), 0));
}
