// SPDX-License-Identifier: MIT
// The shape rules: two corner cells become the cells of a line, a frame, a block or an ellipse, each cell
// handed at once to a per-cell operation. No clipping, no list of cells, no allocation, no state.
#pragma once

#include <cstdint>
#include <memory>

#include "model/extended_real.h"

// The per-cell operation: a plain function with a context pointer, cheap to pass and to call.
struct PlotFn {
    void (*Fn)(void* ctx, int16_t col, int16_t row);
    void* Ctx;

    void operator()(int16_t col, int16_t row) const { Fn(Ctx, col, row); }
};

// A PlotFn calling f(col, row); f must outlive every call. Any result of f is ignored.
template <class F>
PlotFn MakePlotFn(F& f) {
    return PlotFn{[](void* ctx, int16_t col, int16_t row) { (*static_cast<F*>(ctx))(col, row); },
                  const_cast<void*>(static_cast<const void*>(std::addressof(f)))};
}
template <class F>
PlotFn MakePlotFn(const F&&) = delete;   // a temporary would be gone before the first cell

// A PlotFn calling (object->*Member)(col, row), e.g. MakePlotFn<&TPictureWindow::PlotCell>(this).
template <auto Member, class T>
PlotFn MakePlotFn(T* object) {
    return PlotFn{[](void* ctx, int16_t col, int16_t row) { (static_cast<T*>(ctx)->*Member)(col, row); },
                  const_cast<void*>(static_cast<const void*>(object))};
}

// The double nearest to 3.141592: the ellipse's angle limit and the numerator of its angle step.
constexpr double ELLIPSE_PI = 3.141592;

// One cell per step along the longer extent, from (x0, y0) towards (x1, y1); equal corners plot nothing.
// The other coordinate is real arithmetic with a 64-bit significand, truncated toward zero, so a few
// lines end one cell short of the end on the shorter extent.
void PlotLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, PlotFn plot);
// The same line computed by exact integer arithmetic; equal to PlotLine on every target.
void PlotLineSoft(int16_t x0, int16_t y0, int16_t x1, int16_t y1, PlotFn plot);
#if KIVREL_NATIVE_EXTENDED
// The same line computed by the processor's 80-bit long double; PlotLine uses it where it exists.
void PlotLineNative(int16_t x0, int16_t y0, int16_t x1, int16_t y1, PlotFn plot);
#endif

// The outline: top and bottom edges column by column, then left and right edges row by row; the corners
// are plotted twice.
void PlotFrame(int16_t x0, int16_t y0, int16_t x1, int16_t y1, PlotFn plot);
// Every cell of the rectangle once, column by column, top to bottom within each column.
void PlotBlock(int16_t x0, int16_t y0, int16_t x1, int16_t y1, PlotFn plot);
// An ellipse in the rectangle, sampled at angles 0 to ELLIPSE_PI in double precision, four mirrored
// cells per sample; a larger extent below 2 plots nothing. Cells outside the 16-bit range wrap.
void PlotEllipse(int16_t x0, int16_t y0, int16_t x1, int16_t y1, PlotFn plot);

// v >= 0 goes to the nearest whole number with halves up; v < 0 always goes down (-1.2 gives -2).
// Values beyond the 16-bit range saturate, NaN gives 0; the ellipse never produces them.
int16_t RoundOffset(double v);
