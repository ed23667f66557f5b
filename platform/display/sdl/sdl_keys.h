// SPDX-License-Identifier: MIT
// SDL key codes to the platform's virtual key codes (letters and digits as ASCII capitals).
#pragma once

#include <cstdint>

namespace display::sdlkeys {

int VirtualKeyOf(int32_t sdlKey);   // 0 for a key the platform has no code for

}   // namespace display::sdlkeys
