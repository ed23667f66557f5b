// The clipboard: one window has it open at a time; it owns the blocks handed to it and frees them when
// they are replaced or emptied. When it closes after new CF_TEXT was set, the text (up to its first NUL)
// is published to the desktop as UTF-8 with LF line ends; bytes with no Unicode form become U+FFFD.
// A clipboard emptied and closed without text empties the desktop's clipboard.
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
}
}  // namespace

}  // namespace user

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
        if (it != clip.Data.end() && GlobalSize(it->second)) Publish(it->second);
        else display::CurrentDisplay().PublishClipboardText("");
    }
    clip.TextChanged = false;
    return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    TClipboard& clip = State().Clipboard;
    auto it = clip.Data.find(format);
    return it != clip.Data.end() && GlobalSize(it->second) ? TRUE : FALSE;
}
