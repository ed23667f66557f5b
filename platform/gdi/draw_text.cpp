// SPDX-License-Identifier: MIT
// DrawText: lines broken at LF (and CR LF, CR), optional word wrap, alignment in a rectangle, `&`
// mnemonics underlined, tabs expanded on request, and DT_CALCRECT measuring. DT_VCENTER and DT_BOTTOM act only with
// DT_SINGLELINE.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/raster.h"
#include "platform/gdi/text.h"

namespace gdi {

namespace {

// Lays out and paints one or more lines of text in a rectangle. DrawText cuts the bytes into
// lines, strips the mnemonic markers from each while noting which characters to underline, wraps
// it if asked, and only then has the height needed for measuring or placing. Stripping comes
// before wrapping so that markers take no width, and wrapping rebases the noted offsets to each
// piece. Without DT_NOCLIP, painting runs under a clip narrowed to the rectangle and put back
// afterwards.
struct TLine {
    std::string Text;              // bytes to draw, mnemonic markers removed
    std::vector<int> Underlined;   // byte offsets in Text of characters to underline
};

// Index i must stand on the first byte of a character. A lead byte that ends the string counts as
// one byte, so stepping by the result never passes the end.
int CharBytes(const std::string& s, size_t i) {
    return IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// Removes mnemonic markers and, with expandTabs, turns each tab into spaces up to the next stop every
// eight half-width columns (exact, since every character is one or two columns wide).
TLine StripPrefixes(const std::string& raw, bool prefix, bool expandTabs) {
    TLine line;
    int columns = 0;
    for (size_t i = 0; i < raw.size();) {
        int n = CharBytes(raw, i);
        if (expandTabs && raw[i] == '\t') {
            // A tab gives at least one space: at column 3 it adds five, at column 8 it adds eight.
            do line.Text += ' ', ++columns;
            while (columns % 8 != 0);
            ++i;
            continue;
        }
        columns += n;
        if (prefix && n == 1 && raw[i] == '&') {
            if (i + 1 < raw.size() && raw[i + 1] == '&') {
                line.Text += '&';
                i += 2;
                continue;
            }
            // Noted before the character is appended, so the offset is where it will land: A&B
            // gives the text AB and offset 1.
            if (i + 1 < raw.size()) line.Underlined.push_back(static_cast<int>(line.Text.size()));
            ++i;   // a lone '&' at the end shows nothing
            continue;
        }
        line.Text.append(raw, i, n);
        i += n;
    }
    return line;
}

// A break at the very end opens no further line: "a" and LF make one line, "a" and two LFs make
// two. Empty input gives no lines. With single set, CR and LF stay in the text.
std::vector<std::string> SplitLines(const char* text, int count, bool single) {
    std::vector<std::string> lines(1);
    for (int i = 0; i < count; ++i) {
        char c = text[i];
        if (!single && (c == '\n' || c == '\r')) {
            if (c == '\r' && i + 1 < count && text[i + 1] == '\n') ++i;
            if (i + 1 < count) lines.emplace_back();
            continue;
        }
        lines.back() += c;
        // The trail byte is taken along with its lead because its value may also lie in the lead
        // range; looked at alone, it would pair with the byte after it.
        if (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < count) lines.back() += text[++i];
    }
    if (count == 0) lines.clear();
    return lines;
}

// Wraps one line to width: breaks after a space or before a double-byte character.
void Wrap(const TLine& line, int width, std::vector<TLine>& out) {
    const std::string& s = line.Text;
    size_t start = 0;
    while (true) {
        int x = 0;
        size_t i = start, lastBreak = std::string::npos;
        while (i < s.size()) {
            int n = CharBytes(s, i);
            int w = n == 2 ? FONT_FULL_WIDTH : FONT_HALF_WIDTH;
            if (n == 2 && i > start) lastBreak = i;
            // Without a break since start the loop runs on, so a word wider than the rectangle
            // stays whole. At width 40, "ab cdef" overflows at the e and is cut after the space.
            if (x + w > width && lastBreak != std::string::npos) break;
            x += w;
            i += n;
            if (n == 1 && s[i - 1] == ' ') lastBreak = i;
        }
        size_t end = i >= s.size() ? s.size() : lastBreak;
        TLine piece;
        piece.Text = s.substr(start, end - start);
        for (int u : line.Underlined)
            if (u >= static_cast<int>(start) && u < static_cast<int>(end))
                piece.Underlined.push_back(u - static_cast<int>(start));
        out.push_back(piece);
        if (end >= s.size()) return;
        // Spaces at the break are dropped, and if nothing else remains no empty piece is added.
        start = end;
        while (start < s.size() && s[start] == ' ') ++start;
        if (start >= s.size()) return;
    }
}

void Underline(TDeviceContext& dc, const TLine& line, int x, int y) {
    TRaster raster(dc);
    uint32_t fg = PixelOf(dc.TextColour);
    for (int u : line.Underlined) {
        int left = x + TextWidth(line.Text.data(), u);
        int width = CharBytes(line.Text, static_cast<size_t>(u)) == 2 ? FONT_FULL_WIDTH : FONT_HALF_WIDTH;
        // Ascent 14 plus 1 is row 15, the last of the 16-row cell.
        raster.Span(y + FONT_ASCENT + 1, left, left + width, R2_COPYPEN, fg);
    }
}

}   // namespace

}   // namespace gdi

using namespace gdi;

int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) {
    TDeviceContext* c = LookupDC(dc);
    if (c == nullptr || text == nullptr || rect == nullptr) return 0;
    if (count < 0) count = static_cast<int>(std::strlen(text));
    bool single = format & DT_SINGLELINE;
    std::vector<TLine> lines;
    for (const std::string& raw : SplitLines(text, count, single)) {
        TLine line = StripPrefixes(raw, !(format & DT_NOPREFIX), format & DT_EXPANDTABS);
        if ((format & DT_WORDBREAK) && !single)
            Wrap(line, rect->right - rect->left, lines);
        else
            lines.push_back(line);
    }
    int height = static_cast<int>(lines.size()) * FONT_HEIGHT;
    // Measuring returns before the clip is touched or anything is painted. Left and top stay;
    // right follows the widest line, even past the old edge.
    if (format & DT_CALCRECT) {
        int width = 0;
        for (const TLine& l : lines)
            width = std::max(width, TextWidth(l.Text.data(), static_cast<int>(l.Text.size())));
        rect->right = static_cast<int16_t>(rect->left + width);
        rect->bottom = static_cast<int16_t>(rect->top + height);
        return height;
    }
    int y = rect->top;
    // A 16-row line in a rectangle 40 high starts 12 down; in one 10 high it starts 3 above the
    // top.
    if (single && (format & DT_VCENTER))
        y = rect->top + (rect->bottom - rect->top - height) / 2;
    else if (single && (format & DT_BOTTOM))
        y = rect->bottom - height;
    TRegion savedOwn = c->Own;
    if (!(format & DT_NOCLIP)) {
        // The rectangle is logical while Own is in surface coordinates, hence the origin.
        c->Own.Intersect(RECT{
            static_cast<int16_t>(rect->left + c->Origin.x), static_cast<int16_t>(rect->top + c->Origin.y),
            static_cast<int16_t>(rect->right + c->Origin.x), static_cast<int16_t>(rect->bottom + c->Origin.y)});
        RecomputeClip(*c);
    }
    for (const TLine& l : lines) {
        int w = TextWidth(l.Text.data(), static_cast<int>(l.Text.size()));
        int x = rect->left;
        // Each line is placed by its own width: 48 pixels in 100 start 26 in. DT_CENTER wins over
        // DT_RIGHT.
        if (format & DT_CENTER)
            x = rect->left + (rect->right - rect->left - w) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - w;
        PaintText(*c, x + c->Origin.x, y + c->Origin.y, l.Text.data(), static_cast<int>(l.Text.size()));
        Underline(*c, l, x + c->Origin.x, y + c->Origin.y);
        y += FONT_HEIGHT;
    }
    if (!(format & DT_NOCLIP)) {
        // Clip is derived from Own, so both must be renewed or later drawing would stay confined
        // to this rectangle.
        c->Own = savedOwn;
        RecomputeClip(*c);
    }
    return height;
}
