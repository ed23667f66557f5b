// SPDX-License-Identifier: MIT
// Default processing of messages: hit testing, cursors (asking the parent first), erasing with the class
// brush, painting, window text, closing (system command, Alt+F4, WM_CLOSE), activation and control colours.
#include <cstring>

#include "platform/user/window_state.h"

namespace user {

namespace {

// Works in screen coordinates. The client area is tested first, so what remains inside the window
// rectangle is frame: system menu box, caption or border.
LRESULT HitTest(TWnd* w, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT client = ScreenRectOf(w, true), window = ScreenRectOf(w, false);
    if (PtInRect(&client, p)) return HTCLIENT;
    if (!PtInRect(&window, p)) return HTNOWHERE;
    RECT in = FrameInsets(w->Style, w->ExStyle, IsChildWnd(w));
    // WS_CAPTION is more than one bit, hence the comparison with the whole mask. The caption is
    // the last SM_CYCAPTION pixels of the top inset; frame above it is HTBORDER.
    if ((w->Style & WS_CAPTION) == WS_CAPTION && !IsChildWnd(w) && p.y < client.top &&
        p.y >= window.top + in.top - GetSystemMetrics(SM_CYCAPTION))
        return p.x < window.left + in.left + GetSystemMetrics(SM_CXSIZE) && (w->Style & WS_SYSMENU) ? HTSYSMENU
                                                                                                    : HTCAPTION;
    return HTBORDER;
}

LRESULT SetCursorDefault(TWnd* w, WPARAM wParam, LPARAM lParam) {
    HWND self = w->Handle;
    if (TWnd* parent = ParentOf(w))
        if (Send(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    // The parent's handler may have destroyed this window, so it is looked up again by the saved
    // handle.
    if (!(w = Find(self))) return TRUE;
    // Hit codes can be negative, as HTERROR is, so the low word must be read as signed.
    int16_t hit = static_cast<int16_t>(LOWORD(static_cast<uint32_t>(lParam)));
    UINT mouse = HIWORD(static_cast<uint32_t>(lParam));
    if (hit == HTCLIENT) {
        if (wParam != self.Value) return FALSE;   // the window under the cursor sets its own
        if (w->Class->Info.hCursor) SetCursor(w->Class->Info.hCursor);
        return TRUE;
    }
    if (hit == HTERROR && (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN)) MessageBeep(0);
    SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
    return TRUE;
}

// Answers 0 when the class has no brush, which tells the sender that the background was not
// erased.
LRESULT EraseBackground(TWnd* w, HDC dc) {
    HBRUSH brush = w->Class->Info.hbrBackground;
    if (!brush) return 0;
    RECT r{0, 0, static_cast<int16_t>(w->Client.right - w->Client.left),
           static_cast<int16_t>(w->Client.bottom - w->Client.top)};
    // For example, value 6 fills with GetSysColor(5). The brush made here is deleted after use; a
    // class's real brush is left alone.
    if (brush.Value <= COLOR_COUNT) {   // a system colour index + 1
        HBRUSH solid = CreateSolidBrush(GetSysColor(brush.Value - 1));
        FillRect(dc, &r, solid);
        DeleteObject(solid);
    } else {
        FillRect(dc, &r, brush);
    }
    return 1;
}

// max counts the closing NUL: 10 bytes of text with max 5 copy 4 bytes and return 4.
LRESULT CopyText(TWnd* w, WPARAM max, LPARAM lParam) {
    char* out = reinterpret_cast<char*>(lParam);
    if (!out || max == 0) return 0;
    size_t n = std::min<size_t>(w->Text.size(), max - 1);
    std::memcpy(out, w->Text.data(), n);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

// Climbs from the focus window through its parents, so w itself having the focus counts too.
bool FocusInside(TWnd* w) {
    for (TWnd* f = Find(State().Focus); f; f = ParentOf(f))
        if (f == w) return true;
    return false;
}

}   // namespace

}   // namespace user

using namespace user;

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TWnd* w = Find(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_NCHITTEST: return HitTest(w, lParam);
    case WM_SETCURSOR: return SetCursorDefault(w, wParam, lParam);
    case WM_ERASEBKGND: return EraseBackground(w, HDC(wParam));
    // Nothing is drawn, but the BeginPaint and EndPaint pair validates the update region; without
    // it WM_PAINT would keep coming.
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_GETTEXT: return CopyText(w, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->Text.size());
    case WM_SETTEXT:
        w->Text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (w->SurfaceId) display::CurrentDisplay().SetTitle(w->SurfaceId, ToUtf8(w->Text));
        return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are reserved for the system, so they are masked
        // off before comparing.
        if ((wParam & 0xFFF0) == SC_CLOSE) Send(w, WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 is set while Alt is down. The command goes to the root window, so Alt+F4 in a
        // child control closes the whole window, unless that is disabled.
        if (wParam == VK_F4 && (lParam & (1L << 29))) {
            TWnd* root = RootOf(w);
            if (!(root->Style & WS_DISABLED)) Post(root->Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_ACTIVATE:
        // Focus already on this window or a descendant stays where it is.
        if (LOWORD(wParam) != WA_INACTIVE && State().ActivationSetsFocus && !FocusInside(w)) SetFocus(hwnd);
        return 0;
    case WM_NCACTIVATE: return TRUE;
    case WM_QUERYENDSESSION: return TRUE;
    // wParam carries the control's device context; the brush handle goes back as the result.
    case WM_CTLCOLOR: {
        HDC dc(wParam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return ControlColourBrush().Value;
    }
    default: return 0;
    }
}
