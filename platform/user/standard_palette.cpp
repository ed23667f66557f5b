// SPDX-License-Identifier: MIT
// The standard 16-colour palette that icon and cursor pictures index, in a file of its own so that the
// build tools drawing the icon's PNG files (tools/icon_png.cpp, also built for the host by the page's
// build) need nothing else of the window layer.
#include "platform/user/resources.h"

namespace user {

const uint32_t STANDARD_PALETTE[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

}   // namespace user
