// SPDX-License-Identifier: MIT
// The tool numbers, and the selected tool: one of the program's globals, shared by the tool buttons
// (which write it) and the canvas window (which reads it).
#pragma once

#include <cstdint>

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
