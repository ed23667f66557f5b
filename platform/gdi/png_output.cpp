// SPDX-License-Identifier: MIT
// PNG files of surfaces (libpng), for failing tests and for people to look at.
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/gdi/png_output.h"

namespace gdi {

// Writes 0x00RRGGBB pixels as an 8-bit RGB PNG, repacking one row at a time into a three-byte
// buffer that libpng consumes. The surface overload supplies its width as the stride. Success
// means that libpng reached the end and the file closed without error.
bool WritePng(const uint32_t* pixels, int width, int height, int stride, const std::string& path) {
    if (pixels == nullptr || width <= 0 || height <= 0) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // Built before setjmp, so a jump back from libpng skips no destructor.
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    // A libpng error jumps back here with a nonzero value, passing over the block to the cleanup
    // with ok still false.
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            // The stride counts pixels, not bytes.
            const uint32_t* src = pixels + static_cast<size_t>(y) * stride;
            for (int x = 0; x < width; ++x) {
                row[x * 3] = static_cast<png_byte>(src[x] >> 16);
                row[x * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
                row[x * 3 + 2] = static_cast<png_byte>(src[x]);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    // fclose comes first in the test so the file is closed even after a failure, and an error
    // while flushing also returns false.
    return std::fclose(file) == 0 && ok;
}

bool WritePng(const TSurface& surface, const std::string& path) {
    return WritePng(surface.Pixels(), surface.Width(), surface.Height(), surface.Width(), path);
}

}   // namespace gdi
