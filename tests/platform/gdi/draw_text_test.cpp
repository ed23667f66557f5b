// SPDX-License-Identifier: MIT
// DrawText: measuring with DT_CALCRECT, alignment (DT_VCENTER only with DT_SINGLELINE), line breaks,
// word wrap, mnemonics, and clipping to the rectangle.
#include "pixel_check.h"

#include "platform/gdi/gdi.h"

using gditest::TCanvas;

namespace {

constexpr uint32_t WHITE = 0xFFFFFF, RED = 0xFF0000;

// Bounding box of the red (opaque background) and black pixels: where text cells were painted.
RECT PaintedBox(const gdi::TSurface& s) {
    RECT r{32767, 32767, -1, -1};
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.At(x, y) != WHITE) {
                r.left = std::min<int16_t>(r.left, x), r.top = std::min<int16_t>(r.top, y);
                r.right = std::max<int16_t>(r.right, x + 1), r.bottom = std::max<int16_t>(r.bottom, y + 1);
            }
    return r;
}

struct TCalcCase {
    const char* Text;
    UINT Format;
    int Right, Bottom;   // from a rectangle at (3, 5)
};

TEST(DrawText, CalcRectMeasures) {
    const TCalcCase cases[] = {
        {"\x81\xA1", 0, 19, 21},   // one double-byte label: 16 x 16
        {"ab\ncde", 0, 27, 37},    // LF breaks: widest line, two lines
        {"a\r\nbcd\r\n\x82\xA0", 0, 27, 53},
        {"a\nb", DT_SINGLELINE, 27, 21},   // no break: LF is a cell of its own
        {"&File", 0, 35, 21},              // the prefix takes no room
        {"a&&b", 0, 27, 21},
        {"a&&b", DT_NOPREFIX, 35, 21},
        {"&Open\nab&&c&", 0, 35, 37},         // prefixes on several lines; a lone '&' at the end shows nothing
        {"aa bb cc", DT_WORDBREAK, 43, 37},   // wraps in 40 pixels after a space
        {"\x82\xA0"
         "a\tb",
         DT_EXPANDTABS, 75, 21},   // tab stop at 8 columns, the double-byte one counts 2
    };
    TCanvas canvas(8, 8);
    for (const TCalcCase& c : cases) {
        SCOPED_TRACE(c.Text);
        RECT r{3, 5, 43, 60};
        int height = DrawText(canvas.Dc, c.Text, -1, &r, c.Format | DT_CALCRECT);
        EXPECT_EQ(r.left, 3);
        EXPECT_EQ(r.top, 5);
        EXPECT_EQ(r.right, c.Right);
        EXPECT_EQ(r.bottom, c.Bottom);
        EXPECT_EQ(height, c.Bottom - 5);
    }
    EXPECT_EQ(canvas.Surface.At(0, 0), WHITE) << "measuring draws nothing";
}

struct TPlaceCase {
    const char* Name;
    UINT Format;
    int Left, Top;   // where the 16 x 16 cell lands in the rectangle (4, 2, 44, 38)
};

TEST(DrawText, AlignmentAndVerticalCentreOnlyOnSingleLines) {
    const TPlaceCase cases[] = {
        {"left_top", 0, 4, 2},
        {"centre", DT_CENTER, 16, 2},
        {"centre_vcentre_without_singleline", DT_CENTER | DT_VCENTER, 16, 2},
        {"centre_vcentre_singleline", DT_CENTER | DT_VCENTER | DT_SINGLELINE, 16, 12},
        {"right_bottom_singleline", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 28, 22},
    };
    for (const TPlaceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCanvas canvas(48, 40);
        SetBkColor(canvas.Dc, RGB(255, 0, 0));
        RECT r{4, 2, 44, 38};
        DrawText(canvas.Dc, "\x81\x40", 2, &r, c.Format);
        RECT box = PaintedBox(canvas.Surface);
        EXPECT_EQ(box.left, c.Left);
        EXPECT_EQ(box.top, c.Top);
        EXPECT_EQ(box.right, c.Left + 16);
        EXPECT_EQ(box.bottom, c.Top + 16);
    }
}

TEST(DrawText, MnemonicIsUnderlinedUnlessNoPrefix) {
    TCanvas canvas(32, 16);
    SetBkMode(canvas.Dc, TRANSPARENT);
    SetTextColor(canvas.Dc, RGB(255, 0, 0));
    RECT r{0, 0, 32, 16};
    DrawText(canvas.Dc, "a&b", -1, &r, 0);
    for (int x = 0; x < 32; ++x) EXPECT_EQ(canvas.Surface.At(x, 15), (x >= 8 && x < 16) ? RED : WHITE) << x;
    TCanvas plain(32, 16);
    SetBkMode(plain.Dc, TRANSPARENT);
    DrawText(plain.Dc, "a&b", -1, &r, DT_NOPREFIX);
    for (int x = 0; x < 32; ++x) EXPECT_EQ(plain.Surface.At(x, 15), WHITE) << x;
    RECT box = PaintedBox(plain.Surface);
    EXPECT_GT(box.right, 16) << "three characters drawn";
}

// On a later line the underline lies on that line's own bottom row.
TEST(DrawText, MnemonicOnASecondLine) {
    TCanvas canvas(16, 32);
    SetBkMode(canvas.Dc, TRANSPARENT);
    SetTextColor(canvas.Dc, RGB(255, 0, 0));
    RECT r{0, 0, 16, 32};
    EXPECT_EQ(DrawText(canvas.Dc, "ab\n&cd", -1, &r, 0), 32);
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(canvas.Surface.At(x, 15), WHITE) << x;
        EXPECT_EQ(canvas.Surface.At(x, 31), x < 8 ? RED : WHITE) << x;
    }
}

TEST(DrawText, ClipsToTheRectangleUnlessNoClip) {
    TCanvas canvas(40, 20);
    SetBkColor(canvas.Dc, RGB(255, 0, 0));
    RECT r{0, 0, 20, 10};
    DrawText(canvas.Dc, "\x81\x40\x81\x40", 4, &r, 0);
    RECT box = PaintedBox(canvas.Surface);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 10);
    DrawText(canvas.Dc, "\x81\x40\x81\x40", 4, &r, DT_NOCLIP);
    box = PaintedBox(canvas.Surface);
    EXPECT_EQ(box.right, 32);
    EXPECT_EQ(box.bottom, 16);
    // The context's own clipping is back as it was.
    TextOut(canvas.Dc, 32, 0, "A", 1);
    EXPECT_EQ(PaintedBox(canvas.Surface).right, 40);
}

// Word wrap breaks between double-byte characters too, and each wrapped line is centred on its own.
TEST(DrawText, WrappedLinesAreCentredEach) {
    TCanvas canvas(40, 40);
    SetBkColor(canvas.Dc, RGB(255, 0, 0));
    RECT r{0, 0, 40, 40};
    EXPECT_EQ(DrawText(canvas.Dc, "\x82\xA0\x82\xA2\x82\xA4", 6, &r, DT_WORDBREAK | DT_CENTER), 32);
    auto painted = [&](int x, int y) { return canvas.Surface.At(x, y) != WHITE; };
    EXPECT_TRUE(painted(4, 0) && painted(35, 15) && !painted(3, 0) && !painted(36, 0)) << "two cells centred";
    EXPECT_TRUE(painted(12, 16) && painted(27, 31) && !painted(11, 16) && !painted(28, 16)) << "one cell centred";
}

}   // namespace
