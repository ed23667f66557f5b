// SPDX-License-Identifier: MIT
// Pixel surfaces: the pixels, made at first use, and resizing that keeps what fits. Drawing lives in the
// primitives, the dirty boxes in dirty_list.cpp.
#include "platform/gdi/surface.h"

#include <algorithm>
#include <new>

namespace gdi {

TSurface::TSurface(int w, int h, uint32_t fill)
    : width(std::max(w, 0)), height(std::max(h, 0)), fill(fill), dirty(height) {}

TSurface::TSurface(const TSurface& other)
    : width(other.width),
      height(other.height),
      fill(other.fill),
      pixels(other.lent ? TPixelBlock(other.lent, static_cast<size_t>(other.width) * other.height) : other.pixels),
      dirty(other.dirty) {}

void TSurface::Make() const {
    const size_t count = static_cast<size_t>(width) * height;
    TPixelBlock made(count);
    FillPixels(made.Data(), count, fill);
    pixels.Swap(made);
}

TSurface& TSurface::operator=(const TSurface& other) {
    if (this == &other) return *this;
    TSurface copy(other);
    width = copy.width;
    height = copy.height;
    fill = copy.fill;
    pixels.Swap(copy.pixels);
    lent = nullptr;
    dirty = copy.dirty;
    return *this;
}

void TSurface::Lend(uint32_t* memory) {
    if (!memory || width <= 0 || height <= 0) return;
    const size_t count = static_cast<size_t>(width) * height;
    if (lent)
        std::copy_n(lent, count, memory);
    else if (!pixels.Empty())
        std::copy_n(pixels.Data(), count, memory);
    else
        FillPixels(memory, count, fill);
    lent = memory;
    pixels = TPixelBlock();   // its memory goes back now
}

void TSurface::Own() {
    if (!lent) return;
    pixels = TPixelBlock(lent, static_cast<size_t>(width) * height);
    lent = nullptr;
}

bool TSurface::Resize(int newWidth, int newHeight, uint32_t fill) {
    newWidth = std::max(newWidth, 0);
    newHeight = std::max(newHeight, 0);
    if (lent || !pixels.Empty()) {   // else nothing was made, so nothing is kept: the new size is made at first use
        const uint32_t* old = Made();
        TPixelBlock next;
        try {
            next = TPixelBlock(static_cast<size_t>(newWidth) * newHeight);
        } catch (const std::bad_alloc&) {
            // No memory for the new size: the surface keeps its size and pixels (what lies beyond them is
            // not drawn), and is shown again whole, since the display's own copy may be gone. Lent memory
            // is kept too: the display takes it back only once the surface owns its pixels.
            MarkDirty(RECT{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)});
            return false;
        }
        FillPixels(next.Data(), static_cast<size_t>(newWidth) * newHeight, fill);
        int w = std::min(width, newWidth);
        for (int y = 0; w > 0 && y < std::min(height, newHeight); ++y)   // nothing to keep at width 0
            std::copy_n(&old[static_cast<size_t>(y) * width], w, &next.Data()[static_cast<size_t>(y) * newWidth]);
        pixels.Swap(next);
        lent = nullptr;
    }
    this->fill = fill;
    width = newWidth;
    height = newHeight;
    dirty.Reset(height);
    MarkDirty(RECT{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)});
    return true;
}

void TSurface::MarkDirty(const RECT& r) {
    const RECT c{std::max<int16_t>(r.left, 0), std::max<int16_t>(r.top, 0),
                 static_cast<int16_t>(std::min<int>(r.right, width)),
                 static_cast<int16_t>(std::min<int>(r.bottom, height))};
    if (c.left >= c.right || c.top >= c.bottom) return;
    dirty.Add(c);
}

std::vector<RECT> TSurface::TakeDirty() {
    std::vector<RECT> out;
    dirty.Take(out);
    return out;
}

}   // namespace gdi
