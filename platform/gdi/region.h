// SPDX-License-Identifier: MIT
// Clip regions: a set of non-overlapping rectangles (surface coordinates, right and bottom exclusive)
// with the few set operations clipping needs.
#pragma once

#include <vector>

#include "platform/types.h"

namespace gdi {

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
    const std::vector<RECT>& Rects() const { return rects; }

private:
    std::vector<RECT> rects;
};

}   // namespace gdi
