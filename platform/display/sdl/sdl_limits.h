// SPDX-License-Identifier: MIT
// What a display that answers still needs before the program can run on it: enough free file
// descriptors for the connections to it, and a colour depth its windows' pixels can be shown in. When
// either is missing the display is opened in vain; these say why, in one line.
#pragma once

#include <string>

namespace display::sdllimits {

// The program's descriptors on X11 besides the three standard ones: SDL's two connections, the
// display's own one (bell, clipboard manager), and one at a time for a file read as it starts.
constexpr int X11_DESCRIPTORS = 3;

// Descriptor numbers still free below the soft limit of open files, counted up to `enough`.
int FreeDescriptors(int enough);

// Why SDL could not start, when too few descriptors were free for the two connections it opens on X11;
// empty when there were enough (the reason is elsewhere).
std::string DescriptorShortage(int freeBefore);

// "out of memory" when SDL could not start because too little address space is left for the libraries
// it loads as it starts (ulimit -v); empty when there is room (the reason is elsewhere).
std::string MemoryShortage();

// One line for stderr when SDL started but too few descriptors were free for every connection; empty when
// there were enough.
std::string DescriptorWarning(int freeBefore);

// Why the screen cannot show the program's windows: a colour depth under 15 bits a pixel (an 8-bit
// screen has a palette, which SDL's window surface cannot use); empty when it can. sdlFormat is the
// desktop's pixel format as SDL reports it; depth the screen's own, 0 if unknown.
std::string DepthShortage(unsigned sdlFormat, int depth, const std::string& displayName);

// The X screen's depth through the display's own connection (sdl_x11.h); 0 without one.
int X11ScreenDepth();

}   // namespace display::sdllimits
