// SPDX-License-Identifier: MIT
// The desktop icon at each size of the icon theme against the icon's description: whole multiples of the
// 32 x 32 picture or of its figure alone, and the 16 x 16 drawing built the same way with smaller cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/resources.h"
#include "tests/app/described_icon.h"
#include "tools/desktop_icons.h"

namespace {

long long ColourAt(const user::TIconImage& icon, int x, int y) {
    const size_t i = static_cast<size_t>(y) * icon.Width + x;
    return icon.Mask[i] ? -1LL : static_cast<long long>(user::STANDARD_PALETTE[icon.ColourIndices[i] & 15]);
}

TEST(DesktopIcons, EverySizeIsTheDescribedFigureAtAWholeMultiple) {
    const std::vector<long long> icon32 = DescribedApplicationIcon(32, 8, 4);
    const std::vector<long long> icon16 = DescribedApplicationIcon(16, 5, 0);
    // Per size: the multiple, and where the scaled picture's pixel (0, 0) lies in the 32 x 32 description
    // (4: the figure alone, without the transparent margin); the 16 is its own drawing.
    const struct {
        int Size, Multiple, Skip;
    } cases[] = {{16, 1, -1}, {24, 1, 4}, {32, 1, 0}, {48, 2, 4}, {64, 2, 0}, {128, 4, 0}, {256, 8, 0}};
    ASSERT_EQ(std::size(cases), std::size(DESKTOP_ICON_SIZES));
    for (const auto& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.Size));
        const user::TIconImage image = DesktopIconImage(c.Size);
        ASSERT_EQ(image.Width, c.Size);
        ASSERT_EQ(image.Height, c.Size);
        ASSERT_EQ(image.Mask.size(), static_cast<size_t>(c.Size) * c.Size);
        ASSERT_EQ(image.ColourIndices.size(), image.Mask.size());
        int wrong = 0;
        for (int y = 0; y < c.Size; ++y)
            for (int x = 0; x < c.Size; ++x) {
                const long long expected =
                    c.Skip < 0
                        ? icon16[static_cast<size_t>(y) * 16 + x]
                        : icon32[static_cast<size_t>(y / c.Multiple + c.Skip) * 32 + x / c.Multiple + c.Skip];
                if (ColourAt(image, x, y) != expected && wrong++ < 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(DesktopIcons, NoPictureForASizeNothingDivides) {
    for (int size : {0, -32, 8, 40, 100}) EXPECT_EQ(DesktopIconImage(size).Width, 0) << size;
}

}   // namespace
