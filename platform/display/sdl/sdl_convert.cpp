// Conversions of the desktop display that need no SDL (see sdl_convert.h).
#include "platform/display/sdl/sdl_convert.h"

#include <cstdlib>
#include <cstring>

namespace display::sdlconvert {

bool CursorBits(const TCursorShape& shape, int scale, TCursorBits& out) {
    size_t count = static_cast<size_t>(shape.Width) * shape.Height;
    if (shape.Width <= 0 || shape.Height <= 0 || scale < 1 || shape.AndBits.size() < count ||
        shape.XorBits.size() < count)
        return false;
    out.Width = shape.Width * scale;
    out.Height = shape.Height * scale;
    out.RowBytes = (out.Width + 7) / 8;
    out.HotX = shape.HotX * scale;
    out.HotY = shape.HotY * scale;
    out.Data.assign(static_cast<size_t>(out.RowBytes) * out.Height, 0);
    out.Mask.assign(out.Data.size(), 0);
    for (int y = 0; y < out.Height; ++y) {
        for (int x = 0; x < out.Width; ++x) {
            size_t at = static_cast<size_t>(y / scale) * shape.Width + x / scale;
            bool andBit = shape.AndBits[at] != 0, xorBit = shape.XorBits[at] != 0;
            uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            size_t byte = static_cast<size_t>(y) * out.RowBytes + x / 8;
            if (!andBit) out.Mask[byte] |= bit;           // AND 0: a colour is drawn
            if (andBit == xorBit) out.Data[byte] |= bit;  // black (0, 0) or inverted (1, 1)
        }
    }
    return true;
}

std::string DesktopClipboardText(const std::string& utf8) {
    std::string text;
    text.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size() && utf8[i] != '\0'; ++i) {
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
        if (std::strncmp(line, "Xft.dpi:", 8) == 0) return std::atoi(line + 8);
        if (!end) break;
        line = end + 1;
    }
    return 0;
}

int ChooseScale(const char* kivrelScale, const char* gdkScale, int dpi) {
    for (const char* v : {kivrelScale, gdkScale}) {
        if (!v || !*v) continue;
        int s = std::atoi(v);
        if (s >= 1 && s <= 8) return s;
    }
    int s = dpi / 96;
    return s >= 2 ? (s > 8 ? 8 : s) : 1;
}

int FloorDiv(int value, int divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

int ByteOffsetOfChar(const std::string& utf8, int chars) {
    size_t i = 0;
    for (int n = 0; n < chars && i < utf8.size(); ++n) {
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
    h.Flags = HINTS_FUNCTIONS | HINTS_DECORATIONS;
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

}  // namespace display::sdlconvert
