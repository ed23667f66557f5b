// The owner-drawn tool button drawn with these primitives exactly as the button draws itself, raised
// and pressed, checked against its edge table; and the label rectangle that DT_CALCRECT gives.
#include "pixel_check.h"

#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/gdi/test_overrides.h"

namespace {

// One double-byte character, so the draw calls pass a length of 2 bytes. Expected() looks up its
// glyph by the same two bytes, and both places must change together.
const char LABEL[] = "\x81\xA1";   // ■

// Raised() and Pressed() each start with Face(), which repaints the whole button and recomputes
// TextRect, so either may follow the other on one surface. TextRect has no value before the first
// drawing; afterwards it holds the rectangle the label was drawn in.
struct TButtonDrawing {
    int W, H;
    HBRUSH FaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    HPEN ShadowPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN WhitePen = HPEN(GetStockObject(WHITE_PEN));
    HPEN BlackPen = HPEN(GetStockObject(BLACK_PEN));
    RECT TextRect;

    TButtonDrawing(int w, int h) : W(w), H(h) {}
    // Only the two created objects are deleted; the white and black pens are stock objects and not
    // owned here.
    ~TButtonDrawing() {
        DeleteObject(FaceBrush);
        DeleteObject(ShadowPen);
    }

    void Face(HDC dc) {
        SelectObject(dc, FaceBrush);
        // Rectangle leaves out its right and bottom coordinates, so the outline runs along x = -1,
        // y = -1, x = W - 1 and y = H - 1. The first two fall off the surface; the other two get
        // the pen the context holds on entry, which must be black for the edge table to match.
        Rectangle(dc, -1, -1, W, H);
        SetBkMode(dc, TRANSPARENT);
        TextRect = RECT{0, 0, static_cast<int16_t>(W), static_cast<int16_t>(H)};
        DrawText(dc, LABEL, 2, &TextRect, DT_CALCRECT);
        int tw = TextRect.right, th = TextRect.bottom;
        // Half the spare space, rounded down, goes on each side. For W = 40 and a 16 wide label
        // that is 12, giving 12 to 28; for W = 41 it is still 12, giving 12 to 29.
        TextRect = RECT{static_cast<int16_t>((W - tw) / 2), static_cast<int16_t>((H - th) / 2),
                        static_cast<int16_t>(W - (W - tw) / 2), static_cast<int16_t>(H - (H - th) / 2)};
    }
    void Raised(HDC dc) {
        Face(dc);
        SelectObject(dc, WhitePen);
        MoveTo(dc, W - 2, 1), LineTo(dc, 1, 1), LineTo(dc, 1, H - 2);
        SelectObject(dc, ShadowPen);
        // LineTo leaves out its end point. This line starts on (W - 2, 1), which the white line
        // also painted, so shadow must come second to own that corner.
        MoveTo(dc, W - 2, 1), LineTo(dc, W - 2, H - 2), LineTo(dc, 0, H - 2);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawText(dc, LABEL, 2, &TextRect, DT_CENTER | DT_VCENTER);
    }
    void Pressed(HDC dc) {
        Face(dc);
        SelectObject(dc, ShadowPen);
        MoveTo(dc, W - 2, 0), LineTo(dc, 0, 0), LineTo(dc, 0, H - 1);
        SelectObject(dc, BlackPen);
        MoveTo(dc, W - 2, 1), LineTo(dc, 1, 1), LineTo(dc, 1, H - 2);
        SelectObject(dc, WhitePen);
        // The last line stops short of (0, H - 1), so that one pixel keeps the outline colour from
        // Face().
        MoveTo(dc, W - 1, 0), LineTo(dc, W - 1, H - 1), LineTo(dc, 0, H - 1);
        // Moves the label one pixel right and down. Face() has just recomputed the rectangle, so
        // repeated presses don't add up.
        TextRect = RECT{static_cast<int16_t>(TextRect.left + 1), static_cast<int16_t>(TextRect.top + 1),
                        static_cast<int16_t>(TextRect.right + 1), static_cast<int16_t>(TextRect.bottom + 1)};
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawText(dc, LABEL, 2, &TextRect, DT_CENTER | DT_VCENTER);
    }
};

// The expected picture built from the edge table alone: face everywhere, then the table's lines,
// then the label glyph with its top left at (lx, ly) in the text colour.
gdi::TSurface Expected(int W, int H, bool pressed, int lx, int ly, COLORREF text) {
    const uint32_t face = gdi::PixelOf(GetSysColor(COLOR_BTNFACE));
    const uint32_t shadow = gdi::PixelOf(GetSysColor(COLOR_BTNSHADOW));
    gdi::TSurface s(W, H, face);
    // Both ends are inclusive here, unlike LineTo, hence limits such as W - 3 where the drawing
    // names W - 2.
    auto row = [&s](int y, int x0, int x1, uint32_t c) { for (int x = x0; x <= x1; ++x) s.Pixels()[y * s.Width() + x] = c; };
    auto col = [&s](int x, int y0, int y1, uint32_t c) { for (int y = y0; y <= y1; ++y) s.Pixels()[y * s.Width() + x] = c; };
    if (!pressed) {
        row(1, 1, W - 3, 0xFFFFFF), col(1, 1, H - 3, 0xFFFFFF);
        col(W - 2, 1, H - 2, shadow), row(H - 2, 1, W - 2, shadow);
        col(W - 1, 0, H - 1, 0), row(H - 1, 0, W - 1, 0);
    } else {
        col(W - 1, 0, H - 1, 0xFFFFFF), row(H - 1, 1, W - 1, 0xFFFFFF);
        row(0, 0, W - 2, shadow), col(0, 0, H - 2, shadow);
        // The closing one-pixel row is the bottom left corner that the white line doesn't reach.
        row(1, 1, W - 2, 0), col(1, 1, H - 3, 0), row(H - 1, 0, 0, 0);
    }
    const gdi::TGlyph& g = gdi::DoubleByteGlyph(0x81, 0xA1);
    // Bit 15 of a row is its leftmost pixel. Nothing is clipped, so the 16 x 16 cell at (lx, ly)
    // must fit inside the surface.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((g.Rows[y] >> (15 - x)) & 1) s.Pixels()[(ly + y) * W + lx + x] = gdi::PixelOf(text);
    return s;
}

class ToolButton : public testing::Test {
protected:
    // Distinct label colours, so the label's place is checked in both states.
    void SetUp() override {
        int indices[] = {COLOR_BTNTEXT, COLOR_GRAYTEXT};
        COLORREF colours[] = {RGB(0, 0, 160), RGB(160, 0, 0)};
        SetSysColors(2, indices, colours);
    }
    // The system colours outlive a single test, so they are put back for the tests that follow.
    void TearDown() override { gdi::ResetSysColorsForTest(); }
};

TEST_F(ToolButton, RaisedMatchesTheEdgeTable) {
    // The green background appears nowhere in the expected picture, so a pixel the button fails to
    // paint shows up as a difference.
    gditest::TCanvas canvas(40, 36, 0x00FF00);
    TButtonDrawing button(40, 36);
    button.Raised(canvas.Dc);
    EXPECT_TRUE(gditest::SameSurface(canvas.Surface, Expected(40, 36, false, 12, 10, RGB(0, 0, 160))));
    EXPECT_EQ(button.TextRect.left, 12);
    EXPECT_EQ(button.TextRect.top, 10);
    EXPECT_EQ(button.TextRect.right, 28);
    EXPECT_EQ(button.TextRect.bottom, 26);
}

TEST_F(ToolButton, PressedMatchesTheEdgeTable) {
    gditest::TCanvas canvas(40, 36, 0x00FF00);
    TButtonDrawing button(40, 36);
    button.Raised(canvas.Dc);
    // Every drawing gets a fresh context, whose pen is the default black pen.
    HDC fresh = gditest::WholeSurfaceDC(canvas.Surface);
    // Drawn over the raised picture, so leftovers of it would fail the comparison. With the shadow
    // pen still selected from Raised(), the corner at (0, 35) would come out in shadow instead of
    // black.
    button.Pressed(fresh);
    gdi::DeleteSurfaceDC(fresh);
    EXPECT_TRUE(gditest::SameSurface(canvas.Surface, Expected(40, 36, true, 13, 11, RGB(160, 0, 0))));
    EXPECT_EQ(button.TextRect.left, 13);
    EXPECT_EQ(button.TextRect.top, 11);
    EXPECT_EQ(button.TextRect.right, 29);
    EXPECT_EQ(button.TextRect.bottom, 27);
}

// The spare 25 pixels halve to 12, so the rectangle is 17 wide for a 16 wide glyph. Centring must
// round the odd pixel down, leaving the glyph at x = 12.
TEST_F(ToolButton, OddWidthWidensTheTextRectangle) {
    gditest::TCanvas canvas(41, 36);
    TButtonDrawing button(41, 36);
    button.Raised(canvas.Dc);
    EXPECT_EQ(button.TextRect.left, 12);
    EXPECT_EQ(button.TextRect.top, 10);
    EXPECT_EQ(button.TextRect.right, 29);
    EXPECT_EQ(button.TextRect.bottom, 26);
    EXPECT_TRUE(gditest::SameSurface(canvas.Surface, Expected(41, 36, false, 12, 10, RGB(0, 0, 160))));
}

}  // namespace
