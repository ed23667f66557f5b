// SPDX-License-Identifier: MIT
// Clip regions: a set of non-overlapping rectangles with the few set operations clipping needs.
// Not a general region engine: no banding, no coalescing beyond dropping empty pieces.
#include "platform/gdi/region.h"

#include <algorithm>

namespace gdi {

namespace {

bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Rectangles that do not overlap give left >= right or top >= bottom here, so callers test the
// result with Empty before using it.
RECT Meet(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// Appends the parts of a that lie outside b (at most four).
void AppendDifference(const RECT& a, const RECT& b, TRectList& out) {
    RECT m = Meet(a, b);
    if (Empty(m)) {
        out.push_back(a);
        return;
    }
    // The top and bottom strips take a's full width and the side pieces only m's rows, so no two
    // pieces overlap. With a = (0,0,10,10) and b = (2,3,5,6) the pieces are (0,0,10,3),
    // (0,6,10,10), (0,3,2,6) and (5,3,10,6).
    if (a.top < m.top) out.push_back(RECT{a.left, a.top, a.right, m.top});
    if (m.bottom < a.bottom) out.push_back(RECT{a.left, m.bottom, a.right, a.bottom});
    if (a.left < m.left) out.push_back(RECT{a.left, m.top, m.left, m.bottom});
    if (m.right < a.right) out.push_back(RECT{m.right, m.top, a.right, m.bottom});
}

}   // namespace

void TRectList::push_back(const RECT& r) {
    if (more.empty() && count < INLINE) {
        local[count++] = r;
        return;
    }
    // The fifth rectangle moves the list to the vector: begin() reads only the vector once it is
    // non-empty, so the first four must be copied there.
    if (more.empty()) more.assign(local, local + count);
    more.push_back(r);
    ++count;
}

void TRectList::clear() {
    more.clear();
    count = 0;
}

TRegion::TRegion(const RECT& r) {
    if (!Empty(r)) rects.push_back(r);
}

void TRegion::Intersect(const RECT& r) {
    TRectList out;
    for (const RECT& a : rects) {
        RECT m = Meet(a, r);
        if (!Empty(m)) out.push_back(m);
    }
    rects = std::move(out);
}

void TRegion::Intersect(const TRegion& other) {
    TRectList out;
    // Both regions hold disjoint rectangles, so the pairwise overlaps are disjoint too.
    for (const RECT& a : rects)
        for (const RECT& b : other.rects) {
            RECT m = Meet(a, b);
            if (!Empty(m)) out.push_back(m);
        }
    rects = std::move(out);
}

void TRegion::Subtract(const RECT& r) {
    if (Empty(r)) return;
    TRectList out;
    for (const RECT& a : rects) AppendDifference(a, r, out);
    rects = std::move(out);
}

void TRegion::Unite(const RECT& r) {
    if (Empty(r)) return;
    // Cutting r out first keeps the rectangles disjoint; adding one twice leaves it in once.
    Subtract(r);
    rects.push_back(r);
}

bool TRegion::Contains(int x, int y) const {
    for (const RECT& a : rects)
        if (x >= a.left && x < a.right && y >= a.top && y < a.bottom) return true;
    return false;
}

RECT TRegion::Bounds() const {
    if (rects.empty()) return RECT{};
    // Starting from a zero rectangle instead would stretch the bounds to (0, 0).
    RECT u = rects.front();
    for (const RECT& a : rects)
        u = RECT{std::min(u.left, a.left), std::min(u.top, a.top), std::max(u.right, a.right),
                 std::max(u.bottom, a.bottom)};
    return u;
}

}   // namespace gdi
