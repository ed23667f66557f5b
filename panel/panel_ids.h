// Control ids, the panel's command message and its codes, and the tool numbers shared by the tool
// buttons (which write CurrentTool) and the canvas window (which reads it).
#pragma once

#include <cstdint>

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

constexpr int16_t TOOL_PEN = 0;
constexpr int16_t TOOL_LINE = 1;
constexpr int16_t TOOL_FRAME = 2;
constexpr int16_t TOOL_BLOCK = 3;
constexpr int16_t TOOL_ELLIPSE = 4;
constexpr int16_t TOOL_COPY = 5;
constexpr int TOOL_COUNT = 6;

// The selected tool, 0 to 5. The main window's constructor sets it to TOOL_PEN; after that only the
// tool buttons write it.
extern int16_t CurrentTool;
