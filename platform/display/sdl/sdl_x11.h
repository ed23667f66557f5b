// SPDX-License-Identifier: MIT
// What the desktop display needs from X11 that SDL does not offer: the bell, the desktop's font
// resolution (Xft.dpi), the live state of the pointer's buttons, a UTF-8 plain window name and the
// window manager's hints. libX11 is opened at run time, so
// nothing links against it; on other video drivers these do nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/display/display.h"

namespace display::sdlx11 {

void Open(const char* videoDriver);   // a connection of our own, only when the driver is "x11"
void Close();
void Bell();        // the server's bell at the user's volume
int DesktopDpi();   // Xft.dpi from the resource database, 0 if not set
// The pointer's buttons as the server sees them now (bit 0 left, 1 middle, 2 right); false if unknown.
bool PointerButtons(unsigned& buttons);
// Sets WM_NAME of window (on SDL's own connection, so it lands after SDL's) as UTF8_STRING: SDL stores
// UTF-8 bytes there typed as Latin-1 STRING, so tools reading WM_NAME see garbage for Japanese titles.
void SetPlainName(void* sdlDisplay, unsigned long window, const std::string& utf8);
// Takes the position out of the window's size hints (SDL marks every position as the user's own), so a
// window manager places the window itself. Call before the window is first shown.
void LetManagerPlace(void* sdlDisplay, unsigned long window);
// Replaces _NET_WM_ICON with data holding several pictures (see sdlconvert::NetWmIcon); false when it
// cannot (no such calls in libX11, or not an X11 window).
bool SetIcons(void* sdlDisplay, unsigned long window, const std::vector<unsigned long>& netWmIcon);

// Tells the window manager what the window has (Motif hints: its functions and frame parts) and, for a
// dialog, its type (_NET_WM_WINDOW_TYPE_DIALOG). On SDL's connection, before the window is first mapped.
void SetWindowManagerHints(void* sdlDisplay, unsigned long window, const TSurfaceDesc& desc);

// Hands utf8 to the desktop's clipboard manager (CLIPBOARD_MANAGER, SAVE_TARGETS), waiting at most
// timeoutMs for it to confirm. False without a manager, or when it did not confirm in time.
bool HandToClipboardManager(const std::string& utf8, int timeoutMs);

// For the X11 files of this folder: our own connection (null when not open) and a libX11 symbol.
void* Connection();
void* Symbol(const char* name);

// Symbol as the function pointer type of `to`: false while libX11 (or that symbol) is not there.
template <class T>
bool LoadSymbol(T& to, const char* name) {
    to = reinterpret_cast<T>(Symbol(name));
    return to != nullptr;
}

}   // namespace display::sdlx11
