// SPDX-License-Identifier: MIT
// What each event of the display becomes: pointer and key events are routed as input; a close request
// becomes WM_SYSCOMMAND SC_CLOSE; focus changes of the desktop activate and deactivate windows; a resize
// or a move by the user places the window anew (WM_SIZE, WM_MOVE, the new area painted).
#include "platform/user/window_state.h"

namespace user {

namespace {

// A disabled window with an enabled popup of its own (a modal dialog): the popup is what the user means.
TWnd* EnabledOwnedOrSelf(TWnd* w) {
    if (!(w->Style & WS_DISABLED)) return w;
    for (HWND h : State().TopLevels)
        if (TWnd* t = Find(h);
            t && t->Owner == w->Handle && t->Visible && !(t->Style & WS_DISABLED) && t->SurfaceId)
            return t;
    return nullptr;
}

void Reposition(TWnd* w, int x, int y, int width, int height) {
    RECT in = FrameInsets(w->Style, w->ExStyle, false);
    RECT outer{static_cast<int16_t>(x - in.left), static_cast<int16_t>(y - in.top),
               static_cast<int16_t>(x + width + in.right), static_cast<int16_t>(y + height + in.bottom)};
    PlaceWindow(w, outer, true);
    RefreshDCs();
}

}   // namespace

TWnd* WindowOfSurface(display::TSurfaceId id) {
    if (!id) return nullptr;
    for (HWND h : State().TopLevels)
        if (TWnd* t = Find(h); t && t->SurfaceId == id) return t;
    return nullptr;
}

bool HandleDisplayEvent(const display::TEvent& e) {
    using K = display::TEventKind;
    switch (e.Kind) {
    case K::MouseMove:
    case K::ButtonDown:
    case K::ButtonUp:
        KeyRepeatSeesPointer(e);   // before the event: a key shown held was down before it
        RouteMouse(e);
        return true;
    case K::KeyDown:
    case K::KeyUp:
        if (KeyRepeatSees(e)) RouteKey(e);
        return true;
    case K::TextCommit: DeliverText(e.Text); return true;
    case K::TextComposition: ComposeText(e.Text, e.Cursor); return true;
    case K::ClipboardText: ReceiveDesktopText(e); return true;
    case K::Quit: {
        // The desktop ends the session: each enabled top-level window is closed as by its close box.
        // A disabled one sits under a modal loop (a dialog, a message box), which a close cannot reach:
        // the quit message ends that loop and is passed on to the program's own.
        bool modal = false;
        for (HWND h : State().TopLevels)
            if (TWnd* t = Find(h); t && !t->Owner) {
                if (t->Style & WS_DISABLED)
                    modal = true;
                else
                    Post(h, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
        if (modal) PostQuitMessage(0);
        return true;
    }
    case K::FocusLost: KeyRepeatFocusLost(); break;
    default: break;
    }
    TWnd* w = WindowOfSurface(e.Surface);
    if (!w) return false;
    switch (e.Kind) {
    case K::CloseRequest:
        if (!(w->Style & WS_DISABLED)) Post(w->Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    case K::FocusGained:
        if (TWnd* target = EnabledOwnedOrSelf(w)) {
            if (target != w) display::CurrentDisplay().RaiseSurface(target->SurfaceId);
            Activate(target, WA_ACTIVE, false);
        }
        return true;
    case K::FocusLost: DeactivateApp(w); return true;
    case K::Resized: Reposition(w, w->Client.left, w->Client.top, e.Width, e.Height); return true;
    case K::Moved:
        Reposition(w, e.X, e.Y, w->Client.right - w->Client.left, w->Client.bottom - w->Client.top);
        return true;
    case K::Exposed:
        if (w->Surface)
            w->Surface->MarkDirty(
                RECT{0, 0, static_cast<int16_t>(w->Surface->Width()), static_cast<int16_t>(w->Surface->Height())});
        return true;
    default: return false;
    }
}

}   // namespace user
