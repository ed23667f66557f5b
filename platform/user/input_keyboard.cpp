// SPDX-License-Identifier: MIT
// The keyboard: focus (WM_KILLFOCUS/WM_SETFOCUS), activation of top-level windows (WM_NCACTIVATE,
// WM_ACTIVATE), key messages with repeat and previous-state bits, and TranslateMessage making WM_CHAR and
// WM_SYSCHAR. When the display's text input is on, printable characters come as committed text instead.
#include <algorithm>
#include <cstring>

#include "platform/user/window_state.h"

namespace user {

namespace {

// Walks up the parents starting from inner itself, so a window counts as inside itself. A null
// inner gives false.
bool Inside(TWnd* inner, TWnd* outer) {
    for (TWnd* p = inner; p; p = ParentOf(p))
        if (p == outer) return true;
    return false;
}

}   // namespace

// Every Send here runs a window procedure that may destroy windows or change the activation, so
// windows are looked up again by handle before they are used further. s.Active changes before the
// first message, so handlers already see the new active window.
void Activate(TWnd* w, WPARAM how, bool keepFocus) {
    TState& s = State();
    HWND self = w->Handle;
    HWND oldHandle = s.Active;
    if (oldHandle == self) return;
    TWnd* old = Find(oldHandle);
    s.Active = self;
    if (old) {
        Send(old, WM_NCACTIVATE, FALSE, 0);
        if ((old = Find(oldHandle))) Send(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(self.Value, 0));
    } else {
        // Sent only when no living window of ours was active before. Moving between two of our own
        // windows does not send it.
        Send(w, WM_ACTIVATEAPP, TRUE, 0);
    }
    // A handler may have destroyed w or activated another window. That later activation then
    // stands, and this one must not raise w over it.
    if (!(w = Find(self)) || s.Active != self) return;
    auto& tops = s.TopLevels;
    // TopLevels runs from topmost to bottommost, and the searches for a window under the pointer
    // rely on that order.
    tops.erase(std::remove(tops.begin(), tops.end(), self), tops.end());
    tops.insert(tops.begin(), self);
    if (w->SurfaceId && w->Visible) display::CurrentDisplay().RaiseSurface(w->SurfaceId);
    Send(w, WM_NCACTIVATE, TRUE, 0);
    if (!(w = Find(self))) return;
    // The flag holds only while WM_ACTIVATE is handled. Putting back the saved value, not a fixed
    // one, lets activations nest. SetFocus passes keepFocus because it sets the focus itself
    // afterwards.
    bool saved = State().ActivationSetsFocus;
    State().ActivationSetsFocus = !keepFocus;
    Send(w, WM_ACTIVATE, how, MAKELPARAM(oldHandle.Value, 0));
    State().ActivationSetsFocus = saved;
    UpdateTextInput();
}

// The desktop took the activation elsewhere (another program): no window of ours is active.
void DeactivateApp(TWnd* w) {
    TState& s = State();
    if (s.Active != w->Handle) return;
    HWND self = w->Handle;
    // Cleared first, so a handler that asks for the active window during these messages gets none.
    s.Active = HWND();
    Send(w, WM_NCACTIVATE, FALSE, 0);
    if ((w = Find(self))) Send(w, WM_ACTIVATE, WA_INACTIVE, 0);
    if ((w = Find(self))) Send(w, WM_ACTIVATEAPP, FALSE, 0);
}

// The active window goes away: its owner, or the topmost other shown window, becomes active.
void Deactivate(TWnd* w) {
    TState& s = State();
    if (s.Active != w->Handle) return;
    TWnd* next = nullptr;
    TWnd* owner = Find(w->Owner);
    // The owner comes first if it can take input. The loop below then stops at once, and otherwise
    // picks the topmost window that qualifies, passing over windows owned by w.
    if (owner && owner->Visible && !owner->Destroying && !(owner->Style & WS_DISABLED)) next = owner;
    for (HWND h : s.TopLevels) {
        if (next) break;
        TWnd* t = Find(h);
        if (t && t != w && t->Visible && !t->Destroying && HasOwnSurface(t) && t->Owner != w->Handle &&
            !(t->Style & WS_DISABLED))
            next = t;
    }
    if (next)
        Activate(next, WA_ACTIVE, false);
    else
        DeactivateApp(w);
}

// Takes capture, activation and focus away from a window that is going, in that order. Each step
// can run handlers that finish off w, hence the repeated lookup by handle.
void WindowGone(TWnd* w) {
    TState& s = State();
    HWND self = w->Handle;
    if (TWnd* cap = Find(s.Capture); cap && Inside(cap, w)) ReleaseCapture();
    if (!(w = Find(self))) return;
    if (!IsChildWnd(w)) Deactivate(w);
    if (!(w = Find(self))) return;
    if (TWnd* f = Find(s.Focus); f && Inside(f, w)) {
        TWnd* parent = ParentOf(w);
        // A parent that is itself being destroyed cannot take the focus, so the focus is cleared
        // instead.
        SetFocus(parent && !parent->Destroying ? parent->Handle : HWND());
    }
    if ((w = Find(self)) && s.Focus && Inside(Find(s.Focus), w)) {
        s.Focus = HWND();   // whatever the handlers did, nothing inside a dying window keeps the focus
        UpdateTextInput();
    }
}

// Text input is on when the focused window or one of its ancestors has ImeOpen set. The result is
// compared with what the display was last told, so calling this again without a change sends
// nothing.
void UpdateTextInput() {
    TState& s = State();
    TWnd* f = Find(s.Focus);
    bool on = false;
    for (TWnd* p = f; p; p = ParentOf(p))
        if (p->ImeOpen) on = true;
    display::TSurfaceId surface = 0;
    RECT area{};
    if (on && f) {
        TWnd* host = HostOf(f);
        surface = host->SurfaceId;
        POINT off = SurfaceOffset(f);
        area = RECT{off.x, off.y, static_cast<int16_t>(off.x + f->Client.right - f->Client.left),
                    static_cast<int16_t>(off.y + f->Client.bottom - f->Client.top)};
    }
    auto& d = display::CurrentDisplay();
    // With text input off, surface is 0, so this test catches closing as well as a move to another
    // surface. The old surface is switched off before a new one is switched on.
    if (State().TextInput.On && State().TextInput.Surface != surface)
        d.SetTextInput(State().TextInput.Surface, false, RECT{});
    if (on && (!State().TextInput.On || State().TextInput.Surface != surface ||
               std::memcmp(&area, &State().TextInput.Area, sizeof area)))
        d.SetTextInput(surface, true, area);
    if (!on && State().TextInput.On && State().TextInput.Surface == surface) d.SetTextInput(surface, false, RECT{});
    State().TextInput = TTextInput{surface, on, area};
}

bool TextInputActive() { return State().TextInput.On; }
void ForgetTextInput() { State().TextInput = TTextInput{}; }

namespace {

// Returns 0 when the key makes no character. Control with a letter gives 1 to 26, so Control+C is
// 'C' - 'A' + 1 = 3. Otherwise adding 32 turns 'A' (65) into 'a' (97) when Shift is up.
int CharOf(int vk, bool shift, bool control) {
    if (vk >= 'A' && vk <= 'Z') return control ? vk - 'A' + 1 : shift ? vk : vk + 32;
    // From here on Control suppresses the character, for Enter, Tab and Space too.
    if (control) return 0;
    // The string is indexed by the digit, so Shift+2 takes element 2, '@'.
    if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : vk;
    if (vk >= 0x60 && vk <= 0x69) return '0' + vk - 0x60;   // number pad
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_ESCAPE: return 27;
    case 0xBA: return shift ? ':' : ';';
    case 0xBB: return shift ? '+' : '=';
    case 0xBC: return shift ? '<' : ',';
    case 0xBD: return shift ? '_' : '-';
    case 0xBE: return shift ? '>' : '.';
    case 0xBF: return shift ? '?' : '/';
    case 0xC0: return shift ? '~' : '`';
    case 0xDB: return shift ? '{' : '[';
    case 0xDC: return shift ? '|' : '\\';
    case 0xDD: return shift ? '}' : ']';
    case 0xDE: return shift ? '"' : '\'';
    default: return 0;
    }
}

}   // namespace

void RouteKey(const display::TEvent& e) {
    TState& s = State();
    int vk = e.Key & 0xFF;
    bool down = e.Kind == display::TEventKind::KeyDown;
    // Must be read before the new state is stored, because bit 30 of the message reports the state
    // before this event.
    bool previous = s.Keys[vk];
    s.Keys[vk] = down;
    bool alt = s.Keys[VK_MENU] || (e.Alt && vk != VK_MENU);
    TWnd* target = Find(s.Focus);
    bool system = alt || vk == VK_MENU || vk == 0x79;   // Alt combinations, Alt itself, F10
    // Without a focus window the active window gets the key, always as a system key message.
    if (!target) {
        target = Find(s.Active);
        system = true;
    }
    if (!target) return;
    // A disabled window anywhere up the chain drops the key, but the key table above has already
    // been updated.
    for (TWnd* p = target; p; p = ParentOf(p))
        if (p->Style & WS_DISABLED) return;
    // The low word is a repeat count of 1. A first press without Alt gives 0x00000001, a repeat
    // while held 0x40000001, and a release 0xC0000001.
    uint32_t lp = 1;
    if (alt) lp |= 1u << 29;
    if (!down || previous || e.Repeat) lp |= 1u << 30;
    if (!down) lp |= 1u << 31;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Post(target->Handle, message, static_cast<WPARAM>(vk), static_cast<LPARAM>(static_cast<int32_t>(lp)));
}

}   // namespace user

using namespace user;

HWND SetFocus(HWND hwnd) {
    TState& s = State();
    HWND old = s.Focus;
    TWnd* w = Find(hwnd);
    // A null handle is allowed and clears the focus. A handle that finds no window, or one being
    // destroyed, is refused.
    if (hwnd && (!w || w->Destroying)) return HWND();
    if (hwnd == old) return old;
    if (w) {
        TWnd* root = RootOf(w);
        // The top-level window is activated before the focus moves, and its handlers may destroy
        // the window that was to get the focus.
        if (HasOwnSurface(root) && s.Active != root->Handle) {
            Activate(root, WA_ACTIVE, true);
            if (!Find(hwnd)) return HWND();
        }
    }
    s.Focus = hwnd;
    if (TWnd* o = Find(old)) Send(o, WM_KILLFOCUS, hwnd.Value, 0);
    // If the WM_KILLFOCUS handler moved the focus elsewhere, that choice stands and WM_SETFOCUS is
    // not sent for this one.
    if (s.Focus == hwnd)
        if (TWnd* n = Find(hwnd)) Send(n, WM_SETFOCUS, old.Value, 0);
    UpdateTextInput();
    return Find(old) ? old : HWND();
}

HWND GetFocus() { return Find(State().Focus) ? State().Focus : HWND(); }

HWND SetActiveWindow(HWND hwnd) {
    HWND old = State().Active;
    TWnd* w = Find(hwnd);
    if (!w || IsChildWnd(w)) return HWND();
    Activate(w, WA_ACTIVE, false);
    return Find(old) ? old : HWND();
}

HWND GetActiveWindow() { return Find(State().Active) ? State().Active : HWND(); }

// Only the down bit is reported, with no toggle state. The result is -32768 while the key is down,
// so a test for a negative value works.
int GetKeyState(int virtualKey) { return State().Keys[virtualKey & 0xFF] ? static_cast<int16_t>(0x8000) : 0; }

// TRUE means the message was a key press, not that a character was made. Releases give FALSE.
BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    const bool* keys = State().Keys;
    int ch = CharOf(msg->wParam & 0xFF, keys[VK_SHIFT], keys[VK_CONTROL]);
    if (!ch) return TRUE;
    bool system = msg->message == WM_SYSKEYDOWN;
    // Typed characters come from the display's text input while it is on.
    if (!system && ch >= 0x20 && !keys[VK_CONTROL] && TextInputActive()) return TRUE;
    MSG out = *msg;
    out.message = system ? WM_SYSCHAR : WM_CHAR;
    out.wParam = static_cast<WPARAM>(ch);
    // Put at the front so the character is read before anything already queued, such as the next
    // key press. The copied message keeps the window and lParam of the key press.
    State().Queue.push_front(out);
    return TRUE;
}
