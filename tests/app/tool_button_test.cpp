// SPDX-License-Identifier: MIT
// The tool buttons on screen: raised and pressed pixels against the edge table, the label one pixel
// further right and down when pressed, selection on the press, the focus left alone, and the face
// colour of start-up kept after the system colours change.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "panel/brushes.h"
#include "panel/panel_ids.h"
#include "panel/tool_button.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/surface_dc.h"
#include "platform/gdi/test_hooks.h"
#include "tests/app/program_fixture.h"

namespace {

// The default grey-text colour equals the button face, which hides a pressed label; a colour of its
// own makes the label's pixels visible to the checks.
class ToolButtons : public TProgramTest {
protected:
    // The colour is set before the test body calls Run, so the program starts with it already in
    // place. StartColours reads it back through GetSysColor as the label colour of a pressed
    // button.
    void SetUp() override {
        TProgramTest::SetUp();
        const int index = COLOR_GRAYTEXT;
        const COLORREF colour = RGB(128, 0, 0);
        SetSysColors(1, &index, &colour);
    }
};
using TPixels = std::set<std::pair<int, int>>;

// The colours an edge pixel can have, kept apart from real pixel values until CheckButton maps
// them. FACE is also the only kind on which a label pixel is accepted.
enum class TEdge { FACE, WHITE, SHADOW, BLACK };

// What the edge table says one pixel of a W x H button shows (the label aside).
TEdge EdgeAt(bool pressed, int x, int y, int w, int h) {
    // The tests run from the outside in, and the order settles the corners. For 40 x 36, column 39
    // and row 35 are black; column 38 and row 34 are shadow, each starting at 1; row 1 is white up
    // to x = 37 and column 1 up to y = 33. Row 0 and column 0 stay face up to the black edge.
    if (!pressed) {
        if (x == w - 1 || y == h - 1) return TEdge::BLACK;
        if ((x == w - 2 && y >= 1) || (y == h - 2 && x >= 1)) return TEdge::SHADOW;
        if ((y == 1 && x >= 1 && x <= w - 3) || (x == 1 && y >= 1 && y <= h - 3)) return TEdge::WHITE;
        return TEdge::FACE;
    }
    // Pressed, the right column is white over its full height, while the bottom row is white only
    // from x = 1.
    if (x == w - 1 || (y == h - 1 && x >= 1)) return TEdge::WHITE;
    // The bottom left corner belongs to neither the white row nor the shadow column, so it has a
    // case of its own.
    if (x == 0 && y == h - 1) return TEdge::BLACK;
    if ((y == 0 && x <= w - 2) || (x == 0 && y <= h - 2)) return TEdge::SHADOW;
    // The inner black line is not symmetric: for 40 x 36 row 1 runs to x = 38, but column 1 stops
    // at y = 33, so pixel (1, 34) is face.
    if ((y == 1 && x >= 1 && x <= w - 2) || (x == 1 && y >= 1 && y <= h - 3)) return TEdge::BLACK;
    return TEdge::FACE;
}

// Pixel values as the surface stores them, not COLORREFs; StartColours converts with gdi::PixelOf.
// White and black are fixed in CheckButton and need no field.
struct TColours {
    uint32_t Face, Shadow, Label;
};

// Checks every pixel of the button against the edge table; answers the label's pixels.
TPixels CheckButton(const gdi::TSurface& frame, RECT place, bool pressed, const TColours& colours,
                    const std::string& tag) {
    const int w = place.right - place.left;
    const int h = place.bottom - place.top;
    TPixels label;
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The loop runs in button coordinates, while place is in the main window's client
            // coordinates, which the frame is indexed by.
            const uint32_t got = frame.At(place.left + x, place.top + y);
            const TEdge edge = EdgeAt(pressed, x, y, w, h);
            const uint32_t want = edge == TEdge::FACE     ? colours.Face
                                  : edge == TEdge::WHITE  ? 0xFFFFFFu
                                  : edge == TEdge::SHADOW ? colours.Shadow
                                                          : 0u;
            // This comparison comes before the label test, so a label in the face colour would
            // count as face and leave the label set empty. That is why the fixture changes the
            // grey text.
            if (got == want) continue;
            // A label pixel must lie at least two pixels inside the button, clear of both edge
            // lines: for 40 x 36 that is x from 2 to 37 and y from 2 to 33. The label colour
            // anywhere else is a mismatch.
            if (edge == TEdge::FACE && got == colours.Label && x >= 2 && y >= 2 && x < w - 2 && y < h - 2) {
                label.emplace(x, y);
                continue;
            }
            // Only the first five mismatches are reported, so a button drawn in the wrong state
            // does not flood the log with hundreds of lines.
            if (wrong++ < 5)
                ADD_FAILURE() << tag << ": pixel (" << x << ", " << y << ") is " << std::hex << got
                              << ", the table wants " << want;
        }
    // Without this check a button with perfect edges and no label would pass.
    EXPECT_FALSE(label.empty()) << tag << ": no label drawn";
    return label;
}

// Moves a label by an offset, so that a raised label can be compared exactly, as a set, with the
// pressed one.
TPixels Shifted(const TPixels& pixels, int dx, int dy) {
    TPixels out;
    for (auto [x, y] : pixels) out.emplace(x + dx, y + dy);
    return out;
}

// Only the top left corner is converted from screen to client coordinates; the size is taken from
// the screen rectangle. With r from 140 to 180 across and p.x = 40, the right edge is 40 + 180 -
// 140 = 80.
RECT PlaceInMain(HWND main, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    POINT p{r.left, r.top};
    ScreenToClient(main, &p);
    // The sums are of type int, and a braced initialiser refuses to narrow them without the casts.
    return RECT{p.x, p.y, static_cast<int16_t>(p.x + r.right - r.left),
                static_cast<int16_t>(p.y + r.bottom - r.top)};
}

// The pixels a character's glyph sets with its top left at (left, top), drawn by TextOut on its own.
TPixels GlyphPixels(const char* chr, int left, int top) {
    // One full-width character fills 16 x 16. The white ground lets black pixels be read back as
    // the glyph alone.
    gdi::TSurface surface(16, 16, 0xFFFFFF);
    HDC dc = gdi::CreateSurfaceDC(&surface, POINT{}, gdi::TRegion(RECT{0, 0, 16, 16}));
    SelectObject(dc, HFONT(GetStockObject(SYSTEM_FONT)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    // The length is in bytes, so chr must hold one double-byte character, not two characters.
    TextOut(dc, 0, 0, chr, 2);
    gdi::DeleteSurfaceDC(dc);
    TPixels pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (surface.At(x, y) == 0) pixels.emplace(left + x, top + y);
    return pixels;
}

// Reads the system colours at the moment of the call, so it gives the colours of start-up only
// while nobody has changed them since.
TColours StartColours(uint32_t label) {
    return TColours{gdi::PixelOf(GetSysColor(COLOR_BTNFACE)), gdi::PixelOf(GetSysColor(COLOR_BTNSHADOW)), label};
}

TEST_F(ToolButtons, PenStartsPressedAndAPressOnFramePopsItUpAtOnce) {
    const int result = Run({
        [this] {
            // One copy of the frame serves all the checks of this step, so they judge the same
            // picture.
            const gdi::TSurface frame = Frame();
            const TColours raised = StartColours(gdi::PixelOf(GetSysColor(COLOR_BTNTEXT)));
            const TColours pressed = StartColours(gdi::PixelOf(GetSysColor(COLOR_GRAYTEXT)));
            const TPixels penPressed =
                CheckButton(frame, PlaceInMain(Main().HWindow, Child(120)), true, pressed, "pen");
            // Starts at 1 because the pen, the one pressed button, has just been checked.
            for (int tool = 1; tool < TOOL_COUNT; ++tool)
                CheckButton(frame, PlaceInMain(Main().HWindow, Child(ID_TOOL_FIRST + tool)), false, raised,
                            "raised");
            // The pressed label sits one pixel right and down of where the raised one would.
            auto* pen = dynamic_cast<TToolButton*>(Panel().ChildWithId(120));
            // ASSERT leaves only this lambda: the press below would be skipped, yet the later
            // steps would still run.
            ASSERT_NE(pen, nullptr);
            EXPECT_FALSE(penPressed.empty());
            const RECT& t = pen->TextRect;
            EXPECT_EQ(t.right - t.left, 16);
            EXPECT_EQ(t.bottom - t.top, 16);
            // The rectangle is half open: left and top belong to it, right and bottom do not.
            for (auto [x, y] : penPressed) {
                EXPECT_GE(x, t.left);
                EXPECT_LT(x, t.right);
                EXPECT_GE(y, t.top);
                EXPECT_LT(y, t.bottom);
            }
            // The button is held down across the step boundary, so the next step can show that the
            // press alone selects the tool, before any release.
            PointAt(Child(122), 20, 10);
            Press();   // and hold it
        },
        [this] {
            EXPECT_EQ(CurrentTool, TOOL_FRAME);
            const gdi::TSurface frame = Frame();
            const TPixels penRaised = CheckButton(frame, PlaceInMain(Main().HWindow, Child(120)), false,
                                                  StartColours(gdi::PixelOf(GetSysColor(COLOR_BTNTEXT))), "pen up");
            const TPixels framePressed =
                CheckButton(frame, PlaceInMain(Main().HWindow, Child(122)), true,
                            StartColours(gdi::PixelOf(GetSysColor(COLOR_GRAYTEXT))), "frame down");
            EXPECT_EQ(GetCapture(), HWND()) << "a tool button takes no capture";
            // The release comes after the checks, and the last step confirms that it does not
            // change the selection.
            Release();
        },
        [this] { EXPECT_EQ(CurrentTool, TOOL_FRAME); },
    });
    EXPECT_EQ(result, 0);
}

TEST_F(ToolButtons, PressedAndRaisedLabelsDifferByOnePixel) {
    // Filled by the first step and read by the later ones, which run at separate idle points of
    // the program.
    auto raisedLabel = std::make_shared<TPixels>();
    const int result = Run({
        [&] {
            const RECT place = PlaceInMain(Main().HWindow, Child(123));
            *raisedLabel = CheckButton(Frame(), place, false,
                                       StartColours(gdi::PixelOf(GetSysColor(COLOR_BTNTEXT))), "block raised");
            // ■ whole, at the top left of the text rectangle centred in the button
            const int w = place.right - place.left, h = place.bottom - place.top;
            // Compares against a glyph drawn on its own, so a clipped or displaced label fails. In
            // a 40 x 36 button the expected corner is ((40 - 16) / 2, (36 - 16) / 2) = (12, 10).
            EXPECT_EQ(*raisedLabel, GlyphPixels("\x81\xA1", (w - 16) / 2, (h - 16) / 2));
            SelectTool(TOOL_BLOCK);
        },
        [&] {
            const TPixels pressed =
                CheckButton(Frame(), PlaceInMain(Main().HWindow, Child(123)), true,
                            StartColours(gdi::PixelOf(GetSysColor(COLOR_GRAYTEXT))), "block pressed");
            EXPECT_EQ(pressed, Shifted(*raisedLabel, 1, 1));
            SelectTool(TOOL_BLOCK);   // again: nothing changes
        },
        [&] {
            EXPECT_EQ(CurrentTool, TOOL_BLOCK);
            const TPixels pressed =
                CheckButton(Frame(), PlaceInMain(Main().HWindow, Child(123)), true,
                            StartColours(gdi::PixelOf(GetSysColor(COLOR_GRAYTEXT))), "block again");
            EXPECT_EQ(pressed, Shifted(*raisedLabel, 1, 1));
        },
    });
    EXPECT_EQ(result, 0);
}

TEST_F(ToolButtons, TextRectIsCentredWithTruncatingHalves) {
    // Set before Run, because the buttons take their size when the program creates them.
    gdi::testhooks::SetSystemMetricForTest(SM_CYMENU, 18);   // buttons 40 x 36
    struct TCase {
        int W;
        bool Pressed;
        RECT Text;
    };
    // Width 41 shows the truncation: 41 - 16 leaves 25, half of it is 12, and that margin is taken
    // off both sides. The text runs from 12 to 41 - 12 = 29 and is 17 wide, one more than the
    // glyph. Pressing adds 1 to all four sides.
    const TCase cases[] = {
        {40, false, RECT{12, 10, 28, 26}},
        {40, true, RECT{13, 11, 29, 27}},
        {41, false, RECT{12, 10, 29, 26}},
    };
    const int result = Run({[&] {
        for (const TCase& c : cases) {
            auto* button = new TToolButton(&Panel(), 190, "\x81\xA0", 0, 40, c.W, 36);   // □
            ASSERT_TRUE(button && button->Create());
            HDC dc = GetDC(button->HWindow);
            // The draw methods are called directly, so both states are reached without a mouse
            // press; TextRect is read only after drawing.
            c.Pressed ? button->DrawPressed(dc) : button->DrawRaised(dc);
            ReleaseDC(button->HWindow, dc);
            EXPECT_EQ(button->TextRect.left, c.Text.left) << c.W << c.Pressed;
            EXPECT_EQ(button->TextRect.top, c.Text.top) << c.W << c.Pressed;
            EXPECT_EQ(button->TextRect.right, c.Text.right) << c.W << c.Pressed;
            EXPECT_EQ(button->TextRect.bottom, c.Text.bottom) << c.W << c.Pressed;
            // Buttons that had Create are closed through ShutDownWindow, with no delete after it;
            // the label test deletes its buttons, which never had a window.
            button->ShutDownWindow();
        }
    }});
    EXPECT_EQ(result, 0);
}

TEST_F(ToolButtons, LabelKeepsWholeCharactersOfAtMostTwoBytes) {
    struct TCase {
        const char* Given;
        const char* Kept;
    };
    // The limit is two bytes, but a cut must not split a character. A plain two-byte cut of the
    // fifth case would keep A and a lone lead byte, so only A may remain.
    const TCase cases[] = {
        {"\x81\xA0", "\x81\xA0"},           // □
        {"\x81\xA0\x81\xA1", "\x81\xA0"},   // □■: the first character
        {"AB", "AB"},
        {"ABC", "AB"},
        {"A\x81\xA0", "A"},   // the double-byte character does not fit after A
        {"\x81", ""},         // a lead byte without its trail
        {"", ""},
    };
    const int result = Run({[&] {
        for (const TCase& c : cases) {
            auto* button = new TToolButton(&Panel(), 191, c.Given, 0, 40, 40, 36);
            ASSERT_NE(button, nullptr);
            EXPECT_STREQ(button->Label, c.Kept) << c.Given;
            delete button;
        }
    }});
    EXPECT_EQ(result, 0);
}

TEST_F(ToolButtons, KeyboardFocusStaysWhereItWas) {
    auto focusBefore = std::make_shared<HWND>();
    const int result = Run({
        [&] {
            *focusBefore = GetFocus();
            // Accepts the box itself or a direct child of it as the focus; the later steps then
            // demand exactly the same window.
            EXPECT_TRUE(*focusBefore == Box().HWindow || GetParent(*focusBefore) == Box().HWindow);
            SelectTool(TOOL_ELLIPSE);
        },
        [&] {
            EXPECT_EQ(CurrentTool, TOOL_ELLIPSE);
            EXPECT_EQ(GetFocus(), *focusBefore);
            // A double click selects exactly as a single press does.
            SelectTool(TOOL_LINE);
            // The second selection follows in the same step, with no idle point in between.
            SelectTool(TOOL_LINE);
        },
        [&] {
            EXPECT_EQ(CurrentTool, TOOL_LINE);
            EXPECT_EQ(GetFocus(), *focusBefore);
        },
    });
    EXPECT_EQ(result, 0);
}

TEST_F(ToolButtons, FaceKeepsTheStartColourWhenSystemColoursChange) {
    // The colours must be saved before SetSysColors, since GetSysColor answers the new ones
    // afterwards.
    auto startFace = std::make_shared<uint32_t>();
    auto startShadow = std::make_shared<uint32_t>();
    const int result = Run({
        [&] {
            *startFace = gdi::PixelOf(GetSysColor(COLOR_BTNFACE));
            *startShadow = gdi::PixelOf(GetSysColor(COLOR_BTNSHADOW));
            const int indices[] = {COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_BTNTEXT};
            const COLORREF colours[] = {RGB(0, 128, 0), RGB(0, 0, 128), RGB(255, 0, 0)};
            // Indices and colours are matched by position, and the count must equal the length of
            // both arrays.
            SetSysColors(3, indices, colours);
            // Asks for a repaint, so the next step sees pixels drawn after the change; the old
            // picture would prove nothing.
            InvalidateAll();
        },
        [&] {
            // Face and shadow are expected from the saved values, the label from the new button
            // text colour, red.
            const TColours kept{*startFace, *startShadow, gdi::PixelOf(RGB(255, 0, 0))};   // the label follows
            CheckButton(Frame(), PlaceInMain(Main().HWindow, Child(121)), false, kept, "after SetSysColors");
            // The panel's own face between the about button and the box.
            const int16_t q = Panel().ButtonWidth;
            // With a button width of 40 the probe is at x = 3 * 40 + 20 = 140, half a button past
            // the third column.
            EXPECT_EQ(Frame().At(3 * q + q / 2, Panel().PanelHeight / 2), *startFace);
            // Undone after the last check, so the changed colours do not reach later tests.
            gdi::testhooks::ResetSysColorsForTest();
        },
    });
    EXPECT_EQ(result, 0);
}

}   // namespace
