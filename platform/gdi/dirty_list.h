// SPDX-License-Identifier: MIT
// The dirty list of a surface: the boxes changed since the display last took them, kept merged where
// merging costs little to present. Not the pixels: TSurface owns one of these beside its pixels.
#pragma once

#include <vector>

#include "platform/types.h"

namespace gdi {

// Slack of MergeIfCheap: one cell's area, so two cells merge when close but a frame's far sides, or
// the band boxes of a slanted line one above the other, stay apart.
constexpr long MERGE_SLACK = 256;

// Widens into to cover r when their bounding box costs little more to present than the two apart.
inline bool MergeIfCheap(RECT& into, const RECT& r) {
    const int l = into.left < r.left ? into.left : r.left, rt = into.right > r.right ? into.right : r.right;
    if (into.top == r.top && into.bottom == r.bottom) {   // the same rows: only the widths count
        const long rows = into.bottom - into.top;
        if ((rt - l) * rows > ((into.right - into.left) + (r.right - r.left)) * rows + MERGE_SLACK) return false;
        into.left = static_cast<int16_t>(l), into.right = static_cast<int16_t>(rt);
        return true;
    }
    const int t = into.top < r.top ? into.top : r.top, b = into.bottom > r.bottom ? into.bottom : r.bottom;
    const long apart =
        long(into.right - into.left) * (into.bottom - into.top) + long(r.right - r.left) * (r.bottom - r.top);
    if (long(rt - l) * (b - t) > apart + MERGE_SLACK) return false;
    into =
        RECT{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(rt), static_cast<int16_t>(b)};
    return true;
}

// A box within one band of BAND_ROWS rows (from row 0) is kept with its band, among a few boxes of the
// band's rows: boxes drawn on the same rows (a preview erased and drawn again) meet without a search,
// and taking them walks the bands once, joining each band's boxes to the ones above they continue.
// Taller boxes (cells, windows, a frame's sides) go to a plain list.
class TDirtyList {
public:
    static constexpr int BAND_ROWS = 16;

    explicit TDirtyList(int height = 0) { Reset(height); }
    void Reset(int height);   // empty, for a surface of height rows
    // A box on the surface, not empty (the caller clips it).
    void Add(const RECT& r);
    // The same for a box known to lie within one band (a slanted line's boxes): no test of its height.
    void AddBandBox(int left, int top, int right, int bottom);
    // Every box, merged where cheap, into out (its storage reused); the list is then empty.
    void Take(std::vector<RECT>& out);
    bool Empty() const { return tall.empty() && firstBand > lastBand; }

private:
    static constexpr int BAND_BOXES = 4;   // when full, a new box widens the box it grows least
    struct TBand {
        int Count = 0;
        RECT Boxes[BAND_BOXES];
    };
    void AddToBand(TBand& band, const RECT& r);   // a band that holds boxes already
    void AddTall(const RECT& r);

    std::vector<RECT> tall;             // boxes over more than one band
    std::vector<TBand> bands;           // (height + BAND_ROWS - 1) / BAND_ROWS
    int firstBand = 0, lastBand = -1;   // the bands that may hold boxes
};

inline void TDirtyList::AddBandBox(int left, int top, int right, int bottom) {
    const RECT r{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                 static_cast<int16_t>(bottom)};
    const int b = top / BAND_ROWS;
    TBand& band = bands[b];
    if (band.Count == 0) {
        band.Boxes[0] = r, band.Count = 1;
        if (firstBand > lastBand) {
            firstBand = lastBand = b;
        } else {
            firstBand = b < firstBand ? b : firstBand, lastBand = b > lastBand ? b : lastBand;
        }
        return;
    }
    AddToBand(band, r);
}

inline void TDirtyList::Add(const RECT& r) {
    if ((r.bottom - 1) / BAND_ROWS == r.top / BAND_ROWS) {
        AddBandBox(r.left, r.top, r.right, r.bottom);
        return;
    }
    AddTall(r);
}

}   // namespace gdi
