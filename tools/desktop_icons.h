// SPDX-License-Identifier: MIT
// The application icon at each size of the desktop's icon theme, every size drawn from the program's own
// icon pictures at a whole multiple of their pixels, so every edge stays crisp: the 32 x 32 icon at 1, 2,
// 4 and 8 times; the figure alone (the icon without its transparent margin, 24 x 24) at 1 and 2 times for
// 24 and 48; and the icon's 16 x 16 drawing. A build step; the program itself uses only the 32 x 32 icon.
#pragma once

#include "platform/user/resources.h"

inline constexpr int DESKTOP_ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256};

// The icon at size x size pixels; Width 0 when no picture divides that size.
user::TIconImage DesktopIconImage(int size);

// The smallest square around every opaque pixel of an icon, cut out.
user::TIconImage OpaqueBox(const user::TIconImage& icon);

// Each pixel repeated scale x scale times.
user::TIconImage ScaledIcon(const user::TIconImage& icon, int scale);
