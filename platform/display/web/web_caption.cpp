// SPDX-License-Identifier: MIT
// Window titles for the page's caption bars, drawn with the program's own 16-dot font (white on
// transparent), so a caption reads the same in every browser, with or without Japanese fonts installed.
#include <algorithm>

#include "platform/cp932/cp932_table.h"
#include "platform/display/web/web_display.h"
#include "platform/display/web/web_page_calls.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"

namespace display {

void TWebDisplay::SendTitle(TSurfaceId id, const std::string& utf8) {
    std::string bytes;
    if (!cp932::FromUtf8(utf8, bytes)) bytes.clear();   // the page shows the text as it is instead
    std::vector<const gdi::TGlyph*> glyphs;
    int width = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        const gdi::TGlyph* g = IsDBCSLeadByte(b) && i + 1 < bytes.size()
                                   ? &gdi::DoubleByteGlyph(b, static_cast<uint8_t>(bytes[++i]))
                                   : &gdi::SingleByteGlyph(b);
        glyphs.push_back(g);
        width += g->Width;
    }
    rgba.assign(static_cast<size_t>(width) * gdi::FONT_HEIGHT, 0u);
    int x = 0;
    for (const gdi::TGlyph* g : glyphs) {
        for (int row = 0; row < gdi::FONT_HEIGHT; ++row)
            for (int col = 0; col < g->Width; ++col)
                if (g->Rows[row] & (0x8000 >> col)) rgba[static_cast<size_t>(row) * width + x + col] = 0xFFFFFFFFu;
        x += g->Width;
    }
    kivrel_page_title(static_cast<int>(id), utf8.c_str(), width > 0 ? rgba.data() : nullptr, width,
                      gdi::FONT_HEIGHT);
}

}   // namespace display
