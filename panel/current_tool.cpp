// SPDX-License-Identifier: MIT
// Storage of the selected tool.
#include "panel/current_tool.h"

int16_t CurrentTool = TOOL_PEN;
