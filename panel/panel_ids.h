// SPDX-License-Identifier: MIT
// Control ids, and the panel's command message and its codes. The tool numbers and the selected tool
// are in current_tool.h.
#pragma once

#include <cstdint>

#include "panel/current_tool.h"
#include "platform/user/user.h"

constexpr int ID_CHARBOX = 110;
constexpr int ID_TOOL_FIRST = 120;   // tool n belongs to the tool button with id ID_TOOL_FIRST + n
constexpr int ID_QUIT = 130;
constexpr int ID_CLEAR = 131;
constexpr int ID_ABOUT = 132;
constexpr int ID_TOOLPANEL = 140;

// Sent by the tool panel to the main window; the word parameter is one of the PC_ codes, the long one 0.
constexpr UINT WM_PANELCOMMAND = WM_USER + 1;
constexpr WPARAM PC_QUIT = 200;
constexpr WPARAM PC_CLEAR = 210;
constexpr WPARAM PC_CHARBOX = 220;
