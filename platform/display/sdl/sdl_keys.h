// SPDX-License-Identifier: MIT
// SDL key codes to the platform's virtual key codes (letters and digits as ASCII capitals).
#pragma once

#include <cstdint>

namespace display::sdlkeys {

int VirtualKeyOf(int32_t sdlKey);   // 0 for a key the platform has no code for
bool IsModifier(int32_t sdlKey);    // Shift, Control, Alt (left or right)

}   // namespace display::sdlkeys
