// SPDX-License-Identifier: MIT
// What the window layer asks of a window that takes typed text (an edit field), and how a field gets the
// desktop's text for a paste. The layer sends the two messages below to whatever window it deals with;
// a window that takes no text answers 0 (DefWindowProc). Numbers lie above anything the program sends.
#pragma once

#include <string>

#include "platform/user/user.h"

namespace user {

// 1 + the bytes an edit field would take from typing now (its limit less the text kept outside the
// selection); 0 from any window that is no such field. The input method cuts committed text to it.
constexpr UINT EMX_TYPINGROOM = WM_USER + 0x301;
// lParam: a TPasteText, the answer to a RequestPaste of this field that came later.
constexpr UINT EMX_PASTE = WM_USER + 0x320;

// What a paste gives a field: code page 932 bytes, or UTF-8 from the desktop (converted as far as the field
// takes it), or nothing because the read failed.
struct TPasteText {
    bool Failed = false;
    bool Utf8 = false;
    std::string Text;
};

// The desktop's selections a field pastes from: the clipboard, or the primary selection (the text last
// selected anywhere, which the middle button pastes on X11).
enum class TPasteSource { Clipboard, Primary };

// Asks for the text of a selection to paste into field. True: the display cannot read the desktop's
// selections, and now holds the clipboard's own text (none for the primary selection). False: the text
// comes later, sent to field as EMX_PASTE (clipboard.cpp).
bool RequestPaste(HWND field, TPasteSource from, TPasteText& now);

}   // namespace user
