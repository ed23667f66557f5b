// SPDX-License-Identifier: MIT
// Cursors from AND/XOR masks as SDL monochrome cursors, scaled by whole pixels and cached per shape.
// X11 has no inverting cursor pixel through SDL: pixels meant to invert the screen show opaque black.
// No shape means the desktop's arrow: SDL's default cursor on X11 is None, which shows whatever the root
// window shows (an "X" on a bare server), so the arrow is asked for by name.
#include <SDL2/SDL.h>

#include "platform/display/sdl/sdl_convert.h"
#include "platform/display/sdl/sdl_display.h"

namespace display {

namespace {

std::string KeyOf(const TCursorShape& shape) {
    std::string key;
    for (int v : {shape.Width, shape.Height, shape.HotX, shape.HotY})
        key.append(reinterpret_cast<char*>(&v), sizeof v);
    key.append(shape.AndBits.begin(), shape.AndBits.end());
    key += '|';
    key.append(shape.XorBits.begin(), shape.XorBits.end());
    return key;
}

SDL_Cursor* MakeCursor(const TCursorShape& shape, int scale) {
    sdlconvert::TCursorBits bits;
    if (!sdlconvert::CursorBits(shape, scale, bits)) return nullptr;
    return SDL_CreateCursor(bits.Data.data(), bits.Mask.data(), bits.RowBytes * 8, bits.Height, bits.HotX,
                            bits.HotY);
}

}   // namespace

void TSdlDisplay::ShowArrow() {
    HideOwnCursor();
    if (!arrow) arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    SDL_Cursor* want = arrow ? arrow : SDL_GetDefaultCursor();
    if (SDL_GetCursor() != want) SDL_SetCursor(want);
}

// The shape is only noted here and made when the program next waits (ApplyPendingCursor): making an X
// cursor takes several requests, and a window's first cursor is asked for before its first frame.
void TSdlDisplay::SetCursor(const TCursorShape* shape) {
    wantedCursor = shape ? std::make_unique<TCursorShape>(*shape) : nullptr;
    cursorPending = true;
}

void TSdlDisplay::ApplyPendingCursor() {
    if (!cursorPending) return;
    cursorPending = false;
    if (!wantedCursor) {
        ShowArrow();
        return;
    }
    std::string key = KeyOf(*wantedCursor);
    if (ShowOwnCursor(key, *wantedCursor)) return;   // Wayland: at the output's scale
    auto it = cursors.find(key);
    if (it == cursors.end()) {
        SDL_Cursor* made = MakeCursor(*wantedCursor, scale);
        if (!made) {
            ShowArrow();
            return;
        }
        it = cursors.emplace(std::move(key), made).first;
    }
    if (SDL_GetCursor() != it->second) SDL_SetCursor(it->second);
}

}   // namespace display
