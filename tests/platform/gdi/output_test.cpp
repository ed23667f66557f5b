// SPDX-License-Identifier: MIT
// Masked images (cursors composed onto a surface) and PNG output read back pixel for pixel.
#include <png.h>

#include <unistd.h>

#include <cstdio>

#include "pixel_check.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/masked_image.h"
#include "platform/gdi/png_output.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface_dc.h"

namespace {

TEST(MaskedImage, DrawsKeepsOrInvertsPerPixelInsideTheClip) {
    gdi::TSurface s(4, 2, 0x102030);
    HDC dc = gdi::CreateSurfaceDC(&s, POINT{}, gdi::TRegion(RECT{0, 0, 3, 2}));   // column 3 clipped
    const uint8_t andMask[] = {0, 1, 1, 0, 1, 0, 0, 0};
    const uint8_t invert[] = {0, 0, 1, 0, 1, 0, 0, 0};
    const uint32_t colours[] = {0xFF0000, 0, 0, 0x00FF00, 0, 0x0000FF, 0x0000FF, 0x0000FF};
    gdi::DrawMaskedImage(dc, 0, 0, 4, 2, andMask, colours, invert);
    EXPECT_TRUE(gditest::MatchesPicture(s, {"rkik", "ibbk"},
                                        {{'r', 0xFF0000}, {'k', 0x102030}, {'i', 0xEFDFCF}, {'b', 0x0000FF}}));
    gdi::DeleteSurfaceDC(dc);
}

TEST(Surface, ResizeKeepsTheTopLeftAndSurvivesAZeroSide) {
    gdi::TSurface s(3, 2, 0x111111);
    s.Pixels()[1] = 0xABCDEF;   // (1, 0)
    s.Resize(0, 2);             // a window shrunk to no width by the desktop
    EXPECT_EQ(s.Width(), 0);
    s.Resize(2, 0);
    s.Resize(4, 3, 0x222222);
    EXPECT_EQ(s.At(1, 0), 0x222222u);   // nothing survived the zero-size steps
    s.Pixels()[1] = 0xABCDEF;
    s.Resize(2, 1);
    EXPECT_EQ(s.At(1, 0), 0xABCDEFu);
    EXPECT_EQ(s.At(0, 0), 0x222222u);
}

TEST(Surface, PixelsNotYetUsedTakeTheLatestSizeAndColour) {
    gdi::TSurface s(300, 200, 0x111111);
    s.Resize(4, 3, 0x222222);   // resized before anything drew on it: nothing to keep
    EXPECT_EQ(s.At(3, 2), 0x222222u);
    EXPECT_TRUE(s.HasDirty());
    const std::vector<RECT> dirty = s.TakeDirty();
    ASSERT_EQ(dirty.size(), 1u);   // the whole new size is to be shown
    EXPECT_EQ(dirty[0].right, 4);
    EXPECT_EQ(dirty[0].bottom, 3);
    s.Pixels()[0] = 0xABCDEF;   // now made: a resize keeps them
    s.Resize(5, 3, 0x333333);
    EXPECT_EQ(s.At(0, 0), 0xABCDEFu);
    EXPECT_EQ(s.At(1, 0), 0x222222u);
    EXPECT_EQ(s.At(4, 0), 0x333333u);
}

// A window's pixels are mapped from the kernel, a small surface's come from the heap: growing across that
// line and back, and copying a large surface, keep every pixel and free each block the way it was had.
TEST(Surface, GrowingToWindowSizeAndBackKeepsThePixels) {
    gdi::TSurface s(8, 8, 0x111111);
    s.Pixels()[9] = 0xABCDEF;       // (1, 1)
    s.Resize(640, 436, 0x222222);   // 1.1 MB: mapped
    s.Pixels()[435 * 640 + 639] = 0x445566;
    gdi::TSurface copy = s;   // the overlay path copies a window's surface
    copy.Pixels()[0] = 0x000001;
    EXPECT_EQ(s.At(0, 0), 0x111111u);
    EXPECT_EQ(copy.At(639, 435), 0x445566u);
    EXPECT_EQ(s.At(1, 1), 0xABCDEFu);
    EXPECT_EQ(s.At(8, 8), 0x222222u);
    s.Resize(1280, 960, 0x333333);   // mapped to mapped
    EXPECT_EQ(s.At(639, 435), 0x445566u);
    EXPECT_EQ(s.At(1279, 959), 0x333333u);
    s.Resize(4, 4);   // back to the heap
    EXPECT_EQ(s.At(1, 1), 0xABCDEFu);
    EXPECT_EQ(s.At(0, 0), 0x111111u);
}

// A display may lend a window's own pixels: the surface then draws in them, what it had moves there, a
// copy of it is independent, and a resize or Own() gives the memory back with every pixel kept.
TEST(Surface, LentMemoryIsDrawnInAndGivenBackWithThePixels) {
    std::vector<uint32_t> window(3 * 2, 0xDEADBEEF), later(3 * 2, 0xDEADBEEF);
    gdi::TSurface fresh(3, 2, 0x111111);
    fresh.Lend(later.data());   // nothing drawn yet: the lent pixels take the fill colour
    EXPECT_EQ(later[5], 0x111111u);

    gdi::TSurface s(3, 2, 0x111111);
    s.Pixels()[4] = 0xABCDEF;   // (1, 1), drawn before the loan
    s.Lend(window.data());
    EXPECT_EQ(s.LentMemory(), window.data());
    EXPECT_EQ(window[4], 0xABCDEFu);
    EXPECT_EQ(window[0], 0x111111u);
    s.Pixels()[0] = 0x222222;   // drawn where the window shows
    EXPECT_EQ(window[0], 0x222222u);
    gdi::TSurface copy = s;   // the copy owns its pixels
    copy.Pixels()[0] = 0x333333;
    EXPECT_EQ(copy.LentMemory(), nullptr);
    EXPECT_EQ(window[0], 0x222222u);

    s.Resize(4, 2, 0x444444);   // gives the memory up, keeping what fits
    EXPECT_EQ(s.LentMemory(), nullptr);
    window.assign(window.size(), 0);   // the display may now reuse it
    EXPECT_EQ(s.At(0, 0), 0x222222u);
    EXPECT_EQ(s.At(1, 1), 0xABCDEFu);
    EXPECT_EQ(s.At(3, 1), 0x444444u);

    s.Resize(3, 2);
    window.assign(window.size(), 0);
    s.Lend(window.data());
    s.Own();
    window.assign(window.size(), 0);
    EXPECT_EQ(s.LentMemory(), nullptr);
    EXPECT_EQ(s.At(1, 1), 0xABCDEFu);
}

TEST(Png, WrittenFileReadsBackTheSamePixels) {
    gdi::TSurface s(3, 2);
    const uint32_t pixels[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
    std::copy(std::begin(pixels), std::end(pixels), s.Pixels());
    std::string path = ::testing::TempDir() + "kivrel-gdi-png-roundtrip-" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(gdi::WritePng(s, path));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    ASSERT_EQ(image.width, 3u);
    ASSERT_EQ(image.height, 2u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<uint32_t>(rgb[i * 3] << 16 | rgb[i * 3 + 1] << 8 | rgb[i * 3 + 2]), pixels[i]) << i;
    std::remove(path.c_str());
    EXPECT_FALSE(gdi::WritePng(s, "/nonexistent-dir/x.png"));
}

}   // namespace
