// SPDX-License-Identifier: MIT
// The single-line edit control ("EDIT"): white field, black text, a steady one-pixel caret, selection,
// typing (a lead byte waits for its trail byte), deletion, caret keys, the clipboard keys and the middle
// button's paste of the primary selection, a byte limit, and sideways scrolling with ES_AUTOHSCROLL. The input
// method's composition is shown by the window layer. Never splits a double-byte character. Multi-line editing is
// not made.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/controls/control_common.h"
#include "platform/controls/control_private.h"
#include "platform/user/encoding.h"
#include "platform/user/text_fields.h"

namespace controls {
namespace {

constexpr int MARGIN = 1;

size_t SelMin(const TEditState& s) { return std::min(s.Anchor, s.Caret); }
size_t SelMax(const TEditState& s) { return std::max(s.Anchor, s.Caret); }

int Extent(HDC dc, const std::string& text, size_t bytes) {
    if (bytes == 0) return 0;
    return LOWORD(GetTextExtent(dc, text.data(), static_cast<int>(bytes)));
}

int VisibleWidth(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return std::max(0, rc.right - rc.left - 2 * MARGIN);
}

// With ES_AUTOHSCROLL the text scrolls sideways by a third of the field when the caret would leave it,
// always to a character start, so no half character shows at the left edge.
void KeepCaretVisible(HWND hwnd, TEditState& s) {
    DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    const std::string& text = s.Text;
    int width = VisibleWidth(hwnd);
    HDC dc = GetDC(hwnd);
    int caretX = Extent(dc, text, s.Caret);
    int total = Extent(dc, text, text.size());
    int scroll = 0;
    if ((style & ES_AUTOHSCROLL) && total > width) {
        int wanted = s.Scroll;
        if (caretX < s.Scroll)
            wanted = std::max(0, caretX - width / 3);
        else if (caretX > s.Scroll + width - 1)
            wanted = caretX - width + width / 3;
        wanted = std::clamp(wanted, 0, std::max(0, total - width + 1));
        for (size_t at = 0; at < text.size(); at = NextCharPos(text, at)) {
            scroll = Extent(dc, text, at);
            if (scroll >= wanted || at >= s.Caret) break;
        }
        scroll = std::min(scroll, caretX);
    }
    ReleaseDC(hwnd, dc);
    s.Scroll = scroll;
}

void Redraw(HWND hwnd, TEditState& s) {
    KeepCaretVisible(hwnd, s);
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

void DrawRun(HDC dc, int& x, int y, const std::string& text, size_t from, size_t to, COLORREF fg, COLORREF bg) {
    if (to <= from) return;
    int w = LOWORD(GetTextExtent(dc, text.data() + from, static_cast<int>(to - from)));
    SetTextColor(dc, fg);
    SetBkColor(dc, bg);
    SetBkMode(dc, OPAQUE);
    TextOut(dc, x, y, text.data() + from, static_cast<int>(to - from));
    x += w;
}

void Paint(HWND hwnd, HDC dc, TEditState& s) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    COLORREF window = GetSysColor(COLOR_WINDOW), ink = GetSysColor(COLOR_WINDOWTEXT);
    COLORREF hiBg = GetSysColor(COLOR_HIGHLIGHT), hiFg = GetSysColor(COLOR_HIGHLIGHTTEXT);
    FillSolid(dc, rc, window);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    int height = tm.tmHeight > 0 ? tm.tmHeight : 16;
    int y = std::max(0, (rc.bottom - rc.top - height) / 2);

    const std::string& shown = s.Text;
    // The selection shows only while the field has the focus.
    size_t a = SelMin(s), b = SelMax(s);
    if (!s.Focused) a = b = 0;

    // Runs: plain, selected, plain.
    std::vector<size_t> cuts = {0, a, b, shown.size()};
    int x = MARGIN - s.Scroll;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        size_t from = std::min(cuts[i], shown.size()), to = std::min(cuts[i + 1], shown.size());
        if (to <= from) continue;
        bool selected = from >= a && to <= b && a < b;
        DrawRun(dc, x, y, shown, from, to, selected ? hiFg : ink, selected ? hiBg : window);
    }
    if (s.Focused && !s.ListOnly) {
        int cx = MARGIN - s.Scroll + Extent(dc, shown, s.Caret);
        if (cx >= rc.right) cx = rc.right - 1;
        FillSolid(dc,
                  RECT{static_cast<int16_t>(cx), static_cast<int16_t>(y), static_cast<int16_t>(cx + 1),
                       static_cast<int16_t>(y + height)},
                  ink);
    }
}

// Keeps the layer's copy of the window text in step with the field's.
void SyncWindowText(HWND hwnd, const TEditState& s) {
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.Text.c_str()));
}

// EN_UPDATE before the new text shows, EN_CHANGE after. False if the field went away meanwhile.
bool ChangedNotify(HWND hwnd, TEditState& s) {
    SyncWindowText(hwnd, s);
    KeepCaretVisible(hwnd, s);
    NotifyParent(hwnd, EN_UPDATE);
    if (!IsWindow(hwnd)) return false;
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    NotifyParent(hwnd, EN_CHANGE);
    return IsWindow(hwnd);
}

bool FitsWidth(HWND hwnd, const std::string& text) {
    if (GetWindowLong(hwnd, GWL_STYLE) & ES_AUTOHSCROLL) return true;
    HDC dc = GetDC(hwnd);
    int w = Extent(dc, text, text.size());
    ReleaseDC(hwnd, dc);
    return w <= VisibleWidth(hwnd);
}

// Replaces the selection with insert. A user's typing is refused whole, with a beep, when it does not fit
// the limit or (without ES_AUTOHSCROLL) the field's width.
bool ReplaceSelection(HWND hwnd, TEditState& s, const std::string& insert, bool byUser) {
    size_t a = SelMin(s), b = SelMax(s);
    std::string next = s.Text.substr(0, a) + insert + s.Text.substr(b);
    if (byUser && (next.size() > s.Limit || !FitsWidth(hwnd, next))) {
        MessageBeep(0);
        NotifyParent(hwnd, EN_MAXTEXT);
        return false;
    }
    if (insert.empty() && a == b) return false;
    s.Text = std::move(next);
    s.Anchor = s.Caret = a + insert.size();
    return ChangedNotify(hwnd, s);
}

void SetCaret(HWND hwnd, TEditState& s, size_t pos, bool extend) {
    s.Caret = pos;
    if (!extend) s.Anchor = pos;
    Redraw(hwnd, s);
}

void Copy(HWND hwnd, const TEditState& s) {
    size_t a = SelMin(s), b = SelMax(s);
    if (a == b || !OpenClipboard(hwnd)) return;
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(b - a + 1));
    if (char* p = block ? static_cast<char*>(GlobalLock(block)) : nullptr) {
        std::memcpy(p, s.Text.data() + a, b - a);
        p[b - a] = 0;
        GlobalUnlock(block);
        SetClipboardData(CF_TEXT, block);
    } else if (block) {
        GlobalFree(block);
    }
    CloseClipboard();
}

// The bytes of the UTF-8 sequence that starts with lead (1 for a byte that starts none).
size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// What a single-line field takes of a paste: its first line (up to CR, LF or NUL) in code page 932, whole
// characters within room bytes. Only that much is judged: false when a character of it has no code-page-932
// form (or its UTF-8 is broken). cut: more of the line was left out.
bool FirstLineOf(const user::TPasteText& paste, size_t room, std::string& out, bool& cut) {
    const std::string& text = paste.Text;
    size_t end = text.find_first_of(std::string("\r\n\0", 3));
    if (end == std::string::npos) end = text.size();
    out.clear();
    cut = false;
    if (!paste.Utf8) {   // code page 932 already: no trail byte is a CR, LF or NUL
        size_t fit = FitBytes(text.substr(0, end), room);
        cut = fit < end;
        out = text.substr(0, fit);
        return true;
    }
    for (size_t at = 0; at < end;) {
        if (out.size() >= room) {   // full: the rest is not the field's to judge
            cut = true;
            return true;
        }
        size_t n = std::min(Utf8Length(static_cast<unsigned char>(text[at])), end - at);
        std::string bytes;
        if (!user::ToCp932(text.substr(at, n), bytes) || bytes.empty()) return false;
        if (out.size() + bytes.size() > room) {
            cut = true;
            return true;
        }
        out += bytes;
        at += n;
    }
    return true;
}

// A paste replaces the selection with what the field takes of it; a failed read, a character with no
// code-page-932 form, or text left out for want of room beeps.
void PasteText(HWND hwnd, TEditState& s, const user::TPasteText& paste) {
    if (paste.Failed) {
        MessageBeep(0);
        return;
    }
    size_t room = s.Limit - std::min(s.Limit, s.Text.size() - (SelMax(s) - SelMin(s)));
    std::string text;
    bool cut = false;
    if (!FirstLineOf(paste, room, text, cut)) {
        MessageBeep(0);
        return;
    }
    if (cut) MessageBeep(0);
    if (!text.empty()) ReplaceSelection(hwnd, s, text, false);
}

// The desktop's text arrives later (EMX_PASTE) when the display reads it; else the clipboard's own, now.
void Paste(HWND hwnd, TEditState& s, user::TPasteSource from = user::TPasteSource::Clipboard) {
    user::TPasteText now;
    if (user::RequestPaste(hwnd, from, now)) PasteText(hwnd, s, now);
}

void DeleteAround(HWND hwnd, TEditState& s, bool forward) {
    if (SelMin(s) == SelMax(s)) {
        size_t pos = s.Caret;
        if (forward)
            s.Caret = NextCharPos(s.Text, pos);
        else
            s.Anchor = PrevCharPos(s.Text, pos);
        if (s.Anchor == s.Caret) return;
    }
    ReplaceSelection(hwnd, s, std::string(), false);
}

void TypeChar(HWND hwnd, TEditState& s, WPARAM ch) {
    std::string insert;
    if (ch > 0xFF) {
        s.PendingLead = 0;
        insert = {static_cast<char>(HIBYTE(ch)), static_cast<char>(LOBYTE(ch))};
    } else if (s.PendingLead) {
        BYTE lead = s.PendingLead;
        s.PendingLead = 0;
        if (IsTrailByte(static_cast<BYTE>(ch))) {
            insert = {static_cast<char>(lead), static_cast<char>(ch)};
        } else {
            TypeChar(hwnd, s, ch);
            return;
        }
    } else if (ch < 0x20 || ch == 0x7F) {
        return;
    } else if (IsDBCSLeadByte(static_cast<BYTE>(ch))) {
        s.PendingLead = static_cast<BYTE>(ch);
        return;
    } else {
        insert = std::string(1, static_cast<char>(ch));
    }
    ReplaceSelection(hwnd, s, insert, true);
}

size_t PosFromX(HWND hwnd, const TEditState& s, int x) {
    HDC dc = GetDC(hwnd);
    int target = x - MARGIN + s.Scroll;
    size_t best = 0;
    for (size_t at = 0;;) {
        size_t next = NextCharPos(s.Text, at);
        if (at >= s.Text.size()) {
            best = at;
            break;
        }
        int left = Extent(dc, s.Text, at), right = Extent(dc, s.Text, next);
        if (target < (left + right) / 2) {
            best = at;
            break;
        }
        at = next;
    }
    ReleaseDC(hwnd, dc);
    return best;
}

// EM_SETSEL: start -1 takes the selection away; an end of -1 or past the text is the end. Positions inside a
// double-byte character widen the selection to hold all of it.
void SetSelection(HWND hwnd, TEditState& s, int start, int end) {
    size_t len = s.Text.size();
    if (start < 0) {
        s.Anchor = s.Caret;
    } else {
        size_t a = std::min<size_t>(static_cast<size_t>(start), len);
        size_t b = end < 0 ? len : std::min<size_t>(static_cast<size_t>(end), len);
        bool forward = a <= b;
        size_t lo = CharStart(s.Text, std::min(a, b)), hi = std::max(a, b);
        if (hi > CharStart(s.Text, hi)) hi = NextCharPos(s.Text, CharStart(s.Text, hi));
        s.Anchor = forward ? lo : hi;
        s.Caret = forward ? hi : lo;
    }
    Redraw(hwnd, s);
}

bool ControlDown() { return GetKeyState(VK_CONTROL) < 0; }
bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

bool KeyDown(HWND hwnd, TEditState& s, WPARAM key) {
    bool shift = ShiftDown(), control = ControlDown();
    if (s.InCombo && (key == VK_UP || key == VK_DOWN || key == VK_F4 || key == VK_RETURN || key == VK_ESCAPE ||
                      key == VK_PRIOR || key == VK_NEXT)) {
        SendMessage(GetParent(hwnd), WM_KEYDOWN, key, 0);
        return true;
    }
    if (s.ListOnly) {   // the shown text is never edited; the keys that move through the list go to the box
        if (key == VK_LEFT || key == VK_RIGHT || key == VK_HOME || key == VK_END)
            SendMessage(GetParent(hwnd), WM_KEYDOWN, key, 0);
        return true;
    }
    switch (key) {
    case VK_LEFT:
        if (!shift && SelMin(s) != SelMax(s))
            SetCaret(hwnd, s, SelMin(s), false);
        else
            SetCaret(hwnd, s, PrevCharPos(s.Text, s.Caret), shift);
        return true;
    case VK_RIGHT:
        if (!shift && SelMin(s) != SelMax(s))
            SetCaret(hwnd, s, SelMax(s), false);
        else
            SetCaret(hwnd, s, NextCharPos(s.Text, s.Caret), shift);
        return true;
    case VK_HOME: SetCaret(hwnd, s, 0, shift); return true;
    case VK_END: SetCaret(hwnd, s, s.Text.size(), shift); return true;
    case VK_BACK: DeleteAround(hwnd, s, false); return true;
    case VK_DELETE:
        if (shift) {
            Copy(hwnd, s);
            ReplaceSelection(hwnd, s, std::string(), false);
        } else {
            DeleteAround(hwnd, s, true);
        }
        return true;
    case VK_INSERT:
        if (control)
            Copy(hwnd, s);
        else if (shift)
            Paste(hwnd, s);
        return true;
    }
    if (control && (key == 'C' || key == 'X' || key == 'V')) {
        if (key != 'V') Copy(hwnd, s);
        if (key == 'X') ReplaceSelection(hwnd, s, std::string(), false);
        if (key == 'V') Paste(hwnd, s);
        return true;
    }
    return false;
}

LRESULT GetText(const TEditState& s, WPARAM max, LPARAM lParam) {
    char* out = reinterpret_cast<char*>(lParam);
    if (!out || max == 0) return 0;
    size_t n = FitBytes(s.Text, static_cast<size_t>(max) - 1);
    std::memcpy(out, s.Text.data(), n);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

void SetText(HWND hwnd, TEditState& s, LPCSTR text) {
    s.Text = text ? text : "";
    s.Anchor = s.Caret = 0;
    s.Scroll = 0;
    s.PendingLead = 0;
    ChangedNotify(hwnd, s);
}

// The field of a drop-down list box hands its presses to the box, which drops or closes the list.
LRESULT ForwardPress(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND box = GetParent(hwnd);
    POINT p{static_cast<int16_t>(GET_X_LPARAM(lParam)), static_cast<int16_t>(GET_Y_LPARAM(lParam))};
    ClientToScreen(hwnd, &p);
    ScreenToClient(box, &p);
    return SendMessage(box, message, wParam, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

LRESULT MouseMessage(HWND hwnd, TEditState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    if (s.ListOnly) {
        bool press = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
        return press ? ForwardPress(hwnd, message, wParam, lParam) : 0;
    }
    int x = GET_X_LPARAM(lParam);
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != hwnd) SetFocus(hwnd);
        if (!IsWindow(hwnd)) return 0;
        s.Tracking = true;
        SetCapture(hwnd);
        SetCaret(hwnd, s, PosFromX(hwnd, s, x), ShiftDown());
        return 0;
    case WM_MOUSEMOVE:
        if (s.Tracking) {
            size_t pos = PosFromX(hwnd, s, x);
            if (pos != s.Caret) SetCaret(hwnd, s, pos, true);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s.Tracking) {
            s.Tracking = false;
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        return 0;
    }
    return 0;
}

LRESULT FocusMessage(HWND hwnd, TEditState& s, bool gained) {
    s.Focused = gained;
    s.PendingLead = 0;
    if (!gained && s.Tracking) {
        s.Tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
    }
    Redraw(hwnd, s);
    NotifyParent(hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS);
    return 0;
}

}   // namespace

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TEditState* s = State().Edits.Track(hwnd, message);
    if (s && message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (cs && cs->lpszName) s->Text = cs->lpszName;
    }
    if (!s || message == WM_NCCREATE) return DefWindowProc(hwnd, message, wParam, lParam);

    switch (message) {
    case WM_PAINT: return PaintBetweenBeginAndEnd(hwnd, [&](HDC dc) { Paint(hwnd, dc, *s); });
    case WM_ERASEBKGND: return TRUE;
    case WM_SIZE: Redraw(hwnd, *s); return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // Enter and Esc close a combo box's dropped list rather than the dialog; Tab still moves on.
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        bool closingKey =
            msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE);
        if (s->InCombo && closingKey && SendMessage(GetParent(hwnd), CB_GETDROPPEDSTATE, 0, 0))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETFOCUS: return FocusMessage(hwnd, *s, true);
    case WM_KILLFOCUS: return FocusMessage(hwnd, *s, false);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: return MouseMessage(hwnd, *s, message, wParam, lParam);
    case WM_CAPTURECHANGED: s->Tracking = false; return 0;
    case WM_MBUTTONDOWN:   // the X11 way: the middle button pastes the primary selection
        if (!s->ListOnly) Paste(hwnd, *s, user::TPasteSource::Primary);
        return 0;
    case WM_KEYDOWN:
        if (KeyDown(hwnd, *s, wParam)) return 0;
        break;
    case WM_SYSKEYDOWN:
        if (s->InCombo && (wParam == VK_DOWN || wParam == VK_UP)) {
            SendMessage(GetParent(hwnd), WM_SYSKEYDOWN, wParam, lParam);
            return 0;
        }
        break;
    case WM_CHAR:
        if (s->ListOnly) return SendMessage(GetParent(hwnd), WM_CHAR, wParam, lParam);
        TypeChar(hwnd, *s, wParam);
        return 0;
    case WM_GETTEXT: return GetText(*s, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(s->Text.size());
    case WM_SETTEXT: SetText(hwnd, *s, reinterpret_cast<LPCSTR>(lParam)); return TRUE;
    case WM_COPY: Copy(hwnd, *s); return 0;
    case WM_CUT:
        Copy(hwnd, *s);
        ReplaceSelection(hwnd, *s, std::string(), false);
        return 0;
    case WM_CLEAR: ReplaceSelection(hwnd, *s, std::string(), false); return 0;
    case WM_PASTE: Paste(hwnd, *s); return 0;
    case user::EMX_PASTE:
        if (lParam && !s->ListOnly) PasteText(hwnd, *s, *reinterpret_cast<const user::TPasteText*>(lParam));
        return 0;
    case EM_GETSEL: return MAKELONG(static_cast<WORD>(SelMin(*s)), static_cast<WORD>(SelMax(*s)));
    case EM_SETSEL: SetSelection(hwnd, *s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return TRUE;
    case EM_REPLACESEL: ReplaceSelection(hwnd, *s, lParam ? reinterpret_cast<LPCSTR>(lParam) : "", false); return 0;
    case EM_LIMITTEXT: s->Limit = wParam == 0 ? TEditState::DEFAULT_LIMIT : static_cast<size_t>(wParam); return 0;
    case user::EMX_TYPINGROOM:
        if (s->ListOnly) return 0;
        return static_cast<LRESULT>(1 + s->Limit - std::min(s->Limit, s->Text.size() - (SelMax(*s) - SelMin(*s))));
    case EMX_SETCOMBO:
        s->InCombo = wParam != 0;
        s->ListOnly = wParam == 2;
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}   // namespace controls
