// SPDX-License-Identifier: MIT
// A dialog template held as data: the dialog's frame, caption and font, and its controls in tab order.
// Modules keep templates as resources (resources.h); the dialog manager (platform/controls) makes
// dialogs from them. Sizes and places count in dialog units unless the maker says pixels.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

struct TDialogItemTemplate {
    std::string ClassName;   // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", or a registered class
    std::string Text;        // code page 932; for SS_ICON the icon's resource name
    int Id = -1;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Cx = 0, Cy = 0;   // dialog units
};

struct TDialogTemplate {
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Cx = 0, Cy = 0;   // dialog units
    std::string Caption;                // code page 932
    std::string FontName;               // with DS_SETFONT
    int FontPointSize = 0;
    std::string MenuName;
    std::string ClassName;   // empty: the system's dialog class
    std::vector<TDialogItemTemplate> Items;
};
