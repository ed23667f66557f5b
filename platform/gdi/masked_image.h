// SPDX-License-Identifier: MIT
// Masked images (cursors and icons composed onto a surface through a device context).
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace gdi {

// Draws a width x height masked image: where the AND bit is 1 the screen stays (XOR 1 inverts it), where
// it is 0 the colour is drawn. andMask: one byte per pixel (0 or 1); colours: 0x00RRGGBB per pixel.
void DrawMaskedImage(HDC dc, int x, int y, int width, int height, const uint8_t* andMask, const uint32_t* colours,
                     const uint8_t* invert = nullptr);

}   // namespace gdi
