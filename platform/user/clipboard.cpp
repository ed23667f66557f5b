// SPDX-License-Identifier: MIT
// The clipboard: one window has it open at a time; it owns the blocks handed to it and frees them when
// they are replaced or emptied. When it closes after new CF_TEXT was set, the text (up to its first NUL)
// is published to the desktop as UTF-8 with LF line ends; bytes with no Unicode form become U+FFFD.
// A clipboard emptied and closed without text empties the desktop's clipboard. A paste into a field asks
// the display for the desktop's selection and goes on without waiting: when the answer comes, the fields
// waiting for it get the text, and for the clipboard, after another program has copied, the desktop's text
// (in code page 932, CR LF line ends, or none when a character has no code-page-932 form) takes the place
// of what the clipboard held. A read that failed changes nothing and each waiting field beeps.
#include <cstring>
#include <map>

#include "platform/user/test_hooks.h"
#include "platform/user/text_fields.h"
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

// The desktop's clipboard text, as read: when it is no longer what this program last published or took
// from it, another program has copied, and its text replaces everything the clipboard held. Answers
// whether the clipboard's own CF_TEXT is that text.
bool TakeDesktopText(const std::string& utf8) {
    TClipboard& clip = State().Clipboard;
    if (clip.Known && utf8 == clip.Desktop) return !clip.Refused && clip.Data.count(CF_TEXT);
    if (clip.Open) return false;   // a window is changing it: that window's text comes next
    FreeAll();
    clip.Owner = HWND();
    clip.Known = true;
    clip.Desktop = utf8;
    clip.Refused = !utf8.empty() && !StoreDesktopText(utf8);
    return !utf8.empty() && !clip.Refused;
}

// The clipboard's own text as CF_TEXT bytes, up to its first NUL.
std::string OwnText() {
    std::string text;
    auto it = State().Clipboard.Data.find(CF_TEXT);
    if (it == State().Clipboard.Data.end()) return text;
    DWORD size = GlobalSize(it->second);
    if (const char* p = static_cast<const char*>(GlobalLock(it->second))) {
        text.assign(p, strnlen(p, size));
        GlobalUnlock(it->second);
    }
    return text;
}

size_t SelectionIndex(display::TSelection which) { return which == display::TSelection::Primary ? 1 : 0; }

}   // namespace

bool RequestPaste(HWND field, TPasteSource from, TPasteText& now) {
    const display::TSelection which =
        from == TPasteSource::Primary ? display::TSelection::Primary : display::TSelection::Clipboard;
    std::vector<HWND>& waiting = State().Clipboard.Waiting[SelectionIndex(which)];
    if (!waiting.empty()) {   // a read of it is under way: its answer serves this paste too
        waiting.push_back(field);
        return false;
    }
    if (display::CurrentDisplay().RequestClipboardText(which)) {
        waiting.push_back(field);
        return false;
    }
    now = TPasteText{};   // the display cannot read the desktop: the clipboard's own text
    if (which == display::TSelection::Clipboard && OpenClipboard(field)) {
        now.Text = OwnText();
        CloseClipboard();
    }
    return true;
}

void ReceiveDesktopText(const display::TEvent& e) {
    std::vector<HWND> fields;
    fields.swap(State().Clipboard.Waiting[SelectionIndex(e.Selection)]);
    TPasteText paste;
    paste.Failed = e.Answer == display::TDesktopText::Failed;
    if (!paste.Failed) {
        const std::string utf8 = e.Answer == display::TDesktopText::Text ? e.Text : std::string();
        bool own = e.Selection == display::TSelection::Clipboard && TakeDesktopText(utf8);
        paste.Utf8 = !own;
        paste.Text = own ? OwnText() : utf8;
    }
    for (HWND field : fields)
        if (IsWindow(field)) SendMessage(field, EMX_PASTE, 0, reinterpret_cast<LPARAM>(&paste));
}

}   // namespace user

using namespace user;

BOOL OpenClipboard(HWND owner) {
    TClipboard& clip = State().Clipboard;
    if ((owner && !Find(owner)) || testhooks::ShouldFail(testhooks::TFault::OpenClipboard)) return FALSE;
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
