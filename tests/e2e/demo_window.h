// SPDX-License-Identifier: MIT
// The demo program's main window: a Copy and a Close push button, a colour combo box, an edit box with
// the input method open, and a canvas that draws where the mouse drags (with capture). Copy puts
// "<colour> <edit text>" CR LF "points=<n>" on the clipboard as CF_TEXT.
#pragma once

#include "platform/user/user.h"

namespace demo {

constexpr int DEMO_CLIENT_X = 60, DEMO_CLIENT_Y = 50;   // where the client area should sit on the screen
constexpr int DEMO_CLIENT_W = 320, DEMO_CLIENT_H = 200;

HWND CreateDemoWindow();   // registers the classes, creates and shows the window; null on failure

}   // namespace demo
