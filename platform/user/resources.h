// SPDX-License-Identifier: MIT
// Modules and their named resources: cursors (AND and XOR masks with a hot spot), icons (16-colour pixels
// with a transparency mask) and dialog templates. A program registers its resources into its own module at
// start; LoadCursor, LoadIcon and the dialog manager then find them by name (names compare case-blind, as
// on the original platform).
#pragma once

#include <string>
#include <vector>

#include "platform/user/dialog_template.h"
#include "platform/user/user.h"

namespace user {

// One 32 x 32 (or other size) monochrome cursor. Per pixel, row-major: andBits 1 keeps the screen,
// xorBits 1 inverts it (with AND 1) or draws white (with AND 0); AND 0 XOR 0 is black.
struct TCursorImage {
    int Width = 32;
    int Height = 32;
    int HotX = 0;
    int HotY = 0;
    std::vector<uint8_t> AndBits;   // Width * Height entries of 0 or 1
    std::vector<uint8_t> XorBits;
};

// One icon image. Colours are palette indices of the standard 16-colour palette; a mask bit of 1 is
// transparent.
struct TIconImage {
    int Width = 32;
    int Height = 32;
    std::vector<uint8_t> ColourIndices;   // Width * Height entries, 0..15
    std::vector<uint8_t> Mask;            // Width * Height entries, 1 = transparent
};

// The standard 16-colour palette as 0x00RRGGBB pixels, index 0 black ... 15 white.
extern const uint32_t STANDARD_PALETTE[16];

HINSTANCE CreateModule(const char* name);   // a module of the program's own
void DestroyModule(HINSTANCE module);       // frees its resources and any cursor/icon handles made from them
void AddCursorResource(HINSTANCE module, const char* name, TCursorImage image);
void AddIconResource(HINSTANCE module, const char* name, TIconImage image);
void AddDialogResource(HINSTANCE module, const char* name, TDialogTemplate dialogTemplate);
void RemoveResource(HINSTANCE module, const char* name);   // for tests of a missing resource

const TCursorImage* CursorImageOf(HCURSOR cursor);
const TIconImage* IconImageOf(HICON icon);
const TDialogTemplate* FindDialogTemplate(HINSTANCE module, LPCSTR name);

}   // namespace user
