// SPDX-License-Identifier: MIT
// The program's cursors on Wayland as surfaces of ours at the output's scale (see sdl_wayland_cursor.h).
// The protocol header gives only types, opcodes and the layout of listeners; every call goes through
// libwayland-client opened here at run time, so the program links nothing more.
#include "platform/display/sdl/sdl_wayland_cursor.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client-protocol.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace display::sdlwayland {

namespace {

// Replaces SDL's cursor over chosen windows with pictures of its own, using a second pointer on
// SDL's Wayland connection. Open fills the lib table by dlopen, binds the globals on a private
// event queue and makes one cursor surface; the listeners then keep state up to date as Dispatch
// runs that queue. Show caches a buffer per key and OnEnter records where the pointer is; both end
// in Apply, which acts only when pointer, watched surface and picture are all known. Open has to
// come before Show and Watch, and Close resets everything except the loaded library.
struct TLibrary {
    void* Handle = nullptr;
    wl_event_queue* (*CreateQueue)(wl_display*) = nullptr;
    void (*DestroyQueue)(wl_event_queue*) = nullptr;
    int (*DispatchQueuePending)(wl_display*, wl_event_queue*) = nullptr;
    int (*RoundtripQueue)(wl_display*, wl_event_queue*) = nullptr;
    int (*Flush)(wl_display*) = nullptr;
    void* (*CreateWrapper)(void*) = nullptr;
    void (*DestroyWrapper)(void*) = nullptr;
    void (*SetQueue)(wl_proxy*, wl_event_queue*) = nullptr;
    wl_proxy* (*Marshal)(wl_proxy*, uint32_t, const wl_interface*, uint32_t, uint32_t, ...) = nullptr;
    int (*AddListener)(wl_proxy*, void (**)(void), void*) = nullptr;
    uint32_t (*Version)(wl_proxy*) = nullptr;
    void (*Destroy)(wl_proxy*) = nullptr;
    const wl_interface *Registry = nullptr, *Compositor = nullptr, *Shm = nullptr, *ShmPool = nullptr,
                       *Buffer = nullptr, *Seat = nullptr, *Pointer = nullptr, *Surface = nullptr;
};

struct TPicture {
    wl_proxy* Buffer = nullptr;
    int Width = 0, Height = 0, Scale = 1, HotX = 0, HotY = 0;
};

// Display is SDL's connection and is only borrowed: Close destroys the objects made on it, never
// the connection. Pictures keeps its buffers until Close, so switching back to an earlier cursor
// needs no new upload.
struct TState {
    wl_display* Display = nullptr;
    wl_event_queue* Queue = nullptr;
    wl_proxy *Registry = nullptr, *Compositor = nullptr, *Shm = nullptr, *Seat = nullptr, *Pointer = nullptr;
    wl_proxy* Cursor = nullptr;   // the cursor's surface
    uint32_t EnterSerial = 0;
    void* Over = nullptr;   // the watched surface the pointer is on, if any
    // Used as bare addresses to compare with, never dereferenced.
    std::set<void*> Watched;
    std::map<std::string, TPicture> Pictures;
    std::string Shown;   // the key of the picture shown; empty while SDL shows its own cursor
};

TLibrary lib;
TState state;

// T is deduced from the field, so the same helper fills function pointers and the addresses of the
// interface tables.
template <typename T>
bool Load(T& to, const char* name) {
    to = reinterpret_cast<T>(dlsym(lib.Handle, name));
    return to != nullptr;
}

bool LoadLibrary() {
    if (lib.Handle) return true;
    lib.Handle = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!lib.Handle) return false;
    // The chain stops at the first missing symbol, so a library without wl_proxy_marshal_flags,
    // for example, counts as no library at all.
    bool ok = Load(lib.CreateQueue, "wl_display_create_queue") &&
              Load(lib.DestroyQueue, "wl_event_queue_destroy") &&
              Load(lib.DispatchQueuePending, "wl_display_dispatch_queue_pending") &&
              Load(lib.RoundtripQueue, "wl_display_roundtrip_queue") && Load(lib.Flush, "wl_display_flush") &&
              Load(lib.CreateWrapper, "wl_proxy_create_wrapper") &&
              Load(lib.DestroyWrapper, "wl_proxy_wrapper_destroy") && Load(lib.SetQueue, "wl_proxy_set_queue") &&
              Load(lib.Marshal, "wl_proxy_marshal_flags") && Load(lib.AddListener, "wl_proxy_add_listener") &&
              Load(lib.Version, "wl_proxy_get_version") && Load(lib.Destroy, "wl_proxy_destroy") &&
              Load(lib.Registry, "wl_registry_interface") && Load(lib.Compositor, "wl_compositor_interface") &&
              Load(lib.Shm, "wl_shm_interface") && Load(lib.ShmPool, "wl_shm_pool_interface") &&
              Load(lib.Buffer, "wl_buffer_interface") && Load(lib.Seat, "wl_seat_interface") &&
              Load(lib.Pointer, "wl_pointer_interface") && Load(lib.Surface, "wl_surface_interface");
    if (!ok) {
        dlclose(lib.Handle);
        // Clears the half-filled table together with Handle, so a later call tries again instead
        // of taking the null Handle check for success.
        lib = TLibrary{};
    }
    return ok;
}

// A request that makes no object; with destroy, the proxy goes with it.
template <typename... A>
void Request(wl_proxy* proxy, uint32_t opcode, bool destroy, A... args) {
    // The null interface says that no object is created. The arguments pass through C varargs, so
    // their types must match the request's signature exactly. With the destroy flag the proxy is
    // freed by this call and must not be used afterwards.
    lib.Marshal(proxy, opcode, nullptr, lib.Version(proxy), destroy ? WL_MARSHAL_FLAG_DESTROY : 0, args...);
}

// The picture shown goes onto the cursor's surface, and that surface becomes the pointer's image.
void Apply() {
    // Keys from ShowOwnCursor contain an "@", so the empty key left by Hide finds nothing and
    // Apply does nothing.
    auto it = state.Pictures.find(state.Shown);
    if (!state.Pointer || !state.Over || it == state.Pictures.end()) return;
    const TPicture& p = it->second;
    // The compositor honours this only with the serial of the pointer's latest entry, which is why
    // OnEnter stores it.
    Request(state.Pointer, WL_POINTER_SET_CURSOR, false, state.EnterSerial, state.Cursor, p.HotX, p.HotY);
    // Scale, buffer and damage are pending state that the commit below applies together, so no
    // frame shows a new buffer at the old scale. Damage counts in surface points: a 64 x 64 buffer
    // at scale 2 covers 32 x 32 points, so passing 64 x 64 covers more than the whole surface.
    Request(state.Cursor, WL_SURFACE_SET_BUFFER_SCALE, false, p.Scale);
    Request(state.Cursor, WL_SURFACE_ATTACH, false, p.Buffer, 0, 0);
    Request(state.Cursor, WL_SURFACE_DAMAGE, false, 0, 0, p.Width, p.Height);
    Request(state.Cursor, WL_SURFACE_COMMIT, false);
    lib.Flush(state.Display);
}

void OnEnter(void*, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t, wl_fixed_t) {
    state.EnterSerial = serial;
    // An entry to any other surface leaves Over null, so Apply stays out of the way there. The
    // surface can also arrive as null if its proxy was destroyed before the event was handled.
    state.Over = surface && state.Watched.count(surface) ? surface : nullptr;
    Apply();   // after SDL's own answer to the same entry, which this queue sees later
}
void OnLeave(void*, wl_pointer*, uint32_t, wl_surface* surface) {
    if (surface == state.Over) state.Over = nullptr;
}
// libwayland aborts on an event whose listener slot is null, so events of no interest still need
// empty handlers.
void OnMotion(void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void OnButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void OnAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void OnFrame(void*, wl_pointer*) {}
void OnAxisSource(void*, wl_pointer*, uint32_t) {}
void OnAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void OnAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
void OnAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}
const wl_pointer_listener pointerListener = {OnEnter, OnLeave,      OnMotion,   OnButton,       OnAxis,
                                             OnFrame, OnAxisSource, OnAxisStop, OnAxisDiscrete, OnAxisValue120};

// Comes once after the seat is bound and again whenever devices change, so a pointer can go and
// return while the program runs.
void OnCapabilities(void*, wl_seat*, uint32_t capabilities) {
    const bool has = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (has && !state.Pointer) {
        // The new proxy inherits the seat's queue and version, so its events also reach only our
        // queue.
        state.Pointer =
            lib.Marshal(state.Seat, WL_SEAT_GET_POINTER, lib.Pointer, lib.Version(state.Seat), 0, nullptr);
        if (state.Pointer)
            lib.AddListener(state.Pointer,
                            reinterpret_cast<void (**)(void)>(const_cast<wl_pointer_listener*>(&pointerListener)),
                            nullptr);
    } else if (!has && state.Pointer) {
        // The release request exists only from a certain version on; below it the proxy can only
        // be dropped on our side.
        if (lib.Version(state.Pointer) >= WL_POINTER_RELEASE_SINCE_VERSION)
            Request(state.Pointer, WL_POINTER_RELEASE, true);
        else
            lib.Destroy(state.Pointer);
        state.Pointer = nullptr;
        state.Over = nullptr;
    }
}
void OnSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener seatListener = {OnCapabilities, OnSeatName};

wl_proxy* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t version) {
    auto* r = reinterpret_cast<wl_proxy*>(registry);
    // The version goes in twice: first for the new proxy, then on the wire after the interface
    // name. The last null holds the place of the new object's id.
    return lib.Marshal(r, WL_REGISTRY_BIND, interface, version, 0, name, interface->name, version, nullptr);
}

// The first compositor (version 3 at least, for buffer scales), shared-memory pool maker and seat.
void OnGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    if (!state.Compositor && std::strcmp(interface, "wl_compositor") == 0 && version >= 3) {
        // The lower of what is offered and what this code uses: an offer of 6 binds 4, an offer of
        // 3 binds 3.
        state.Compositor = Bind(registry, name, lib.Compositor, std::min(version, 4u));
    } else if (!state.Shm && std::strcmp(interface, "wl_shm") == 0) {
        state.Shm = Bind(registry, name, lib.Shm, 1);
    } else if (!state.Seat && std::strcmp(interface, "wl_seat") == 0) {
        // Capped at 5, so pointer events introduced later are not sent to the listener above.
        state.Seat = Bind(registry, name, lib.Seat, std::min(version, 5u));
        if (state.Seat)
            lib.AddListener(state.Seat,
                            reinterpret_cast<void (**)(void)>(const_cast<wl_seat_listener*>(&seatListener)),
                            nullptr);
    }
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {OnGlobal, OnGlobalRemove};

// A buffer holding the picture, in a shared-memory file made for it (closed again once the compositor has
// it); null when none can be made.
wl_proxy* MakeBuffer(const std::vector<uint32_t>& argb, int width, int height) {
    // Four bytes a pixel: 32 x 32 gives 4096. Show has already refused empty pictures, for which
    // mmap would fail.
    const size_t size = argb.size() * 4;
    int fd = memfd_create("kivrel-cursor", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    wl_proxy* buffer = nullptr;
    // A new memfd has length zero; writing to the mapping without this would raise SIGBUS.
    if (ftruncate(fd, static_cast<off_t>(size)) == 0) {
        void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (memory != MAP_FAILED) {
            std::memcpy(memory, argb.data(), size);
            munmap(memory, size);
            wl_proxy* pool = lib.Marshal(state.Shm, WL_SHM_CREATE_POOL, lib.ShmPool, lib.Version(state.Shm), 0,
                                         nullptr, fd, static_cast<int32_t>(size));
            if (pool) {
                buffer = lib.Marshal(pool, WL_SHM_POOL_CREATE_BUFFER, lib.Buffer, lib.Version(pool), 0, nullptr, 0,
                                     width, height, width * 4, static_cast<uint32_t>(WL_SHM_FORMAT_ARGB8888));
                // The buffer keeps the pool's memory alive, so the pool can go at once.
                Request(pool, WL_SHM_POOL_DESTROY, true);
            }
        }
    }
    // libwayland duplicates the descriptor when it queues the pool request, so closing ours is
    // fine even before a flush.
    close(fd);
    return buffer;
}

}   // namespace

bool Open(void* wlDisplay) {
    if (state.Display) return true;
    if (!wlDisplay || !LoadLibrary()) return false;
    state.Display = static_cast<wl_display*>(wlDisplay);
    state.Queue = lib.CreateQueue(state.Display);
    if (!state.Queue) {
        state.Display = nullptr;
        return false;
    }
    // The registry is made on a wrapper of the display that sends its events to our queue, so SDL's
    // queue never sees them.
    void* wrapper = lib.CreateWrapper(state.Display);
    if (wrapper) {
        auto* w = static_cast<wl_proxy*>(wrapper);
        // Objects made through the wrapper inherit this queue, and so does everything bound from
        // the registry.
        lib.SetQueue(w, state.Queue);
        state.Registry = lib.Marshal(w, WL_DISPLAY_GET_REGISTRY, lib.Registry, lib.Version(w), 0, nullptr);
        lib.DestroyWrapper(wrapper);
    }
    if (state.Registry)
        lib.AddListener(state.Registry,
                        reinterpret_cast<void (**)(void)>(const_cast<wl_registry_listener*>(&registryListener)),
                        nullptr);
    // The globals, then the seat's capabilities (which make the pointer).
    if (!state.Registry || lib.RoundtripQueue(state.Display, state.Queue) < 0 || !state.Compositor || !state.Shm ||
        !state.Seat || lib.RoundtripQueue(state.Display, state.Queue) < 0) {
        // Copes with a partly built state, as it checks each object before destroying it.
        Close();
        return false;
    }
    state.Cursor = lib.Marshal(state.Compositor, WL_COMPOSITOR_CREATE_SURFACE, lib.Surface,
                               lib.Version(state.Compositor), 0, nullptr);
    if (!state.Cursor) {
        Close();
        return false;
    }
    return true;
}

// Must run while SDL's connection is still open, since it sends requests on it. The queue goes
// last, after the proxies attached to it.
void Close() {
    if (state.Display) {
        for (auto& [key, p] : state.Pictures)
            if (p.Buffer) Request(p.Buffer, WL_BUFFER_DESTROY, true);
        if (state.Cursor) Request(state.Cursor, WL_SURFACE_DESTROY, true);
        if (state.Pointer) {
            if (lib.Version(state.Pointer) >= WL_POINTER_RELEASE_SINCE_VERSION)
                Request(state.Pointer, WL_POINTER_RELEASE, true);
            else
                lib.Destroy(state.Pointer);
        }
        if (state.Seat) {
            if (lib.Version(state.Seat) >= WL_SEAT_RELEASE_SINCE_VERSION)
                Request(state.Seat, WL_SEAT_RELEASE, true);
            else
                lib.Destroy(state.Seat);
        }
        // At the versions bound here these have no destroy request, so only the local proxies are
        // freed.
        for (wl_proxy* p : {state.Shm, state.Compositor, state.Registry})
            if (p) lib.Destroy(p);
        lib.Flush(state.Display);
        if (state.Queue) lib.DestroyQueue(state.Queue);
    }
    state = TState{};
}

bool IsOpen() { return state.Display != nullptr && state.Cursor != nullptr; }

// A surface added while the pointer is already on it gets the cursor only at the next entry.
void Watch(void* wlSurface) {
    if (wlSurface) state.Watched.insert(wlSurface);
}

// To be called when a window goes: a later surface could get the same address and would pass for a
// watched one.
void Forget(void* wlSurface) {
    state.Watched.erase(wlSurface);
    if (state.Over == wlSurface) state.Over = nullptr;
}

void Show(const std::string& key, const std::vector<uint32_t>& argb, int width, int height, int bufferScale,
          int hotX, int hotY) {
    // A change of scale still gets through, because the caller puts the scale into the key.
    if (!IsOpen() || key == state.Shown) return;
    if (!state.Pictures.count(key)) {
        if (width <= 0 || height <= 0 || argb.size() != static_cast<size_t>(width) * height) return;
        wl_proxy* buffer = MakeBuffer(argb, width, height);
        // Shown is unchanged on failure, so the previous picture stays in use.
        if (!buffer) return;
        state.Pictures[key] = TPicture{buffer, width, height, std::max(1, bufferScale), hotX, hotY};
    }
    // Set even when the pointer is elsewhere; OnEnter then applies the picture on arrival.
    state.Shown = key;
    Apply();
}

// Sends nothing to the compositor; the caller turns SDL's cursor back on. Clearing the key also
// lets a later Show of the same picture pass its early return.
void Hide() { state.Shown.clear(); }

void Dispatch() {
    if (!state.Display) return;
    // Runs only events already read from the connection and never waits. Apart from Open's
    // roundtrips, this is where the listeners are called.
    lib.DispatchQueuePending(state.Display, state.Queue);
    lib.Flush(state.Display);
}

}   // namespace display::sdlwayland
