// Pixel surfaces: a 32-bit RGB framebuffer plus the list of areas changed since the display last took it.
// Drawing itself lives in the primitives; this file only holds pixels and dirty rectangles.
#include "platform/gdi/surface.h"

#include <algorithm>
#include <new>

namespace gdi {

namespace {

constexpr size_t DIRTY_LIMIT = 64;  // beyond this many tall boxes, one bounding box is cheaper
constexpr size_t SMALL_LIST = 16;   // taken lists this short are merged exhaustively: it costs little

long Area(const RECT& r) { return long(r.right - r.left) * (r.bottom - r.top); }

RECT Union(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Merges rectangles whose bounding box wastes little, pass after pass until none qualify.
void MergeExhaustively(std::vector<RECT>& list) {
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = i + 1; j < list.size();) {
                if (MergeIfCheap(list[i], list[j])) {
                    list[j] = list.back();
                    list.pop_back();
                    merged = true;
                } else {
                    ++j;
                }
            }
    }
}

}  // namespace

TSurface::TSurface(int w, int h, uint32_t fill)
    : width(std::max(w, 0)), height(std::max(h, 0)), fill(fill),
      bands((height + DIRTY_BAND - 1) / DIRTY_BAND) {}

bool TSurface::Resize(int newWidth, int newHeight, uint32_t fill) {
    newWidth = std::max(newWidth, 0);
    newHeight = std::max(newHeight, 0);
    if (!pixels.empty()) {   // else nothing was made, so nothing is kept: the new size is made at first use
        std::vector<uint32_t> next;
        try {
            next.assign(static_cast<size_t>(newWidth) * newHeight, fill);
        } catch (const std::bad_alloc&) {
            // No memory for the new size: the surface keeps its size and pixels (what lies beyond them is
            // not drawn), and is shown again whole, since the display's own copy may be gone.
            MarkDirty(RECT{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)});
            return false;
        }
        int w = std::min(width, newWidth);
        for (int y = 0; w > 0 && y < std::min(height, newHeight); ++y)   // nothing to keep at width 0
            std::copy_n(&pixels[static_cast<size_t>(y) * width], w, &next[static_cast<size_t>(y) * newWidth]);
        pixels.swap(next);
    }
    this->fill = fill;
    width = newWidth;
    height = newHeight;
    bands.assign((height + DIRTY_BAND - 1) / DIRTY_BAND, TDirtyBand{});
    dirtyFirst = 0, dirtyLast = -1;
    dirty.clear();
    MarkDirty(RECT{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)});
    return true;
}

void TSurface::AddToBand(TDirtyBand& band, const RECT& r) {
    for (int i = band.Count; i-- > 0;)   // the latest first: the next cell of a row of text
        if (MergeIfCheap(band.Boxes[i], r)) return;
    if (band.Count < BAND_BOXES) {
        band.Boxes[band.Count++] = r;
        return;
    }
    int best = 0;
    long bestGrowth = 0;
    for (int i = 0; i < BAND_BOXES; ++i) {
        const long growth = Area(Union(band.Boxes[i], r)) - Area(band.Boxes[i]);
        if (i == 0 || growth < bestGrowth) best = i, bestGrowth = growth;
    }
    band.Boxes[best] = Union(band.Boxes[best], r);
}

void TSurface::MarkDirty(const RECT& r) {
    RECT c{std::max<int16_t>(r.left, 0), std::max<int16_t>(r.top, 0),
           static_cast<int16_t>(std::min<int>(r.right, width)), static_cast<int16_t>(std::min<int>(r.bottom, height))};
    if (c.left >= c.right || c.top >= c.bottom) return;
    if ((c.bottom - 1) / DIRTY_BAND == c.top / DIRTY_BAND) {
        MarkBandDirty(c.left, c.top, c.right, c.bottom);
        return;
    }
    if (!dirty.empty()) {
        // Joined to the last tall box when that loses nothing: one holds the other, or they share a
        // full side and touch (the next cell of a column or of a row of text).
        RECT& last = dirty.back();
        if (c.left >= last.left && c.right <= last.right && c.top >= last.top && c.bottom <= last.bottom) return;
        if (c.left <= last.left && c.right >= last.right && c.top <= last.top && c.bottom >= last.bottom) {
            last = c;
            return;
        }
        if (c.left == last.left && c.right == last.right && c.top <= last.bottom && c.bottom >= last.top) {
            last.top = std::min(last.top, c.top), last.bottom = std::max(last.bottom, c.bottom);
            return;
        }
        if (c.top == last.top && c.bottom == last.bottom && c.left <= last.right && c.right >= last.left) {
            last.left = std::min(last.left, c.left), last.right = std::max(last.right, c.right);
            return;
        }
    }
    if (dirty.size() >= DIRTY_LIMIT) {
        RECT u = c;
        for (const RECT& d : dirty) u = Union(u, d);
        dirty.assign(1, u);
        return;
    }
    dirty.push_back(c);
}

std::vector<RECT> TSurface::TakeDirty() {
    std::vector<RECT> out;
    TakeDirty(out);
    return out;
}

void TSurface::TakeDirty(std::vector<RECT>& out) {
    // The tall boxes, merged where cheap (a diagonal line stays a chain of small boxes instead of
    // becoming the box of the whole surface), then the bands' boxes after them.
    out.clear();
    out.swap(dirty);   // the buffers change places: neither allocates once grown
    MergeExhaustively(out);
    const size_t tall = out.size();
    if (dirtyFirst <= dirtyLast) {
        out.resize(tall + size_t(dirtyLast - dirtyFirst + 1) * BAND_BOXES);   // room for every band box
        RECT* const o = out.data();
        size_t n = tall;
        for (TDirtyBand *band = &bands[dirtyFirst], *end = &bands[dirtyLast] + 1; band != end; ++band) {
            for (int i = 0; i < band->Count; ++i) {
                // A box continues one of the last few taken that ends on its top row (the band
                // above's), when that is cheap: a vertical line or a column of boxes becomes one.
                const RECT box = band->Boxes[i];
                bool joined = false;
                for (size_t j = n, from = n - std::min(n - tall, size_t(BAND_BOXES)); j-- > from && !joined;) {
                    if (o[j].bottom == box.top) joined = MergeIfCheap(o[j], box);
                }
                if (!joined) o[n++] = box;
            }
            band->Count = 0;
        }
        out.resize(n);
    }
    dirtyFirst = 0, dirtyLast = -1;
    if (out.size() > tall && out.size() <= SMALL_LIST) MergeExhaustively(out);   // a short list: all with all
}

}  // namespace gdi
