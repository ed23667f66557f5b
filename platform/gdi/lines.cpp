// SPDX-License-Identifier: MIT
// Pen lines: MoveTo and LineTo, and the fast form of the rule in lines.h, which walks the stroke one
// surface row at a time. lines_by_points.cpp holds the plain form it must equal.
#include "platform/gdi/lines.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/raster.h"

namespace gdi {

namespace {

// The rows of a pen line, one surface row after another, straight from the slope.
//
// The 1-pixel line steps one point at a time along its major axis. Its line row m (the surface row
// y0 + m, or y0 - m when the line rises) holds the points at x offsets [S(m), E(m)] from x0, counted
// towards x1; both never decrease as m grows. A surface row is covered by the squares of the w line
// rows k .. k + w - 1 (its window), so its span is [S(k), E(k + w - 1)], widened by the square. Both
// ends are floor((SlopeNum k + bias) / SlopeDen), each with its own bias; the end's is larger by
// SpreadQuot SlopeDen + SpreadRem, so the end is the start plus SpreadQuot, plus one more when the
// start's remainder is at least SlopeDen - SpreadRem. The start is carried by addition from one row to
// the next, so a row costs a few operations and no division. Past the ends of the line the sequences
// run on; the stroke's own left and right cut them off, as S below 0 and E beyond the last row's end
// are exactly what lies outside the stroke.
//
// The two flags fix the directions at compile time, so the row loops test none. Rising: y1 < y0 (or a
// horizontal line), so k falls as the surface row grows. XGrows: x0 < x1.
template <bool Rising, bool XGrows>
struct TLineRows {
    long long SlopeNum, StartBias, SlopeDen;   // S(k) = floor((SlopeNum k + StartBias) / SlopeDen)
    long long SpreadQuot, SpreadRem;           // E(k + w - 1) - S(k) = SpreadQuot, + 1 by the remainder
    long long RowAtSurfaceTop;                 // k of surface row 0
    long long SquareLeft, SquareRight;         // the pen's square at x0: [x0 - w/2, x0 - w/2 + w)
    long long StrokeLeft, StrokeRight;         // the x extent of the whole stroke
    long long InnerTop, InnerBottom;           // the surface rows whose window lies inside the line's rows

    // The walk, at the current surface row. Edge: the end of the span that S alone sets (SquareLeft + S,
    // or SquareRight - S when x falls). Remainder: S's remainder, kept as SlopeDen - 1 - remainder when
    // the line rises, so that every step adds to it.
    long long Edge = 0, Remainder = 0;
    long long EdgeStep = 0, RemainderStep = 0;   // SlopeNum / SlopeDen and SlopeNum % SlopeDen
    long long WiderFrom = 0;                     // where the remainder makes the span one pixel wider
    long long BaseWidth = 0;                     // the span's width, but for that pixel

    // Puts the walk at surface row y.
    void Seek(int y) {
        const long long n = SlopeNum * (Rising ? RowAtSurfaceTop - y : RowAtSurfaceTop + y) + StartBias;
        long long q = n / SlopeDen, r = n % SlopeDen;
        if (r < 0) r += SlopeDen, --q;   // floor, not truncation, for numerators below zero
        if (Rising) r = SlopeDen - 1 - r;
        Edge = XGrows ? SquareLeft + q : SquareRight - q, Remainder = r;
        EdgeStep = SlopeNum / SlopeDen, RemainderStep = SlopeNum % SlopeDen;
        WiderFrom = Rising ? SpreadRem : SlopeDen - SpreadRem;
        BaseWidth = SquareRight - SquareLeft + SpreadQuot;
    }
    // The span [lo, hi) of the current row.
    void Span(long long& lo, long long& hi) const {
        const long long width = BaseWidth + (Rising ? Remainder < WiderFrom : Remainder >= WiderFrom);
        if (XGrows) {
            lo = Edge, hi = Edge + width;
        } else {
            lo = Edge - width, hi = Edge;
        }
    }
    // Moves to the next surface row: the edge moves by the quotient, one more when the remainder wraps.
    void Step() {
        constexpr long long sign = Rising == XGrows ? -1 : 1;
        Edge += sign * EdgeStep, Remainder += RemainderStep;
        if (Remainder >= SlopeDen) Remainder -= SlopeDen, Edge += sign;
    }
};

// Rows per dirty box: the surface's own bands, so each box lands in one band, where the box of the
// same preview drawn before lies. 16 rows keep a slanted line's boxes narrow (the display copies
// little besides what changed) and few (a full-window diagonal gives about 25).
constexpr int LINE_BAND = TDirtyList::BAND_ROWS;

// Marks one band's rows [top, bottom) of the stroke dirty, cut to [l, r). The spans' ends never fall (or
// never rise) from one row to the next, so the band's box is its first row's span joined to its last
// row's: what lies between is inside it.
inline void MarkBand(TSurface& surface, bool rightward, long long firstLo, long long firstHi, long long lastLo,
                     long long lastHi, long long l, long long r, int top, int bottom) {
    const long long boxLeft = std::max(rightward ? firstLo : lastLo, l);
    const long long boxRight = std::min(rightward ? lastHi : firstHi, r);
    if (boxLeft < boxRight)
        surface.MarkBandDirty(static_cast<int>(boxLeft), top, static_cast<int>(boxRight), bottom);
}

// Mixes the rows [top, bottom) of the line within [left, right) and each clip rectangle, a band at a time.
template <bool Rising, bool XGrows, class M>
void WalkLine(TSurface& surface, const TRegion& clip, TLineRows<Rising, XGrows>& rows, int left, int top, int right,
              int bottom, M mix) {
    constexpr bool rightward = XGrows != Rising;   // x grows with the surface row
    const long long width = surface.Width();
    for (const RECT& c : clip.Rects()) {
        const long long l = std::max<int>(c.left, left), r = std::min<int>(c.right, right);
        const int t = std::max<int>(c.top, top), b = std::min<int>(c.bottom, bottom);
        if (l >= r || t >= b) continue;
        // Where the stroke is cut by neither the clip's sides nor its own ends, its spans need no
        // clipping and are never empty.
        const bool sidesInside = l <= rows.StrokeLeft && r >= rows.StrokeRight;
        rows.Seek(t);
        uint32_t* row = surface.Pixels() + t * width;
        for (int band = t, bandEnd; band < b; band = bandEnd) {
            bandEnd = std::min(band / LINE_BAND * LINE_BAND + LINE_BAND, b);
            long long firstLo, firstHi, lo = 0, hi = 0;
            rows.Span(firstLo, firstHi);
            uint32_t* const end = row + (bandEnd - band) * width;
            if (sidesInside && band >= rows.InnerTop && bandEnd <= rows.InnerBottom) {
                if (rows.BaseWidth >= 4 && rows.BaseWidth < 8) {   // spans of 4 to 8 pixels: a thin pen
                    for (; row != end; row += width) {
                        rows.Span(lo, hi);
                        rows.Step();
                        MixFew(row + lo, static_cast<int>(hi - lo), mix);
                    }
                } else {
                    for (; row != end; row += width) {
                        rows.Span(lo, hi);
                        rows.Step();
                        MixRun(row + lo, static_cast<int>(hi - lo), mix);
                    }
                }
            } else {
                for (; row != end; row += width) {
                    rows.Span(lo, hi);
                    rows.Step();
                    const long long x0 = std::max(lo, l), x1 = std::min(hi, r);
                    if (x0 < x1) MixRun(row + x0, static_cast<int>(x1 - x0), mix);
                }
            }
            MarkBand(surface, rightward, firstLo, firstHi, lo, hi, l, r, band, bandEnd);
        }
    }
}

}   // namespace

void DrawLine(TDeviceContext& c, int x0, int y0, int x1, int y1) {
    const TGdiObject* pen = LookupObject(c.Pen);
    if (pen == nullptr || pen->Hollow || c.Rop2 == R2_NOP || c.Surface == nullptr) return;
    if (x0 == x1 && y0 == y1) return;
    const long long w = pen->PenWidth < 1 ? 1 : pen->PenWidth, off = w / 2;
    const long long dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    // The start and end sequences (S and E of TLineRows, by their biases), the offset range
    // [0, lastOffset] of the whole line, and lastRow, its last line row with a point (the end point
    // itself is left out).
    long long slopeNum = 2 * dx, slopeDen = 2 * dy, startBias, endBias, lastOffset;
    int lastRow;
    if (dy == 0) {   // one row: offsets 0 .. dx - 1
        slopeNum = 0, slopeDen = 1, startBias = 0, endBias = dx - 1, lastOffset = dx - 1, lastRow = 0;
    } else if (dx >= dy) {
        // Every point steps x: row m < dy ends at offset floor(((2m + 1) dx - 1) / 2dy) and the next
        // begins one further; the last row ends at dx - 1 and is empty when the row before reaches it.
        startBias = 2 * dy - dx - 1;           // S(k) = E(k - 1) + 1
        endBias = dx - 1 + 2 * dx * (w - 1);   // E(k + w - 1)
        lastOffset = dx - 1;
        lastRow =
            (((2 * dy - 1) * dx - 1) / (2 * dy) + 1 <= dx - 1) ? static_cast<int>(dy) : static_cast<int>(dy - 1);
    } else {
        // Every point steps y: row m < dy holds one point, at offset floor((2 dx m + dy) / 2dy); the
        // last row holds only the end point, left out.
        startBias = dy;
        endBias = dy + 2 * dx * (w - 1);
        lastOffset = (2 * dx * (dy - 1) + dy) / (2 * dy);
        lastRow = static_cast<int>(dy - 1);
    }
    // Surface rows with a window meeting line rows 0 .. lastRow, i.e. k in [1 - w, lastRow].
    const bool rising = y1 < y0 || (dy == 0);
    const long long yTop = rising ? y0 - off - lastRow : y0 - off;
    const long long yEnd = rising ? y0 - off + w : y0 - off + w + lastRow;
    // Left and right of the whole stroke: offsets 0 .. lastOffset widened by the square.
    const long long xLeft = x1 > x0 ? x0 - off : x0 - lastOffset - off;
    const long long xRight = x1 > x0 ? x0 + lastOffset - off + w : x0 - off + w;
    const int height = c.Surface->Height(), width = c.Surface->Width();
    const int top = static_cast<int>(std::clamp<long long>(yTop, 0, height));
    const int bottom = static_cast<int>(std::clamp<long long>(yEnd, 0, height));
    const int left = static_cast<int>(std::clamp<long long>(xLeft, 0, width));
    const int right = static_cast<int>(std::clamp<long long>(xRight, 0, width));
    if (top >= bottom || left >= right) return;
    const uint32_t pixel = PixelOf(pen->Colour);
    auto walk = [&](auto rows) {
        rows.SlopeNum = slopeNum, rows.StartBias = startBias, rows.SlopeDen = slopeDen;
        rows.SpreadQuot = (endBias - startBias) / slopeDen, rows.SpreadRem = (endBias - startBias) % slopeDen;
        rows.RowAtSurfaceTop = rising ? y0 - off : off - w + 1 - y0;
        rows.StrokeLeft = xLeft, rows.StrokeRight = xRight;
        // k in [1, dy - w]: the window holds neither the first row (whose start the sequence may put
        // before the line's) nor the last (whose end is the line's end, not the sequence's)
        rows.InnerTop = rising ? rows.RowAtSurfaceTop - (dy - w) : 1 - rows.RowAtSurfaceTop;
        rows.InnerBottom = rising ? rows.RowAtSurfaceTop : dy - w + 1 - rows.RowAtSurfaceTop;
        rows.SquareLeft = x0 - off, rows.SquareRight = x0 - off + w;
        WithMix(c.Rop2, pixel,
                [&](auto mix) { WalkLine(*c.Surface, c.Clip, rows, left, top, right, bottom, mix); });
    };
    if (rising) {
        if (x1 > x0)
            walk(TLineRows<true, true>{});
        else
            walk(TLineRows<true, false>{});
    } else {
        if (x1 > x0)
            walk(TLineRows<false, true>{});
        else
            walk(TLineRows<false, false>{});
    }
}

}   // namespace gdi

using namespace gdi;

DWORD MoveTo(HDC dc, int x, int y) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr) return 0;
    DWORD previous = MAKELONG(static_cast<WORD>(c->CurX), static_cast<WORD>(c->CurY));
    c->CurX = static_cast<int16_t>(x);
    c->CurY = static_cast<int16_t>(y);
    return previous;
}

BOOL LineTo(HDC dc, int x, int y) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr) return FALSE;
    x = static_cast<int16_t>(x);
    y = static_cast<int16_t>(y);
    DrawLine(*c, c->CurX + c->Origin.x, c->CurY + c->Origin.y, x + c->Origin.x, y + c->Origin.y);
    c->CurX = x;
    c->CurY = y;
    return TRUE;
}
