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

}  // namespace

int PaintText(TDeviceContext& dc, int x, int y, const char* text, int count) {
    TRaster raster(dc);
    if (!raster.Usable()) return TextWidth(text, count);
    uint32_t fg = PixelOf(dc.TextColour), bg = PixelOf(dc.BkColour);
    bool opaque = dc.BkMode == OPAQUE;
    int start = x;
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

}  // namespace gdi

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
