// Pen lines: MoveTo and LineTo. A line covers its start and leaves out its end. A pen w pixels wide
// stamps a w x w square at every point of the 1-pixel line, its top left at (x - w/2, y - w/2); the
// union of the squares is computed first and each pixel is mixed exactly once, so R2_NOT twice restores.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/raster.h"

namespace gdi {

namespace {

// Scratch tables kept between calls (drawing happens on one thread): a line allocates nothing once they
// have grown to the tallest line drawn.
std::vector<int>& Scratch() {
    static std::vector<int> table;
    return table;
}

// The run of each row of the 1-pixel line from (x0, y0) to (x1, y1), its end point left out, for the
// rows [runFirst, runFirst + runRows) only; other entries are left as they are. The line steps one
// point at a time along its major axis and takes a minor step at iteration k when the error says so;
// that condition solved for k gives each row's run (or each row's single point) by arithmetic, so the
// cost is a few operations per row, not per point.
// Returns the number of rows filled, counted from the first kept line row; they are consecutive.
int LineRuns(int x0, int y0, int x1, int y1, int runFirst, int runRows, int* runLo, int* runHi) {
    const long long d = std::abs(x1 - x0), e = std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // Line rows m = 0 .. e lie at y0 + sy * m; keep those inside the window.
    int mFirst, mLast;
    if (sy > 0) mFirst = runFirst - y0, mLast = runFirst + runRows - 1 - y0;
    else mFirst = y0 - (runFirst + runRows - 1), mLast = y0 - runFirst;
    mFirst = std::max(mFirst, 0);
    mLast = static_cast<int>(std::min<long long>(mLast, e));
    if (mFirst > mLast) return 0;
    int* lo = runLo + (y0 + sy * mFirst - runFirst);
    int* hi = runHi + (y0 + sy * mFirst - runFirst);
    const int di = static_cast<int>(d), ei = static_cast<int>(e);
    if (d >= e) {
        // Every iteration steps x; row m < e ends at offset floor(((2m + 1) d - 1) / 2e), the last row
        // at d - 1 (the end point is left out). Offsets are kept along the direction of x.
        const int twoE = 2 * ei;
        int q = 0, r = 0, prev = -1;   // q, r: the quotient and remainder of row m's numerator
        if (e > 0) {
            const long long num = (2LL * mFirst + 1) * d - 1;
            q = static_cast<int>(num / twoE), r = static_cast<int>(num % twoE);
            if (mFirst > 0) prev = static_cast<int>(((2LL * mFirst - 1) * d - 1) / twoE);
        }
        const int stepQ = e > 0 ? 2 * di / twoE : 0, stepR = e > 0 ? 2 * di % twoE : 0;
        const int lastFull = std::min(mLast, ei - 1);
        int m = mFirst;
        if (sx > 0) {
            for (; m <= lastFull; ++m, lo += sy, hi += sy) {
                *lo = x0 + prev + 1, *hi = x0 + q;   // never empty: d >= e gives each such row a point
                prev = q;
                q += stepQ, r += stepR;
                if (r >= twoE) r -= twoE, ++q;
            }
        } else {
            for (; m <= lastFull; ++m, lo += sy, hi += sy) {
                *lo = x0 - q, *hi = x0 - prev - 1;
                prev = q;
                q += stepQ, r += stepR;
                if (r >= twoE) r -= twoE, ++q;
            }
        }
        if (m == ei && m <= mLast && prev + 1 <= di - 1) {   // the end row, when it holds more than the end
            const int a = x0 + sx * (prev + 1), z = x0 + sx * (di - 1);
            *lo = std::min(a, z), *hi = std::max(a, z);
            ++m;
        }
        return m - mFirst;
    } else {
        // Every iteration steps y: row m < e holds one point, at x offset floor((2 d m + e) / 2e); the
        // last row holds only the end point, left out.
        const int twoE = 2 * ei;
        const long long num = 2 * d * mFirst + e;
        int q = static_cast<int>(num / twoE), r = static_cast<int>(num % twoE);
        const int last = std::min(mLast, ei - 1);
        for (int m = mFirst; m <= last; ++m, lo += sy, hi += sy) {
            *lo = *hi = x0 + sx * q;
            r += 2 * di;
            if (r >= twoE) r -= twoE, ++q;
        }
        return std::max(last - mFirst + 1, 0);
    }
}

void DrawLine(TDeviceContext& c, int x0, int y0, int x1, int y1) {
    const TGdiObject* pen = LookupObject(c.Pen);
    if (pen == nullptr || pen->Hollow || c.Rop2 == R2_NOP || c.Surface == nullptr) return;
    if (x0 == x1 && y0 == y1) return;
    const int w = pen->PenWidth < 1 ? 1 : pen->PenWidth;
    const int off = w / 2;
    // Output rows [first, end): only those on the surface. Output row Y is covered by the squares of the
    // line rows Y + off - (w - 1) .. Y + off, so the line rows kept are [runFirst, runFirst + runRows).
    const int first = std::max(std::min(y0, y1) - off, 0);
    const int end = std::min(std::max(y0, y1) - off + w, c.Surface->Height());
    if (first >= end) return;
    const int rows = end - first, runFirst = first + off - (w - 1), runRows = rows + w - 1;
    std::vector<int>& table = Scratch();
    table.resize(2 * static_cast<size_t>(runRows) + 2 * static_cast<size_t>(rows));
    int* runLo = table.data();
    int* runHi = runLo + runRows;
    int* minX = runHi + runRows;
    int* maxX = minX + rows;
    // Empty runs: a low end far above any high end, by bytes so that it costs one memset each.
    std::memset(runLo, 0x7F, sizeof(int) * static_cast<size_t>(runRows));
    std::memset(runHi, 0x80, sizeof(int) * static_cast<size_t>(runRows));
    const int filled = LineRuns(x0, y0, x1, y1, runFirst, runRows, runLo, runHi);
    // The rows filled, as table indices [fillLow, fillHigh]: the line runs one way, up or down.
    const int firstKept = y0 < y1 ? std::max(runFirst, y0) : std::min(runFirst + runRows - 1, y0);
    const int fillLow = y0 < y1 ? firstKept - runFirst : firstKept - runFirst - filled + 1;
    const int fillHigh = fillLow + filled - 1;
    // Per output row the covered columns form one interval: the union of w consecutive runs, widened
    // by the square. Empty stays empty (low end above high end).
    if (w == 1) {
        for (int r = 0; r < rows; ++r) minX[r] = runLo[r], maxX[r] = runHi[r] + 1;
    } else if (w == 2) {
        // Output row r joins runs r and r + 1. Where both are filled, the line being monotone, the
        // union's ends are one run's low end and the other's high end; elsewhere both ends are compared.
        auto general = [&](int r) {
            minX[r] = std::min(runLo[r], runLo[r + 1]) - 1, maxX[r] = std::max(runHi[r], runHi[r + 1]) + 1;
        };
        const int inFirst = std::max(fillLow, 0), inEnd = std::min(fillHigh, rows);   // r and r + 1 filled
        if (filled < 2 || inFirst >= inEnd) {
            for (int r = 0; r < rows; ++r) general(r);
        } else {
            for (int r = 0; r < inFirst; ++r) general(r);
            if ((x0 < x1) == (y0 < y1)) {   // x grows with the row
                for (int r = inFirst; r < inEnd; ++r) minX[r] = runLo[r] - 1, maxX[r] = runHi[r + 1] + 1;
            } else {
                for (int r = inFirst; r < inEnd; ++r) minX[r] = runLo[r + 1] - 1, maxX[r] = runHi[r] + 1;
            }
            for (int r = inEnd; r < rows; ++r) general(r);
        }
    } else {
        for (int r = 0; r < rows; ++r) {
            int lo = runLo[r], hi = runHi[r];
            for (int i = 1; i < w; ++i) lo = std::min(lo, runLo[r + i]), hi = std::max(hi, runHi[r + i]);
            minX[r] = lo - off;
            maxX[r] = hi - off + w;
        }
    }
    TRaster raster(c);
    raster.Spans(first, minX, maxX, rows, c.Rop2, PixelOf(pen->Colour));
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
