// SPDX-License-Identifier: MIT
// Keeps Xlib's event queue on SDL's connection short while a burst of input arrives (another client
// sending a hundred thousand key taps at once), so that SDL works the burst off in time that grows with
// its size. SDL 2.26 scans the whole of Xlib's queue at every key release (to tell the server's key
// repeat from a real release), and Xlib reads everything the server has sent into that queue: a burst of
// n taps cost n * n steps. Here, once the queue holds more than a few hundred events, the keyboard's
// events (keys, focus changes, keymap state) are held aside as they are read, in their order, and handed
// back to Xlib a batch at a time whenever SDL has worked off the last. Other events (the pointer's,
// exposure, window changes, selection requests) pass at once, so a click acts during the burst.
// Nothing is dropped. Does nothing on other video drivers or without libX11's calls.
#pragma once

#include <cstddef>

namespace display::sdlx11 {

// Installs the holding on SDL's own X connection (its Display*); once per connection.
void KeepInputQueueShort(void* sdlDisplay);

// Input is held back now (more will come from Xlib once SDL's queue is empty).
bool HoldsInput();

// Call when SDL has no event left to hand out: gives Xlib the next batch of held input, if its own
// queue is empty (otherwise SDL has events to take first). True while input is still held back, so
// the caller polls SDL again instead of waiting.
bool ReleaseHeldInput();

// For tests: how many input events are held back now, and the most ever held at once.
size_t HeldInputCount();
size_t MostInputHeld();

}   // namespace display::sdlx11
