// SPDX-License-Identifier: MIT
// Window geometry: frame metrics from the styles, placing and sizing windows (WM_SIZE, WM_MOVE, the
// surface and the display follow), SetWindowPos, MoveWindow, and the rectangle and coordinate queries.
#include <algorithm>

#include "platform/user/window_state.h"

namespace user {

// The result is four thicknesses, one per side, not a rectangle on the screen; the caption is
// added to the top only. The first matching frame wins: sizing, then dialog, then thin border.
RECT FrameInsets(DWORD style, DWORD exStyle, bool child) {
    int cx = 0, cy = 0;
    if (style & WS_THICKFRAME) {
        cx = GetSystemMetrics(SM_CXFRAME);
        cy = GetSystemMetrics(SM_CYFRAME);
    } else if ((exStyle & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_BORDER))) {
        cx = GetSystemMetrics(SM_CXDLGFRAME);
        cy = GetSystemMetrics(SM_CYDLGFRAME);
    } else if (style & (WS_BORDER | WS_DLGFRAME)) {
        cx = GetSystemMetrics(SM_CXBORDER);
        cy = GetSystemMetrics(SM_CYBORDER);
    }
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set. With one of them
    // alone there is a border but no caption.
    int caption = (style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
    if (child && caption) caption = 0;   // children draw no caption here
    return RECT{static_cast<int16_t>(cx), static_cast<int16_t>(cy + caption), static_cast<int16_t>(cx),
                static_cast<int16_t>(cy)};
}

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The parts of newClient (client coordinates, origin kept) that were not inside the old size.
void InvalidateGrowth(TWnd* w, int oldW, int oldH, int newW, int newH) {
    UINT cs = w->Class->Info.style;
    // A class with CS_HREDRAW or CS_VREDRAW lays out its content by size, so a change in that
    // direction repaints the whole client area, even when it shrinks.
    if (((cs & CS_HREDRAW) && oldW != newW) || ((cs & CS_VREDRAW) && oldH != newH)) {
        InvalidateClient(w, nullptr, true, true);
        return;
    }
    // Growing from 100 by 50 to 120 by 60 invalidates 100,0 to 120,60 on the right and 0,50 to
    // 120,60 below. The shared corner does no harm, as the update region is a union. Shrinking
    // adds nothing.
    if (newW > oldW) {
        RECT r{static_cast<int16_t>(oldW), 0, static_cast<int16_t>(newW), static_cast<int16_t>(newH)};
        InvalidateClient(w, &r, true, true);
    }
    if (newH > oldH) {
        RECT r{0, static_cast<int16_t>(oldH), static_cast<int16_t>(newW), static_cast<int16_t>(newH)};
        InvalidateClient(w, &r, true, true);
    }
}

// What a child or a composed popup uncovers when it goes or moves: repaint the windows under it.
void InvalidateBehind(TWnd* w, const RECT& screenRect) {
    TWnd* host = HostOf(w);
    POINT h = ClientOrigin(host);
    RECT r = screenRect;
    OffsetRect(&r, -h.x, -h.y);
    InvalidateSurfaceArea(host, r);
}

}   // namespace

void PlaceWindow(TWnd* w, RECT window, bool notify) {
    RECT in = FrameInsets(w->Style, w->ExStyle, IsChildWnd(w));
    // Must be read before w->Window changes, since it is the area to repaint where the window used
    // to be.
    RECT oldWindow = ScreenRectOf(w, false);
    RECT oldClient = w->Client;
    w->Window = window;
    w->Client = RECT{static_cast<int16_t>(window.left + in.left), static_cast<int16_t>(window.top + in.top),
                     static_cast<int16_t>(std::max<int>(window.left + in.left, window.right - in.right)),
                     static_cast<int16_t>(std::max<int>(window.top + in.top, window.bottom - in.bottom))};
    bool sized = Width(oldClient) != Width(w->Client) || Height(oldClient) != Height(w->Client);
    bool moved = oldClient.left != w->Client.left || oldClient.top != w->Client.top;
    // Nothing below is needed when the client area stays put: no message, no repaint and no new
    // clipping.
    if (!sized && !moved) return;
    HWND self = w->Handle;
    if (w->Surface) {
        const bool lent = w->Surface->LentMemory() != nullptr;
        w->Surface->Resize(Width(w->Client), Height(w->Client), gdi::PixelOf(GetSysColor(COLOR_WINDOW)));
        // Resizing may end a loan of the pixel memory to the display. If it was lent before and is
        // not afterwards, the display is told so.
        if (lent && !w->Surface->LentMemory()) display::CurrentDisplay().ReturnPixels(w->SurfaceId);
        display::CurrentDisplay().MoveSurface(w->SurfaceId, w->Client.left, w->Client.top, Width(w->Client),
                                              Height(w->Client));
        if (sized) InvalidateGrowth(w, Width(oldClient), Height(oldClient), Width(w->Client), Height(w->Client));
    } else if (w->Visible) {
        // A window without its own surface shares the host's pixels, so both the place it left and
        // its whole new area need painting.
        InvalidateBehind(w, oldWindow);
        InvalidateTree(w);
    }
    // Moving one window can change what others show, so the clips of all open device contexts are
    // worked out again. This comes before the messages, so handlers already draw within the new
    // bounds.
    RefreshDCs();
    UpdateTextInput();
    if (!notify) return;
    if (sized)
        Send(w, WM_SIZE, SIZE_RESTORED,
             MAKELPARAM(static_cast<WORD>(Width(w->Client)), static_cast<WORD>(Height(w->Client))));
    // The WM_SIZE handler may have destroyed the window, so it is looked up before WM_MOVE.
    if (moved && Find(self))
        Send(w, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(w->Client.left), static_cast<WORD>(w->Client.top)));
}

}   // namespace user

using namespace user;

// The reverse of taking the insets off: a client rectangle 0,0 to 200,100 with insets 4, 24, 4 and
// 4 becomes -4,-24 to 204,104. The menu argument is ignored.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD exStyle) {
    if (!rect) return FALSE;
    RECT in = FrameInsets(style, exStyle, (style & WS_CHILD) != 0);
    *rect = RECT{static_cast<int16_t>(rect->left - in.left), static_cast<int16_t>(rect->top - in.top),
                 static_cast<int16_t>(rect->right + in.right), static_cast<int16_t>(rect->bottom + in.bottom)};
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    TWnd* w = Find(hwnd);
    if (!w) return FALSE;
    RECT r = w->Window;
    // The move comes first and keeps the size, so a new size is measured from the new corner. Left
    // 10, right 110 and x 30 give 30 to 130; cx 50 then makes it 30 to 80.
    if (!(flags & SWP_NOMOVE)) OffsetRect(&r, x - r.left, y - r.top);
    if (!(flags & SWP_NOSIZE)) {
        r.right = static_cast<int16_t>(r.left + std::max(cx, 0));
        r.bottom = static_cast<int16_t>(r.top + std::max(cy, 0));
    }
    // Only a null insertAfter changes the order, by raising the window to the top; other values
    // leave the order as it is.
    if (!(flags & SWP_NOZORDER) && !insertAfter) BringWindowToTop(hwnd);
    if (!Find(hwnd)) return FALSE;
    PlaceWindow(w, r, true);
    if (!Find(hwnd)) return FALSE;
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

// Keeps the order among siblings. The repaint argument is ignored, as PlaceWindow decides what to
// invalidate.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
    return SetWindowPos(hwnd, HWND(), x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL BringWindowToTop(HWND hwnd) {
    TWnd* w = Find(hwnd);
    if (!w) return FALSE;
    std::vector<HWND>* list = &State().TopLevels;
    // The front of either list is the topmost window: children are ordered within their parent,
    // top-level windows among themselves.
    if (TWnd* parent = ParentOf(w)) list = &parent->Children;
    auto it = std::find(list->begin(), list->end(), hwnd);
    // Already on top, or not listed: it succeeds without a repaint.
    if (it == list->end() || it == list->begin()) return TRUE;
    list->erase(it);
    list->insert(list->begin(), hwnd);
    // The display restacks a window that has its own surface. One that shares its host's surface
    // must be painted again, since parts that were covered now show.
    if (w->SurfaceId)
        display::CurrentDisplay().RaiseSurface(w->SurfaceId);
    else if (w->Visible)
        InvalidateTree(w);
    RefreshDCs();
    return TRUE;
}

// The origin is always 0,0, so right and bottom are the width and height. An unknown window gives
// an empty rectangle.
void GetClientRect(HWND hwnd, RECT* rect) {
    if (!rect) return;
    TWnd* w = Find(hwnd);
    *rect = RECT{};
    if (w) {
        rect->right = static_cast<int16_t>(Width(w->Client));
        rect->bottom = static_cast<int16_t>(Height(w->Client));
    }
}

void GetWindowRect(HWND hwnd, RECT* rect) {
    if (!rect) return;
    TWnd* w = Find(hwnd);
    *rect = w ? ScreenRectOf(w, false) : RECT{};
}

// Subtracts the client origin, where ClientToScreen adds it. With the origin at 40,60, screen
// point 50,75 becomes 10,15. The point is left unchanged if the window is unknown.
void ScreenToClient(HWND hwnd, POINT* point) {
    TWnd* w = Find(hwnd);
    if (!w || !point) return;
    POINT o = ClientOrigin(w);
    point->x = static_cast<int16_t>(point->x - o.x);
    point->y = static_cast<int16_t>(point->y - o.y);
}

void ClientToScreen(HWND hwnd, POINT* point) {
    TWnd* w = Find(hwnd);
    if (!w || !point) return;
    POINT o = ClientOrigin(w);
    point->x = static_cast<int16_t>(point->x + o.x);
    point->y = static_cast<int16_t>(point->y + o.y);
}
