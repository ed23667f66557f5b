// SPDX-License-Identifier: MIT
// The real program running on the headless display, for the benchmarks and the instruction-count modes:
// WinMain is started and the work is done at its first idle point, inside the real message loop, by
// queuing input as a user gives it and dispatching until nothing is left. Not a test fixture: it checks
// nothing and only gives the benchmarks their handles.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "canvas/picture_window.h"
#include "platform/display/headless/headless_display.h"

namespace bench {

// Runs the program (WinMain) on a fresh headless display; atFirstIdle runs once, when the program first
// waits for input; then the desktop asks the main window to close. Answers WinMain's status.
int RunProgram(const std::function<void()>& atFirstIdle);

display::THeadlessDisplay& Screen();
// Pixel bytes handed to the display so far (4 bytes a pixel, each dirty rectangle clipped to its
// surface), as a desktop display would copy them to the screen.
uint64_t BytesPresented();
TPictureWindow& MainWindow();
display::TSurfaceId MainSurface();

// Input. A cell's point is its centre; cells may lie off the grid.
void PointAtCell(TCellPos cell);
void Press();
void Release();
void SelectTool(int16_t tool);   // a click on its tool button
bool Pump();                     // dispatch everything queued, paint, present

// The main window's last presented frame, and the pixels (y * width + x) that differ between two frames.
std::vector<uint32_t> FramePixels();
int FrameWidth();
int FrameHeight();
std::vector<int> Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);

}   // namespace bench
