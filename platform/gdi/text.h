// SPDX-License-Identifier: MIT
// Internal text helpers shared by TextOut and DrawText: walking code page 932 strings cell by cell and
// painting a run of characters at a surface position.
#pragma once

#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"

namespace gdi {

// The glyph of the character at text[i] and the number of bytes it takes (1 or 2). A lead byte with
// no trail byte inside count is one placeholder cell.
const TGlyph& NextGlyph(const char* text, int count, int i, int& bytes);

// Width in pixels of count bytes of text.
int TextWidth(const char* text, int count);

// Paints count bytes of text with its top left at surface point (x, y), in the context's text colour,
// with the background cells filled when the background mode is opaque. Returns the width painted.
int PaintText(TDeviceContext& dc, int x, int y, const char* text, int count);

}   // namespace gdi
