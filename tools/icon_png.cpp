// SPDX-License-Identifier: MIT
// Build tool: writes the application icon as an RGBA PNG of one of the icon theme's sizes for the desktop,
// drawn at a whole multiple of its pixels (see desktop_icons.h). Usage: kivrel_icon_png SIZE OUT.png
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tools/desktop_icons.h"

namespace {

// RGBA pixels, row by row: transparent where the icon's mask is set, the palette colour elsewhere.
std::vector<png_byte> Rgba(const user::TIconImage& icon) {
    std::vector<png_byte> rgba(static_cast<size_t>(icon.Width) * icon.Height * 4);
    for (size_t i = 0; i < icon.Mask.size(); ++i) {
        const uint32_t rgb = user::STANDARD_PALETTE[icon.ColourIndices[i] & 15];
        const bool clear = icon.Mask[i] != 0;
        png_byte* out = &rgba[i * 4];
        out[0] = clear ? 0 : (rgb >> 16) & 0xFF;
        out[1] = clear ? 0 : (rgb >> 8) & 0xFF;
        out[2] = clear ? 0 : rgb & 0xFF;
        out[3] = clear ? 0 : 0xFF;
    }
    return rgba;
}

bool WriteRgbaPng(const char* path, const std::vector<png_byte>& rgba, int width, int height) {
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {   // libpng jumps back here on a write error
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, &rgba[static_cast<size_t>(y) * width * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}   // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    const user::TIconImage icon = DesktopIconImage(size);
    if (icon.Width <= 0) {
        std::fprintf(stderr, "usage: kivrel_icon_png SIZE OUT.png (SIZE one of 16 24 32 48 64 128 256)\n");
        return 2;
    }
    std::printf("kivrel_icon_png: writing the application icon at %dx%d to %s\n", icon.Width, icon.Height, argv[2]);
    if (!WriteRgbaPng(argv[2], Rgba(icon), icon.Width, icon.Height)) {
        std::fprintf(stderr, "kivrel_icon_png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
