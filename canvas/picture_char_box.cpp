// SPDX-License-Identifier: MIT
// The main window's use of the character box: its start-up (input method on, focus, presets), the read
// at every press that checks the typed text and grows the list, and showing a picked character.
#include "canvas/picture_window.h"
#include "panel/labels.h"
#include "panel/tool_panel.h"

namespace {

// The first byte of a text counts as single-byte in the ASCII and half-width katakana ranges; the
// empty text's first byte is its NUL, so it counts too.
bool CountsAsSingleByte(char first) {
    const auto b = static_cast<uint8_t>(first);
    return b < 0x7F || (b >= 0xA0 && b <= 0xDF);
}

// The box is missing only when the panel or the box could not be made; the framework then reports the
// failed window, and the box's operations do nothing meanwhile.
TComboBox* CharBoxOf(TToolPanel* panel) { return panel ? panel->CharBox : nullptr; }

}   // namespace

void TPictureWindow::SetupCharBox() {
    TComboBox* box = CharBoxOf(toolPanel);
    if (!box) return;
    const HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, sizeof(IMESTRUCT));
    if (auto* request = static_cast<IMESTRUCT*>(GlobalLock(block))) {
        request->fnc = IME_SETOPEN;
        request->wParam = 1;   // open
        SendIMEMessage(box->HWindow, MAKELPARAM(block.Value, 0));
        GlobalUnlock(block);
    }
    GlobalFree(block);
    SetFocus(box->HWindow);
    ShowChar(PresetChars[0]);
    for (int i = 0; i < PRESET_COUNT; ++i) box->InsertString(PresetChars[i], i);
}

void TPictureWindow::FetchCurrentChar() {
    TComboBox* box = CharBoxOf(toolPanel);
    if (!box) return;
    char buffer[3] = {};
    box->GetText(buffer, 3);
    if (CountsAsSingleByte(buffer[0])) {
        box->GetString(buffer, 0);   // every item is at most 2 bytes and its NUL
        ShowChar(buffer);
    } else if (box->FindString(buffer, -1) < 0) {
        box->InsertString(buffer, 0);
    }
    lstrcpy(currentChar, buffer);
}

void TPictureWindow::ShowChar(LPCSTR s) {
    if (TComboBox* box = CharBoxOf(toolPanel)) box->SetText(s);
}
