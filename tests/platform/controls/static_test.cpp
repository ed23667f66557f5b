// SPDX-License-Identifier: MIT
// Static text: lines broken at line feeds, placed at the left or centred line by line. The icon kind is
// checked with the dialogs that show it.
#include "tests/platform/controls/controls_fixture.h"

namespace controlstest {
namespace {

constexpr int WIDTH = 100;

class StaticLayoutTest : public ControlsTest {
protected:
    // The leftmost column with text ink in the given line (16 rows), or -1 when the line is blank.
    int Left(HWND w, int line) {
        uint32_t ink = Pixel(GetSysColor(COLOR_WINDOWTEXT));
        for (int x = 0; x < WIDTH; ++x)
            for (int y = 16 * line; y < 16 * line + 16; ++y)
                if (PixelOf(w, x, y) == ink) return x;
        return -1;
    }
};

TEST_F(StaticLayoutTest, LinesBreakAtLineFeedsAndCentreOneByOne) {
    // "ab cdef" would fit one line of this width: a second line comes only from the line feed.
    HWND left = MakeControl("STATIC", "ab\ncdef", SS_LEFT, 10, 10, WIDTH, 48, -1);
    HWND centre = MakeControl("STATIC", "ab\ncdef", SS_CENTER, 10, 80, WIDTH, 48, -1);
    HWND oneLine = MakeControl("STATIC", "ab cdef", SS_LEFT, 10, 150, WIDTH, 48, -1);
    ASSERT_GE(Left(left, 0), 0);
    ASSERT_GE(Left(left, 1), 0);
    EXPECT_LT(Left(left, 0), 8);
    EXPECT_EQ(Left(left, 2), -1);
    EXPECT_EQ(Left(oneLine, 1), -1);
    // Centred: each line moves right by half of what it leaves free (2 and 4 characters of 8 pixels).
    EXPECT_EQ(Left(centre, 0) - Left(left, 0), (WIDTH - 16) / 2);
    EXPECT_EQ(Left(centre, 1) - Left(left, 1), (WIDTH - 32) / 2);
    EXPECT_EQ(Left(centre, 2), -1);
}

}   // namespace
}   // namespace controlstest
