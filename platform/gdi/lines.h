// SPDX-License-Identifier: MIT
// Pen lines inside the graphics layer: the rule, its plain point-by-point form, and the fast form that
// LineTo draws with. Coordinates are surface coordinates (the context's origin already added).
//
// The rule: a line covers its start and leaves out its end. A pen w pixels wide stamps a w x w square at
// every point of the 1-pixel line, its top left at (x - w/2, y - w/2); the union of the squares is formed
// first and each of its pixels within the clip is mixed exactly once, so R2_NOT twice restores. A hollow
// pen, R2_NOP or a zero-length line draws nothing.
#pragma once

#include "platform/gdi/device_context.h"

namespace gdi {

// The fast form: row by row from the slope, no per-point work (lines.cpp). Marks what it drew dirty.
void DrawLine(TDeviceContext& dc, int x0, int y0, int x1, int y1);

// The plain form, the rule written out: step the 1-pixel line point by point, stamp the squares into a
// mask of the surface, then mix each masked pixel within the clip once (lines_by_points.cpp). Slow; it is
// what DrawLine must equal, pixel for pixel, and the tests compare the two. Marks nothing dirty.
void DrawLineByPoints(TDeviceContext& dc, int x0, int y0, int x1, int y1);

}   // namespace gdi
