// SPDX-License-Identifier: MIT
// A display that lends a window's own pixels (as the desktop display does on X11): the window's surface
// draws in them from its first show and presents them without a copy, a resize by the program or by the
// desktop gives them back with the picture kept, and the input method's composition is never drawn into
// them (it would stay in the picture).
#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

constexpr uint32_t UNTOUCHED = 0xDEADBEEF;
constexpr uint32_t RED = 0xFF0000, BLUE = 0x0000FF;

class TLendingDisplay : public display::THeadlessDisplay {
public:
    uint32_t* LendPixels(display::TSurfaceId id, int width, int height) override {
        if (lentTo) return nullptr;
        memory.assign(static_cast<size_t>(width) * height, UNTOUCHED);
        lentTo = id;
        return memory.data();
    }
    void ReturnPixels(display::TSurfaceId id) override {
        if (id != lentTo) return;
        lentTo = 0;
        memory.assign(memory.size(), UNTOUCHED);   // the display may reuse them at once
        ++returned;
    }
    std::vector<uint32_t> memory;
    display::TSurfaceId lentTo = 0;
    int returned = 0;
};

class LentPixelsTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        display::SetDisplay(&lending);
        main = Make("M", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200);
        child = Make("C", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 100, 20, main, 1);   // the focus goes here
        Pump();
        surface = lending.VisibleSurfaces().front();
        GetClientRect(main, &client);
    }
    void Fill(COLORREF colour, RECT box) {
        HDC dc = GetDC(main);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &box, brush);
        DeleteObject(brush);
        ReleaseDC(main, dc);
        Pump();
    }
    uint32_t Lent(int x, int y) const { return lending.memory[static_cast<size_t>(y) * client.right + x]; }
    TLendingDisplay lending;
    HWND main, child;
    display::TSurfaceId surface = 0;
    RECT client;
};

TEST_F(LentPixelsTest, TheWindowDrawsInTheLentPixelsAndKeepsThemThroughResizes) {
    ASSERT_EQ(lending.lentTo, surface);
    EXPECT_EQ(Lent(0, 0), 0xFFFFFFu);   // the class background, painted in the lent pixels
    Fill(RGB(255, 0, 0), RECT{200, 100, 210, 110});
    EXPECT_EQ(Lent(205, 105), RED);
    EXPECT_EQ(lending.PixelAt(surface, 205, 105), RED);   // and presented

    lending.Resize(surface, 320, 220);   // the desktop resizes it: the pixels go back, the picture stays
    Pump();
    EXPECT_EQ(lending.returned, 1);
    EXPECT_EQ(lending.lentTo, 0u);
    EXPECT_EQ(lending.PixelAt(surface, 205, 105), RED);
    Fill(RGB(0, 0, 255), RECT{300, 200, 310, 210});
    EXPECT_EQ(lending.PixelAt(surface, 305, 205), BLUE);
    for (uint32_t p : lending.memory) ASSERT_EQ(p, UNTOUCHED);   // nothing drew in them after

    ShowWindow(main, SW_HIDE);   // shown again: lent again, and painted anew in them
    ShowWindow(main, SW_SHOW);
    Pump();
    ASSERT_EQ(lending.lentTo, surface);
    GetClientRect(main, &client);
    EXPECT_EQ(Lent(305, 205), 0xFFFFFFu);
    Fill(RGB(255, 0, 0), RECT{200, 100, 210, 110});
    EXPECT_EQ(Lent(205, 105), RED);
    SetWindowPos(main, HWND(), 0, 0, 250, 150, SWP_NOMOVE | SWP_NOZORDER);   // the program resizes it
    Pump();
    EXPECT_EQ(lending.returned, 2);
    EXPECT_EQ(lending.PixelAt(surface, 205, 105), RED);
}

TEST_F(LentPixelsTest, TheCompositionIsNotDrawnIntoTheLentPixels) {
    SetFocus(child);
    Pump();
    const gdi::TSurface before = *lending.SurfacePixels(surface);
    auto changed = [&] {
        const gdi::TSurface& now = *lending.SurfacePixels(surface);
        int n = 0;
        for (int y = 0; y < before.Height(); ++y)
            for (int x = 0; x < before.Width(); ++x) n += now.At(x, y) != before.At(x, y);
        return n;
    };
    lending.Compose("かな");
    Pump();
    EXPECT_EQ(lending.returned, 1);   // given back before the composition was shown
    for (uint32_t p : lending.memory) ASSERT_EQ(p, UNTOUCHED);
    EXPECT_GT(changed(), 0);   // the composition is on the screen...
    lending.Compose("");
    Pump();
    EXPECT_EQ(changed(), 0);   // ... and gone with it, nothing of it kept
}

}   // namespace
}   // namespace usertest
