// SPDX-License-Identifier: MIT
// Showing, hiding and enabling windows, and the queries of the window tree (parents, siblings, ids,
// texts, window longs).
#include <algorithm>
#include <cstring>

#include "platform/user/window_state.h"

namespace user {

// Takes a window off the screen without messages of its own: what it covered is repainted, and the
// focus, the activation and the capture leave it.
void HideWindow(TWnd* w) {
    if (!w->Visible) return;
    // Both values are taken before Visible is cleared: IsShowing tests the window's own flag too,
    // so asked later it would answer false and the area would not be repainted.
    bool wasShowing = IsShowing(w);
    RECT screen = ScreenRectOf(w, false);
    w->Visible = false;
    w->Style &= ~WS_VISIBLE;
    // A window with a surface only has that surface hidden. A child or composed popup lives in its
    // host's pixels, so the place it covered must be drawn again there, unless a hidden ancestor
    // already kept it off the screen.
    if (w->SurfaceId)
        display::CurrentDisplay().ShowSurface(w->SurfaceId, false);
    else if (wasShowing) {
        TWnd* host = HostOf(w);
        POINT h = ClientOrigin(host);
        // From screen to host surface coordinates: with the host's client origin at (100, 50), a
        // left top of (130, 70) becomes (30, 20).
        OffsetRect(&screen, -h.x, -h.y);
        InvalidateSurfaceArea(host, screen);
    }
    RefreshDCs();
    WindowGone(w);
}

}   // namespace user

using namespace user;

namespace {

// A top-level window shows its surface; where the display lends the window's own pixels, the surface
// draws in them from now on and is presented without a copy.
void ShowOwnSurface(user::TWnd* w) {
    // Pixels are borrowed once; a surface already drawing in lent memory is left alone. When
    // LendPixels gives null, the surface keeps its own memory.
    auto& d = display::CurrentDisplay();
    d.ShowSurface(w->SurfaceId, true);
    if (w->Surface && !w->Surface->LentMemory())
        if (uint32_t* pixels = d.LendPixels(w->SurfaceId, w->Surface->Width(), w->Surface->Height()))
            w->Surface->Lend(pixels);
}

}   // namespace

// The answer is the window's own visibility before the call, not whether the call succeeded; an
// unknown handle also gives FALSE.
BOOL ShowWindow(HWND hwnd, int show) {
    TWnd* w = Find(hwnd);
    if (!w) return FALSE;
    BOOL was = w->Visible ? TRUE : FALSE;
    if (show == SW_HIDE) {
        if (!w->Visible) return was;
        Send(w, WM_SHOWWINDOW, FALSE, 0);
        // The WM_SHOWWINDOW handler may destroy the window, so the pointer is looked up again
        // before use.
        if ((w = Find(hwnd))) HideWindow(w);
        return was;
    }
    if (!w->Visible) {
        Send(w, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = Find(hwnd))) return was;
        // The flag and the style bit change together, after the message and before the
        // invalidation and the clip update, which have to see the window as shown.
        w->Visible = true;
        w->Style |= WS_VISIBLE;
        InvalidateTree(w);
        if (w->SurfaceId) ShowOwnSurface(w);
        RefreshDCs();
    }
    // Children, composed popups and SW_SHOWNA leave the activation where it is.
    bool activate = !IsChildWnd(w) && HasOwnSurface(w) && show != SW_SHOWNA;
    // An already visible window is activated as well. If it is active already, its surface is
    // raised only when this call made it visible.
    if (activate && State().Active != hwnd)
        Activate(w, WA_ACTIVE, false);
    else if (activate && !was && w->SurfaceId)
        display::CurrentDisplay().RaiseSurface(w->SurfaceId);
    return was;
}

BOOL IsWindowVisible(HWND hwnd) {
    TWnd* w = Find(hwnd);
    return w && IsShowing(w) ? TRUE : FALSE;
}

// Returns the earlier disabled state, so TRUE means it was disabled. WM_ENABLE goes out only on a
// real change, with the style bit already set to the new state.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    TWnd* w = Find(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->Style & WS_DISABLED) ? TRUE : FALSE;
    if (enable && wasDisabled) {
        w->Style &= ~WS_DISABLED;
        Send(w, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        w->Style |= WS_DISABLED;
        // A disabled window takes no input: the focus and the capture leave it.
        for (TWnd* f = Find(State().Focus); f; f = ParentOf(f))
            if (f == w) {
                // The walk up from the focus also finds a focused descendant, which could
                // otherwise keep receiving keys inside a disabled window.
                SetFocus(HWND());
                break;
            }
        if (State().Capture == hwnd) ReleaseCapture();
        // Moving the focus or the capture can run window procedures, hence the new lookup.
        if ((w = Find(hwnd))) Send(w, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    TWnd* w = Find(hwnd);
    return w && !(w->Style & WS_DISABLED) ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
    TWnd* w = Find(hwnd);
    if (!w) return HWND();
    return IsChildWnd(w) ? w->Parent : w->Owner;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    TWnd* w = Find(hwnd);
    if (!w) return HWND();
    if (relation == GW_CHILD) return w->Children.empty() ? HWND() : w->Children.front();
    if (relation == GW_OWNER) return IsChildWnd(w) ? HWND() : w->Owner;
    const std::vector<HWND>& list = IsChildWnd(w) ? ParentOf(w)->Children : State().TopLevels;
    // Lists run topmost first, so next means further down: in {A, B, C}, B has next C and previous
    // A, while C has no next.
    auto it = std::find(list.begin(), list.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return it + 1 < list.end() ? *(it + 1) : HWND();
    case GW_HWNDPREV: return it > list.begin() ? *(it - 1) : HWND();
    default: return HWND();
    }
}

HWND GetDlgItem(HWND dialog, int id) {
    TWnd* w = Find(dialog);
    if (!w) return HWND();
    for (HWND c : w->Children)
        if (TWnd* cw = Find(c); cw && static_cast<WORD>(cw->Id) == static_cast<WORD>(id)) return c;
    return HWND();
}

// A top-level window gives 0, whatever its Id holds.
int GetDlgCtrlID(HWND hwnd) {
    TWnd* w = Find(hwnd);
    return w && IsChildWnd(w) ? w->Id : 0;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    TWnd* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->Proc);
    case GWL_HWNDPARENT: return IsChildWnd(w) ? w->Parent.Value : w->Owner.Value;
    case GWL_ID: return w->Id;
    case GWL_STYLE: return static_cast<LONG>(w->Style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->ExStyle);
    case GWL_USERDATA: return w->UserData;
    default: break;
    }
    if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > w->Extra.size()) return 0;
    LONG_PTR v;
    std::memcpy(&v, w->Extra.data() + index, sizeof v);
    return v;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    TWnd* w = Find(hwnd);
    if (!w) return 0;
    // Read before any case writes, since each setter answers with the previous value.
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWL_WNDPROC:
        // A null procedure is ignored, so messages still have somewhere to go.
        if (value) w->Proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWL_ID: w->Id = static_cast<int>(value); return old;
    case GWL_STYLE: {
        // Visibility and the child/popup kind stay as they are: ShowWindow and creation decide them.
        const DWORD kept = WS_VISIBLE | WS_CHILD | WS_POPUP;
        // A value of 0 on a visible child still leaves WS_VISIBLE and WS_CHILD set. Flipping
        // WS_CHILD here would make ParentOf and GetParent read the wrong link.
        w->Style = (static_cast<DWORD>(value) & ~kept) | (w->Style & kept);
        return old;
    }
    case GWL_EXSTYLE: w->ExStyle = static_cast<DWORD>(value); return old;
    case GWL_USERDATA: w->UserData = value; return old;
    case GWL_HWNDPARENT: return old;   // not changed after creation
    default: break;
    }
    if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > w->Extra.size()) return 0;
    std::memcpy(w->Extra.data() + index, &value, sizeof value);
    return old;
}

LONG GetWindowLong(HWND hwnd, int index) {
    TWnd* w = Find(hwnd);
    if (!w) return 0;
    if (index >= 0) {
        if (static_cast<size_t>(index) + sizeof(LONG) > w->Extra.size()) return 0;
        LONG v;
        std::memcpy(&v, w->Extra.data() + index, sizeof v);
        return v;
    }
    // Negative indexes share the pointer-sized version, cut down to LONG; a procedure or user
    // pointer that is wider needs GetWindowLongPtr.
    return static_cast<LONG>(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    TWnd* w = Find(hwnd);
    if (!w) return 0;
    if (index >= 0) {
        if (static_cast<size_t>(index) + sizeof(LONG) > w->Extra.size()) return 0;
        LONG old;
        std::memcpy(&old, w->Extra.data() + index, sizeof old);
        std::memcpy(w->Extra.data() + index, &value, sizeof value);
        return old;
    }
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount) {
    if (!Find(hwnd) || !buffer || maxCount <= 0) return 0;
    // The window's procedure supplies the text, so a control can answer with its own contents
    // instead of TWnd's Text.
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!Find(hwnd)) return FALSE;
    // Null text is sent as an empty string, so a WM_SETTEXT handler gets a valid pointer from
    // here.
    return static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int GetWindowTextLength(HWND hwnd) {
    if (!Find(hwnd)) return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}
