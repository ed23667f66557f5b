// SPDX-License-Identifier: MIT
// One attempt at switching the input method on (sdl_input_method_on.h), made on a thread of its own. An
// input method that is still starting answers only once it is done: Fcitx 5 loads its engines after it
// has taken its name on the bus, and answers nothing meanwhile, for seconds on a busy machine. The
// attempt waits for that answer, and the program's windows go on being served; its end wakes the event
// loop with an SDL event that no other part of the display takes.
#pragma once

#include "platform/display/sdl/sdl_input_method_on.h"

namespace display::sdlime {

// Begins an attempt (none may be under way). Where no thread can be had it is made here and now.
void StartSwitch();

// True once the attempt begun last has ended, with its result; false while it is under way.
bool SwitchEnded(TSwitch& result);

// The display is closing: an attempt still under way ends by itself and wakes nothing.
void ForgetSwitch();

}   // namespace display::sdlime
