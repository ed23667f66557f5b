// SPDX-License-Identifier: MIT
// Conversions of the desktop display that need no SDL (see sdl_convert.h).
#include "platform/display/sdl/sdl_convert.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace display::sdlconvert {

// Turns plain inputs such as masks, text and sizes into plain results, with no state kept between
// calls, so the functions can be called in any order. The two cursor conversions read the same
// AND/XOR masks, one giving packed bits and the other 32-bit pixels. They and the icon conversion
// enlarge by dividing each output coordinate by the factor to find its source pixel. The scale
// choice works in stages, from settings to DPI to the room on the screen, with ParseScale's 0
// passing the decision on to the next stage.
bool CursorBits(const TCursorShape& shape, int scale, TCursorBits& out) {
    size_t count = static_cast<size_t>(shape.Width) * shape.Height;
    // Tested before out is touched, so a false result leaves it as it was.
    if (shape.Width <= 0 || shape.Height <= 0 || scale < 1 || shape.AndBits.size() < count ||
        shape.XorBits.size() < count)
        return false;
    out.Width = shape.Width * scale;
    out.Height = shape.Height * scale;
    // Rounded up to whole bytes: a width of 17 takes 3. MakeCursor gives SDL RowBytes * 8 as the
    // width, so the padding columns become part of the cursor.
    out.RowBytes = (out.Width + 7) / 8;
    out.HotX = shape.HotX * scale;
    out.HotY = shape.HotY * scale;
    // The loop only sets bits, so both planes must start at zero; the padding bits then stay 0 in
    // both, which is transparent.
    out.Data.assign(static_cast<size_t>(out.RowBytes) * out.Height, 0);
    out.Mask.assign(out.Data.size(), 0);
    for (int y = 0; y < out.Height; ++y) {
        for (int x = 0; x < out.Width; ++x) {
            // At scale 2, output columns 4 and 5 both read source column 2.
            size_t at = static_cast<size_t>(y / scale) * shape.Width + x / scale;
            bool andBit = shape.AndBits[at] != 0, xorBit = shape.XorBits[at] != 0;
            uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            size_t byte = static_cast<size_t>(y) * out.RowBytes + x / 8;
            if (!andBit) out.Mask[byte] |= bit;            // AND 0: a colour is drawn
            if (andBit == xorBit) out.Data[byte] |= bit;   // black (0, 0) or inverted (1, 1)
        }
    }
    return true;
}

bool CursorArgb(const TCursorShape& shape, int scale, TCursorArgb& out) {
    size_t count = static_cast<size_t>(shape.Width) * shape.Height;
    if (shape.Width <= 0 || shape.Height <= 0 || scale < 1 || shape.AndBits.size() < count ||
        shape.XorBits.size() < count)
        return false;
    out.Width = shape.Width * scale;
    out.Height = shape.Height * scale;
    // Needs no clearing, even when out is reused, because the loop writes each pixel.
    out.Pixels.resize(static_cast<size_t>(out.Width) * out.Height);
    for (int y = 0; y < out.Height; ++y)
        for (int x = 0; x < out.Width; ++x) {
            size_t at = static_cast<size_t>(y / scale) * shape.Width + x / scale;
            bool andBit = shape.AndBits[at] != 0, xorBit = shape.XorBits[at] != 0;
            uint32_t pixel = andBit && !xorBit ? 0 : !andBit && xorBit ? 0xFFFFFFFFu : 0xFF000000u;
            out.Pixels[static_cast<size_t>(y) * out.Width + x] = pixel;
        }
    return true;
}

std::string DesktopClipboardText(const std::string& utf8) {
    std::string text;
    text.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size() && utf8[i] != '\0'; ++i) {
        // Only a CR directly before an LF is dropped; a lone CR is kept.
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
        text += utf8[i];
    }
    return text;
}

int DpiFromResources(const char* database) {
    if (!database) return 0;
    const char* line = database;
    while (*line) {
        const char* end = std::strchr(line, '\n');
        // Matches only at the start of a line, and the first match wins. atoi skips the blank
        // after the colon, so "Xft.dpi:\t144" gives 144; a value that isn't a number gives 0, the
        // same as no entry.
        if (std::strncmp(line, "Xft.dpi:", 8) == 0) return std::atoi(line + 8);
        if (!end) break;
        line = end + 1;
    }
    return 0;
}

namespace {

constexpr int MAX_SCALE = 8;
constexpr int PROGRAM_SCREEN_WIDTH = 640, PROGRAM_SCREEN_HEIGHT = 480;   // its metrics' screen

// A whole number from 1 to MAX_SCALE written as decimal digits alone; 0 otherwise.
int ParseScale(const char* text) {
    if (!text || !*text) return 0;
    int value = 0;
    for (const char* p = text; *p; ++p) {
        // Stopping once value has passed MAX_SCALE keeps a long run of digits from overflowing the
        // int.
        if (*p < '0' || *p > '9' || value > MAX_SCALE) return 0;
        value = value * 10 + (*p - '0');
    }
    return value <= MAX_SCALE ? value : 0;
}

}   // namespace

TScaleChoice ChooseScale(const char* kivrelScale, const char* gdkScale, int dpi, int workWidth, int workHeight,
                         int frameWidth, int frameHeight) {
    TScaleChoice choice;
    const int asked = ParseScale(kivrelScale);
    // An unset or empty variable is passed over silently. This warning needs asked to be 0 and the
    // later one needs it nonzero, so neither overwrites the other.
    if (kivrelScale && *kivrelScale && !asked)
        choice.Warning = std::string("kivrel: KIVREL_SCALE=") + kivrelScale +
                         " is not a whole number from 1 to 8; it is ignored";
    int scale = asked ? asked : ParseScale(gdkScale);
    // The division truncates: 191 dpi gives 1, 192 gives 2.
    if (!scale) scale = dpi / 96 >= 2 ? std::min(dpi / 96, MAX_SCALE) : 1;
    if (workWidth > 0 && workHeight > 0) {
        // A 1920 x 1080 area without a frame allows min(3, 2) = 2; a frame 130 high leaves 950
        // rows, which allows only 1.
        const int fits = std::max(1, std::min((workWidth - frameWidth) / PROGRAM_SCREEN_WIDTH,
                                              (workHeight - frameHeight) / PROGRAM_SCREEN_HEIGHT));
        if (scale > fits) {
            const std::string frame = frameWidth > 0 || frameHeight > 0
                                          ? " with the window manager's frame (" + std::to_string(frameWidth) +
                                                " x " + std::to_string(frameHeight) + ")"
                                          : "";
            // A scale from GDK_SCALE or the DPI is lowered without a warning.
            if (asked)
                choice.Warning = "kivrel: KIVREL_SCALE=" + std::to_string(asked) +
                                 " does not fit the screen's work area (" + std::to_string(workWidth) + " x " +
                                 std::to_string(workHeight) + ")" + frame + "; drawing at scale " +
                                 std::to_string(fits);
            scale = fits;
        }
    }
    choice.Scale = scale;
    return choice;
}

int KeptInside(int position, int size, int start, int length) {
    // The near edge is applied last, so it wins when the window is larger than the area. In an
    // area from 0 of length 1000, size 300 at 900 moves to 700, while size 1200 goes to 0.
    return std::max(start, std::min(position, start + length - size));
}

std::vector<unsigned long> NetWmIcon(const TIconShape& icon, const std::vector<int>& multiples) {
    std::vector<unsigned long> data;
    const size_t count =
        static_cast<size_t>(std::max(0, icon.Width)) * static_cast<size_t>(std::max(0, icon.Height));
    if (count == 0 || icon.Argb.size() < count) return data;
    for (int k : multiples) {
        // A multiple below 1 adds no picture, and y / k below never divides by zero.
        if (k < 1) continue;
        const int width = icon.Width * k, height = icon.Height * k;
        data.push_back(static_cast<unsigned long>(width));
        data.push_back(static_cast<unsigned long>(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                data.push_back(icon.Argb[static_cast<size_t>(y / k) * icon.Width + x / k]);
    }
    return data;
}

// C++ division truncates toward zero, so negatives are rounded up in magnitude first: -5 by 3
// gives -(7 / 3) = -2.
int FloorDiv(int value, int divisor) { return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor); }

int ByteOffsetOfChar(const std::string& utf8, int chars) {
    size_t i = 0;
    for (int n = 0; n < chars && i < utf8.size(); ++n) {
        // Steps over the lead byte, then over its continuation bytes (10xxxxxx), so the offset
        // never lands inside a well-formed character. In "aéb", 2 characters end at byte 3.
        ++i;
        while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
    }
    return static_cast<int>(i);
}

// The values of the Motif window manager's hint bits.
TMotifHints MotifHintsOf(const TSurfaceDesc& desc) {
    constexpr long HINTS_FUNCTIONS = 1, HINTS_DECORATIONS = 2;
    constexpr long FUNC_RESIZE = 2, FUNC_MOVE = 4, FUNC_MINIMIZE = 8, FUNC_MAXIMIZE = 16, FUNC_CLOSE = 32;
    constexpr long DECOR_BORDER = 2, DECOR_RESIZEH = 4, DECOR_TITLE = 8, DECOR_MENU = 16, DECOR_MINIMIZE = 32,
                   DECOR_MAXIMIZE = 64;
    TMotifHints h;
    // Marks only the functions and decorations fields as set; the input mode and status stay 0.
    h.Flags = HINTS_FUNCTIONS | HINTS_DECORATIONS;
    // Bit 1 is left out of both fields because in Motif it means "all except the bits listed",
    // which would reverse the choices below.
    h.Functions = FUNC_MOVE;
    h.Decorations = DECOR_BORDER | DECOR_TITLE;
    if (desc.Resizable) {
        h.Functions |= FUNC_RESIZE;
        h.Decorations |= DECOR_RESIZEH;
    }
    if (desc.Closable) {
        h.Functions |= FUNC_CLOSE;
        h.Decorations |= DECOR_MENU;
    }
    if (desc.Minimizable) {
        h.Functions |= FUNC_MINIMIZE;
        h.Decorations |= DECOR_MINIMIZE;
    }
    if (desc.Maximizable) {
        h.Functions |= FUNC_MAXIMIZE;
        h.Decorations |= DECOR_MAXIMIZE;
    }
    return h;
}

}   // namespace display::sdlconvert
