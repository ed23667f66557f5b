// SPDX-License-Identifier: MIT
// TextOut, GetTextMetrics and GetTextExtent for the 16-dot system font. Text is never mixed by the
// context's mix mode: glyph pixels take the text colour, and an opaque background fills each cell.
#include "platform/gdi/text.h"

#include "platform/gdi/raster.h"

namespace gdi {

const TGlyph& NextGlyph(const char* text, int count, int i, int& bytes) {
    uint8_t b = static_cast<uint8_t>(text[i]);
    if (IsDBCSLeadByte(b)) {
        if (i + 1 < count) {
            bytes = 2;
            return DoubleByteGlyph(b, static_cast<uint8_t>(text[i + 1]));
        }
        bytes = 1;
        return PlaceholderGlyph(FONT_HALF_WIDTH);
    }
    bytes = 1;
    return SingleByteGlyph(b);
}

int TextWidth(const char* text, int count) {
    int width = 0;
    for (int i = 0; i < count;) {
        uint8_t b = static_cast<uint8_t>(text[i]);
        bool pair = IsDBCSLeadByte(b) && i + 1 < count;
        width += pair ? FONT_FULL_WIDTH : FONT_HALF_WIDTH;
        i += pair ? 2 : 1;
    }
    return width;
}

namespace {

// One glyph cell into the clipped rectangle [l, r) x [t, b) of the surface; (x, y) is the cell's top left.
void PaintCell(TSurface& s, const TGlyph& g, int x, int y, int l, int t, int r, int b, uint32_t fg, uint32_t bg,
               bool opaque) {
    int stride = s.Width();
    for (int py = t; py < b; ++py) {
        uint32_t* row = s.Pixels() + static_cast<size_t>(py) * stride;
        uint32_t bits = g.Rows[py - y];
        int from = l - x, to = r - x;
        if (opaque) {
            uint32_t diff = fg ^ bg;
            for (int i = from; i < to; ++i) row[x + i] = bg ^ (diff & (0u - ((bits >> (15 - i)) & 1u)));
        } else {
            for (int i = from; i < to; ++i)
                if ((bits >> (15 - i)) & 1u) row[x + i] = fg;
        }
    }
}

// Per byte of glyph bits, the eight pixel masks (all ones where the pixel is inked).
struct TMaskTable {
    uint32_t Masks[256][8];
};

const TMaskTable& Masks() {
    static const TMaskTable table = [] {
        TMaskTable t{};
        for (int b = 0; b < 256; ++b)
            for (int i = 0; i < 8; ++i) t.Masks[b][i] = (b >> (7 - i)) & 1 ? 0xFFFFFFFFu : 0u;
        return t;
    }();
    return table;
}

// A whole unclipped cell: the inner loops have constant bounds and no branches.
void PaintWholeCell(uint32_t* pixels, int stride, const TGlyph& g, uint32_t fg, uint32_t bg, bool opaque) {
    const TMaskTable& t = Masks();
    uint32_t diff = fg ^ bg;
    for (int r = 0; r < FONT_HEIGHT; ++r) {
        // Surface and mask table never overlap; saying so lets the compiler use vector loads and stores.
        uint32_t* __restrict base = pixels + static_cast<size_t>(r) * stride;
        const uint32_t* __restrict left = t.Masks[g.Rows[r] >> 8];
        const uint32_t* __restrict right = t.Masks[g.Rows[r] & 0xFF];
        if (opaque) {
            for (int i = 0; i < 8; ++i) base[i] = bg ^ (diff & left[i]);
            if (g.Width == FONT_FULL_WIDTH)
                for (int i = 0; i < 8; ++i) base[8 + i] = bg ^ (diff & right[i]);
        } else {
            for (int i = 0; i < 8; ++i) base[i] = (base[i] & ~left[i]) | (fg & left[i]);
            if (g.Width == FONT_FULL_WIDTH)
                for (int i = 0; i < 8; ++i) base[8 + i] = (base[8 + i] & ~right[i]) | (fg & right[i]);
        }
    }
}

// True when the box [l, r) x [t, b) lies inside the surface and inside one clip rectangle.
bool WhollyVisible(const TDeviceContext& dc, int l, int t, int r, int b) {
    const TSurface& s = *dc.Surface;
    if (l < 0 || t < 0 || r > s.Width() || b > s.Height()) return false;
    for (const RECT& c : dc.Clip.Rects())
        if (l >= c.left && t >= c.top && r <= c.right && b <= c.bottom) return true;
    return false;
}

}   // namespace

int PaintText(TDeviceContext& dc, int x, int y, const char* text, int count) {
    TRaster raster(dc);
    if (!raster.Usable()) return TextWidth(text, count);
    uint32_t fg = PixelOf(dc.TextColour), bg = PixelOf(dc.BkColour);
    bool opaque = dc.BkMode == OPAQUE;
    int start = x;
    if (WhollyVisible(dc, x, y, x + TextWidth(text, count), y + FONT_HEIGHT)) {
        TSurface& s = *raster.Surface();
        uint32_t* base = s.Pixels() + static_cast<size_t>(y) * s.Width();
        for (int i = 0; i < count;) {
            int bytes = 1;
            const TGlyph& g = NextGlyph(text, count, i, bytes);
            PaintWholeCell(base + x, s.Width(), g, fg, bg, opaque);
            x += g.Width;
            i += bytes;
        }
        raster.Touch(start, y, x, y + FONT_HEIGHT);
        return x - start;
    }
    for (int i = 0; i < count;) {
        int bytes = 1;
        const TGlyph& g = NextGlyph(text, count, i, bytes);
        raster.ForEachClip(x, y, x + g.Width, y + FONT_HEIGHT, [&](int l, int t, int r, int b) {
            PaintCell(*raster.Surface(), g, x, y, l, t, r, b, fg, bg, opaque);
        });
        x += g.Width;
        i += bytes;
    }
    return x - start;
}

}   // namespace gdi

using namespace gdi;

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr || text == nullptr || count < 0) return FALSE;
    PaintText(*c, x + c->Origin.x, y + c->Origin.y, text, count);
    return TRUE;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr || metrics == nullptr) return FALSE;
    // Every font of the platform is the 16-dot fixed-pitch font.
    TEXTMETRIC m;
    m.tmHeight = FONT_HEIGHT;
    m.tmAscent = FONT_ASCENT;
    m.tmDescent = FONT_DESCENT;
    m.tmInternalLeading = 0;
    m.tmExternalLeading = 0;
    m.tmAveCharWidth = FONT_HALF_WIDTH;
    m.tmMaxCharWidth = FONT_FULL_WIDTH;
    m.tmWeight = 400;
    m.tmCharSet = SHIFTJIS_CHARSET;
    m.tmPitchAndFamily = 0x30;   // modern family; the low bit clear means fixed pitch
    *metrics = m;
    return TRUE;
}

DWORD GetTextExtent(HDC dc, LPCSTR text, int count) {
    if (LookupDC(dc) == nullptr || text == nullptr || count < 0) return 0;
    return MAKELONG(static_cast<WORD>(TextWidth(text, count)), FONT_HEIGHT);
}
