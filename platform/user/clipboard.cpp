// SPDX-License-Identifier: MIT
// The clipboard: one window has it open at a time; it owns the blocks handed to it and frees them when
// they are replaced or emptied. When it closes after new CF_TEXT was set, the text (up to its first NUL)
// is published to the desktop as UTF-8 with LF line ends; bytes with no Unicode form become U+FFFD.
// A clipboard emptied and closed without text empties the desktop's clipboard. When the program asks for
// CF_TEXT after another program has copied, the desktop's text (in code page 932, CR LF line ends) takes
// the place of what the clipboard held; text with a character that has no code-page-932 form is refused
// with a beep, and the clipboard then holds no text.
#include <cstring>
#include <map>

#include "platform/user/faults.h"
#include "platform/user/window_state.h"

namespace user {

namespace {

void FreeAll() {
    TClipboard& clip = State().Clipboard;
    for (auto& [format, block] : clip.Data) FreeGlobalBlock(block);
    clip.Data.clear();
}

void Publish(HGLOBAL block) {
    DWORD size = GlobalSize(block);
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    if (!bytes) return;
    std::string text(bytes, strnlen(bytes, size));
    GlobalUnlock(block);
    std::string utf8 = ToUtf8(text), out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
        out += utf8[i];
    }
    display::CurrentDisplay().PublishClipboardText(out);
    TClipboard& clip = State().Clipboard;
    clip.Known = true;
    clip.Desktop = std::move(out);
    clip.Refused = false;
}

// CF_TEXT of desktop text: LF line ends become CR LF. False if a character has no code-page-932 form or
// no block can be had.
bool StoreDesktopText(const std::string& utf8) {
    std::string bytes, text;
    if (!ToCp932(utf8, bytes)) return false;
    for (char c : bytes) {
        if (c == '\n' && (text.empty() || text.back() != '\r')) text += '\r';
        text += c;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
    char* p = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!p) {
        if (block) GlobalFree(block);
        return false;
    }
    std::memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    State().Clipboard.Data[CF_TEXT] = block;
    return true;
}

// When the desktop's clipboard no longer holds what this program last published or took from it, another
// program has copied: its text replaces everything the clipboard held.
void TakeDesktopText() {
    std::string utf8;
    display::TDesktopText kind = display::CurrentDisplay().ReadClipboardText(utf8);
    if (kind == display::TDesktopText::Unknown) return;
    if (kind == display::TDesktopText::NoText) utf8.clear();
    TClipboard& clip = State().Clipboard;
    if (clip.Known && utf8 == clip.Desktop) {
        if (clip.Refused) MessageBeep(0);
        return;
    }
    FreeAll();
    clip.Owner = HWND();
    clip.Known = true;
    clip.Desktop = utf8;
    clip.Refused = !utf8.empty() && !StoreDesktopText(utf8);
    if (clip.Refused) MessageBeep(0);
}
}   // namespace

}   // namespace user

using namespace user;

BOOL OpenClipboard(HWND owner) {
    TClipboard& clip = State().Clipboard;
    if ((owner && !Find(owner)) || ShouldFail(TFault::OpenClipboard)) return FALSE;
    if (clip.Open) return clip.Opener == owner ? TRUE : FALSE;   // only another window is refused
    clip.Open = true;
    clip.Opener = owner;
    clip.TextChanged = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    TClipboard& clip = State().Clipboard;
    if (!clip.Open) return FALSE;
    FreeAll();
    clip.Owner = clip.Opener;
    clip.TextChanged = true;   // an emptied clipboard empties the desktop's too when it closes
    return TRUE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL block) {
    TClipboard& clip = State().Clipboard;
    if (!clip.Open || !block || !GlobalSize(block)) return HGLOBAL();
    auto it = clip.Data.find(format);
    if (it != clip.Data.end() && it->second != block) FreeGlobalBlock(it->second);
    clip.Data[format] = block;
    if (format == CF_TEXT) clip.TextChanged = true;
    return block;
}

HGLOBAL GetClipboardData(UINT format) {
    TClipboard& clip = State().Clipboard;
    if (!clip.Open) return HGLOBAL();
    if (format == CF_TEXT && !clip.TextChanged) TakeDesktopText();   // text set since opening is newer
    auto it = clip.Data.find(format);
    if (it == clip.Data.end()) return HGLOBAL();
    if (!GlobalSize(it->second)) {   // freed behind the clipboard's back
        clip.Data.erase(it);
        return HGLOBAL();
    }
    return it->second;
}

BOOL CloseClipboard() {
    TClipboard& clip = State().Clipboard;
    if (!clip.Open) return FALSE;
    clip.Open = false;
    if (clip.TextChanged) {
        auto it = clip.Data.find(CF_TEXT);
        if (it != clip.Data.end() && GlobalSize(it->second))
            Publish(it->second);
        else
            display::CurrentDisplay().PublishClipboardText("");
    }
    clip.TextChanged = false;
    return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    TClipboard& clip = State().Clipboard;
    auto it = clip.Data.find(format);
    return it != clip.Data.end() && GlobalSize(it->second) ? TRUE : FALSE;
}
