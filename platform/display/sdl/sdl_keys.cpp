// SPDX-License-Identifier: MIT
// The key table: SDL key codes of the keys the program and its controls can see, as virtual key codes.
#include "platform/display/sdl/sdl_keys.h"

#include <SDL2/SDL_keycode.h>

namespace display::sdlkeys {

namespace {

struct TKeyPair {
    SDL_Keycode Sdl;
    int Vk;
};

// Keys whose SDL codes do not run in step with the virtual key codes, so each needs its own entry.
// Several SDL keys may share one code (both Shifts give 0x10, Return and keypad Enter 0x0D), so
// the table cannot be read backwards to a single key.
constexpr TKeyPair KEY_TABLE[] = {
    {SDLK_BACKSPACE, 0x08},    {SDLK_TAB, 0x09},          {SDLK_RETURN, 0x0D},      {SDLK_KP_ENTER, 0x0D},
    {SDLK_LSHIFT, 0x10},       {SDLK_RSHIFT, 0x10},       {SDLK_LCTRL, 0x11},       {SDLK_RCTRL, 0x11},
    {SDLK_LALT, 0x12},         {SDLK_RALT, 0x12},         {SDLK_PAUSE, 0x13},       {SDLK_CAPSLOCK, 0x14},
    {SDLK_ESCAPE, 0x1B},       {SDLK_SPACE, 0x20},        {SDLK_PAGEUP, 0x21},      {SDLK_PAGEDOWN, 0x22},
    {SDLK_END, 0x23},          {SDLK_HOME, 0x24},         {SDLK_LEFT, 0x25},        {SDLK_UP, 0x26},
    {SDLK_RIGHT, 0x27},        {SDLK_DOWN, 0x28},         {SDLK_INSERT, 0x2D},      {SDLK_DELETE, 0x2E},
    {SDLK_KP_MULTIPLY, 0x6A},  {SDLK_KP_PLUS, 0x6B},      {SDLK_KP_MINUS, 0x6D},    {SDLK_KP_PERIOD, 0x6E},
    {SDLK_KP_DIVIDE, 0x6F},    {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91},  {SDLK_SEMICOLON, 0xBA},
    {SDLK_EQUALS, 0xBB},       {SDLK_COMMA, 0xBC},        {SDLK_MINUS, 0xBD},       {SDLK_PERIOD, 0xBE},
    {SDLK_SLASH, 0xBF},        {SDLK_BACKQUOTE, 0xC0},    {SDLK_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, 0xDC},
    {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},
};

}   // namespace

int VirtualKeyOf(int32_t sdlKey) {
    // SDL's letter codes are lowercase ASCII: SDLK_c is two past SDLK_a and gives 'C', 0x43.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return 'A' + (sdlKey - SDLK_a);
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) return sdlKey;
    // SDL numbers F1 to F12 in one run, so F5 gives 0x74; F13 and up lie elsewhere and end as 0.
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) return 0x70 + (sdlKey - SDLK_F1);
    // SDL puts keypad 0 after keypad 9, not before 1, hence its separate test below.
    if (sdlKey >= SDLK_KP_1 && sdlKey <= SDLK_KP_9) return 0x61 + (sdlKey - SDLK_KP_1);
    if (sdlKey == SDLK_KP_0) return 0x60;
    for (const TKeyPair& k : KEY_TABLE)
        if (k.Sdl == sdlKey) return k.Vk;
    return 0;
}

// Testing the virtual key covers left and right at once; an unknown key gives 0 and is no
// modifier.
bool IsModifier(int32_t sdlKey) {
    const int vk = VirtualKeyOf(sdlKey);
    return vk == 0x10 || vk == 0x11 || vk == 0x12;
}

}   // namespace display::sdlkeys
