// SPDX-License-Identifier: MIT
// The plain form of a pen line: the rule in lines.h written out point by point, with no cleverness, so
// that the fast form has something simple to equal.
#include <cstdlib>
#include <vector>

#include "platform/gdi/lines.h"
#include "platform/gdi/raster.h"

namespace gdi {

void DrawLineByPoints(TDeviceContext& c, int x0, int y0, int x1, int y1) {
    const TGdiObject* pen = LookupObject(c.Pen);
    if (pen == nullptr || pen->Hollow || c.Rop2 == R2_NOP || c.Surface == nullptr) return;
    TSurface& surface = *c.Surface;
    const int width = surface.Width(), height = surface.Height();
    const int w = pen->PenWidth < 1 ? 1 : pen->PenWidth;
    std::vector<bool> covered(static_cast<size_t>(width) * height);
    // The 1-pixel line: the error-term walk, one point per step, start in, end out.
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy, x = x0, y = y0;
    while (x != x1 || y != y1) {
        const bool near = x > -w && y > -w && x < width + w && y < height + w;   // else its square misses
        for (int i = 0; i < w && near; ++i)
            for (int j = 0; j < w; ++j) {
                const long long px = static_cast<long long>(x) - w / 2 + j,
                                py = static_cast<long long>(y) - w / 2 + i;
                if (px >= 0 && py >= 0 && px < width && py < height) covered[py * width + px] = true;
            }
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
    }
    const uint32_t pixel = PixelOf(pen->Colour);
    uint32_t* const pixels = surface.Pixels();
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            if (covered[static_cast<size_t>(py) * width + px] && c.Clip.Contains(px, py))
                pixels[static_cast<size_t>(py) * width + px] =
                    Mix(c.Rop2, pixel, pixels[static_cast<size_t>(py) * width + px]);
}

}   // namespace gdi
