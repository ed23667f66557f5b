// SPDX-License-Identifier: MIT
// Clip regions: a set of non-overlapping rectangles (surface coordinates, right and bottom exclusive)
// with the few set operations clipping needs.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/types.h"

namespace gdi {

// The rectangles of a region. Most regions are a rectangle or a few: up to INLINE are kept in the list
// itself, so making, copying and clipping them takes no memory from the heap; more go to a vector.
class TRectList {
public:
    static constexpr size_t INLINE = 4;
    void push_back(const RECT& r);
    void clear();
    const RECT* begin() const { return more.empty() ? local : more.data(); }
    const RECT* end() const { return begin() + count; }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const RECT& front() const { return *begin(); }

private:
    RECT local[INLINE] = {};
    std::vector<RECT> more;   // all of them, once there are more than INLINE
    size_t count = 0;
};

class TRegion {
public:
    TRegion() = default;
    explicit TRegion(const RECT& r);
    void Intersect(const RECT& r);
    void Intersect(const TRegion& other);
    void Subtract(const RECT& r);
    void Unite(const RECT& r);
    bool Contains(int x, int y) const;
    bool IsEmpty() const { return rects.empty(); }
    RECT Bounds() const;
    const TRectList& Rects() const { return rects; }

private:
    TRectList rects;
};

}   // namespace gdi
