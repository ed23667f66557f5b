// Pen lines: MoveTo and LineTo. A line covers its start and leaves out its end. A pen w pixels wide
// stamps a w x w square at every point of the 1-pixel line, its top left at (x - w/2, y - w/2); the
// union of the squares is computed first and each pixel is mixed exactly once, so R2_NOT twice restores.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/raster.h"

namespace gdi {

namespace {

// The rows of a pen line, one output row after another, straight from the slope. The 1-pixel line
// steps one point at a time along its major axis; its row m (at y0 + sy m) holds the points at offsets
// [S(m), E(m)] from x0 along the direction of x, both never decreasing with m. Output row Y is covered
// by the squares of the w line rows of a window [k, k + w - 1], so its span is [S(k), E(k + w - 1)]
// widened by the square. Both are floor((a k + b) / c) with their own b, the end's b larger by
// dq c + dr: the end is the start plus dq, plus one when the start's remainder is at least c - dr.
// The start is kept by addition as k steps, so a row costs a few operations and no division. Past
// the ends of the line the sequences run on; the x extent of the whole stroke (the walk's left and
// right) cuts them off, as S below 0 and E beyond the last row's end are exactly what lies outside it.
// Down: y1 < y0, so k falls as the output row grows. XGrows: x0 < x1.
template <bool Down, bool XGrows>
struct TLineRows {
    long long A, StartB, C;   // S(k) = floor((A k + StartB) / C)
    long long KAtTop;         // k of surface row 0
    long long Lo0, Hi0;       // the span is [Lo0 + S, Hi0 + E), or [Lo0 - E, Hi0 - S) when x falls
    long long Dq, Dr;         // E(k + w - 1) - S(k) is Dq, or Dq + 1 by the remainder
    long long Left, Right;    // the x extent of the whole stroke
    long long InnerTop, InnerBottom;   // the surface rows whose window lies inside the line's rows
    // V: the end of the span set by S alone (Lo0 + S, or Hi0 - S when x falls); R: S's remainder,
    // kept as C - 1 - remainder when k falls so that every step has the same form.
    long long V = 0, R = 0, StepQ = 0, StepR = 0, CarryAt = 0, Width = 0;

    void Seek(int y) {
        const long long n = A * (Down ? KAtTop - y : KAtTop + y) + StartB;
        long long q = n / C, r = n % C;
        if (r < 0) r += C, --q;   // floor, not truncation, for numerators below zero
        if (Down) r = C - 1 - r;
        V = XGrows ? Lo0 + q : Hi0 - q, R = r;
        StepQ = A / C, StepR = A % C;
        CarryAt = Down ? Dr : C - Dr;
        Width = Hi0 - Lo0 + Dq;   // the span's width, but for the remainder's one
    }
    // The span [lo, hi) of the current row.
    void Span(long long& lo, long long& hi) const {
        const long long width = Width + (Down ? R < CarryAt : R >= CarryAt);
        if (XGrows) {
            lo = V, hi = V + width;
        } else {
            lo = V - width, hi = V;
        }
    }
    // Moves to the next output row: V moves by the quotient, one more when the remainder wraps.
    void Step() {
        constexpr long long sign = Down == XGrows ? -1 : 1;
        V += sign * StepQ, R += StepR;
        if (R >= C) R -= C, V += sign;
    }
};

// Rows per dirty box: the surface's own bands, so each box lands in one band, where the box of the
// same preview drawn before lies. 16 rows keep a slanted line's boxes narrow (the display copies
// little besides what changed) and few (a full-window diagonal gives about 25).
constexpr int LINE_BAND = TSurface::DIRTY_BAND;

// Mixes the rows [top, bottom) of the line within [left, right) and each clip rectangle, one box per
// band. The spans' ends never fall (or never rise) from one surface row to the next, so a band's box
// is the first row's span joined to the last row's: what lies between is inside it.
template <bool Down, bool XGrows, class M>
void WalkLine(TSurface& surface, const TRegion& clip, TLineRows<Down, XGrows>& rows, int left, int top, int right,
              int bottom, M mix) {
    constexpr bool rightward = XGrows != Down;   // x grows with the surface row
    const long long width = surface.Width();
    for (const RECT& c : clip.Rects()) {
        const long long l = std::max<int>(c.left, left), r = std::min<int>(c.right, right);
        const int t = std::max<int>(c.top, top), b = std::min<int>(c.bottom, bottom);
        if (l >= r || t >= b) continue;
        // Where the stroke is cut by neither the clip's sides nor its own ends, its spans need no
        // clipping and are never empty.
        const bool sidesInside = l <= rows.Left && r >= rows.Right;
        rows.Seek(t);
        uint32_t* row = surface.Pixels() + t * width;
        for (int band = t, bandEnd; band < b; band = bandEnd) {
            bandEnd = std::min(band / LINE_BAND * LINE_BAND + LINE_BAND, b);
            long long firstLo, firstHi, lo = 0, hi = 0;
            rows.Span(firstLo, firstHi);
            uint32_t* const end = row + (bandEnd - band) * width;
            if (sidesInside && band >= rows.InnerTop && bandEnd <= rows.InnerBottom) {
                if (rows.Width >= 4 && rows.Width < 8) {   // spans of Width or Width + 1 pixels: a thin pen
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
            const long long boxLeft = std::max(rightward ? firstLo : lo, l);
            const long long boxRight = std::min(rightward ? hi : firstHi, r);
            if (boxLeft < boxRight)
                surface.MarkBandDirty(static_cast<int>(boxLeft), band, static_cast<int>(boxRight), bandEnd);
        }
    }
}

void DrawLine(TDeviceContext& c, int x0, int y0, int x1, int y1) {
    const TGdiObject* pen = LookupObject(c.Pen);
    if (pen == nullptr || pen->Hollow || c.Rop2 == R2_NOP || c.Surface == nullptr) return;
    if (x0 == x1 && y0 == y1) return;
    const long long w = pen->PenWidth < 1 ? 1 : pen->PenWidth, off = w / 2;
    const long long d = std::abs(x1 - x0), e = std::abs(y1 - y0);
    // The floor sequences, and the offset range [0, eMax] of the whole line, mEnd its last row with a
    // point (the end point itself is left out).
    long long a = 2 * d, startB, endB, cc = 2 * e, eMax;
    int mEnd;
    if (e == 0) {   // one row: offsets 0 .. d - 1
        a = 0, cc = 1, startB = 0, endB = d - 1, eMax = d - 1, mEnd = 0;
    } else if (d >= e) {
        // Every iteration steps x: row m < e ends at offset floor(((2m + 1) d - 1) / 2e) and the next
        // begins one further; the last row ends at d - 1 and is empty when the row before reaches it.
        startB = 2 * e - d - 1;                       // S(k) = E(k - 1) + 1
        endB = d - 1 + 2 * d * (w - 1);               // E(k + w - 1)
        eMax = d - 1;
        mEnd = (((2 * e - 1) * d - 1) / (2 * e) + 1 <= d - 1) ? static_cast<int>(e) : static_cast<int>(e - 1);
    } else {
        // Every iteration steps y: row m < e holds one point, at offset floor((2 d m + e) / 2e); the
        // last row holds only the end point, left out.
        startB = e;
        endB = e + 2 * d * (w - 1);
        eMax = (2 * d * (e - 1) + e) / (2 * e);
        mEnd = static_cast<int>(e - 1);
    }
    // Output rows with a window meeting rows 0 .. mEnd, i.e. k in [1 - w, mEnd].
    const bool down = y1 < y0 || (e == 0);
    const long long yTop = down ? y0 - off - mEnd : y0 - off;
    const long long yEnd = down ? y0 - off + w : y0 - off + w + mEnd;
    // Left and right of the whole stroke: offsets 0 .. eMax widened by the square.
    const long long xLeft = x1 > x0 ? x0 - off : x0 - eMax - off;
    const long long xRight = x1 > x0 ? x0 + eMax - off + w : x0 - off + w;
    const int height = c.Surface->Height(), width = c.Surface->Width();
    const int top = static_cast<int>(std::clamp<long long>(yTop, 0, height));
    const int bottom = static_cast<int>(std::clamp<long long>(yEnd, 0, height));
    const int left = static_cast<int>(std::clamp<long long>(xLeft, 0, width));
    const int right = static_cast<int>(std::clamp<long long>(xRight, 0, width));
    if (top >= bottom || left >= right) return;
    const uint32_t pixel = PixelOf(pen->Colour);
    auto walk = [&](auto rows) {
        rows.A = a, rows.StartB = startB, rows.C = cc;
        rows.Dq = (endB - startB) / cc, rows.Dr = (endB - startB) % cc;   // endB >= startB
        rows.KAtTop = down ? y0 - off : off - w + 1 - y0;
        rows.Left = xLeft, rows.Right = xRight;
        // k in [1, e - w]: the window holds neither the first row (whose start the sequence may put
        // before the line's) nor the last (whose end is the line's end, not the sequence's)
        rows.InnerTop = down ? rows.KAtTop - (e - w) : 1 - rows.KAtTop;
        rows.InnerBottom = down ? rows.KAtTop : e - w + 1 - rows.KAtTop;
        rows.Lo0 = x0 - off, rows.Hi0 = x0 - off + w;
        WithMix(c.Rop2, pixel, [&](auto mix) { WalkLine(*c.Surface, c.Clip, rows, left, top, right, bottom, mix); });
    };
    if (down) {
        if (x1 > x0) walk(TLineRows<true, true>{}); else walk(TLineRows<true, false>{});
    } else {
        if (x1 > x0) walk(TLineRows<false, true>{}); else walk(TLineRows<false, false>{});
    }
}

}  // namespace

}  // namespace gdi

using namespace gdi;

DWORD MoveTo(HDC dc, int x, int y) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr) return 0;
    DWORD previous = MAKELONG(static_cast<WORD>(c->CurX), static_cast<WORD>(c->CurY));
    c->CurX = static_cast<int16_t>(x);
    c->CurY = static_cast<int16_t>(y);
    return previous;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr) return FALSE;
    if (previous) *previous = POINT{static_cast<int16_t>(c->CurX), static_cast<int16_t>(c->CurY)};
    c->CurX = static_cast<int16_t>(x);
    c->CurY = static_cast<int16_t>(y);
    return TRUE;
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
