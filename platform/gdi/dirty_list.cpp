// SPDX-License-Identifier: MIT
// The dirty list: band boxes, tall boxes, and taking them merged. See dirty_list.h.
#include "platform/gdi/dirty_list.h"

#include <algorithm>

namespace gdi {

namespace {

constexpr size_t TALL_LIMIT = 64;   // beyond this many tall boxes, one bounding box is cheaper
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

}   // namespace

void TDirtyList::Reset(int height) {
    bands.assign((std::max(height, 0) + BAND_ROWS - 1) / BAND_ROWS, TBand{});
    firstBand = 0, lastBand = -1;
    tall.clear();
}

void TDirtyList::AddToBand(TBand& band, const RECT& r) {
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

void TDirtyList::AddTall(const RECT& c) {
    if (!tall.empty()) {
        // Joined to the last tall box when that loses nothing: one holds the other, or they share a
        // full side and touch (the next cell of a column or of a row of text).
        RECT& last = tall.back();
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
    if (tall.size() >= TALL_LIMIT) {
        RECT u = c;
        for (const RECT& d : tall) u = Union(u, d);
        tall.assign(1, u);
        return;
    }
    tall.push_back(c);
}

void TDirtyList::Take(std::vector<RECT>& out) {
    // The tall boxes, merged where cheap (a diagonal line stays a chain of small boxes instead of
    // becoming the box of the whole surface), then the bands' boxes after them.
    out.clear();
    out.swap(tall);   // the buffers change places: neither allocates once grown
    MergeExhaustively(out);
    const size_t tallCount = out.size();
    if (firstBand <= lastBand) {
        out.resize(tallCount + size_t(lastBand - firstBand + 1) * BAND_BOXES);   // room for every band box
        RECT* const o = out.data();
        size_t n = tallCount;
        for (TBand *band = &bands[firstBand], *end = &bands[lastBand] + 1; band != end; ++band) {
            for (int i = 0; i < band->Count; ++i) {
                // A box continues one of the last few taken that ends on its top row (the band
                // above's), when that is cheap: a vertical line or a column of boxes becomes one.
                const RECT box = band->Boxes[i];
                bool joined = false;
                for (size_t j = n, from = n - std::min(n - tallCount, size_t(BAND_BOXES)); j-- > from && !joined;) {
                    if (o[j].bottom == box.top) joined = MergeIfCheap(o[j], box);
                }
                if (!joined) o[n++] = box;
            }
            band->Count = 0;
        }
        out.resize(n);
    }
    firstBand = 0, lastBand = -1;
    if (out.size() > tallCount && out.size() <= SMALL_LIST) MergeExhaustively(out);   // a short list: all with all
}

}   // namespace gdi
