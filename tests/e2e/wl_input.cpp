// SPDX-License-Identifier: MIT
// A test tool for the end-to-end scripts: a pointer and a keyboard for a wlroots compositor (sway) that
// has no input device, through the wlr virtual-pointer and virtual-keyboard protocols. It stays connected
// for the whole script (a keyboard that comes and goes loses keys) and reads commands on stdin:
//   move X Y W H    the pointer to (X, Y) of the whole layout taken as W x H units (in half points, say,
//                   X Y can name the middle of a screen pixel at scale 2)
//   down | up       the left button
//   key NAME...     each key pressed and released in turn; NAME an xkb keysym name, "ctrl+space" held
//                   together
// and answers "ok" once the compositor has handled each.
// Debian ships neither protocol's XML, so the two interfaces are written out here, message by message.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// zwlr_virtual_pointer_manager_v1 (version 1) and zwlr_virtual_pointer_v1.
extern const wl_interface virtualPointerInterface;
const wl_interface* pointerManagerTypes[] = {&wl_seat_interface, &virtualPointerInterface};
const wl_message pointerManagerRequests[] = {{"create_virtual_pointer", "?on", pointerManagerTypes},
                                             {"destroy", "", nullptr}};
const wl_interface pointerManagerInterface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, pointerManagerRequests, 0, nullptr};
const wl_interface* noTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_message virtualPointerRequests[] = {{"motion", "uff", noTypes},   {"motion_absolute", "uuuuu", noTypes},
                                             {"button", "uuu", noTypes},   {"axis", "uuf", noTypes},
                                             {"frame", "", noTypes},       {"axis_source", "u", noTypes},
                                             {"axis_stop", "uu", noTypes}, {"axis_discrete", "uufi", noTypes},
                                             {"destroy", "", noTypes}};
const wl_interface virtualPointerInterface = {"zwlr_virtual_pointer_v1", 1, 9, virtualPointerRequests, 0, nullptr};
enum { POINTER_MOTION_ABSOLUTE = 1, POINTER_BUTTON = 2, POINTER_FRAME = 4 };

// zwp_virtual_keyboard_manager_v1 and zwp_virtual_keyboard_v1 (version 1).
extern const wl_interface virtualKeyboardInterface;
const wl_interface* keyboardManagerTypes[] = {&wl_seat_interface, &virtualKeyboardInterface};
const wl_message keyboardManagerRequests[] = {{"create_virtual_keyboard", "on", keyboardManagerTypes}};
const wl_interface keyboardManagerInterface = {"zwp_virtual_keyboard_manager_v1", 1, 1,
                                               keyboardManagerRequests,           0, nullptr};
const wl_message virtualKeyboardRequests[] = {
    {"keymap", "uhu", noTypes}, {"key", "uuu", noTypes}, {"modifiers", "uuuu", noTypes}, {"destroy", "", noTypes}};
const wl_interface virtualKeyboardInterface = {"zwp_virtual_keyboard_v1", 1, 4,
                                               virtualKeyboardRequests,   0, nullptr};
enum { KEYBOARD_KEYMAP = 0, KEYBOARD_KEY = 1, KEYBOARD_MODIFIERS = 2 };

struct TGlobals {
    wl_seat* Seat = nullptr;
    wl_proxy* PointerManager = nullptr;
    wl_proxy* KeyboardManager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* g = static_cast<TGlobals*>(data);
    if (!g->Seat && std::strcmp(interface, "wl_seat") == 0)
        g->Seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, pointerManagerInterface.name) == 0)
        g->PointerManager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &pointerManagerInterface, 1));
    else if (std::strcmp(interface, keyboardManagerInterface.name) == 0)
        g->KeyboardManager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &keyboardManagerInterface, 1));
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {OnGlobal, OnGlobalRemove};

uint32_t Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

struct TKeyboard {
    wl_proxy* Proxy = nullptr;
    xkb_keymap* Keymap = nullptr;
    xkb_state* State = nullptr;

    // The evdev code of the first key whose first level gives sym; 0 if none.
    unsigned CodeOf(xkb_keysym_t sym) const {
        for (xkb_keycode_t k = xkb_keymap_min_keycode(Keymap); k <= xkb_keymap_max_keycode(Keymap); ++k) {
            const xkb_keysym_t* syms = nullptr;
            int n = xkb_keymap_key_get_syms_by_level(Keymap, k, 0, 0, &syms);
            for (int i = 0; i < n; ++i)
                if (syms[i] == sym) return k - 8;
        }
        return 0;
    }
    void Send(unsigned code, bool down) {
        wl_proxy_marshal(Proxy, KEYBOARD_KEY, Now(), code, down ? 1u : 0u);
        xkb_state_update_key(State, code + 8, down ? XKB_KEY_DOWN : XKB_KEY_UP);
        wl_proxy_marshal(Proxy, KEYBOARD_MODIFIERS, xkb_state_serialize_mods(State, XKB_STATE_MODS_DEPRESSED),
                         xkb_state_serialize_mods(State, XKB_STATE_MODS_LATCHED),
                         xkb_state_serialize_mods(State, XKB_STATE_MODS_LOCKED),
                         xkb_state_serialize_layout(State, XKB_STATE_LAYOUT_EFFECTIVE));
    }
    // "ctrl+space": each part pressed in order, released in reverse order. False for an unknown name.
    bool Chord(const std::string& chord) {
        std::vector<unsigned> codes;
        std::stringstream parts(chord);
        for (std::string part; std::getline(parts, part, '+');) {
            if (part == "ctrl") part = "Control_L";
            if (part == "shift") part = "Shift_L";
            if (part == "alt") part = "Alt_L";
            xkb_keysym_t sym = xkb_keysym_from_name(part.c_str(), XKB_KEYSYM_NO_FLAGS);
            unsigned code = sym == XKB_KEY_NoSymbol ? 0 : CodeOf(sym);
            if (!code) return false;
            codes.push_back(code);
        }
        for (unsigned c : codes) Send(c, true);
        for (auto it = codes.rbegin(); it != codes.rend(); ++it) Send(*it, false);
        return true;
    }
};

bool MakeKeyboard(wl_display* display, const TGlobals& g, TKeyboard& k) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    k.Keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    if (!k.Keymap) return false;
    k.State = xkb_state_new(k.Keymap);
    char* text = xkb_keymap_get_as_string(k.Keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    const size_t size = std::strlen(text) + 1;
    int fd = memfd_create("keymap", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0 ||
        write(fd, text, size) != static_cast<ssize_t>(size))
        return false;
    std::free(text);
    k.Proxy = wl_proxy_marshal_constructor(g.KeyboardManager, 0, &virtualKeyboardInterface, g.Seat, nullptr);
    wl_proxy_marshal(k.Proxy, KEYBOARD_KEYMAP, 1u /* xkb v1 */, fd, static_cast<uint32_t>(size));
    close(fd);
    return wl_display_roundtrip(display) >= 0;
}

}   // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "kivrel_wl_input: no compositor\n");
        return 1;
    }
    TGlobals g;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &g);
    wl_display_roundtrip(display);
    if (!g.Seat || !g.PointerManager || !g.KeyboardManager) {
        std::fprintf(stderr, "kivrel_wl_input: the compositor has no seat or no virtual pointer and keyboard\n");
        return 1;
    }
    wl_proxy* pointer =
        wl_proxy_marshal_constructor(g.PointerManager, 0, &virtualPointerInterface, g.Seat, nullptr);
    TKeyboard keyboard;
    if (!pointer || !MakeKeyboard(display, g, keyboard)) {
        std::fprintf(stderr, "kivrel_wl_input: no virtual pointer or keyboard\n");
        return 1;
    }
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        bool ok = true;
        if (command == "move") {
            uint32_t x = 0, y = 0, width = 0, height = 0;
            in >> x >> y >> width >> height;
            wl_proxy_marshal(pointer, POINTER_MOTION_ABSOLUTE, Now(), x, y, width, height);
            wl_proxy_marshal(pointer, POINTER_FRAME);
        } else if (command == "down" || command == "up") {
            wl_proxy_marshal(pointer, POINTER_BUTTON, Now(), static_cast<uint32_t>(BTN_LEFT),
                             command == "down" ? 1u : 0u);
            wl_proxy_marshal(pointer, POINTER_FRAME);
        } else if (command == "key") {
            for (std::string chord; in >> chord;) ok = keyboard.Chord(chord) && ok;
        } else {
            ok = false;
        }
        if (wl_display_roundtrip(display) < 0) {
            std::fprintf(stderr, "kivrel_wl_input: the compositor is gone\n");
            return 1;
        }
        std::cout << (ok ? "ok" : "unknown: " + line) << std::endl;
    }
    wl_display_disconnect(display);
    return 0;
}
