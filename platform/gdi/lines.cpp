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
    // The points of one row of the 1-pixel line (its end point left out) form a run; the line is
    // monotone, so a run is its first and last point. The walk takes max(dx, dy) steps.
    {
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy, x = x0, y = y0, runStart = x0, px = x0;
        auto keep = [&](int row, int a, int b) {
            const unsigned i = static_cast<unsigned>(row - runFirst);
            if (i < static_cast<unsigned>(runRows)) runLo[i] = std::min(a, b), runHi[i] = std::max(a, b);
        };
        for (int n = std::max(dx, -dy); n > 0; --n) {
            px = x;
            const int e2 = 2 * err;
            if (e2 >= dy) err += dy, x += sx;
            if (e2 <= dx) {
                err += dx;
                keep(y, runStart, px);
                y += sy;
                runStart = x;
            }
        }
        if (runStart != x) keep(y, runStart, px);   // the last row's run, when the end point shares its row
    }
    // Per output row the covered columns form one interval: the union of w consecutive runs, widened
    // by the square. Empty stays empty (low end above high end).
    if (w == 1) {
        for (int r = 0; r < rows; ++r) minX[r] = runLo[r], maxX[r] = runHi[r] + 1;
    } else if (w == 2) {
        for (int r = 0; r < rows; ++r)
            minX[r] = std::min(runLo[r], runLo[r + 1]) - 1, maxX[r] = std::max(runHi[r], runHi[r + 1]) + 1;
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
