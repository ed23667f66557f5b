// Build tool: writes the application icon ("ICON_1") as an RGBA PNG for the desktop, optionally scaled up
// by a whole factor with nearest-neighbour pixels so it stays crisp. Usage: kivrel_icon_png SCALE OUT.png
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/resources/pictures.h"

namespace {

// One RGBA row per output row: transparent where the icon's mask is set, the palette colour elsewhere.
std::vector<png_byte> ScaledRgba(const user::TIconImage& icon, int scale) {
    const int width = icon.Width * scale, height = icon.Height * scale;
    std::vector<png_byte> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int source = (y / scale) * icon.Width + x / scale;
            const uint32_t rgb = user::STANDARD_PALETTE[icon.ColourIndices[source] & 15];
            png_byte* out = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            const bool clear = icon.Mask[source] != 0;
            out[0] = clear ? 0 : (rgb >> 16) & 0xFF;
            out[1] = clear ? 0 : (rgb >> 8) & 0xFF;
            out[2] = clear ? 0 : rgb & 0xFF;
            out[3] = clear ? 0 : 0xFF;
        }
    return rgba;
}

bool WriteRgbaPng(const char* path, const std::vector<png_byte>& rgba, int width, int height) {
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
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
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, &rgba[static_cast<size_t>(y) * width * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int scale = argc == 3 ? std::atoi(argv[1]) : 0;
    if (scale < 1 || scale > 16) {
        std::fprintf(stderr, "usage: kivrel_icon_png SCALE(1-16) OUT.png\n");
        return 2;
    }
    const user::TIconImage icon = ApplicationIconImage();
    std::printf("kivrel_icon_png: writing the application icon at %dx%d to %s\n", icon.Width * scale,
                icon.Height * scale, argv[2]);
    if (!WriteRgbaPng(argv[2], ScaledRgba(icon, scale), icon.Width * scale, icon.Height * scale)) {
        std::fprintf(stderr, "kivrel_icon_png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
