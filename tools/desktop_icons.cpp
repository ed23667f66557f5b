// SPDX-License-Identifier: MIT
// The icon theme's sizes drawn from the icon pictures (see desktop_icons.h).
#include "tools/desktop_icons.h"

#include <algorithm>
#include <vector>

#include "app/resources/pictures.h"

// Produces a square icon at a requested size by enlarging a source picture a whole number of
// times. DesktopIconImage tries its candidate pictures in order, OpaqueBox supplies the one
// without the transparent margin, and ScaledIcon enlarges the first that fits.
user::TIconImage OpaqueBox(const user::TIconImage& icon) {
    // The bounds start inverted so the first opaque pixel sets all four; right stays -1 when there
    // is none.
    int left = icon.Width, top = icon.Height, right = -1, bottom = -1;
    for (int y = 0; y < icon.Height; ++y)
        for (int x = 0; x < icon.Width; ++x)
            if (!icon.Mask[static_cast<size_t>(y) * icon.Width + x])
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
    user::TIconImage box;
    // The longer extent decides: columns 4 to 27 and rows 6 to 25 give max(23, 19) + 1 = 24.
    const int side = std::max(right - left, bottom - top) + 1;
    if (right < 0) {
        box.Width = box.Height = 0;
        return box;
    }
    box.Width = box.Height = side;
    box.ColourIndices.assign(static_cast<size_t>(side) * side, 0);
    // Starts fully transparent, so any part of the square reaching past the icon's edge stays
    // clear.
    box.Mask.assign(static_cast<size_t>(side) * side, 1);
    for (int y = 0; y < side && top + y < icon.Height; ++y)
        for (int x = 0; x < side && left + x < icon.Width; ++x) {
            const size_t from = static_cast<size_t>(top + y) * icon.Width + left + x;
            box.ColourIndices[static_cast<size_t>(y) * side + x] = icon.ColourIndices[from];
            box.Mask[static_cast<size_t>(y) * side + x] = icon.Mask[from];
        }
    return box;
}

user::TIconImage ScaledIcon(const user::TIconImage& icon, int scale) {
    user::TIconImage out;
    out.Width = icon.Width * scale;
    out.Height = icon.Height * scale;
    out.ColourIndices.resize(static_cast<size_t>(out.Width) * out.Height);
    out.Mask.resize(out.ColourIndices.size());
    for (int y = 0; y < out.Height; ++y)
        for (int x = 0; x < out.Width; ++x) {
            // Integer division maps each block back to one source pixel: at scale 2, columns 4 and
            // 5 both read column 2.
            const size_t from = static_cast<size_t>(y / scale) * icon.Width + x / scale;
            const size_t to = static_cast<size_t>(y) * out.Width + x;
            out.ColourIndices[to] = icon.ColourIndices[from];
            out.Mask[to] = icon.Mask[from];
        }
    return out;
}

// The first picture whose side divides the size: the whole icon keeps its margin, the figure alone fills
// the sizes the icon does not divide, and the 16 x 16 drawing serves the one size below both.
user::TIconImage DesktopIconImage(int size) {
    const user::TIconImage icon = ApplicationIconImage();
    // The width test must precede the remainder, since a fully transparent icon yields a box of
    // width 0.
    for (const user::TIconImage& picture : {icon, OpaqueBox(icon), SmallApplicationIconImage()})
        if (size > 0 && picture.Width > 0 && size % picture.Width == 0 && picture.Width == picture.Height)
            return ScaledIcon(picture, size / picture.Width);
    user::TIconImage none;
    none.Width = none.Height = 0;
    return none;
}
