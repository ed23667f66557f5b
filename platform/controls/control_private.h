// SPDX-License-Identifier: MIT
// Private messages between the combo box and its edit field and list. Internal to platform/controls;
// numbers lie above anything the program sends to a control.
#pragma once

#include "platform/user/user.h"

namespace controls {

constexpr UINT EMX_SETCOMBO = WM_USER + 0x300;        // wParam 1: the field belongs to a combo box
constexpr UINT LBX_SETCOMBO = WM_USER + 0x310;        // wParam: the combo box's handle (the list is its drop-down)
constexpr UINT LBX_ITEMFROMPOINT = WM_USER + 0x311;   // lParam: a client point; the item there or -1
constexpr UINT LBX_SCROLLHIT =
    WM_USER + 0x312;   // lParam: a client point; TRUE if it hit the scroll bar (and scrolled)
constexpr UINT LBX_SHOWITEM = WM_USER + 0x313;      // wParam: an item to scroll into view
constexpr UINT LBX_VISIBLEROWS = WM_USER + 0x314;   // the rows that fit

}   // namespace controls
