// SPDX-License-Identifier: MIT
// The drop-down combo box ("COMBOBOX", CBS_DROPDOWN): an edit field child, a drop-down button, and a list
// shown as an owned popup without caption under the box. The list never takes the focus: while it is down the
// box holds the mouse capture, and keys typed into the field come here for the list (Up, Down, Enter, Esc,
// F4, Alt+Down). The given height is the height with the list dropped; the closed box is one field high.
// CBS_DROPDOWNLIST: the field only shows the selection; a press anywhere on the box drops the list, and a
// typed character selects the next item that begins with it. CBS_SIMPLE is drawn and driven as CBS_DROPDOWN.
#include <algorithm>
#include <vector>

#include "platform/controls/control_common.h"
#include "platform/controls/control_private.h"

namespace controls {
namespace {

// The field's child id. WM_COMMAND recognises the field by its window handle, not by this number.
constexpr int EDIT_ID = 1001;

int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

// The button sits at the right edge of the closed box; the limit of 0 keeps it inside a box
// narrower than the button.
RECT ButtonRect(HWND hwnd, const TComboState& s) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return RECT{static_cast<int16_t>(std::max(0, rc.right - ButtonWidth())), 0, rc.right,
                static_cast<int16_t>(s.ClosedHeight)};
}

// Notifies the parent; false when the box went away while the parent answered.
bool Notify(HWND hwnd, WORD code) {
    NotifyParent(hwnd, code);
    return IsWindow(hwnd) != FALSE;
}

// Climbs past every WS_CHILD window. Create needs the result because the list is a popup and its
// owner should be a top-level window, not the box.
HWND TopLevelOf(HWND hwnd) {
    HWND w = hwnd;
    while (GetWindowLong(w, GWL_STYLE) & WS_CHILD) {
        HWND p = GetParent(w);
        if (!p) break;
        w = p;
    }
    return w;
}

void Layout(HWND hwnd, TComboState& s) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    // The field leaves a one-pixel frame around itself. With a box 100 wide and a button of 17 it
    // is 81 wide from x 1, so column 82 stays free as the line before the button at 83.
    int width = std::max(0, rc.right - ButtonWidth() - 2);
    MoveWindow(s.Edit, 1, 1, width, std::max(0, s.ClosedHeight - 2), TRUE);
}

// The field shows the item's text, all of it selected.
void ShowItemText(HWND hwnd, TComboState& s, int index) {
    std::string text;
    if (index >= 0) {
        int len = static_cast<int>(SendMessage(s.List, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
        if (len >= 0) {
            // LB_GETTEXT also writes the closing zero, so the buffer is one longer than the text
            // and is trimmed afterwards. A negative index or a failed length leaves the text
            // empty, which clears the field.
            text.assign(static_cast<size_t>(len) + 1, '\0');
            SendMessage(s.List, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
            text.resize(static_cast<size_t>(len));
        }
    }
    // While Quiet is set, EditNotification drops the field's EN_UPDATE and EN_CHANGE, so the
    // parent does not take text set by the box for typing.
    s.Quiet = true;
    SendMessage(s.Edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessage(s.Edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    s.Quiet = false;
    (void)hwnd;
}

// Keeps the three views of the selection in step: Current, the list's highlight and the field's
// text. It does not send CBN_SELCHANGE; GoTo and Pick do that for user actions, while CB_SETCURSEL
// and CB_SELECTSTRING stay silent.
void SetCurrent(HWND hwnd, TComboState& s, int index) {
    s.Current = index;
    SendMessage(s.List, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ShowItemText(hwnd, s, index);
}

int Count(const TComboState& s) { return static_cast<int>(SendMessage(s.List, LB_GETCOUNT, 0, 0)); }

// The item whose text equals the field's (case-blind), or -1.
int MatchFieldText(const TComboState& s) {
    char text[256];
    SendMessage(s.Edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    if (text[0] == 0) return -1;
    int n = Count(s);
    for (int i = 0; i < n; ++i) {
        char item[256];
        // LB_GETTEXT takes no buffer size, so an item that would not fit with its closing zero is
        // skipped. Among equal items the first one wins.
        if (SendMessage(s.List, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) >= static_cast<LRESULT>(sizeof item))
            continue;
        SendMessage(s.List, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
        if (CompareCaseBlind(item, text) == 0) return i;
    }
    return -1;
}

void CloseUp(HWND hwnd, TComboState& s) {
    if (!s.Dropped) return;
    // Dropped is cleared before anything else, because releasing the capture sends
    // WM_CAPTURECHANGED here and its handler would close the list again.
    s.Dropped = false;
    s.Tracking = false;
    ShowWindow(s.List, SW_HIDE);
    // Dragging moves the list's highlight without changing Current. If Current is 2 and the
    // pointer has lit item 5, closing without a pick puts the highlight back on 2.
    SendMessage(s.List, LB_SETCURSEL, static_cast<WPARAM>(s.Current), 0);
    // If another window has taken the capture meanwhile, it must keep it. The notification comes
    // last, since the parent may destroy the box while it answers.
    if (GetCapture() == hwnd) ReleaseCapture();
    InvalidateRect(hwnd, nullptr, FALSE);
    Notify(hwnd, CBN_CLOSEUP);
}

void DropDown(HWND hwnd, TComboState& s) {
    if (s.Dropped) return;
    // The parent is told before the list is read, so it may fill the list while it answers. If it
    // destroys the box instead, s must not be used.
    if (!Notify(hwnd, CBN_DROPDOWN)) return;
    int match = MatchFieldText(s);
    // Typed text that equals an item makes that item current, without a CBN_SELCHANGE. Without a
    // match the earlier choice stays.
    if (match >= 0) s.Current = match;
    SendMessage(s.List, LB_SETCURSEL, static_cast<WPARAM>(s.Current), 0);
    RECT rc;
    GetClientRect(hwnd, &rc);
    POINT below = {0, static_cast<int16_t>(s.ClosedHeight)};
    // The list is a popup, so its place is given in screen coordinates, directly under the closed
    // box.
    ClientToScreen(hwnd, &below);
    MoveWindow(s.List, below.x, below.y, rc.right - rc.left, s.ListHeight, FALSE);
    SendMessage(s.List, LBX_SHOWITEM, static_cast<WPARAM>(s.Current), 0);
    // Shown without being activated: if the list took the focus, the field's EN_KILLFOCUS would
    // close it at once.
    ShowWindow(s.List, SW_SHOWNA);
    s.Dropped = true;
    SetCapture(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// SetCurrent must come before CloseUp, which sets the list's highlight back to Current. Unlike
// GoTo, this notifies even when the current item is picked again.
void Pick(HWND hwnd, TComboState& s, int index) {
    SetCurrent(hwnd, s, index);
    if (!Notify(hwnd, CBN_SELCHANGE)) return;
    CloseUp(hwnd, s);
}

// Makes an item the current one and notifies; the field follows at once, the list scrolls to it.
void GoTo(HWND hwnd, TComboState& s, int next) {
    // Rejects an empty list and the negative result of a failed search. Holding Down on the last
    // item sends no further CBN_SELCHANGE.
    if (next < 0 || next >= Count(s) || next == s.Current) return;
    SetCurrent(hwnd, s, next);
    SendMessage(s.List, LBX_SHOWITEM, static_cast<WPARAM>(next), 0);
    Notify(hwnd, CBN_SELCHANGE);
}

// Up and Down step through the list whether it is down or not.
void Step(HWND hwnd, TComboState& s, int delta) {
    // With ten items and Current 8, a page of 7 gives 15, which is clamped to 9. With nothing
    // selected, a step in either direction goes to the first item.
    int n = Count(s);
    if (n > 0) GoTo(hwnd, s, s.Current < 0 ? 0 : std::clamp(s.Current + delta, 0, n - 1));
}

// A character typed into a drop-down list's field: the next item after the current one that begins with it
// (case-blind, from the top after the last) becomes the current one.
void SelectByChar(HWND hwnd, TComboState& s, WPARAM ch) {
    // Control characters such as Enter and Backspace are no search text, and a lead byte is only
    // half a character.
    if (ch < 0x20 || ch > 0xFF || IsDBCSLeadByte(static_cast<BYTE>(ch))) return;
    char text[2] = {static_cast<char>(ch), 0};
    int found = static_cast<int>(
        SendMessage(s.List, LB_FINDSTRING, static_cast<WPARAM>(s.Current), reinterpret_cast<LPARAM>(text)));
    GoTo(hwnd, s, found);
}

void KeyDown(HWND hwnd, TComboState& s, WPARAM key) {
    // A page is one row less than the list shows, so one row stays in view as a landmark: 8 rows
    // give steps of 7. It is at least 1, so the key still moves.
    int page = std::max(1, static_cast<int>(SendMessage(s.List, LBX_VISIBLEROWS, 0, 0)) - 1);
    switch (key) {
    case VK_F4:
        if (s.Dropped)
            CloseUp(hwnd, s);
        else
            DropDown(hwnd, s);
        break;
    case VK_UP: Step(hwnd, s, -1); break;
    case VK_DOWN: Step(hwnd, s, 1); break;
    case VK_PRIOR: Step(hwnd, s, -page); break;
    case VK_NEXT: Step(hwnd, s, page); break;
    case VK_LEFT: Step(hwnd, s, -1); break;   // these four come only from the field of a drop-down list
    case VK_RIGHT: Step(hwnd, s, 1); break;
    case VK_HOME: GoTo(hwnd, s, 0); break;
    case VK_END: GoTo(hwnd, s, Count(s) - 1); break;
    case VK_RETURN:
    // Esc does not undo the arrow keys, because GoTo has already made each item current and
    // notified the parent.
    case VK_ESCAPE: CloseUp(hwnd, s); break;
    }
}

// The list is not a child of the box, so the point goes through screen coordinates.
POINT ToList(HWND hwnd, const TComboState& s, LPARAM lParam) {
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(hwnd, &pt);
    ScreenToClient(s.List, &pt);
    return pt;
}

// Tests the list's outer rectangle, so a press on its border counts as on the list and does not
// close it.
bool OverList(HWND hwnd, const TComboState& s, LPARAM lParam) {
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(hwnd, &pt);
    RECT r;
    GetWindowRect(s.List, &r);
    return PtInRect(&r, pt) != FALSE;
}

int ItemAt(HWND hwnd, const TComboState& s, LPARAM lParam) {
    POINT pt = ToList(hwnd, s, lParam);
    return static_cast<int>(SendMessage(s.List, LBX_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
}

// The mouse while the list is down (the box has the capture): a press on the list follows the pointer and a
// release on an item picks it; a press anywhere else closes the list.
void DroppedMouse(HWND hwnd, TComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    bool overList = OverList(hwnd, s, lParam);
    if (message == WM_LBUTTONDOWN) {
        if (!overList) {
            CloseUp(hwnd, s);
            return;
        }
        POINT pt = ToList(hwnd, s, lParam);
        // A press that the list takes for scrolling ends here without setting Tracking, so its
        // release picks no item.
        if (SendMessage(s.List, LBX_SCROLLHIT, 0, MAKELPARAM(pt.x, pt.y))) return;
        s.Tracking = true;
    }
    if (!s.Tracking) return;
    // Off the list the item is -1, so a release there ends the tracking but leaves the list down.
    // That is why pressing and releasing the arrow button keeps the list open.
    int item = overList ? ItemAt(hwnd, s, lParam) : -1;
    // Only the highlight follows the pointer; Current and the field change on release, in Pick.
    if (message == WM_MOUSEMOVE && (wParam & MK_LBUTTON) && item >= 0)
        SendMessage(s.List, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
    if (message == WM_LBUTTONUP) {
        s.Tracking = false;
        if (item >= 0) Pick(hwnd, s, item);
    }
}

void Mouse(HWND hwnd, TComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    if (s.Dropped) {
        DroppedMouse(hwnd, s, message, wParam, lParam);
        return;
    }
    if (message != WM_LBUTTONDOWN) return;
    if (GetFocus() != s.Edit) SetFocus(s.Edit);
    // The focus change reaches the parent as CBN_SETFOCUS, and it may destroy the box while it
    // answers.
    if (!IsWindow(hwnd)) return;
    RECT button = ButtonRect(hwnd, s);
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (s.ListOnly || PtInRect(&button, pt)) {
        DropDown(hwnd, s);
        // The press that opened the list goes on into it: the user can drag from the button to an
        // item and release there to pick it. Dropped is copied because DropDown may have stopped
        // early.
        if (IsWindow(hwnd)) s.Tracking = s.Dropped;
    }
}

void Paint(HWND hwnd, HDC dc, const TComboState& s) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    RECT button = ButtonRect(hwnd, s);
    RECT field = {0, 0, button.left, static_cast<int16_t>(s.ClosedHeight)};
    // Both parts are filled with the frame colour; the field's window and the button face cover
    // the inside, leaving the lines between them.
    FillSolid(dc, field, frame);
    FillSolid(dc, button, frame);
    RECT face = button;
    InflateRect(&face, -1, -1);
    DrawRaisedEdge(dc, face, s.Dropped);
    int shift = s.Dropped ? 1 : 0;
    // Raised, the arrow stands one pixel left of the centre; dropped, one pixel right of it and a
    // row lower. With the centre at 91 that is 90 and 92.
    DrawDownArrow(dc, (face.left + face.right) / 2 + shift - (s.Dropped ? 0 : 1),
                  (face.top + face.bottom) / 2 - 2 + shift, GetSysColor(COLOR_BTNTEXT));
}

LRESULT Create(HWND hwnd, TComboState& s, const CREATESTRUCT* cs) {
    s.ClosedHeight = SystemFontHeight() + 2;
    DWORD editStyle = WS_CHILD | WS_VISIBLE | ((cs->style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
    s.Edit = CreateWindowEx(WS_EX_NOPARENTNOTIFY, "EDIT", "", editStyle, 1, 1, 10, s.ClosedHeight - 2, hwnd,
                            HMENU(EDIT_ID), cs->hInstance, nullptr);
    // Returning -1 from WM_CREATE makes the creation of the box fail.
    if (!s.Edit) return -1;
    s.ListOnly = (cs->style & 0x3) == CBS_DROPDOWNLIST;
    SendMessage(s.Edit, EMX_SETCOMBO, s.ListOnly ? 2 : 1, 0);
    // The list's outer height holds whole rows inside its one-pixel border.
    int rowHeight = SystemFontHeight();
    int room = std::max<int>(rowHeight + 2, cs->cy - s.ClosedHeight);
    // With rows of 16 the closed height is 18; a given height of 120 leaves 102, and (102 - 2) /
    // 16 is 6 rows, so the list is 98 high. The minimum for room guarantees one row.
    s.ListHeight = (room - 2) / rowHeight * rowHeight + 2;
    DWORD listStyle = WS_POPUP | WS_BORDER | ((cs->style & CBS_SORT) ? LBS_SORT : 0);
    s.List = CreateWindowEx(0, "LISTBOX", "", listStyle, 0, 0, std::max<int>(cs->cx, 1), s.ListHeight,
                            TopLevelOf(hwnd), HMENU(), cs->hInstance, nullptr);
    if (!s.List) return -1;
    SendMessage(s.List, LBX_SETCOMBO, hwnd.Value, 0);
    // Resizing marks the box's own move, so that Resized does not take its WM_SIZE for a new size
    // from outside.
    s.Resizing = true;
    MoveWindow(hwnd, cs->x, cs->y, cs->cx, s.ClosedHeight, FALSE);
    s.Resizing = false;
    Layout(hwnd, s);
    return 0;
}

// A new size from outside: its height is again the dropped height.
void Resized(HWND hwnd, TComboState& s) {
    if (s.Resizing || !s.Edit) return;
    RECT w;
    GetWindowRect(hwnd, &w);
    int height = w.bottom - w.top;
    // A height equal to the closed one says nothing about the list, so the list height is kept.
    // Otherwise, with rows of 16, a height of 150 leaves 130, which holds 8 rows and gives a list
    // of 130.
    if (height != s.ClosedHeight) {
        int rowHeight = SystemFontHeight();
        s.ListHeight = std::max(rowHeight + 2, height - s.ClosedHeight - 2) / rowHeight * rowHeight + 2;
        POINT origin = {w.left, w.top};
        // MoveWindow expects a child's position in its parent's client coordinates, while
        // GetWindowRect gave screen coordinates.
        if (HWND parent = GetParent(hwnd); parent && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD))
            ScreenToClient(parent, &origin);
        s.Resizing = true;
        MoveWindow(hwnd, origin.x, origin.y, w.right - w.left, s.ClosedHeight, TRUE);
        s.Resizing = false;
    }
    Layout(hwnd, s);
}

LRESULT EditNotification(HWND hwnd, TComboState& s, WORD code) {
    switch (code) {
    case EN_SETFOCUS: Notify(hwnd, CBN_SETFOCUS); break;
    case EN_KILLFOCUS:
        // CloseUp sends CBN_CLOSEUP, during which the parent may destroy the box, hence the test
        // before the second notification.
        CloseUp(hwnd, s);
        if (IsWindow(hwnd)) Notify(hwnd, CBN_KILLFOCUS);
        break;
    case EN_UPDATE:
        if (!s.Quiet) Notify(hwnd, CBN_EDITUPDATE);
        break;
    case EN_CHANGE:
        if (!s.Quiet) Notify(hwnd, CBN_EDITCHANGE);
        break;
    }
    return 0;
}

LRESULT ComboMessage(HWND hwnd, TComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    // The cast to 16 bits signed turns 0xFFFF into -1, the index that clears the selection in
    // CB_SETCURSEL.
    int index = static_cast<int16_t>(wParam);
    switch (message) {
    case CB_ADDSTRING: return SendMessage(s.List, LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING: return SendMessage(s.List, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
        LRESULT r = SendMessage(s.List, LB_DELETESTRING, wParam, lParam);
        // The list decides what is selected after a deletion; the field keeps its text.
        s.Current = static_cast<int>(SendMessage(s.List, LB_GETCURSEL, 0, 0));
        return r;
    }
    case CB_RESETCONTENT:
        SendMessage(s.List, LB_RESETCONTENT, 0, 0);
        s.Current = -1;
        ShowItemText(hwnd, s, -1);
        return 0;
    case CB_GETCOUNT: return Count(s);
    case CB_GETCURSEL: return s.Current;
    case CB_SETCURSEL:
        // An index past the end changes nothing. A negative one clears the selection and the
        // field, yet also returns CB_ERR.
        if (index >= Count(s)) return CB_ERR;
        SetCurrent(hwnd, s, index < 0 ? -1 : index);
        return index < 0 ? CB_ERR : index;
    case CB_GETLBTEXT: return SendMessage(s.List, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return SendMessage(s.List, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING: return SendMessage(s.List, LB_FINDSTRING, wParam, lParam);
    case CB_SELECTSTRING: {
        LRESULT found = SendMessage(s.List, LB_FINDSTRING, wParam, lParam);
        if (found >= 0) SetCurrent(hwnd, s, static_cast<int>(found));
        return found >= 0 ? found : CB_ERR;
    }
    case CB_LIMITTEXT: SendMessage(s.Edit, EM_LIMITTEXT, wParam, 0); return TRUE;
    case CB_SETEDITSEL: SendMessage(s.Edit, EM_SETSEL, 0, lParam); return TRUE;
    case CB_GETEDITSEL: return SendMessage(s.Edit, EM_GETSEL, 0, 0);
    case CB_SHOWDROPDOWN:
        if (wParam)
            DropDown(hwnd, s);
        else
            CloseUp(hwnd, s);
        return TRUE;
    case CB_GETDROPPEDSTATE: return s.Dropped ? TRUE : FALSE;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}   // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TComboState* s = State().Combos.Track(hwnd, message);
    if (!s || message == WM_NCCREATE) return DefWindowProc(hwnd, message, wParam, lParam);

    switch (message) {
    case WM_CREATE: return Create(hwnd, *s, reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_DESTROY:
        // The list is owned by the top-level window, not by the box, so it would outlive the box
        // if it were not destroyed here. The field is a child and goes with the box.
        if (IsWindow(s->List)) DestroyWindow(s->List);
        s->List = HWND();
        return 0;
    case WM_SIZE:
    case WM_MOVE:
        // The popup does not move with the box, so it is closed first.
        if (s->Dropped) CloseUp(hwnd, *s);
        if (message == WM_SIZE) Resized(hwnd, *s);
        return 0;
    case WM_PAINT: return PaintBetweenBeginAndEnd(hwnd, [&](HDC dc) { Paint(hwnd, dc, *s); });
    case WM_ERASEBKGND: return TRUE;
    case WM_SETFOCUS: SetFocus(s->Edit); return 0;
    case WM_ENABLE:
        EnableWindow(s->Edit, wParam != 0);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE: return SendMessage(s->Edit, WM_GETDLGCODE, wParam, lParam);
    case WM_SETTEXT: {
        DefWindowProc(hwnd, message, wParam, lParam);
        // Text set by the program causes no CBN_EDITCHANGE. Current is not changed here; DropDown
        // looks for a matching item later.
        s->Quiet = true;
        LRESULT r = SendMessage(s->Edit, WM_SETTEXT, 0, lParam);
        s->Quiet = false;
        return r;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: return SendMessage(s->Edit, message, wParam, lParam);
    case WM_COMMAND:
        // The low word of lParam is the sender's handle and the high word the notification code.
        if (HWND(LOWORD(static_cast<uint32_t>(lParam))) == s->Edit)
            return EditNotification(hwnd, *s, HIWORD(static_cast<uint32_t>(lParam)));
        return 0;
    case WM_KEYDOWN: KeyDown(hwnd, *s, wParam); return 0;
    case WM_CHAR:
        if (s->ListOnly) SelectByChar(hwnd, *s, wParam);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            if (s->Dropped)
                CloseUp(hwnd, *s);
            else
                DropDown(hwnd, *s);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        Mouse(hwnd, *s, message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : message, wParam, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        // Without the capture the box would miss presses outside it and could not close the list,
        // so losing it closes the list at once.
        if (s->Dropped && GetCapture() != hwnd) CloseUp(hwnd, *s);
        return 0;
    }
    return ComboMessage(hwnd, *s, message, wParam, lParam);
}

}   // namespace controls
