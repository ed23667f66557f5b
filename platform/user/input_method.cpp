// SPDX-License-Identifier: MIT
// The input method: SendIMEMessage opening and closing the display's text input for a window (opening
// also asks the display to switch the desktop's input method on), text
// committed by the desktop's input method delivered as WM_CHAR bytes in code page 932 (lead byte, then
// trail byte), and the composition string shown underlined beside the focused window while composing.
#include <algorithm>

#include "platform/gdi/region.h"
#include "platform/gdi/surface_dc.h"
#include "platform/user/cp932_text.h"
#include "platform/user/input_method.h"
#include "platform/user/text_fields.h"
#include "platform/user/window_state.h"

namespace user {

namespace {

// Keeps of bytes (code page 932) what a field with room for that many bytes takes when they are typed one
// character after another: each character that still fits, in order; control characters, which a field
// ignores, are left out. True if a character was left out for want of room.
bool KeepWhatFits(std::string& bytes, size_t room) {
    std::string kept;
    bool cut = false;
    for (size_t at = 0; at < bytes.size();) {
        const size_t next = NextCharPos(bytes, at);
        const auto first = static_cast<unsigned char>(bytes[at]);
        const bool control = next == at + 1 && (first < 0x20 || first == 0x7F);
        if (!control && room == 0) {   // nothing more can go in: the rest is cut
            cut = true;
            break;
        }
        if (!control && next - at <= room) {
            kept.append(bytes, at, next - at);
            room -= next - at;
        } else if (!control) {
            cut = true;
        }
        at = next;
    }
    bytes = std::move(kept);
    return cut;
}

}   // namespace

// Text from the input method becomes WM_CHAR bytes for the focused window. An edit field takes only what
// fits its limit: the rest is cut here, with one beep, before it becomes messages (a committed text of
// megabytes would otherwise be a message a byte, each refused with a beep of its own).
void DeliverText(const std::string& utf8) {
    TWnd* target = Find(State().Focus);
    if (!target || utf8.empty()) return;
    for (TWnd* p = target; p; p = ParentOf(p))
        if (p->Style & WS_DISABLED) return;
    std::string bytes;
    if (!ToCp932(utf8, bytes)) {
        MessageBeep(0);   // a character without a code page 932 form: refused whole, nothing typed
        return;
    }
    const HWND field = target->Handle;
    if (const LRESULT room = Send(target, EMX_TYPINGROOM, 0, 0); room > 0)
        if (KeepWhatFits(bytes, static_cast<size_t>(room - 1))) MessageBeep(0);
    for (unsigned char b : bytes) Post(field, WM_CHAR, b, 1);
}

void ComposeText(const std::string& utf8, int cursor) {
    TCompositionOverlay& overlay = State().Overlay;
    State().Composition = utf8;
    State().CompositionCursor = cursor;
    overlay.Stale = true;
    for (HWND h : State().TopLevels)
        if (TWnd* t = Find(h); t && t->SurfaceId == overlay.Surface && t->Surface && !IsRectEmpty(&overlay.Shown))
            t->Surface->MarkDirty(overlay.Shown);
    if (TWnd* f = Find(State().Focus))
        if (TWnd* host = HostOf(f); host->Surface) host->Surface->MarkDirty(RECT{0, 0, 1, 1});
}

namespace {

// Draws the composition into a copy of the surface; the window's own pixels stay as they are.
RECT DrawComposition(TWnd* focus, gdi::TSurface& copy) {
    std::string text;
    if (!ToCp932(State().Composition, text)) {
        text.clear();
        for (char c : ToUtf8(State().Composition)) text += (static_cast<unsigned char>(c) < 0x80) ? c : '?';
    }
    POINT off = SurfaceOffset(focus);
    int height = focus->Client.bottom - focus->Client.top;
    gdi::TRegion all(RECT{0, 0, static_cast<int16_t>(copy.Width()), static_cast<int16_t>(copy.Height())});
    HDC dc = gdi::CreateSurfaceDC(&copy, POINT{0, 0}, all);
    if (!dc) return RECT{};
    SelectObject(dc, HFONT(GetStockObject(SYSTEM_FIXED_FONT)));
    DWORD extent = GetTextExtent(dc, text.c_str(), static_cast<int>(text.size()));
    int w = LOWORD(extent), h = HIWORD(extent) + 2;
    int x = std::clamp<int>(off.x, 0, std::max(0, copy.Width() - w));
    int y = off.y + height;
    if (y + h > copy.Height()) y = std::max(0, off.y - h);
    RECT box{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + w),
             static_cast<int16_t>(y + h)};
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(dc, &box, back);
    DeleteObject(back);
    TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
    MoveTo(dc, x, y + h - 1);
    LineTo(dc, x + w, y + h - 1);
    gdi::DeleteSurfaceDC(dc);
    return box;
}

// Brings a box of the copy up to date with the window's pixels (clipped to both; they have one size).
void CopyBox(const gdi::TSurface& from, gdi::TSurface& to, const RECT& r) {
    const int left = std::max<int>(r.left, 0), top = std::max<int>(r.top, 0);
    const int right = std::min<int>(r.right, from.Width()), bottom = std::min<int>(r.bottom, from.Height());
    for (int y = top; y < bottom; ++y)
        std::copy_n(from.Pixels() + static_cast<size_t>(y) * from.Width() + left, std::max(0, right - left),
                    to.Pixels() + static_cast<size_t>(y) * to.Width() + left);
}

}   // namespace

void PresentOverlay(TWnd* top, std::vector<RECT>& dirty) {
    TState& s = State();
    TCompositionOverlay& overlay = s.Overlay;
    auto& d = display::CurrentDisplay();
    TWnd* focus = Find(s.Focus);
    bool here = focus && HostOf(focus) == top && !s.Composition.empty();
    if (top->SurfaceId == overlay.Surface && !IsRectEmpty(&overlay.Shown)) dirty.push_back(overlay.Shown);
    if (!here) {
        if (top->SurfaceId == overlay.Surface) {
            overlay = TCompositionOverlay{};
            s.OverlayCopy.reset();
        }
        d.Present(top->SurfaceId, *top->Surface, dirty);
        return;
    }
    if (overlay.Surface != 0 && overlay.Surface != top->SurfaceId && !IsRectEmpty(&overlay.Shown)) {
        // The composition moved to another top-level window with the focus: take it off the old one.
        for (HWND h : State().TopLevels)
            if (TWnd* old = Find(h); old && old->SurfaceId == overlay.Surface && old->Surface)
                d.Present(old->SurfaceId, *old->Surface, std::vector<RECT>{overlay.Shown});
    }
    if (top->Surface->LentMemory()) {   // the copy with the composition is shown in the window's pixels
        top->Surface->Own();
        d.ReturnPixels(top->SurfaceId);
    }
    // The composition is drawn over a copy of the window's pixels, so the window keeps its own as they are.
    // The copy stays while the composition shows: a display reads only the boxes presented, so only those
    // are brought up to date in it (the composition's old place among them), not the whole window.
    std::unique_ptr<gdi::TSurface>& copy = s.OverlayCopy;
    if (!copy || overlay.Surface != top->SurfaceId || copy->Width() != top->Surface->Width() ||
        copy->Height() != top->Surface->Height())
        copy = std::make_unique<gdi::TSurface>(*top->Surface);
    else
        for (const RECT& r : dirty) CopyBox(*top->Surface, *copy, r);
    RECT box = DrawComposition(focus, *copy);   // fills its whole box before it draws
    dirty.push_back(box);
    overlay = TCompositionOverlay{top->SurfaceId, box, false};
    d.Present(top->SurfaceId, *copy, dirty);
}

const std::string& CompositionText() { return State().Composition; }
int CompositionCursor() { return State().CompositionCursor; }
bool ImeOpenFor(HWND hwnd) {
    for (TWnd* p = Find(hwnd); p; p = ParentOf(p))
        if (p->ImeOpen) return true;
    return false;
}

}   // namespace user

using namespace user;

LRESULT SendIMEMessage(HWND hwnd, LPARAM lParam) {
    TWnd* w = Find(hwnd);
    if (!w) return FALSE;
    HGLOBAL block(LOWORD(static_cast<uint32_t>(lParam)));
    if (GlobalSize(block) < sizeof(IMESTRUCT)) return FALSE;
    auto* ime = static_cast<IMESTRUCT*>(GlobalLock(block));
    if (!ime) return FALSE;
    LRESULT result = FALSE;
    if (ime->fnc == IME_SETOPEN) {
        result = w->ImeOpen ? TRUE : FALSE;
        if (ime->wParam == 1 || ime->wParam == 0) {
            w->ImeOpen = ime->wParam == 1;
            UpdateTextInput();
            if (w->ImeOpen && HostOf(w)->SurfaceId) display::CurrentDisplay().OpenInputMethod(HostOf(w)->SurfaceId);
        }
    } else if (ime->fnc == IME_GETOPEN) {
        result = ImeOpenFor(hwnd) ? TRUE : FALSE;
    } else if (ime->fnc == IME_GETVERSION) {
        result = 0x0310;
    }
    GlobalUnlock(block);
    return result;
}
