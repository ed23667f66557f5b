// Pixel surfaces: a 32-bit RGB framebuffer plus the list of areas changed since the display last took it.
// Drawing itself lives in the primitives; this file only holds pixels and dirty rectangles.
#include "platform/gdi/surface.h"

#include <algorithm>

namespace gdi {

namespace {

constexpr size_t DIRTY_LIMIT = 64;   // beyond this many rectangles, one bounding box is cheaper

RECT Union(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// True when a and b together form exactly their bounding rectangle (one contains the other, or they
// share a full side and touch), so merging loses nothing.
bool MergesExactly(const RECT& a, const RECT& b) {
    RECT u = Union(a, b);
    auto same = [](const RECT& x, const RECT& y) {
        return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
    };
    if (same(u, a) || same(u, b)) return true;
    if (a.top == b.top && a.bottom == b.bottom) return a.left <= b.right && b.left <= a.right;
    if (a.left == b.left && a.right == b.right) return a.top <= b.bottom && b.top <= a.bottom;
    return false;
}

}  // namespace

TSurface::TSurface(int w, int h, uint32_t fill)
    : width(std::max(w, 0)), height(std::max(h, 0)), pixels(static_cast<size_t>(width) * height, fill) {}

void TSurface::Resize(int newWidth, int newHeight, uint32_t fill) {
    newWidth = std::max(newWidth, 0);
    newHeight = std::max(newHeight, 0);
    std::vector<uint32_t> next(static_cast<size_t>(newWidth) * newHeight, fill);
    int w = std::min(width, newWidth);
    for (int y = 0; w > 0 && y < std::min(height, newHeight); ++y)   // nothing to keep at width 0
        std::copy_n(&pixels[static_cast<size_t>(y) * width], w, &next[static_cast<size_t>(y) * newWidth]);
    pixels.swap(next);
    width = newWidth;
    height = newHeight;
    dirty.clear();
    MarkDirty(RECT{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)});
}

void TSurface::MarkDirty(const RECT& r) {
    RECT c{std::max<int16_t>(r.left, 0), std::max<int16_t>(r.top, 0),
           static_cast<int16_t>(std::min<int>(r.right, width)), static_cast<int16_t>(std::min<int>(r.bottom, height))};
    if (c.left >= c.right || c.top >= c.bottom) return;
    if (!dirty.empty()) {
        // The common cases first: inside the last rectangle, or extending it by a neighbouring cell.
        RECT& last = dirty.back();
        if (c.left >= last.left && c.right <= last.right && c.top >= last.top && c.bottom <= last.bottom) return;
        if (c.left == last.left && c.right == last.right && c.top <= last.bottom && c.bottom >= last.top) {
            last.top = std::min(last.top, c.top), last.bottom = std::max(last.bottom, c.bottom);
            return;
        }
    }
    if (!dirty.empty() && MergesExactly(dirty.back(), c)) {
        dirty.back() = Union(dirty.back(), c);
        return;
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
    // Merge rectangles whose bounding box wastes little, pass after pass until none qualify. A diagonal
    // line stays a chain of small boxes instead of becoming the box of the whole surface.
    out.clear();
    out.swap(dirty);   // the two buffers change places: neither allocates once grown
    // Boxes on the same rows first (a preview erased and drawn again gives such pairs): a cheap test
    // that leaves the full pass below fewer boxes.
    for (size_t i = 0; i < out.size(); ++i)
        for (size_t j = i + 1; j < out.size();) {
            if (out[j].top == out[i].top && out[j].bottom == out[i].bottom && MergeIfCheap(out[i], out[j])) {
                out[j] = out.back();
                out.pop_back();
            } else {
                ++j;
            }
        }
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < out.size(); ++i)
            for (size_t j = i + 1; j < out.size();) {
                if (MergeIfCheap(out[i], out[j])) {
                    out[j] = out.back();
                    out.pop_back();
                    merged = true;
                } else {
                    ++j;
                }
            }
    }
}

}  // namespace gdi
