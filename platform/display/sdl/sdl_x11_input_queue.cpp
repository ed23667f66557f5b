// SPDX-License-Identifier: MIT
// Holding input back from Xlib's queue during a burst (see sdl_x11_input_queue.h). Xlib converts each
// event read from the server with the procedure of its type (XESetWireToEvent); ours runs that
// conversion and, while the queue is long, keeps the event instead of letting Xlib queue it. The held
// events go back with XPutBackEvent, which puts an event at the head of the queue: a batch is put back
// last event first, and only into an empty queue, so that the order the server sent stays whole.
#include "platform/display/sdl/sdl_x11_input_queue.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>

#include "platform/display/sdl/sdl_x11.h"

namespace display::sdlx11 {

namespace {

// The converters take the server's 32-byte wire event; only its first byte (the type) is read here.
using TWireToEvent = Bool (*)(Display*, XEvent*, void*);
using TSetWireToEvent = TWireToEvent (*)(Display*, int, TWireToEvent);

// The held kinds: the keyboard's, and what must stay in order with its keys (a focus change after the
// keys typed before it, the keymap state that follows a FocusIn). The pointer's events pass, so that a
// click (終) acts at once, whatever burst of keys is still to be worked off. SDL waits for none of the
// held kinds with XIfEvent.
constexpr int HELD_KINDS[] = {KeyPress, KeyRelease, FocusIn, FocusOut, KeymapNotify};
constexpr int HOLD_FROM = 256;   // events in Xlib's queue before input is held back
constexpr size_t BATCH = 256;    // events handed back at a time

// An event of the held kinds: the largest of them (XKeyEvent) fits, and no more is kept.
using TStored = std::array<long, 12>;
static_assert(sizeof(XKeyEvent) <= sizeof(TStored) && sizeof(XFocusChangeEvent) <= sizeof(TStored) &&
              sizeof(XKeymapEvent) <= sizeof(TStored));

struct TQueue {
    Display* Connection = nullptr;
    int (*Length)(Display*) = nullptr;
    int (*PutBack)(Display*, XEvent*) = nullptr;
    std::array<TWireToEvent, KeymapNotify + 1> Previous{};   // Xlib's converters of the held kinds
    std::deque<TStored> Held;
    size_t Most = 0;
};

TQueue queue;

int TypeOf(const TStored& e) { return reinterpret_cast<const XAnyEvent*>(e.data())->type; }

Bool HoldOrPass(Display* d, XEvent* out, void* wire) {
    const int type = static_cast<const unsigned char*>(wire)[0] & 0x7F;
    const TWireToEvent convert = type < static_cast<int>(queue.Previous.size()) ? queue.Previous[type] : nullptr;
    if (!convert || !convert(d, out, wire)) return False;
    if (queue.Held.empty() && queue.Length(d) < HOLD_FROM) return True;
    TStored& kept = queue.Held.emplace_back();
    std::memcpy(kept.data(), out, sizeof kept);
    queue.Most = std::max(queue.Most, queue.Held.size());
    return False;   // Xlib queues nothing for it
}

}   // namespace

void KeepInputQueueShort(void* sdlDisplay) {
    auto* d = static_cast<Display*>(sdlDisplay);
    if (!d || queue.Connection == d) return;
    auto set = reinterpret_cast<TSetWireToEvent>(Symbol("XESetWireToEvent"));
    auto length = reinterpret_cast<int (*)(Display*)>(Symbol("XQLength"));
    auto putBack = reinterpret_cast<int (*)(Display*, XEvent*)>(Symbol("XPutBackEvent"));
    if (!set || !length || !putBack) return;
    queue = TQueue{};   // a connection before this one (SDL started again) is closed
    queue.Connection = d;
    queue.Length = length;
    queue.PutBack = putBack;
    for (int type : HELD_KINDS) queue.Previous[type] = set(d, type, HoldOrPass);
}

bool HoldsInput() { return !queue.Held.empty(); }

bool ReleaseHeldInput() {
    if (queue.Held.empty()) return false;
    if (queue.Length(queue.Connection) > 0) return true;
    size_t n = std::min(BATCH, queue.Held.size());
    // SDL takes a key release followed at once by a press of the same key for the server's key repeat:
    // the pair stays in one batch.
    if (n < queue.Held.size() && TypeOf(queue.Held[n - 1]) == KeyRelease && TypeOf(queue.Held[n]) == KeyPress) ++n;
    for (size_t i = n; i-- > 0;) {
        XEvent e{};
        std::memcpy(&e, queue.Held[i].data(), sizeof queue.Held[i]);
        queue.PutBack(queue.Connection, &e);
    }
    queue.Held.erase(queue.Held.begin(), queue.Held.begin() + static_cast<std::ptrdiff_t>(n));
    return true;
}

size_t HeldInputCount() { return queue.Held.size(); }
size_t MostInputHeld() { return queue.Most; }

}   // namespace display::sdlx11
