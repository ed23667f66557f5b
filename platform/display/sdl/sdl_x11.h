// The two things the desktop display needs from X11 that SDL does not offer: the bell and the desktop's
// font resolution (Xft.dpi). libX11 is opened at run time, so nothing links against it; on other video
// drivers both do nothing.
#pragma once

namespace display::sdlx11 {

void Open(const char* videoDriver);  // a connection of our own, only when the driver is "x11"
void Close();
void Bell();       // the server's bell at the user's volume
int DesktopDpi();  // Xft.dpi from the resource database, 0 if not set

}  // namespace display::sdlx11
