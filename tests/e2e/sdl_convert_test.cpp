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
                TPixel got =
                    FromSdl(Bit(bits.Data, bits.RowBytes, px, py), Bit(bits.Mask, bits.RowBytes, px, py));
                TPixel want = TPixel::Transparent;  // the padding to whole bytes
                if (px < bits.Width) {
                    size_t at = static_cast<size_t>(py / scale) * 9 + px / scale;
                    want = FromPlatform(a[at], x[at]);
                }
                EXPECT_EQ(got, want) << "scale " << scale << " pixel " << px << "," << py;
            }
        }
    }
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

TEST(SdlScale, EnvironmentFirstThenTheDesktopResolution) {
    const struct {
        const char* Kivrel;
        const char* Gdk;
        int Dpi, Scale;
    } cases[] = {
        {"2", nullptr, 0, 2},      {nullptr, "3", 0, 3},       {"1", "2", 192, 1},
        {"0", "2", 0, 2},          {"9", nullptr, 96, 1},      {"x", nullptr, 192, 2},
        {nullptr, nullptr, 96, 1}, {nullptr, nullptr, 191, 1}, {nullptr, nullptr, 288, 3},
        {nullptr, nullptr, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseScale(c.Kivrel, c.Gdk, c.Dpi), c.Scale)
            << (c.Kivrel ? c.Kivrel : "-") << " " << (c.Gdk ? c.Gdk : "-") << " " << c.Dpi;
    EXPECT_EQ(DpiFromResources("Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n"), 192);
    EXPECT_EQ(DpiFromResources("Xft.dpi:\t144"), 144);
    EXPECT_EQ(DpiFromResources("Xcursor.size:\t24\n"), 0);
    EXPECT_EQ(DpiFromResources(nullptr), 0);
}

TEST(SdlArithmetic, FloorDivisionAndCaretBytes) {
    const int cases[][3] = {{-3, 2, -2}, {-1, 2, -1}, {-4, 2, -2}, {0, 2, 0},
                            {3, 2, 1},   {-1, 1, -1}, {-5, 3, -2}};
    for (const auto& c : cases) EXPECT_EQ(FloorDiv(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
    const std::string text = "a\xC3\xA9\xE6\x97\xA5";  // a é 日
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

}  // namespace
