// SPDX-License-Identifier: MIT
// Single pixels and masked images (cursors and icons composed onto a surface).
#include "platform/gdi/masked_image.h"
#include "platform/gdi/raster.h"

using namespace gdi;

// Reads, writes and composes pixels on the surface behind a device context handle. Each function
// looks up the context and adds its origin to get surface coordinates. Single pixels are tested
// against the surface bounds and the clip, and a refused one gives CLR_INVALID; masked images are
// instead drawn in the pieces that ForEachClip hands back.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr) return CLR_INVALID;
    x += c->Origin.x;
    y += c->Origin.y;
    TRaster raster(*c);
    if (!raster.Usable() || x < 0 || y < 0 || x >= raster.Surface()->Width() || y >= raster.Surface()->Height() ||
        !c->Clip.Contains(x, y))
        return CLR_INVALID;
    raster.Plot(x, y, R2_COPYPEN, PixelOf(colour));
    return colour & 0xFFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr || c->Surface == nullptr) return CLR_INVALID;
    x += c->Origin.x;
    y += c->Origin.y;
    if (x < 0 || y < 0 || x >= c->Surface->Width() || y >= c->Surface->Height() || !c->Clip.Contains(x, y))
        return CLR_INVALID;
    return ColorOf(c->Surface->At(x, y));
}

namespace gdi {

void DrawMaskedImage(HDC dc, int x, int y, int width, int height, const uint8_t* andMask, const uint32_t* colours,
                     const uint8_t* invert) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr || andMask == nullptr || colours == nullptr || width <= 0 || height <= 0) return;
    int sx = x + c->Origin.x, sy = y + c->Origin.y;
    TRaster raster(*c);
    raster.ForEachClip(sx, sy, sx + width, sy + height, [&](int l, int t, int r, int b) {
        TSurface* s = raster.Surface();
        for (int py = t; py < b; ++py) {
            uint32_t* row = s->Pixels() + static_cast<size_t>(py) * s->Width();
            // Source rows and columns count from the image's own corner, not the clipped one, so a
            // cut image stays aligned: with sx = -3, surface column 0 reads source column 3.
            size_t src = static_cast<size_t>(py - sy) * width;
            for (int px = l; px < r; ++px) {
                size_t i = src + (px - sx);
                // The invert array matters only where the AND byte is nonzero; without it those
                // pixels stay as they are. Masking after ~ keeps the top byte zero: 0x00FF0000
                // becomes 0x0000FFFF.
                if (andMask[i] == 0)
                    row[px] = colours[i] & 0xFFFFFF;
                else if (invert && invert[i])
                    row[px] = ~row[px] & 0xFFFFFF;
            }
        }
    });
}

}   // namespace gdi
