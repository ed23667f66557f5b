// SPDX-License-Identifier: MIT
// The keyboard's typematic repeat, as the original platform has it: the key that went down last repeats
// its key-down to the window with the focus, first after the desktop's delay, then at its rate, modifier
// keys included, until it goes up or another key goes down. Desktops repeat only some keys, and only to
// the window that had the focus when the key went down; so the layer makes every repeat itself, at the
// desktop's pace, and drops the desktop's own. What is held comes from the display: key-downs, keys
// found held when a surface gains the focus (a key-down marked Repeat), and the modifier flags of pointer
// events. While the program has lost the desktop's focus nothing repeats, until the key is seen down again.
#include <algorithm>

#include "platform/user/window_state.h"

namespace user {

namespace {

// The key repeats from now on: first after the delay, or, for a key that was down already when the
// layer learnt of it, at the next beat of the rate (the desktop has been repeating it for a while).
void Start(int vk, bool heldBefore) {
    TTypematic& t = State().Typematic;
    auto& d = display::CurrentDisplay();
    const display::TKeyRepeat r = d.KeyRepeat();
    t = TTypematic{};
    t.Repeats = r.On && r.IntervalMs > 0;
    if (!t.Repeats) return;
    t.Key = vk;
    t.IntervalMs = r.IntervalMs;
    t.NextMs = d.NowMs() + static_cast<uint64_t>(heldBefore ? r.IntervalMs : std::max(r.DelayMs, 0));
}

display::TEvent KeyEvent(display::TEventKind kind, int vk) {
    display::TEvent e;
    e.Kind = kind;
    e.Key = vk;
    e.Repeat = kind == display::TEventKind::KeyDown;
    e.Shift = State().Keys[VK_SHIFT];
    e.Control = State().Keys[VK_CONTROL];
    e.Alt = State().Keys[VK_MENU];
    return e;
}

}   // namespace

bool KeyRepeatSees(const display::TEvent& e) {
    TTypematic& t = State().Typematic;
    const int vk = e.Key & 0xFF;
    if (e.Kind == display::TEventKind::KeyUp) {
        if (vk == t.Key) t.Key = 0;
        return true;
    }
    if (!e.Repeat || !State().Keys[vk]) {
        Start(vk, e.Repeat);   // down now, or found down (held before the focus came)
        return true;
    }
    // The desktop's own repeat of a key the layer knows is down.
    if (!t.Repeats) return true;   // the display gives no pace of its own: its repeats are the repeats
    if (vk == t.Key && t.Suspended) {
        t.Suspended = false;   // seen down again with the focus back: it repeats on, and this is one
        t.NextMs = display::CurrentDisplay().NowMs() + static_cast<uint64_t>(t.IntervalMs);
        return true;
    }
    return false;
}

// The modifier flags of pointer events tell the truth about keys whose own events went elsewhere: a
// modifier shown held whose key-down the layer never saw (it went down while another program had the
// keyboard, as when a press brings the focus back) is down from before the event; one the layer holds
// but shown up went up there. A display without a pace of its own tells every key by its events alone.
void KeyRepeatSeesPointer(const display::TEvent& pointer) {
    const TState& s = State();
    const bool* keys = s.Keys;
    const TTypematic& t = s.Typematic;
    // Every pointer event comes here: the common case, flags as the layer has them, costs three compares.
    if (pointer.Shift == keys[VK_SHIFT] && pointer.Control == keys[VK_CONTROL] && pointer.Alt == keys[VK_MENU] &&
        !t.Suspended)
        return;
    const struct {
        bool Held;
        int Vk;
    } modifiers[] = {{pointer.Shift, VK_SHIFT}, {pointer.Control, VK_CONTROL}, {pointer.Alt, VK_MENU}};
    bool differ = false;
    for (const auto& m : modifiers) differ = differ || m.Held != keys[m.Vk] || (m.Held && m.Vk == t.Key);
    if (!differ || !display::CurrentDisplay().KeyRepeat().On) return;
    for (const auto& m : modifiers) {
        const bool held = keys[m.Vk];
        // A key the layer knows is down counts as seen again when it is the quiet repeating one.
        if (m.Held == held && !(m.Held && m.Vk == t.Key && t.Suspended)) continue;
        const display::TEvent e =
            KeyEvent(m.Held ? display::TEventKind::KeyDown : display::TEventKind::KeyUp, m.Vk);
        if (KeyRepeatSees(e)) RouteKey(e);
    }
}

void KeyRepeatFocusLost() { State().Typematic.Suspended = true; }

bool NextKeyRepeat(uint64_t& atMs) {
    const TState& s = State();
    const TTypematic& t = s.Typematic;
    if (!t.Key || !t.Repeats || t.Suspended || !s.Keys[t.Key]) return false;
    atMs = t.NextMs;
    return true;
}

// A repeat that is late (a busy program) comes once, and the beat starts again from now: repeats
// missed meanwhile are not made up for in a burst.
bool TakeKeyRepeat(display::TEvent& repeat) {
    TTypematic& t = State().Typematic;
    uint64_t at = 0;
    if (!NextKeyRepeat(at)) return false;
    const uint64_t now = display::CurrentDisplay().NowMs();
    if (now < at) return false;
    t.NextMs = at + static_cast<uint64_t>(t.IntervalMs);
    if (t.NextMs <= now) t.NextMs = now + static_cast<uint64_t>(t.IntervalMs);
    repeat = KeyEvent(display::TEventKind::KeyDown, t.Key);
    return true;
}

}   // namespace user
