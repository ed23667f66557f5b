// SPDX-License-Identifier: MIT
// Pixel surfaces: a 32-bit RGB framebuffer and its dirty list, for the window layer and the displays.
// The program never uses this header; it draws through gdi.h only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/dirty_list.h"
#include "platform/gdi/pixel_memory.h"
#include "platform/types.h"

namespace gdi {

// Pixels are 0x00RRGGBB, row-major, top row first.
class TSurface {
public:
    TSurface(int width, int height, uint32_t fill = 0);
    TSurface(const TSurface& other);   // a copy has pixels of its own, even of lent ones
    TSurface& operator=(const TSurface& other);
    int Width() const { return width; }
    int Height() const { return height; }
    // The pixels are made at first use: a window sized twice before it is drawn fills its memory once.
    uint32_t* Pixels() { return Made(); }
    const uint32_t* Pixels() const { return Made(); }
    uint32_t At(int x, int y) const { return Made()[static_cast<size_t>(y) * width + x]; }
    bool HasPixels() const { return lent || !pixels.Empty(); }   // made (or lent) already, not at first use
    // Keeps what fits, top left, and marks all of it dirty. False when the memory for the new size cannot
    // be had: the surface then keeps its old size and pixels. Lent memory is given up for memory of its own.
    bool Resize(int newWidth, int newHeight, uint32_t fill = 0);

    // Memory a display lends: the window's own pixels, Width() x Height() of them in this layout, so the
    // surface draws where the desktop shows and keeps no copy. What was drawn so far moves there (or the
    // fill colour, where nothing was). The memory stays the display's: Own() gives it up, copying the
    // pixels into memory of the surface's own, before the display may take it back.
    void Lend(uint32_t* memory);
    void Own();
    const uint32_t* LentMemory() const { return lent; }   // null when the pixels are the surface's own

    // The boxes changed since the display last took them.
    static constexpr int DIRTY_BAND = TDirtyList::BAND_ROWS;
    void MarkDirty(const RECT& r);   // clipped to the surface
    // MarkDirty for a box known to lie on the surface and within one band (a slanted line's boxes).
    void MarkBandDirty(int left, int top, int right, int bottom) { dirty.AddBandBox(left, top, right, bottom); }
    std::vector<RECT> TakeDirty();                                // merged, and cleared
    void TakeDirty(std::vector<RECT>& out) { dirty.Take(out); }   // the same into out (its storage reused)
    bool HasDirty() const { return !dirty.Empty(); }

private:
    void Make() const;   // the pixels, in the fill colour
    uint32_t* Made() const {
        if (lent) return lent;
        if (pixels.Empty() && width > 0 && height > 0) Make();
        return pixels.Data();
    }

    int width;
    int height;
    uint32_t fill;                // the colour of pixels not made yet
    mutable TPixelBlock pixels;   // empty until first used, or while lent
    uint32_t* lent = nullptr;     // the display's memory, while lent
    TDirtyList dirty;
};

// Colour conversion between COLORREF (0x00BBGGRR) and surface pixels (0x00RRGGBB).
constexpr uint32_t PixelOf(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
constexpr COLORREF ColorOf(uint32_t p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }

}   // namespace gdi
