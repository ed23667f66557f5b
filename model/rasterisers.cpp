// SPDX-License-Identifier: MIT
// The four shape rules and the ellipse's rounding. Lines take their real arithmetic from extended_real.h;
// the ellipse works in doubles with the C library's sine and cosine.
#include "model/rasterisers.h"

#include <cmath>

#include "model/cell_grid.h"

namespace {

// Turns two corner cells into plotted cells, handing each to the plot function at once and keeping
// nothing between calls. The line entries differ only in the slope type they give one shared
// template, while frame and block sort their corners first and then walk integer ranges. The
// ellipse takes its own path in doubles and passes each offset through RoundOffset before
// mirroring it.
int Abs(int v) { return v < 0 ? -v : v; }

// Steps the longer extent cell by cell and asks the slope for the other coordinate. From (0, 0) to
// (4, 2) the slope is 0.5, and truncation gives rows 0, 0, 1, 1, 2.
template <class TSlope>
void PlotLineWith(int16_t x0, int16_t y0, int16_t x1, int16_t y1, PlotFn plot) {
    int sx = x1 - x0 > 0 ? 1 : -1;
    int sy = y1 - y0 > 0 ? 1 : -1;
    int dx = Abs(x1 - x0);
    int dy = Abs(y1 - y0);
    // Must come before a slope is built: equal corners would make its denominator 0.
    if (dx == 0 && dy == 0) return;
    if (dx > dy) {
        // The direction's sign travels in the numerator, because the slope needs a positive
        // denominator.
        TSlope slope(sy * dy, dx);
        for (int i = 0; i <= dx; ++i) plot(static_cast<int16_t>(x0 + sx * i), slope.Coord(i, y0));
    } else {
        TSlope slope(sx * dx, dy);
        for (int i = 0; i <= dy; ++i) plot(slope.Coord(i, x0), static_cast<int16_t>(y0 + sy * i));
    }
}

// T(v): truncation toward zero, narrowed to 16 bits.
int16_t Trunc16(double v) { return static_cast<int16_t>(static_cast<int32_t>(v)); }

}   // namespace

void PlotLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, PlotFn plot) {
    PlotLineWith<xreal::TLineSlope>(x0, y0, x1, y1, plot);
}

void PlotLineSoft(int16_t x0, int16_t y0, int16_t x1, int16_t y1, PlotFn plot) {
    PlotLineWith<xreal::TSoftLineSlope>(x0, y0, x1, y1, plot);
}

#if KIVREL_NATIVE_EXTENDED
void PlotLineNative(int16_t x0, int16_t y0, int16_t x1, int16_t y1, PlotFn plot) {
    PlotLineWith<xreal::TNativeLineSlope>(x0, y0, x1, y1, plot);
}
#endif

void PlotFrame(int16_t x0, int16_t y0, int16_t x1, int16_t y1, PlotFn plot) {
    auto [left, top, right, bottom] = NormalizeCorners(x0, y0, x1, y1);
    // The counter is an int so that a right edge of 32767 still ends the loop.
    for (int i = left; i <= right; ++i) {
        plot(static_cast<int16_t>(i), top);
        plot(static_cast<int16_t>(i), bottom);
    }
    for (int j = top; j <= bottom; ++j) {
        plot(left, static_cast<int16_t>(j));
        plot(right, static_cast<int16_t>(j));
    }
}

void PlotBlock(int16_t x0, int16_t y0, int16_t x1, int16_t y1, PlotFn plot) {
    auto [left, top, right, bottom] = NormalizeCorners(x0, y0, x1, y1);
    for (int i = left; i <= right; ++i) {
        for (int j = top; j <= bottom; ++j) plot(static_cast<int16_t>(i), static_cast<int16_t>(j));
    }
}

void PlotEllipse(int16_t x0, int16_t y0, int16_t x1, int16_t y1, PlotFn plot) {
    int dx = Abs(x1 - x0);
    int dy = Abs(y1 - y0);
    if (dx == 0 && dy == 0) return;
    double xscale = 1.0, yscale = 1.0;
    int r;
    if (dx > dy) {
        yscale = static_cast<double>(dy) / dx;
        r = dx;
    } else {
        xscale = static_cast<double>(dx) / dy;
        r = dy;
    }
    int radius = r / 2;
    // A larger extent of 1 halves to radius 0, and the step below would divide by it.
    if (radius == 0) return;

    double cx = (x0 + x1) / 2.0;
    double cy = (y0 + y1) / 2.0;
    // With columns 0 and 5, cx is 2.5 and the radius 2: the plus side starts from 3 and reaches 5,
    // the minus side truncates 0.5 to 0, so both edges are met.
    int plusCol = static_cast<int>(std::ceil(cx));
    int plusRow = static_cast<int>(std::ceil(cy));
    double step = ELLIPSE_PI / (radius * 2.0);
    double t = 0.0;
    // The angle is accumulated by repeated addition, so the step count (2R or 2R + 1) depends on rounding.
    do {
        int o = RoundOffset((std::cos(t) * radius) * xscale);
        int p = RoundOffset((std::sin(t) * radius) * yscale);
        int16_t colPlus = static_cast<int16_t>(plusCol + o);
        int16_t rowPlus = static_cast<int16_t>(plusRow + p);
        int16_t colMinus = Trunc16(cx - o);
        int16_t rowMinus = Trunc16(cy - p);
        plot(colPlus, rowPlus);
        plot(colPlus, rowMinus);
        plot(colMinus, rowMinus);
        plot(colMinus, rowPlus);
        t = t + step;
    } while (!(t > ELLIPSE_PI));
}

int16_t RoundOffset(double v) {
    if (std::isnan(v)) return 0;
    double f = v - std::trunc(v);   // exact: the fractional part, with the sign of v
    double whole = f >= 0.5 ? std::ceil(v) : std::floor(v);
    // Clamping precedes the cast, since converting an out-of-range double is undefined.
    if (whole > INT16_MAX) return INT16_MAX;
    if (whole < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(whole);
}
