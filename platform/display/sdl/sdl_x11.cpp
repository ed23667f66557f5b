// SPDX-License-Identifier: MIT
// The X11 bell and Xft.dpi through libX11 opened with dlopen (SDL itself loads libX11 the same way).
// Only these few calls are used; their C signatures are declared here as function pointer types.
#include "platform/display/sdl/sdl_x11.h"

#include <dlfcn.h>

#include <cstring>

#include "platform/display/sdl/sdl_convert.h"

namespace display::sdlx11 {

namespace {

using TOpenDisplay = void* (*)(const char*);
using TCloseDisplay = int (*)(void*);
using TBell = int (*)(void*, int);
using TFlush = int (*)(void*);
using TResourceString = char* (*)(void*);
using TRootWindow = unsigned long (*)(void*);
using TQueryPointer = int (*)(void*, unsigned long, unsigned long*, unsigned long*, int*, int*, int*, int*,
                              unsigned*);
using TInternAtom = unsigned long (*)(void*, const char*, int);
using TChangeProperty = int (*)(void*, unsigned long, unsigned long, unsigned long, int, int, const unsigned char*,
                                int);
using TGetWindowProperty = int (*)(void*, unsigned long, unsigned long, long, long, int, unsigned long,
                                   unsigned long*, int*, unsigned long*, unsigned long*, unsigned char**);
using TFree = int (*)(void*);

// Once Open has returned, a non-null Display means that the library is loaded and the calls not
// marked as optional below are there, so users of those test Display alone.
struct TX11 {
    void* Library = nullptr;
    void* Display = nullptr;
    TCloseDisplay CloseDisplay = nullptr;
    TBell Bell = nullptr;
    TFlush Flush = nullptr;
    TResourceString ResourceString = nullptr;
    TRootWindow RootWindow = nullptr;
    TQueryPointer QueryPointer = nullptr;
    TInternAtom InternAtom = nullptr;   // these two may be missing: names are then left to SDL
    TChangeProperty ChangeProperty = nullptr;
    TGetWindowProperty GetWindowProperty = nullptr;   // these two may be missing: placement is left to SDL
    TFree Free = nullptr;
};

TX11 x11;

}   // namespace

// Does nothing when already open. A failure on the way leaves x11 as empty as before, so a later
// call may try again.
void Open(const char* videoDriver) {
    if (x11.Display || !videoDriver || std::strcmp(videoDriver, "x11") != 0) return;
    x11.Library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!x11.Library) return;
    auto open = reinterpret_cast<TOpenDisplay>(dlsym(x11.Library, "XOpenDisplay"));
    x11.CloseDisplay = reinterpret_cast<TCloseDisplay>(dlsym(x11.Library, "XCloseDisplay"));
    x11.Bell = reinterpret_cast<TBell>(dlsym(x11.Library, "XBell"));
    x11.Flush = reinterpret_cast<TFlush>(dlsym(x11.Library, "XFlush"));
    x11.ResourceString = reinterpret_cast<TResourceString>(dlsym(x11.Library, "XResourceManagerString"));
    x11.RootWindow = reinterpret_cast<TRootWindow>(dlsym(x11.Library, "XDefaultRootWindow"));
    x11.QueryPointer = reinterpret_cast<TQueryPointer>(dlsym(x11.Library, "XQueryPointer"));
    x11.InternAtom = reinterpret_cast<TInternAtom>(dlsym(x11.Library, "XInternAtom"));
    x11.ChangeProperty = reinterpret_cast<TChangeProperty>(dlsym(x11.Library, "XChangeProperty"));
    x11.GetWindowProperty = reinterpret_cast<TGetWindowProperty>(dlsym(x11.Library, "XGetWindowProperty"));
    x11.Free = reinterpret_cast<TFree>(dlsym(x11.Library, "XFree"));
    // This connection needs no keyboard extension (its bell is the core protocol's): without it, opening
    // takes two round trips to the server fewer. SDL's own connection is open already and keeps it.
    auto ignoreXkb = reinterpret_cast<int (*)(int)>(dlsym(x11.Library, "XkbIgnoreExtension"));
    // InternAtom, ChangeProperty, GetWindowProperty and Free are left out of this test: without
    // them the bell, the pointer and the resolution still work, and the functions that need them
    // check for themselves.
    if (open && x11.CloseDisplay && x11.Bell && x11.Flush && x11.ResourceString && x11.RootWindow &&
        x11.QueryPointer) {
        if (ignoreXkb) ignoreXkb(1);
        x11.Display = open(nullptr);
        // The switch belongs to libX11 as a whole, not to one connection, so it is put back for
        // whoever opens a display next.
        if (ignoreXkb) ignoreXkb(0);
    }
    // Also unloads the library when a required symbol was missing, so Symbol finds nothing after a
    // failed Open.
    if (!x11.Display) Close();
}

// The connection is closed first, because the function that closes it lives in the library. The
// reset makes a second Close harmless and lets Open start again.
void Close() {
    if (x11.Display) x11.CloseDisplay(x11.Display);
    if (x11.Library) dlclose(x11.Library);
    x11 = TX11{};
}

// The 0 is a percentage relative to the user's base volume, not silence. Xlib buffers requests, so
// without the flush the bell could sound much later.
void Bell() {
    if (!x11.Display) return;
    x11.Bell(x11.Display, 0);
    x11.Flush(x11.Display);
}

// X's button masks: Button1Mask 1 << 8, Button2Mask 1 << 9, Button3Mask 1 << 10.
bool PointerButtons(unsigned& buttons) {
    if (!x11.Display) return false;
    unsigned long root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    // Fails when the pointer is on another screen than this root window; buttons is then left
    // untouched.
    if (!x11.QueryPointer(x11.Display, x11.RootWindow(x11.Display), &root, &child, &rx, &ry, &wx, &wy, &mask))
        return false;
    // With left and right held the mask has 256 + 1024 = 1280; shifted by 8 that is 5, bits 0 and
    // 2. The & 7 drops buttons 4 and 5, which follow in the mask.
    buttons = (mask >> 8) & 7;
    return true;
}

namespace {

// The connection written to is SDL's, but Display of our own is required too, since it vouches for
// the function pointers, Flush among them.
bool CanReplace(void* sdlDisplay, unsigned long window) {
    return x11.Display && x11.InternAtom && x11.ChangeProperty && sdlDisplay && window;
}

// Replaces a property of window on SDL's own connection, so it lands after SDL's requests.
void ReplaceProperty(void* sdlDisplay, unsigned long window, unsigned long property, unsigned long type, int format,
                     const void* items, size_t count) {
    constexpr int PROP_MODE_REPLACE = 0;
    // count is in items, not bytes. For format 32 Xlib reads each item from a long, 8 bytes on
    // 64-bit Linux, so such items must come as an array of longs and not of 32-bit integers.
    x11.ChangeProperty(sdlDisplay, window, property, type, format, PROP_MODE_REPLACE,
                       static_cast<const unsigned char*>(items), static_cast<int>(count));
    x11.Flush(sdlDisplay);
}

}   // namespace

void SetPlainName(void* sdlDisplay, unsigned long window, const std::string& utf8) {
    if (!CanReplace(sdlDisplay, window)) return;
    constexpr unsigned long XA_WM_NAME = 39;
    // The last argument, 0, creates the atom if the server does not know it yet, so a result of 0
    // means failure. WM_NAME is a predefined atom and needs no such lookup.
    unsigned long utf8String = x11.InternAtom(sdlDisplay, "UTF8_STRING", 0);
    if (utf8String) ReplaceProperty(sdlDisplay, window, XA_WM_NAME, utf8String, 8, utf8.data(), utf8.size());
}

// WM_NORMAL_HINTS is a WM_SIZE_HINTS property of 18 format-32 items, flags first; USPosition is bit 0 and
// PPosition bit 2 of the flags.
void LetManagerPlace(void* sdlDisplay, unsigned long window) {
    if (!CanReplace(sdlDisplay, window) || !x11.GetWindowProperty || !x11.Free) return;
    constexpr unsigned long XA_WM_NORMAL_HINTS = 40, XA_WM_SIZE_HINTS = 41;
    constexpr long US_POSITION = 1L << 0, P_POSITION = 1L << 2;
    unsigned long type = 0, count = 0, after = 0;
    int format = 0;
    unsigned char* data = nullptr;
    // Zero is Xlib's Success, which it also returns for a property that is not set; data is then
    // null and there is nothing to change.
    if (x11.GetWindowProperty(sdlDisplay, window, XA_WM_NORMAL_HINTS, 0, 18, 0, XA_WM_SIZE_HINTS, &type, &format,
                              &count, &after, &data) != 0 ||
        !data)
        return;
    // For a property of another type the server reports that type and hands over no items, so
    // items[0] may be touched only after this test.
    if (type == XA_WM_SIZE_HINTS && format == 32 && count >= 1) {
        long* items = reinterpret_cast<long*>(data);   // Xlib hands format-32 items as longs
        // Flags of 21 (user position 1, program position 4, minimum size 16) become 16. The
        // coordinates stay in the property but no longer count, and the size limits are written
        // back as they were.
        items[0] &= ~(US_POSITION | P_POSITION);
        ReplaceProperty(sdlDisplay, window, XA_WM_NORMAL_HINTS, XA_WM_SIZE_HINTS, 32, data, count);
    }
    // Reached whether or not the property was rewritten: the buffer is Xlib's and must go back
    // through XFree.
    x11.Free(data);
}

// An empty list is refused, since replacing the property with no items would wipe the icon the
// window already has.
bool SetIcons(void* sdlDisplay, unsigned long window, const std::vector<unsigned long>& netWmIcon) {
    if (!CanReplace(sdlDisplay, window) || netWmIcon.empty()) return false;
    constexpr unsigned long XA_CARDINAL = 6;
    unsigned long atom = x11.InternAtom(sdlDisplay, "_NET_WM_ICON", 0);
    if (!atom) return false;
    ReplaceProperty(sdlDisplay, window, atom, XA_CARDINAL, 32, netWmIcon.data(), netWmIcon.size());
    return true;
}

void SetWindowManagerHints(void* sdlDisplay, unsigned long window, const TSurfaceDesc& desc) {
    if (!x11.Display || !x11.InternAtom || !x11.ChangeProperty || !sdlDisplay || !window) return;
    constexpr unsigned long XA_ATOM = 4;
    constexpr int PROP_MODE_REPLACE = 0;
    sdlconvert::TMotifHints m = sdlconvert::MotifHintsOf(desc);
    // The order is the layout of the property, and the items are longs because it is written with
    // format 32.
    const long motif[5] = {m.Flags, m.Functions, m.Decorations, m.InputMode, m.StatusField};
    // The Motif property uses one atom as both its name and its type.
    if (unsigned long atom = x11.InternAtom(sdlDisplay, "_MOTIF_WM_HINTS", 0))
        x11.ChangeProperty(sdlDisplay, window, atom, atom, 32, PROP_MODE_REPLACE,
                           reinterpret_cast<const unsigned char*>(motif), 5);
    if (desc.Dialog) {
        unsigned long type = x11.InternAtom(sdlDisplay, "_NET_WM_WINDOW_TYPE", 0);
        const long dialog = static_cast<long>(x11.InternAtom(sdlDisplay, "_NET_WM_WINDOW_TYPE_DIALOG", 0));
        // The type is written only when both atoms are known. Its value is itself an atom, passed
        // as an array of one long.
        if (type && dialog)
            x11.ChangeProperty(sdlDisplay, window, type, XA_ATOM, 32, PROP_MODE_REPLACE,
                               reinterpret_cast<const unsigned char*>(&dialog), 1);
    }
    // One flush sends both properties, which is why they are written directly and not through
    // ReplaceProperty, which flushes each time.
    x11.Flush(sdlDisplay);
}

void* Connection() { return x11.Display; }

// A pointer obtained here must not be used after Close, which gives up the library handle.
void* Symbol(const char* name) { return x11.Library ? dlsym(x11.Library, name) : nullptr; }

// Xlib reads the resource string when the connection opens and keeps it, so a later change of
// Xft.dpi is not seen until Open runs again. The string belongs to the connection and is not freed
// here.
int DesktopDpi() { return x11.Display ? sdlconvert::DpiFromResources(x11.ResourceString(x11.Display)) : 0; }

}   // namespace display::sdlx11
