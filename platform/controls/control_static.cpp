// SPDX-License-Identifier: MIT
// The static control ("STATIC"): SS_LEFT, SS_CENTER and SS_RIGHT text, broken into lines at line feeds (and
// at word ends where a line is too wide), and SS_ICON, an icon found by name in the window's module, shown
// at its own size (the window takes that size). Frames and rectangles of the static family are not made.
#include "platform/controls/control_common.h"
#include "platform/user/resources.h"

namespace controls {
namespace {

DWORD Kind(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & 0x0F; }

// The icon named by the text, from the module the window was made for; the window takes its size.
void LoadNamedIcon(HWND hwnd, TStaticState& s, LPCSTR name) {
    s.Icon = name && *name ? LoadIcon(s.Module, name) : HICON();
    int w = 32, h = 32;
    if (const user::TIconImage* image = user::IconImageOf(s.Icon)) {
        w = image->Width;
        h = image->Height;
    }
    SetWindowPos(hwnd, HWND(), 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The background the parent asks for (WM_CTLCOLOR), else the window colour.
HBRUSH Background(HWND hwnd, HDC dc) {
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    constexpr WORD CTLCOLOR_STATIC = 6;
    LRESULT r = SendMessage(GetParent(hwnd), WM_CTLCOLOR, dc.Value, MAKELPARAM(hwnd.Value, CTLCOLOR_STATIC));
    return HBRUSH(static_cast<WORD>(r));
}

void Paint(HWND hwnd, HDC dc, const TStaticState& s) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH brush = Background(hwnd, dc);
    if (brush)
        FillRect(dc, &rc, brush);
    else
        FillSolid(dc, rc, GetSysColor(COLOR_WINDOW));
    if (Kind(hwnd) == SS_ICON) {
        if (s.Icon) DrawIcon(dc, 0, 0, s.Icon);
        return;
    }
    char text[1024];
    int n = GetWindowText(hwnd, text, sizeof text);
    UINT format = DT_WORDBREAK | DT_EXPANDTABS;
    if (Kind(hwnd) == SS_CENTER)
        format |= DT_CENTER;
    else if (Kind(hwnd) == SS_RIGHT)
        format |= DT_RIGHT;
    if (GetWindowLong(hwnd, GWL_STYLE) & SS_NOPREFIX) format |= DT_NOPREFIX;
    SetBkMode(dc, TRANSPARENT);
    if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(dc, text, n, &rc, format);
}

}   // namespace

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TStaticState* s = State().Statics.Track(hwnd, message);
    if (s && message == WM_NCCREATE) {
        s->Module = reinterpret_cast<const CREATESTRUCT*>(lParam)->hInstance;
    }
    if (!s || message == WM_NCCREATE) return DefWindowProc(hwnd, message, wParam, lParam);

    switch (message) {
    case WM_CREATE:
        if (Kind(hwnd) == SS_ICON) LoadNamedIcon(hwnd, *s, reinterpret_cast<const CREATESTRUCT*>(lParam)->lpszName);
        return 0;
    case WM_PAINT: return PaintBetweenBeginAndEnd(hwnd, [&](HDC dc) { Paint(hwnd, dc, *s); });
    case WM_ERASEBKGND: return TRUE;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        if (Kind(hwnd) == SS_ICON) LoadNamedIcon(hwnd, *s, reinterpret_cast<LPCSTR>(lParam));
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case STM_SETICON: {
        HICON old = s->Icon;
        s->Icon = HICON(static_cast<WORD>(wParam));
        InvalidateRect(hwnd, nullptr, FALSE);
        return old.Value;
    }
    case STM_GETICON: return s->Icon.Value;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}   // namespace controls
