// SPDX-License-Identifier: MIT
// The desktop display's conversions without a display: cursor masks as SDL reads them, clipboard text for
// the desktop, the scale factor, the window-manager hints, and the coordinate and caret arithmetic that
// mapping input relies on.
#include <gtest/gtest.h>

#include "platform/display/sdl/sdl_convert.h"

namespace {

using namespace display::sdlconvert;

enum class TPixel { Transparent, Inverted, Black, White };

// What the platform's masks mean (AND, XOR), and what SDL's bits mean (data, mask), each from its own
// documentation.
TPixel FromPlatform(int andBit, int xorBit) {
    if (andBit) return xorBit ? TPixel::Inverted : TPixel::Transparent;
    return xorBit ? TPixel::White : TPixel::Black;
}
TPixel FromSdl(int data, int mask) {
    if (mask) return data ? TPixel::Black : TPixel::White;
    return data ? TPixel::Inverted : TPixel::Transparent;
}
int Bit(const std::vector<uint8_t>& bits, int rowBytes, int x, int y) {
    return (bits[static_cast<size_t>(y) * rowBytes + x / 8] >> (7 - x % 8)) & 1;
}

display::TCursorShape Shape(int w, int h, std::vector<uint8_t> andBits, std::vector<uint8_t> xorBits) {
    display::TCursorShape s;
    s.Width = w, s.Height = h, s.HotX = 1, s.HotY = 1;
    s.AndBits = std::move(andBits), s.XorBits = std::move(xorBits);
    return s;
}

TEST(SdlCursorBits, EveryPixelKindKeepsItsMeaningAtScaleOneAndTwo) {
    // 9 wide, so a row needs two bytes; 2 high. Every combination of AND and XOR appears.
    std::vector<uint8_t> a = {1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0, 1};
    std::vector<uint8_t> x = {0, 1, 0, 1, 1, 1, 0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0};
    display::TCursorShape shape = Shape(9, 2, a, x);
    for (int scale : {1, 2}) {
        TCursorBits bits;
        ASSERT_TRUE(CursorBits(shape, scale, bits));
        EXPECT_EQ(bits.Width, 9 * scale);
        EXPECT_EQ(bits.Height, 2 * scale);
        EXPECT_EQ(bits.RowBytes, (9 * scale + 7) / 8);
        EXPECT_EQ(bits.HotX, scale);
        EXPECT_EQ(bits.HotY, scale);
        for (int py = 0; py < bits.Height; ++py) {
            for (int px = 0; px < bits.RowBytes * 8; ++px) {
                TPixel got = FromSdl(Bit(bits.Data, bits.RowBytes, px, py), Bit(bits.Mask, bits.RowBytes, px, py));
                TPixel want = TPixel::Transparent;   // the padding to whole bytes
                if (px < bits.Width) {
                    size_t at = static_cast<size_t>(py / scale) * 9 + px / scale;
                    want = FromPlatform(a[at], x[at]);
                }
                EXPECT_EQ(got, want) << "scale " << scale << " pixel " << px << "," << py;
            }
        }
    }
}

TEST(SdlCursorArgb, EveryPixelKindAsOpaqueColourOrTransparentInWholeBlocks) {
    std::vector<uint8_t> a = {1, 1, 0, 0, 1, 0};
    std::vector<uint8_t> x = {0, 1, 0, 1, 0, 1};
    const uint32_t want[] = {0, 0xFF000000u, 0xFF000000u, 0xFFFFFFFFu, 0, 0xFFFFFFFFu};   // inverted shows black
    for (int scale : {1, 3}) {
        TCursorArgb argb;
        ASSERT_TRUE(CursorArgb(Shape(3, 2, a, x), scale, argb));
        ASSERT_EQ(argb.Width, 3 * scale);
        ASSERT_EQ(argb.Height, 2 * scale);
        ASSERT_EQ(argb.Pixels.size(), static_cast<size_t>(6 * scale * scale));
        for (int py = 0; py < argb.Height; ++py)
            for (int px = 0; px < argb.Width; ++px)
                EXPECT_EQ(argb.Pixels[static_cast<size_t>(py) * argb.Width + px],
                          want[(py / scale) * 3 + px / scale])
                    << "scale " << scale << " pixel " << px << "," << py;
    }
    TCursorArgb refused;
    EXPECT_FALSE(CursorArgb(Shape(3, 2, a, std::vector<uint8_t>(5, 0)), 1, refused));
    EXPECT_FALSE(CursorArgb(Shape(3, 2, a, x), 0, refused));
}

TEST(SdlCursorBits, RefusesMasksSmallerThanTheShape) {
    TCursorBits bits;
    EXPECT_FALSE(CursorBits(Shape(4, 4, std::vector<uint8_t>(16, 1), std::vector<uint8_t>(15, 0)), 1, bits));
    EXPECT_FALSE(CursorBits(Shape(0, 4, {}, {}), 1, bits));
}

TEST(SdlClipboardText, LfLineEndingsAndNothingFromTheNul) {
    const struct {
        std::string In, Out;
    } cases[] = {
        {"a\r\nb", "a\nb"},
        {"\r\n\r\n", "\n\n"},
        {"lone\rcr", "lone\rcr"},
        {"end\r", "end\r"},
        {std::string("x\r\ny\0z\r\n", 8), "x\ny"},
        {"\xE6\x97\xA5\r\n\xE6\x9C\xAC", "\xE6\x97\xA5\n\xE6\x9C\xAC"},
    };
    for (const auto& c : cases) EXPECT_EQ(DesktopClipboardText(c.In), c.Out);
}

TEST(SdlScale, EnvironmentFirstThenTheDesktopResolutionAtMostWhatTheWorkAreaHolds) {
    const struct {
        const char* Kivrel;
        const char* Gdk;
        int Dpi, WorkWidth, WorkHeight, Scale;
        const char* Warning;   // a part of the one warning line, or "" for none
        int FrameWidth = 0, FrameHeight = 0;
    } cases[] = {
        {"2", nullptr, 0, 0, 0, 2, ""},
        {nullptr, "3", 0, 0, 0, 3, ""},
        {"1", "2", 192, 0, 0, 1, ""},
        {nullptr, nullptr, 96, 0, 0, 1, ""},
        {nullptr, nullptr, 191, 0, 0, 1, ""},
        {nullptr, nullptr, 288, 0, 0, 3, ""},
        {nullptr, nullptr, 0, 0, 0, 1, ""},
        {"", nullptr, 0, 0, 0, 1, ""},    // empty is unset
        {nullptr, "x", 0, 0, 0, 1, ""},   // another program's variable: ignored without a word
        // Invalid KIVREL_SCALE: warned about, then the rest decides.
        {"0", "2", 0, 0, 0, 2, "KIVREL_SCALE=0 is not a whole number from 1 to 8"},
        {"-1", nullptr, 0, 0, 0, 1, "KIVREL_SCALE=-1 is not"},
        {"abc", nullptr, 192, 0, 0, 2, "KIVREL_SCALE=abc is not"},
        {"100", nullptr, 0, 0, 0, 1, "KIVREL_SCALE=100 is not"},
        {"9", nullptr, 96, 0, 0, 1, "KIVREL_SCALE=9 is not"},
        {"2x", nullptr, 0, 0, 0, 1, "KIVREL_SCALE=2x is not"},
        {" 2", nullptr, 0, 0, 0, 1, "KIVREL_SCALE= 2 is not"},
        // The program's 640 x 480 screen must fit the work area at the scale.
        {"8", nullptr, 0, 2560, 1600, 3,
         "KIVREL_SCALE=8 does not fit the screen's work area (2560 x 1600); drawing at scale 3"},
        {"3", nullptr, 0, 1920, 1440, 3, ""},
        {"3", nullptr, 0, 1920, 1439, 2, "does not fit"},
        {"2", nullptr, 0, 1279, 1080, 1, "does not fit"},
        {nullptr, "4", 0, 1920, 1080, 2, ""},
        {nullptr, nullptr, 480, 1366, 768, 1, ""},        // lowered silently
        {"2", nullptr, 0, 640, 400, 1, "does not fit"},   // below 640 x 480 the scale stays 1
        {nullptr, nullptr, 0, 320, 200, 1, ""},
        // The window manager's frame counts: xfwm4's 5 px sides leave 1270 of 1280 for the program.
        {"2", nullptr, 0, 1280, 1024, 1,
         "KIVREL_SCALE=2 does not fit the screen's work area (1280 x 1024) with the window manager's frame (10 x "
         "34)"
         "; drawing at scale 1",
         10, 34},
        {"2", nullptr, 0, 1290, 994, 2, "", 10, 34},
        {"2", nullptr, 0, 1290, 993, 1, "does not fit", 10, 34},
        {nullptr, nullptr, 288, 1930, 1474, 3, "", 10, 34},
        {nullptr, nullptr, 288, 1929, 1474, 2, "", 10, 34},   // lowered silently
        {"1", nullptr, 0, 640, 480, 1, "", 10, 34},           // never below 1
    };
    for (const auto& c : cases) {
        const TScaleChoice choice =
            ChooseScale(c.Kivrel, c.Gdk, c.Dpi, c.WorkWidth, c.WorkHeight, c.FrameWidth, c.FrameHeight);
        SCOPED_TRACE(std::string(c.Kivrel ? c.Kivrel : "-") + " " + (c.Gdk ? c.Gdk : "-") + " " +
                     std::to_string(c.Dpi) + " " + std::to_string(c.WorkWidth) + "x" +
                     std::to_string(c.WorkHeight) + " frame " + std::to_string(c.FrameWidth) + "x" +
                     std::to_string(c.FrameHeight));
        EXPECT_EQ(choice.Scale, c.Scale);
        if (*c.Warning) {
            EXPECT_NE(choice.Warning.find(c.Warning), std::string::npos) << choice.Warning;
            EXPECT_EQ(choice.Warning.find('\n'), std::string::npos);
        } else {
            EXPECT_EQ(choice.Warning, "");
        }
    }
    EXPECT_EQ(DpiFromResources("Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n"), 192);
    EXPECT_EQ(DpiFromResources("Xft.dpi:\t144"), 144);
    EXPECT_EQ(DpiFromResources("Xcursor.size:\t24\n"), 0);
    EXPECT_EQ(DpiFromResources(nullptr), 0);
}

TEST(SdlPlacement, AWindowIsKeptInsideTheArea) {
    const int cases[][5] = {
        // position, size, area start, area length, kept
        {28, 640, 0, 640, 0},    {48, 436, 0, 480, 44}, {28, 640, 0, 1024, 28}, {-50, 100, 0, 640, 0},
        {600, 100, 0, 640, 540}, {10, 800, 0, 640, 0},  {10, 100, 30, 600, 30}, {700, 100, 30, 600, 530},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeptInside(c[0], c[1], c[2], c[3]), c[4]) << c[0] << " " << c[1] << " " << c[2] << " " << c[3];
}

TEST(SdlIcon, NetWmIconHoldsEachMultipleWholeAndCrisp) {
    display::TIconShape icon;
    icon.Width = 2;
    icon.Height = 1;
    icon.Argb = {0xFF000000u, 0x00000000u};   // black, transparent
    const std::vector<unsigned long> expected = {
        2, 1, 0xFF000000u, 0,                                                   // 1 x
        4, 2, 0xFF000000u, 0xFF000000u, 0, 0, 0xFF000000u, 0xFF000000u, 0, 0,   // 2 x
    };
    EXPECT_EQ(NetWmIcon(icon, {1, 2}), expected);
    EXPECT_EQ(NetWmIcon(icon, {1, 2, 4}).size(), 4u + 10u + (2u + 8u * 4u));
    icon.Argb.pop_back();   // fewer pixels than its size: nothing, rather than reading past them
    EXPECT_TRUE(NetWmIcon(icon, {1}).empty());
    EXPECT_TRUE(NetWmIcon(display::TIconShape{}, {1}).empty());
}

TEST(SdlArithmetic, FloorDivisionAndCaretBytes) {
    const int cases[][3] = {{-3, 2, -2}, {-1, 2, -1}, {-4, 2, -2}, {0, 2, 0}, {3, 2, 1}, {-1, 1, -1}, {-5, 3, -2}};
    for (const auto& c : cases) EXPECT_EQ(FloorDiv(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
    const std::string text = "a\xC3\xA9\xE6\x97\xA5";   // a é 日
    const int bytes[] = {0, 1, 3, 6, 6};
    for (int chars = 0; chars < 5; ++chars) EXPECT_EQ(ByteOffsetOfChar(text, chars), bytes[chars]) << chars;
}

// What a window manager is told: which functions and frame parts each kind of window has. The values
// are those of the Motif window manager's hints.
TEST(SdlMotifHints, FunctionsAndDecorationsFollowTheStyle) {
    struct {
        const char* Name;
        bool Resizable, Closable, Minimizable, Maximizable;
        long Functions, Decorations;
    } cases[] = {
        // move 4, resize 2, minimize 8, maximize 16, close 32; border 2, resize handle 4, title 8, menu 16,
        // minimize box 32, maximize box 64
        {"sizing frame, system menu, minimize box: no maximize", true, true, true, false, 4 | 2 | 8 | 32,
         2 | 8 | 4 | 16 | 32},
        {"a dialog with no system menu: only moves", false, false, false, false, 4, 2 | 8},
        {"a message box: moves and closes", false, true, false, false, 4 | 32, 2 | 8 | 16},
        {"everything", true, true, true, true, 4 | 2 | 8 | 16 | 32, 2 | 8 | 4 | 16 | 32 | 64},
    };
    for (const auto& c : cases) {
        display::TSurfaceDesc d;
        d.Resizable = c.Resizable;
        d.Closable = c.Closable;
        d.Minimizable = c.Minimizable;
        d.Maximizable = c.Maximizable;
        TMotifHints h = MotifHintsOf(d);
        EXPECT_EQ(h.Flags, 3) << c.Name;   // functions and decorations both given
        EXPECT_EQ(h.Functions, c.Functions) << c.Name;
        EXPECT_EQ(h.Decorations, c.Decorations) << c.Name;
    }
}

}   // namespace
