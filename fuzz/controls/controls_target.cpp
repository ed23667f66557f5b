// SPDX-License-Identifier: MIT
// Fuzz body of the edit field and the drop-down combo box, in the headless display: typed bytes, committed
// input-method text (malformed UTF-8 and characters with no code-page-932 form included), composition,
// keys, clicks, list operations, text reads into exact-size heap buffers, and another window holding the
// clipboard open. After every step each field's text is well-formed code page 932 with its selection on
// character boundaries, typing never takes it past its limit, a refused commit changes nothing; at the
// end no window, global block, device context or graphics object is left.
#include <iconv.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_targets.h"
#include "platform/controls/controls.h"
#include "platform/controls/test_hooks.h"
#include "platform/display/headless/headless_display.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/test_hooks.h"
#include "platform/user/test_hooks.h"

namespace {

bool IsLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// UTF-8 pieces for committed text: representable ones (ASCII, half-width katakana, the presets, kanji,
// the NEC and IBM extensions) and ones code page 932 has no form for.
const char* const PIECES[] = {
    "A",
    "z",
    "7",
    " ",
    "\xEF\xBD\xB1" /* ｱ */,
    "\xE2\x97\x8F" /* ● */,
    "\xE2\x94\x81" /* ━ */,
    "\xE2\x95\x8B" /* ╋ */,
    "\xE6\xBC\xA2" /* 漢 */,
    "\xE3\x80\x80" /* ideographic space */,
    "\xE2\x91\xA0" /* ① */,
    "\xE7\xBA\x8A" /* 纊 */,
    "\xEF\xBC\xBC" /* ＼ */,
    "\xE2\x82\xAC" /* € */,
    "\xC3\xA9" /* é */,
    "\xF0\x9F\x98\x80" /* emoji */,
    "\xEF\xBF\xBD" /* U+FFFD */,
    "\xCC\x81" /* combining acute */,
    "\xED\xA0\x80" /* a surrogate, invalid */,
    "\xC0\xAF" /* overlong */,
    "\x80",
    "\xE6\xBC" /* cut short */,
    "\xFF",
};
// Well-formed code-page-932 strings for list items, set texts and the clipboard.
const char* const ITEMS[] = {"",           "\x81\x9c", "\x84\xaa", "\x84\xb4",
                             "A",          "\xb1",     "\x81\x40", "\x8a\xbf\x8e\x9a",
                             "ab\x81\x9c", "\xfa\x40", "\x87\x40", "\x84\xaa\x84\xab\x84\xac\x84\xad"};
const WPARAM KEYS[] = {VK_LEFT, VK_RIGHT, VK_HOME, VK_END,   VK_DELETE, VK_BACK, VK_RETURN, VK_ESCAPE, VK_TAB,
                       VK_DOWN, VK_UP,    VK_F4,   VK_PRIOR, VK_NEXT,   'A',     'C',       'V',       'X'};

template <class T, size_t N>
const T& Pick(const T (&table)[N], uint8_t b) {
    return table[b % N];
}

bool ToCp932(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    std::string in = utf8;
    char out[64];
    char* ip = in.data();
    char* op = out;
    size_t il = in.size(), ol = sizeof out;
    bool ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && il == 0;
    iconv_close(cd);
    return ok;
}

std::string Text(HWND w) {
    int length = GetWindowTextLength(w);
    char* buffer = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
    int got = GetWindowText(w, buffer, length + 1);
    FUZZ_CHECK(got == length && buffer[got] == '\0');
    std::string s(buffer, static_cast<size_t>(std::max(got, 0)));
    std::free(buffer);
    return s;
}

// Whole characters only, and the selection's two ends on character boundaries.
void CheckField(HWND edit) {
    std::string s = Text(edit);
    DWORD sel = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
    size_t a = LOWORD(sel), b = HIWORD(sel);
    FUZZ_CHECK(a <= s.size() && b <= s.size());
    bool aOk = a == 0, bOk = b == 0;
    for (size_t i = 0; i < s.size();) {
        uint8_t c = static_cast<uint8_t>(s[i]);
        FUZZ_CHECK(c != 0);
        size_t n = IsLead(c) ? 2 : 1;
        FUZZ_CHECK(n == 1 || (i + 1 < s.size() && IsTrail(static_cast<uint8_t>(s[i + 1]))));
        i += n;
        aOk = aOk || a == i;
        bOk = bOk || b == i;
    }
    FUZZ_CHECK(aOk && bOk);
}

struct TSession {
    display::THeadlessDisplay& Screen;
    HWND Host, Holder, Box, BoxEdit, Edit;
    int BoxLimit = 2, EditLimit = 6;
    bool Holding = false;

    void Pump() { user::testhooks::PumpMessages(); }
    void ClickOn(HWND w, int x, int y, bool right) {
        POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
        ClientToScreen(w, &p);
        Screen.MovePointer(p.x, p.y);
        auto button = right ? display::TMouseButton::Right : display::TMouseButton::Left;
        Screen.Press(button);
        Screen.Release(button);
    }
    void Key(WPARAM vk, uint8_t mods) {
        if (mods & 1) Screen.KeyDown(VK_SHIFT);
        if (mods & 2) Screen.KeyDown(VK_CONTROL);
        Screen.KeyDown(static_cast<int>(vk), (mods & 4) != 0);
        Screen.KeyUp(static_cast<int>(vk));
        if (mods & 2) Screen.KeyUp(VK_CONTROL);
        if (mods & 1) Screen.KeyUp(VK_SHIFT);
    }
    void PutOnClipboard(const char* text) {
        if (!OpenClipboard(Holder)) return;
        EmptyClipboard();
        size_t n = std::strlen(text) + 1;
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(n));
        if (void* p = block ? GlobalLock(block) : nullptr) {
            std::memcpy(p, text, n);
            GlobalUnlock(block);
            SetClipboardData(CF_TEXT, block);
        } else if (block) {
            GlobalFree(block);
        }
        CloseClipboard();
    }
    void ListOp(uint8_t sub, uint8_t arg) {
        LPARAM item = reinterpret_cast<LPARAM>(Pick(ITEMS, arg));
        WPARAM index = static_cast<WPARAM>(static_cast<int8_t>(arg) >> 2);   // -32..31, -1 included
        switch (sub % 9) {
        case 0: SendMessage(Box, CB_INSERTSTRING, index, item); break;
        case 1: SendMessage(Box, CB_ADDSTRING, 0, item); break;
        case 2: SendMessage(Box, CB_DELETESTRING, index, 0); break;
        case 3: SendMessage(Box, CB_SETCURSEL, index, 0); break;
        case 4: SendMessage(Box, CB_SELECTSTRING, index, item); break;
        case 5: SendMessage(Box, CB_FINDSTRING, index, item); break;
        case 6: SendMessage(Box, CB_RESETCONTENT, 0, 0); break;
        case 7: SendMessage(Box, CB_SHOWDROPDOWN, arg & 1, 0); break;
        default: {   // read an item into a block of exactly its length plus the NUL
            LRESULT n = SendMessage(Box, CB_GETLBTEXTLEN, index, 0);
            if (n < 0) {
                FUZZ_CHECK(SendMessage(Box, CB_GETLBTEXT, index, 0) == CB_ERR);
                break;
            }
            char* buffer = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1));
            FUZZ_CHECK(SendMessage(Box, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer)) == n);
            FUZZ_CHECK(buffer[n] == '\0' && std::strlen(buffer) == static_cast<size_t>(n));
            std::free(buffer);
        }
        }
    }
    bool IsListItem(const std::string& text) {
        LRESULT count = SendMessage(Box, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char item[64] = {};
            if (SendMessage(Box, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) < LRESULT{sizeof item} &&
                SendMessage(Box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item)) >= 0 &&
                text == item)
                return true;
        }
        return false;
    }
    // A short read: a buffer of `size` bytes gets at most size - 1 bytes and a NUL, nothing beyond.
    void ShortRead(HWND w, int size) {
        char* buffer = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
        int got = GetWindowText(w, buffer, size);
        FUZZ_CHECK(got >= 0 && got < size && buffer[got] == '\0');
        std::free(buffer);
    }
};

void Step(TSession& s, TFuzzInput& in) {
    uint8_t op = in.Byte(), a = in.Byte(), b = in.Byte();
    HWND fields[2] = {s.BoxEdit, s.Edit};
    std::string before[2] = {Text(s.BoxEdit), Text(s.Edit)};
    bool typing = true;
    bool refused = false;
    int beeps = s.Screen.BeepCount();
    switch (op % 12) {
    case 0: PostMessage(GetFocus(), WM_CHAR, a, 1); break;   // any byte, as the keyboard layer delivers it
    case 1: {                                                // raw bytes as committed text: mostly malformed UTF-8
        std::string t;
        for (int i = 0; i < a % 6 + 1; ++i) t += static_cast<char>(in.Byte());
        refused = !ToCp932(t);
        s.Screen.Type(t);
        break;
    }
    case 2: {
        std::string t = std::string(Pick(PIECES, a)) + (b & 1 ? Pick(PIECES, b >> 1) : "");
        refused = !ToCp932(t);
        s.Screen.Type(t);
        break;
    }
    case 3: s.Screen.Compose(a & 1 ? Pick(PIECES, b) : ""); break;
    case 4: s.Key(Pick(KEYS, a), b); break;
    case 5:
        typing = false;
        s.ListOp(a, b);
        break;
    case 6:
        typing = false;
        SetWindowText(b & 1 ? s.Edit : s.Box, Pick(ITEMS, a));
        s.ShortRead(b & 2 ? s.Edit : s.BoxEdit, b % 5 + 1);
        break;
    case 7: s.ClickOn(b & 1 ? s.Box : s.Edit, a % 90 - 15, b % 160 - 10, (b & 2) != 0); break;
    case 8: SetFocus(Pick(fields, a)); break;
    case 9: {   // another window holds the clipboard open, or lets it go after putting text on it
        typing = false;
        if (s.Holding) {
            CloseClipboard();
            s.Holding = false;
        } else if (a & 1) {
            s.Holding = OpenClipboard(s.Holder) != FALSE;
        } else {
            s.PutOnClipboard(Pick(ITEMS, b));
        }
        break;
    }
    case 10:
        typing = false;
        s.BoxLimit = a % 8 + 1;
        s.EditLimit = b % 8 + 1;
        SendMessage(s.Box, CB_LIMITTEXT, static_cast<WPARAM>(s.BoxLimit), 0);
        SendMessage(s.Edit, EM_LIMITTEXT, static_cast<WPARAM>(s.EditLimit), 0);
        break;
    default:
        SendMessage(Pick(fields, a), EM_SETSEL, 0, MAKELPARAM(b % 9, (b >> 4) % 9));
        SendMessage(Pick(fields, a), b & 1 ? WM_PASTE : WM_CUT, 0, 0);
        break;
    }
    s.Pump();
    int limits[2] = {s.BoxLimit, s.EditLimit};
    for (int i = 0; i < 2; ++i) {
        CheckField(fields[i]);
        std::string now = Text(fields[i]);
        // Typing never takes a text past its limit; a longer text set by the program may stay, and choosing
        // a list item shows the item whole.
        if (typing && !(i == 0 && s.IsListItem(now)))
            FUZZ_CHECK(now.size() <= std::max<size_t>(static_cast<size_t>(limits[i]), before[i].size()));
        if (refused) FUZZ_CHECK(now == before[i]);
    }
    if (refused && GetFocus()) FUZZ_CHECK(s.Screen.BeepCount() > beeps);
    FUZZ_CHECK(user::testhooks::LiveWindowCount() <= 8 && user::testhooks::OpenDCCount() == 0);
}

}   // namespace

int FuzzControls(const uint8_t* data, size_t size) {
    static display::THeadlessDisplay screen{1024, 768};
    display::SetDisplay(&screen);
    controls::UseStandardControls();
    controls::testhooks::ResetForTest();
    int windows = user::testhooks::LiveWindowCount(), blocks = user::testhooks::LiveGlobalBlockCount();
    int objects = gdi::testhooks::LiveObjectCount(), dcs = gdi::testhooks::LiveDCCount();

    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_BTNFACE + 1));
    wc.lpszClassName = "FuzzHost";
    RegisterClass(&wc);
    auto make = [](LPCSTR cls, DWORD style, int x, int y, int w, int h, HWND parent, int id) {
        return CreateWindowEx(0, cls, "", style, x, y, w, h, parent, HMENU(static_cast<WORD>(id)), HINSTANCE(),
                              nullptr);
    };
    TSession s{screen, HWND(), HWND(), HWND(), HWND(), HWND()};
    s.Host = make("FuzzHost", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 100, 100, 500, 400, HWND(), 0);
    s.Holder = make("FuzzHost", WS_OVERLAPPED, 700, 100, 100, 100, HWND(), 0);
    s.Box = make("COMBOBOX", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL, 160,
                 9, 60, 108, s.Host, 110);
    s.Edit = make("EDIT", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 20, 200, 120, 20, s.Host,
                  111);
    s.BoxEdit = GetWindow(s.Box, GW_CHILD);
    FUZZ_CHECK(s.Host && s.Box && s.Edit && s.BoxEdit);
    if (s.Host && s.Box && s.Edit && s.BoxEdit) {
        SendMessage(s.Box, CB_LIMITTEXT, 2, 0);
        SendMessage(s.Edit, EM_LIMITTEXT, 6, 0);
        SetFocus(s.Box);
        s.Pump();
        TFuzzInput in(data, size);
        for (int i = 0; i < 200 && !in.Done(); ++i) Step(s, in);
    }
    if (s.Holding) CloseClipboard();
    DestroyWindow(s.Host);
    DestroyWindow(s.Holder);
    user::testhooks::PumpMessages();
    if (OpenClipboard(HWND())) {   // the clipboard's own block is not a leak of the controls
        EmptyClipboard();
        CloseClipboard();
    }
    FUZZ_CHECK(user::testhooks::LiveWindowCount() == windows);
    FUZZ_CHECK(user::testhooks::LiveGlobalBlockCount() == blocks);
    FUZZ_CHECK(gdi::testhooks::LiveObjectCount() == objects && gdi::testhooks::LiveDCCount() == dcs &&
               user::testhooks::OpenDCCount() == 0);
    controls::testhooks::ResetForTest();
    return 0;
}
