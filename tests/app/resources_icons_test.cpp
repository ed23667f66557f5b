// SPDX-License-Identifier: MIT
// The two icons as the program's module gives them. The application icon is checked against its
// geometry, rebuilt here from the description: five 8 x 8 character cells sharing their one-pixel yellow
// frame lines, a black ┳ cut into each, and a one-pixel black outline around the figure.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/resources/picture_text.h"
#include "app/resources/resources.h"
#include "platform/user/resources.h"
#include "platform/user/test_hooks.h"
#include "tests/app/described_icon.h"

namespace {

constexpr uint32_t BLACK = 0x000000, YELLOW = 0xFFFF00;
constexpr long long TRANSPARENT_PIXEL = -1;

class ProgramIcons : public testing::Test {
protected:
    void SetUp() override {
        user::testhooks::ResetForTest();
        module = user::CreateModule("kivrel");
        RegisterProgramResources(module);
    }
    void TearDown() override { user::DestroyModule(module); }
    const user::TIconImage* Load(const char* name) { return user::IconImageOf(LoadIcon(module, name)); }
    // The colour of a pixel (0x00RRGGBB), or TRANSPARENT_PIXEL.
    static long long ColourAt(const user::TIconImage& icon, int x, int y) {
        const int i = y * icon.Width + x;
        if (icon.Mask[i]) return TRANSPARENT_PIXEL;
        return user::STANDARD_PALETTE[icon.ColourIndices[i] & 15];
    }
    HINSTANCE module;
};

TEST_F(ProgramIcons, ApplicationIconIsTheDescribedFigure) {
    const user::TIconImage* icon = Load("ICON_1");
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->Width, 32);
    ASSERT_EQ(icon->Height, 32);
    ASSERT_EQ(icon->ColourIndices.size(), 32u * 32u);
    ASSERT_EQ(icon->Mask.size(), 32u * 32u);
    const std::vector<long long> described = DescribedApplicationIcon(32, 8, 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            SCOPED_TRACE("(" + std::to_string(x) + ", " + std::to_string(y) + ")");
            EXPECT_EQ(ColourAt(*icon, x, y), described[y * 32 + x]);
        }
}

TEST_F(ProgramIcons, ApplicationIconBoundsAndColours) {
    const user::TIconImage* icon = Load("ICON_1");
    ASSERT_NE(icon, nullptr);
    int left = 32, right = -1, top = 32, bottom = -1;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const long long c = ColourAt(*icon, x, y);
            ASSERT_TRUE(c == TRANSPARENT_PIXEL || c == BLACK || c == YELLOW) << x << ", " << y;
            if (c != TRANSPARENT_PIXEL)
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
        }
    EXPECT_EQ(left, 4);
    EXPECT_EQ(right, 27);
    EXPECT_EQ(top, 4);
    EXPECT_EQ(bottom, 27);
    // The top arm spans rows 4 to 13 across columns 4 to 27; the stem columns 11 to 20 down to row 27.
    struct TCase {
        int X, Y;
        long long Colour;
    } cases[] = {
        {4, 4, BLACK},
        {27, 4, BLACK},
        {4, 13, BLACK},
        {27, 13, BLACK},
        {3, 8, TRANSPARENT_PIXEL},
        {4, 14, TRANSPARENT_PIXEL},
        {10, 14, TRANSPARENT_PIXEL},
        {21, 20, TRANSPARENT_PIXEL},
        {11, 13, BLACK},
        {11, 27, BLACK},
        {20, 27, BLACK},
        {15, 28, TRANSPARENT_PIXEL},
        {5, 5, YELLOW},
        {12, 12, YELLOW},
        {19, 26, YELLOW},   // cell frames
        {6, 6, BLACK},
        {8, 11, BLACK},
        {15, 25, BLACK},   // the ┳ strokes
    };
    for (const TCase& c : cases) EXPECT_EQ(ColourAt(*icon, c.X, c.Y), c.Colour) << c.X << ", " << c.Y;
}

TEST_F(ProgramIcons, PublisherLogoIsItsOwnPicture) {
    const user::TIconImage* logo = Load("ICON_2");
    const user::TIconImage* application = Load("ICON_1");
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(logo->Width, 32);
    EXPECT_EQ(logo->Height, 32);
    ASSERT_EQ(logo->Mask.size(), 32u * 32u);
    EXPECT_NE(logo->ColourIndices, application->ColourIndices);
    EXPECT_EQ(logo->Mask[0], 1);             // transparent corner
    EXPECT_EQ(logo->Mask[16 * 32 + 3], 0);   // the disc
}

TEST(PictureText, MalformedPicturesAreRefused) {
    const std::string good = "05 " + std::string(32, '.');
    // Each bad row differs from a good one in one way: changed(at, text) overwrites the good row at "at".
    auto changed = [&](size_t at, const std::string& text) {
        return good.substr(0, at) + text + good.substr(at + text.size());
    };
    const std::string shortRow = good.substr(0, 34), longRow = good + ".";
    const std::string outOfRange = changed(0, "32"), notNumber = changed(1, "x"), noSpace = changed(2, ".");
    const std::string unknown = changed(9, "x");
    const std::vector<TPictureRows> bad = {
        {shortRow.c_str()},  {longRow.c_str()}, {outOfRange.c_str()},
        {notNumber.c_str()}, {noSpace.c_str()}, {good.c_str(), good.c_str()},
        {unknown.c_str()},   {nullptr},
    };
    for (const TPictureRows& rows : bad) {
        SCOPED_TRACE(rows[0] ? rows[0] : "(null)");
        EXPECT_THROW(DecodeCursorPicture(rows, 0, 0), TPictureError);
        EXPECT_THROW(DecodeIconPicture(rows), TPictureError);
    }
    // Each kind knows only its own pixel characters.
    const std::string cursorPixel = changed(9, "o"), iconPixel = changed(9, "Y");
    EXPECT_THROW(DecodeCursorPicture({iconPixel.c_str()}, 0, 0), TPictureError);
    EXPECT_THROW(DecodeIconPicture({cursorPixel.c_str()}), TPictureError);
    EXPECT_NO_THROW(DecodeCursorPicture({cursorPixel.c_str()}, 0, 0));
    EXPECT_NO_THROW(DecodeIconPicture({iconPixel.c_str()}));
}

}   // namespace
