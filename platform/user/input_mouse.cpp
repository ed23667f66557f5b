// SPDX-License-Identifier: MIT
// Mouse input: for each pointer event of the display, the window under the pointer (or the capture), the
// hit test (WM_NCHITTEST), the cursor request (WM_SETCURSOR) and then the client or non-client mouse
// message, posted. A press on an inactive top-level window activates it first. Capture: SetCapture.
#include <chrono>
#include <cstdlib>
#include <set>

#include "platform/user/window_state.h"

namespace user {

namespace {

bool Contains(const TWnd* w, POINT p) {
    RECT r = ScreenRectOf(w, false);
    return PtInRect(&r, p) != FALSE;
}

// The deepest window under p in w's tree, children topmost first; disabled windows are passed over for
// input (their parent takes the point), and windows that answered HTTRANSPARENT are left out.
TWnd* Search(TWnd* w, POINT p, bool forInput, const std::set<TWnd*>& excluded) {
    // A child is reached only through its parent's client area, so parts of it that stick out of
    // the parent are never hit.
    if (!w->Visible || !Contains(w, p)) return nullptr;
    if (forInput && (w->Style & WS_DISABLED) && IsChildWnd(w)) return nullptr;
    RECT client = ScreenRectOf(w, true);
    if (PtInRect(&client, p))
        for (HWND c : w->Children)
            if (TWnd* cw = Find(c))
                if (TWnd* found = Search(cw, p, forInput, excluded)) return found;
    // An excluded window's children were still searched above. Only the window itself is passed
    // over, and the caller goes on to the next sibling.
    return excluded.count(w) ? nullptr : w;
}

// Popups are tried from the last to the first, before the host. The first one holding the point
// decides, even if its search finds nothing, so the point does not fall through to the host.
TWnd* SearchHost(TWnd* host, POINT p, const std::set<TWnd*>& excluded) {
    std::vector<TWnd*> popups = HostedPopups(host);
    for (auto it = popups.rbegin(); it != popups.rend(); ++it)
        if (Contains(*it, p)) return Search(*it, p, true, excluded);
    return Search(host, p, true, excluded);
}

// A release whose surface is gone (Surface 0, display.h) belongs to the topmost window with a surface of
// its own whose client area holds its screen position, if any.
TWnd* HostAt(POINT screen) {
    for (HWND h : State().TopLevels)
        if (TWnd* t = Find(h); t && t->Visible && t->SurfaceId && HasOwnSurface(t)) {
            RECT client = ScreenRectOf(t, true);
            if (PtInRect(&client, screen)) return t;
        }
    return nullptr;
}

struct TButtonMessages {
    UINT Client, NonClient, Double;
};

// A Double of 0 means there is no double-click form. That holds for releases, moves and the middle
// button.
TButtonMessages MessagesOf(const display::TEvent& e) {
    bool right = e.Button == display::TMouseButton::Right;
    bool middle = e.Button == display::TMouseButton::Middle;
    switch (e.Kind) {
    case display::TEventKind::ButtonDown:
        if (middle) return TButtonMessages{WM_MBUTTONDOWN, WM_NCMBUTTONDOWN, 0};
        return right ? TButtonMessages{WM_RBUTTONDOWN, WM_NCRBUTTONDOWN, WM_RBUTTONDBLCLK}
                     : TButtonMessages{WM_LBUTTONDOWN, WM_NCLBUTTONDOWN, WM_LBUTTONDBLCLK};
    case display::TEventKind::ButtonUp:
        if (middle) return TButtonMessages{WM_MBUTTONUP, WM_NCMBUTTONUP, 0};
        return right ? TButtonMessages{WM_RBUTTONUP, WM_NCRBUTTONUP, 0}
                     : TButtonMessages{WM_LBUTTONUP, WM_NCLBUTTONUP, 0};
    default: return TButtonMessages{WM_MOUSEMOVE, WM_NCMOUSEMOVE, 0};
    }
}

// RouteMouse stores the button state before calling this, so a press includes its own button and a
// release does not.
WPARAM KeyFlags(const display::TEvent& e) {
    const bool* keys = State().Keys;
    WPARAM mk = 0;
    if (keys[1]) mk |= MK_LBUTTON;
    if (keys[2]) mk |= MK_RBUTTON;
    if (keys[VK_MBUTTON]) mk |= MK_MBUTTON;
    if (keys[VK_SHIFT] || e.Shift) mk |= MK_SHIFT;
    if (keys[VK_CONTROL] || e.Control) mk |= MK_CONTROL;
    return mk;
}

// A second press of the same button soon after and near the first, for CS_DBLCLKS classes.
bool IsDoubleClick(TWnd* w, UINT message, POINT p) {
    TLastClick& last = State().LastClick;
    auto now = std::chrono::steady_clock::now();
    // The client press message is part of the match, so a left press followed by a right press is
    // not a double click.
    bool dbl = last.Window == w->Handle && last.Message == message &&
               std::abs(last.Point.x - p.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
               std::abs(last.Point.y - p.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2 &&
               now - last.Time < std::chrono::milliseconds(500);
    // Clearing the window after a double click makes the next press start a new pair: three quick
    // presses give a press, a double click and a press.
    last.Window = dbl ? HWND() : w->Handle;
    last.Message = message;
    last.Point = p;
    last.Time = now;
    return dbl;
}

}   // namespace

// No WM_NCHITTEST is sent here, so a window that would answer HTTRANSPARENT can be returned.
HWND WindowAt(POINT screen, bool forInput) {
    for (HWND h : State().TopLevels) {
        TWnd* t = Find(h);
        if (!t || !t->Visible || !Contains(t, screen)) continue;
        if (TWnd* found = Search(t, screen, forInput, {})) return found->Handle;
    }
    return HWND();
}

void RouteMouse(const display::TEvent& e) {
    TState& s = State();
    TWnd* host = WindowOfSurface(e.Surface);
    POINT screen{static_cast<int16_t>(e.ScreenX), static_cast<int16_t>(e.ScreenY)};
    // With a known surface the screen position is worked out from the window: a client origin of
    // (100, 50) and an event at (10, 20) give (110, 70). The event's own screen position serves
    // only when there is no window.
    if (host) {
        POINT o = ClientOrigin(host);
        screen = POINT{static_cast<int16_t>(o.x + e.X), static_cast<int16_t>(o.y + e.Y)};
    }
    s.Cursor = screen;
    TButtonMessages m = MessagesOf(e);
    if (e.Kind != display::TEventKind::MouseMove) {
        const int key = e.Button == display::TMouseButton::Right    ? 2
                        : e.Button == display::TMouseButton::Middle ? VK_MBUTTON
                                                                    : 1;
        // Stored before any early return, so the button state stays right even when the event
        // reaches no window.
        s.Keys[key] = e.Kind == display::TEventKind::ButtonDown;
    }
    WPARAM mk = KeyFlags(e);
    // Capture skips the hit test, WM_SETCURSOR, activation and double clicks. Positions left of or
    // above the client area are negative: -5 is packed as 0xFFFB, which the receiver must read as
    // signed.
    if (TWnd* cap = Find(s.Capture)) {
        POINT o = ClientOrigin(cap);
        Post(cap->Handle, m.Client, mk,
             MAKELPARAM(static_cast<WORD>(screen.x - o.x), static_cast<WORD>(screen.y - o.y)));
        return;
    }
    if (!host && e.Kind == display::TEventKind::ButtonUp) host = HostAt(screen);
    if (!host) return;
    std::set<TWnd*> excluded;
    TWnd* target = nullptr;
    LRESULT hit = HTNOWHERE;
    // Each HTTRANSPARENT answer excludes one more window and searches again, until a window
    // answers otherwise or none is left.
    for (;;) {
        target = SearchHost(host, screen, excluded);
        if (!target) return;
        // A disabled top-level window is not asked for a hit test. HTERROR still reaches it with
        // WM_SETCURSOR, but the press neither activates it nor posts a mouse message.
        if (RootOf(target)->Style & WS_DISABLED) {
            hit = HTERROR;
            break;
        }
        HWND h = target->Handle;
        hit = Send(target, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
        if (!(target = Find(h))) return;
        if (hit != HTTRANSPARENT) break;
        excluded.insert(target);
    }
    HWND h = target->Handle;
    TWnd* root = RootOf(target);
    // Activation comes before the press is posted and runs handlers, so the target is looked up
    // again afterwards.
    if (e.Kind == display::TEventKind::ButtonDown && hit != HTERROR && HasOwnSurface(root) &&
        s.Active != root->Handle)
        Activate(root, WA_CLICKACTIVE, false);
    if (!(target = Find(h))) return;
    // Sent for moves as well as buttons, with the hit code in the low word and the mouse message
    // in the high word.
    Send(target, WM_SETCURSOR, h.Value, MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(m.Client)));
    if (!(target = Find(h)) || hit == HTERROR) return;
    if (hit == HTCLIENT) {
        POINT o = ClientOrigin(target);
        POINT p{static_cast<int16_t>(screen.x - o.x), static_cast<int16_t>(screen.y - o.y)};
        UINT message = m.Client;
        // IsDoubleClick must come last because it also records the press. Presses outside the
        // client area, or on classes without CS_DBLCLKS, are not recorded. Screen positions are
        // compared, not client ones.
        if (m.Double && (target->Class->Info.style & CS_DBLCLKS) && IsDoubleClick(target, m.Client, screen))
            message = m.Double;
        Post(h, message, mk, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    } else {
        // Non-client messages carry the hit code in wParam and screen coordinates, where client
        // messages carry key flags and client coordinates.
        Post(h, m.NonClient, static_cast<WPARAM>(hit),
             MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    }
}

}   // namespace user

using namespace user;

HWND SetCapture(HWND hwnd) {
    TState& s = State();
    HWND old = s.Capture;
    TWnd* w = Find(hwnd);
    // A null or unknown handle leaves the capture as it is; ReleaseCapture is the way to end it.
    if (!w) return old;
    s.Capture = hwnd;
    if (old && old != hwnd)
        if (TWnd* o = Find(old)) Send(o, WM_CAPTURECHANGED, 0, MAKELPARAM(hwnd.Value, 0));
    display::CurrentDisplay().SetCapture(HostOf(w)->SurfaceId);
    return old;
}

void ReleaseCapture() {
    TState& s = State();
    HWND old = s.Capture;
    if (!old) return;
    // Cleared before WM_CAPTURECHANGED is sent, so the handler sees no capture, and a nested
    // ReleaseCapture returns without sending the message again.
    s.Capture = HWND();
    display::CurrentDisplay().SetCapture(0);
    if (TWnd* o = Find(old)) Send(o, WM_CAPTURECHANGED, 0, 0);
}

// The stored handle may outlive its window, so it is returned only while it still finds one.
HWND GetCapture() { return Find(State().Capture) ? State().Capture : HWND(); }

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    *point = State().Cursor;
    return TRUE;
}
