// SPDX-License-Identifier: MIT
// The Wayland seat's key repeat (see sdl_wayland_seat.h). The protocol header gives the types and opcodes
// only: its inline request functions are not used, every call goes through the library SDL loaded.
#include "platform/display/sdl/sdl_wayland_seat.h"

#include <dlfcn.h>
#include <unistd.h>
#include <wayland-client-protocol.h>

#include <cstring>

namespace display::sdlwayland {

namespace {

// Filled by LoadCalls and usable only when that returned true. The last three fields are addresses
// of data objects in the library, not functions; Marshal takes them to know the type of the object
// a request creates.
struct TCalls {
    wl_event_queue* (*CreateQueue)(wl_display*);
    void (*DestroyQueue)(wl_event_queue*);
    void* (*CreateWrapper)(void*);
    void (*DestroyWrapper)(void*);
    void (*SetQueue)(wl_proxy*, wl_event_queue*);
    wl_proxy* (*Marshal)(wl_proxy*, uint32_t, const wl_interface*, uint32_t, uint32_t, ...);
    int (*AddListener)(wl_proxy*, void (**)(void), void*);
    void (*DestroyProxy)(wl_proxy*);
    uint32_t (*Version)(wl_proxy*);
    int (*Roundtrip)(wl_display*, wl_event_queue*);
    const wl_interface* RegistryInterface;
    const wl_interface* SeatInterface;
    const wl_interface* KeyboardInterface;
};

// T is deduced from the field, so one template serves functions and data alike. The cast checks
// nothing: a field's declared type must match the symbol's real one.
template <class T>
bool Load(void* library, T& to, const char* name) {
    to = reinterpret_cast<T>(dlsym(library, name));
    return to != nullptr;
}

// Stops at the first missing symbol and leaves the later fields null, so a library without
// wl_proxy_marshal_flags gives no answer at all rather than half of one.
bool LoadCalls(void* l, TCalls& c) {
    return Load(l, c.CreateQueue, "wl_display_create_queue") && Load(l, c.DestroyQueue, "wl_event_queue_destroy") &&
           Load(l, c.CreateWrapper, "wl_proxy_create_wrapper") &&
           Load(l, c.DestroyWrapper, "wl_proxy_wrapper_destroy") && Load(l, c.SetQueue, "wl_proxy_set_queue") &&
           Load(l, c.Marshal, "wl_proxy_marshal_flags") && Load(l, c.AddListener, "wl_proxy_add_listener") &&
           Load(l, c.DestroyProxy, "wl_proxy_destroy") && Load(l, c.Version, "wl_proxy_get_version") &&
           Load(l, c.Roundtrip, "wl_display_roundtrip_queue") &&
           Load(l, c.RegistryInterface, "wl_registry_interface") && Load(l, c.SeatInterface, "wl_seat_interface") &&
           Load(l, c.KeyboardInterface, "wl_keyboard_interface");
}

// What the listeners collect. Each gets its address as the data pointer, and it lives on the stack
// of SeatKeyRepeat, so the proxies listening with it must be gone before that returns.
struct TAsk {
    uint32_t SeatName = 0, SeatVersion = 0;
    uint32_t Capabilities = 0;
    bool Answered = false;
    int32_t Rate = 0, Delay = 0;
};

void Global(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
    auto* ask = static_cast<TAsk*>(data);
    // The first seat announced is kept and later ones are passed over; a SeatName of 0 means none
    // was seen yet.
    if (!ask->SeatName && std::strcmp(interface, "wl_seat") == 0) {
        ask->SeatName = name;
        ask->SeatVersion = version;
    }
}
// Events that do not matter here still need a handler, since libwayland aborts the program when an
// event meets a null slot.
void GlobalRemove(void*, wl_registry*, uint32_t) {}
void Capabilities(void* data, wl_seat*, uint32_t caps) { static_cast<TAsk*>(data)->Capabilities = caps; }
void SeatName(void*, wl_seat*, const char*) {}
// The received descriptor is ours to close; left open, each question would leak one.
void Keymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); }
void Enter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void Leave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void Key(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void Modifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
// The rate is in keys per second and the delay in milliseconds. A rate of 0 is a valid answer (no
// repeat), which is why Answered is kept apart from Rate.
void RepeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay) {
    auto* ask = static_cast<TAsk*>(data);
    ask->Answered = true;
    ask->Rate = rate;
    ask->Delay = delay;
}

// The slots of these tables are found by event opcode, so their order must follow the protocol's.
const wl_registry_listener REGISTRY_LISTENER = {Global, GlobalRemove};
const wl_seat_listener SEAT_LISTENER = {Capabilities, SeatName};
const wl_keyboard_listener KEYBOARD_LISTENER = {Keymap, Enter, Leave, Key, Modifiers, RepeatInfo};

// The proxy keeps both pointers, it copies nothing: listener must be one of the static tables, and
// ask must outlive the proxy.
template <class TListener>
void Listen(const TCalls& c, void* proxy, const TListener& listener, TAsk& ask) {
    c.AddListener(static_cast<wl_proxy*>(proxy),
                  reinterpret_cast<void (**)(void)>(const_cast<TListener*>(&listener)), &ask);
}

// The keyboard's repeat_info (version 4) comes right after its keymap, in answer to get_keyboard.
void AskKeyboard(const TCalls& c, wl_display* display, wl_event_queue* queue, wl_proxy* registry, TAsk& ask) {
    constexpr uint32_t REPEAT_INFO_SINCE = 4, SEAT_RELEASE_SINCE = 5;
    // Binding above what the compositor offers is a protocol error, and above 5 nothing more is
    // needed: an offer of 9 binds 5, an offer of 4 binds 4, and an offer of 3 returns below
    // without asking.
    const uint32_t version = ask.SeatVersion < SEAT_RELEASE_SINCE ? ask.SeatVersion : SEAT_RELEASE_SINCE;
    if (version < REPEAT_INFO_SINCE) return;
    // The new object of a bind has no fixed type in the protocol, so the interface's name and
    // version travel before the null that stands in the new object's place.
    wl_proxy* seat = c.Marshal(registry, WL_REGISTRY_BIND, c.SeatInterface, version, 0, ask.SeatName,
                               c.SeatInterface->name, version, nullptr);
    if (!seat) return;
    Listen(c, seat, SEAT_LISTENER, ask);
    // The first round trip brings the seat's capabilities. Asking for a keyboard from a seat that
    // never had one is a protocol error, which would break the connection shared with SDL.
    if (c.Roundtrip(display, queue) >= 0 && (ask.Capabilities & WL_SEAT_CAPABILITY_KEYBOARD)) {
        wl_proxy* keyboard = c.Marshal(seat, WL_SEAT_GET_KEYBOARD, c.KeyboardInterface, version, 0, nullptr);
        if (keyboard) {
            Listen(c, keyboard, KEYBOARD_LISTENER, ask);
            // A second round trip is tried only if the first brought no repeat_info; after that
            // Answered stays false and the question has failed.
            for (int i = 0; i < 2 && !ask.Answered; ++i)
                if (c.Roundtrip(display, queue) < 0) break;
            // A keyboard's release exists since version 3, so with at least 4 bound it needs no
            // version test, unlike the seat's. The flag destroys the proxy along with the request.
            c.Marshal(keyboard, WL_KEYBOARD_RELEASE, nullptr, version, WL_MARSHAL_FLAG_DESTROY);
        }
    }
    if (version >= SEAT_RELEASE_SINCE)
        c.Marshal(seat, WL_SEAT_RELEASE, nullptr, version, WL_MARSHAL_FLAG_DESTROY);
    else
        c.DestroyProxy(seat);   // an older seat has no release request
}

}   // namespace

// The three results are written only when it returns true.
bool SeatKeyRepeat(void* wlDisplay, bool& on, int& delayMs, int& intervalMs) {
    auto* display = static_cast<wl_display*>(wlDisplay);
    // RTLD_NOLOAD gives a handle only if the library is already in the process; dlclose below then
    // drops just that reference.
    void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!display || !library) return false;
    TCalls c{};
    TAsk ask;
    if (LoadCalls(library, c)) {
        if (wl_event_queue* queue = c.CreateQueue(display)) {
            // The wrapper lets a queue be set without moving the display itself. The registry made
            // through it is on our queue from birth, so none of its events can land in the queue
            // SDL reads.
            void* wrapped = c.CreateWrapper(display);
            if (wrapped) {
                c.SetQueue(static_cast<wl_proxy*>(wrapped), queue);
                wl_proxy* registry =
                    c.Marshal(static_cast<wl_proxy*>(wrapped), WL_DISPLAY_GET_REGISTRY, c.RegistryInterface,
                              c.Version(static_cast<wl_proxy*>(wrapped)), 0, nullptr);
                c.DestroyWrapper(wrapped);
                if (registry) {
                    Listen(c, registry, REGISTRY_LISTENER, ask);
                    if (c.Roundtrip(display, queue) >= 0 && ask.SeatName)
                        AskKeyboard(c, display, queue, registry, ask);
                    c.DestroyProxy(registry);
                }
            }
            // The queue goes after the proxies attached to it, which would otherwise point at
            // freed memory.
            c.DestroyQueue(queue);
        }
    }
    dlclose(library);
    if (!ask.Answered) return false;
    on = ask.Rate > 0;
    delayMs = ask.Delay;
    // Rounded to the nearest millisecond: a rate of 60 gives (1000 + 30) / 60 = 17, where plain
    // division would give 16. The test keeps a rate of 0 from dividing by zero.
    intervalMs = ask.Rate > 0 ? (1000 + ask.Rate / 2) / ask.Rate : 0;
    return true;
}

}   // namespace display::sdlwayland
