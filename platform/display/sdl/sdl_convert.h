// SPDX-License-Identifier: MIT
// The desktop display's conversions that need no SDL: cursor masks in SDL's bit layout, clipboard text
// for the desktop, the scale factor, and coordinate and caret arithmetic. Kept apart so tests can run
// them without a display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/display.h"

namespace display::sdlconvert {

// A cursor shape as SDL's monochrome bits (rows of whole bytes, most significant bit first), each pixel
// repeated scale x scale times. SDL: mask 1 data 1 black, mask 1 data 0 white, mask 0 data 0
// transparent, mask 0 data 1 inverted. False when the shape's masks are smaller than its size.
struct TCursorBits {
    int RowBytes = 0, Width = 0, Height = 0, HotX = 0, HotY = 0;
    std::vector<uint8_t> Data, Mask;
};
bool CursorBits(const TCursorShape& shape, int scale, TCursorBits& out);

// A cursor shape as 0xAARRGGBB pixels (row-major, Width * Height), each pixel repeated scale x scale
// times: transparent 0, black and white opaque, and a pixel meant to invert the screen opaque black (as
// SDL shows it on X11). False when the shape's masks are smaller than its size.
struct TCursorArgb {
    int Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;
};
bool CursorArgb(const TCursorShape& shape, int scale, TCursorArgb& out);

// Text for the desktop clipboard: CR LF becomes LF, and nothing from the first NUL on.
std::string DesktopClipboardText(const std::string& utf8);

// Xft.dpi from an X resource database string ("name:\tvalue" lines); 0 when absent.
int DpiFromResources(const char* database);

// The integer scale: KIVREL_SCALE, else GDK_SCALE (each a whole number 1 to 8), else dpi / 96 when at
// least 2; then lowered to the largest at which the program's 640 x 480 screen, with the window
// manager's frame around it (frameWidth, frameHeight: the frame's left and right, top and bottom
// together), fits the work area (its size in screen pixels; 0 when unknown), and never below 1. Warning
// is one line for stderr when KIVREL_SCALE was not a whole number from 1 to 8 (it is ignored), or had to
// be lowered; else empty.
struct TScaleChoice {
    int Scale = 1;
    std::string Warning;
};
TScaleChoice ChooseScale(const char* kivrelScale, const char* gdkScale, int dpi, int workWidth, int workHeight,
                         int frameWidth = 0, int frameHeight = 0);

// Where a window of size pixels starting at position stays inside the area [start, start + length):
// moved left (up) until its far edge is inside, then right (down) until its near edge is.
int KeptInside(int position, int size, int start, int length);

// The _NET_WM_ICON property of an icon at each whole multiple given: per picture its width, its height and
// its 0xAARRGGBB pixels, one long each (format-32 property data as Xlib takes it). Empty for an empty icon.
std::vector<unsigned long> NetWmIcon(const TIconShape& icon, const std::vector<int>& multiples);

// The Motif window-manager hints (_MOTIF_WM_HINTS: flags, functions, decorations, input mode, status)
// that say which of move, resize, minimize, maximize and close a window offers and which frame parts it
// shows: a caption and border always, a resize handle, menu, minimize and maximize box only as asked.
struct TMotifHints {
    long Flags = 0, Functions = 0, Decorations = 0, InputMode = 0, StatusField = 0;
};
TMotifHints MotifHintsOf(const TSurfaceDesc& desc);

int FloorDiv(int value, int divisor);   // rounds toward minus infinity (divisor > 0)

// The byte offset of character number chars in UTF-8 text (clamped to its length).
int ByteOffsetOfChar(const std::string& utf8, int chars);

}   // namespace display::sdlconvert
