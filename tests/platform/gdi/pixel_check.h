// SPDX-License-Identifier: MIT
// Zero-tolerance picture checks for surface tests. A picture is rows of characters, each character a
// colour from a palette; on a mismatch both what was drawn and what was expected are written as PNG
// files into $KIVREL_TEST_OUT (or /tmp), named after the test, for a person to look at.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/gdi/surface_dc.h"

namespace gditest {

using TPalette = std::map<char, uint32_t>;

// '.' white, '#' black, unless the palette says otherwise.
TPalette DefaultPalette();

// The picture as a surface.
gdi::TSurface PictureSurface(const std::vector<std::string>& rows, const TPalette& palette = DefaultPalette());

// got equals expected pixel for pixel; tag distinguishes several checks in one test.
::testing::AssertionResult SameSurface(const gdi::TSurface& got, const gdi::TSurface& expected,
                                       const std::string& tag = "");
::testing::AssertionResult MatchesPicture(const gdi::TSurface& got, const std::vector<std::string>& rows,
                                          const TPalette& palette = DefaultPalette(), const std::string& tag = "");

// A device context covering the whole surface, clip = the surface.
HDC WholeSurfaceDC(gdi::TSurface& surface, POINT origin = POINT{});

// A small surface with one device context on all of it, released at the end of the test.
struct TCanvas {
    gdi::TSurface Surface;
    HDC Dc;
    TCanvas(int w, int h, uint32_t fill = 0xFFFFFF) : Surface(w, h, fill), Dc(WholeSurfaceDC(Surface)) {}
    ~TCanvas() { gdi::DeleteSurfaceDC(Dc); }
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
};

// A surface filled with a pattern of distinct colours, so a pixel mixed twice or missed shows.
void FillPattern(gdi::TSurface& s);

}   // namespace gditest
