// What the desktop display needs from X11 that SDL does not offer: the bell, the desktop's font
// resolution (Xft.dpi) and the live state of the pointer's buttons. libX11 is opened at run time, so
// nothing links against it; on other video drivers these do nothing.
#pragma once

namespace display::sdlx11 {

void Open(const char* videoDriver);   // a connection of our own, only when the driver is "x11"
void Close();
void Bell();                          // the server's bell at the user's volume
int DesktopDpi();                     // Xft.dpi from the resource database, 0 if not set
// The pointer's buttons as the server sees them now (bit 0 left, 1 middle, 2 right); false if unknown.
bool PointerButtons(unsigned& buttons);

}  // namespace display::sdlx11
