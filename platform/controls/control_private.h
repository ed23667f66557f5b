// SPDX-License-Identifier: MIT
// Private messages between the combo box and its edit field and list, the combo box's list, and the
// pastes of the desktop's selections into a field. Internal to platform/user; numbers lie above anything the
// program sends to a control.
#pragma once

#include <string>

#include "platform/display/display.h"
#include "platform/user/user.h"

namespace user {

constexpr UINT EMX_SETCOMBO = WM_USER + 0x300;        // wParam 1: the field belongs to a combo box
constexpr UINT LBX_SETCOMBO = WM_USER + 0x310;        // wParam: the combo box's handle (the list is its drop-down)
constexpr UINT LBX_ITEMFROMPOINT = WM_USER + 0x311;   // lParam: a client point; the item there or -1
constexpr UINT LBX_SCROLLHIT =
    WM_USER + 0x312;   // lParam: a client point; TRUE if it hit the scroll bar (and scrolled)
constexpr UINT LBX_SHOWITEM = WM_USER + 0x313;      // wParam: an item to scroll into view
constexpr UINT LBX_VISIBLEROWS = WM_USER + 0x314;   // the rows that fit
constexpr UINT EMX_PASTE = WM_USER + 0x320;         // lParam: a TPasteText for the field to paste

// What a paste gives a field: code page 932 bytes, or UTF-8 from the desktop (converted as far as the field
// takes it), or nothing because the read failed.
struct TPasteText {
    bool Failed = false;
    bool Utf8 = false;
    std::string Text;
};

// Asks for the text of a selection to paste into field. True: the display cannot read the desktop's
// selections, and now holds the clipboard's own text (none for the primary selection). False: the text
// comes later, sent to field as EMX_PASTE (clipboard.cpp).
bool RequestPaste(HWND field, display::TSelection which, TPasteText& now);

// 1 + the bytes an edit field would take from typing now (its limit less the text kept outside the
// selection); 0 from any window that is no such field (DefWindowProc's answer).
constexpr UINT EMX_TYPINGROOM = WM_USER + 0x301;

}   // namespace user
