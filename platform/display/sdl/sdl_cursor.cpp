// Cursors from AND/XOR masks as SDL monochrome cursors, scaled by whole pixels and cached per shape.
// SDL's bits: mask 1 data 1 black, mask 1 data 0 white, mask 0 data 0 transparent, mask 0 data 1 invert.
// So mask = !AND and data = (AND == XOR). X11 has no inverting cursor pixel through SDL: those show as
// opaque black.
#include <SDL2/SDL.h>

#include <vector>

#include "platform/display/sdl/sdl_display.h"

namespace display {

namespace {

std::string KeyOf(const TCursorShape& shape) {
    std::string key;
    for (int v : {shape.Width, shape.Height, shape.HotX, shape.HotY}) key.append(reinterpret_cast<char*>(&v), sizeof v);
    key.append(shape.AndBits.begin(), shape.AndBits.end());
    key += '|';
    key.append(shape.XorBits.begin(), shape.XorBits.end());
    return key;
}

SDL_Cursor* MakeCursor(const TCursorShape& shape, int scale) {
    size_t count = static_cast<size_t>(shape.Width) * shape.Height;
    if (shape.Width <= 0 || shape.Height <= 0 || shape.AndBits.size() < count || shape.XorBits.size() < count)
        return nullptr;
    int width = shape.Width * scale, height = shape.Height * scale;
    int rowBytes = (width + 7) / 8;   // SDL wants whole bytes per row
    std::vector<Uint8> data(static_cast<size_t>(rowBytes) * height), mask(data.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            size_t at = static_cast<size_t>(y / scale) * shape.Width + x / scale;
            bool andBit = shape.AndBits[at] != 0, xorBit = shape.XorBits[at] != 0;
            Uint8 bit = static_cast<Uint8>(0x80 >> (x % 8));
            size_t byte = static_cast<size_t>(y) * rowBytes + x / 8;
            if (!andBit) mask[byte] |= bit;
            if (andBit == xorBit) data[byte] |= bit;
        }
    }
    return SDL_CreateCursor(data.data(), mask.data(), rowBytes * 8, height, shape.HotX * scale,
                            shape.HotY * scale);
}

}  // namespace

void TSdlDisplay::SetCursor(const TCursorShape* shape) {
    if (!shape) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        return;
    }
    std::string key = KeyOf(*shape);
    auto it = cursors.find(key);
    if (it == cursors.end()) {
        SDL_Cursor* made = MakeCursor(*shape, scale);
        if (!made) {
            SDL_SetCursor(SDL_GetDefaultCursor());
            return;
        }
        it = cursors.emplace(std::move(key), made).first;
    }
    if (SDL_GetCursor() != it->second) SDL_SetCursor(it->second);
}

}  // namespace display
