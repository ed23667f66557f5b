// SPDX-License-Identifier: MIT
// The program's cursors on Wayland, drawn at the output's scale. SDL 2.26 gives a cursor of its own
// pixels a buffer of scale 1, which a compositor at scale 2 enlarges with in-between tones; here the
// cursor is a surface of ours with a buffer of the output's scale, set through a pointer of ours on SDL's
// connection (an event queue of our own, read whenever SDL reads). The desktop's arrow stays SDL's.
// libwayland-client is opened at run time, as SDL opens it; on X11 none of this is used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace display::sdlwayland {

// Binds what the cursor needs on SDL's connection (a wl_display). False when it cannot: libwayland-client,
// a compositor, a shared-memory pool or a seat missing; SDL's cursors are used then.
bool Open(void* wlDisplay);
void Close();
bool IsOpen();

// The surfaces (wl_surface) of the program's windows: the cursor shows over these only.
void Watch(void* wlSurface);
void Forget(void* wlSurface);

// Shows a picture as the cursor over the watched surfaces: width x height pixels (0xAARRGGBB, row-major)
// for a buffer of scale bufferScale, the hot spot in the surface's points. key names the picture (the
// same key is not made again). Until Hide, SDL must show no cursor of its own.
void Show(const std::string& key, const std::vector<uint32_t>& argb, int width, int height, int bufferScale,
          int hotX, int hotY);
void Hide();

// Handles the events SDL has read for our queue (the pointer entering a surface), and sends our requests.
void Dispatch();

}   // namespace display::sdlwayland
