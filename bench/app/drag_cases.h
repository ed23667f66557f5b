// SPDX-License-Identifier: MIT
// The drag steps measured, shared by the benchmarks and the instruction-count modes: for each tool a
// press at Anchor, then moves alternating between A and B. The previews are the largest the grid
// allows (corner to corner), so a step costs what the worst step costs; the pen plots a new cell each
// time.
#pragma once

#include "bench/app/program_session.h"
#include "panel/panel_ids.h"

namespace bench {

struct TDragCase {
    const char* Name;
    int16_t Tool;
    TCellPos Anchor, A, B;
};

inline constexpr TDragCase DRAG_PEN{"drag_step_pen", TOOL_PEN, {10, 10}, {11, 10}, {12, 10}};
inline constexpr TDragCase DRAG_LINE{"drag_step_line", TOOL_LINE, {0, 0}, {39, 24}, {39, 23}};
inline constexpr TDragCase DRAG_RECT{"drag_step_rect", TOOL_FRAME, {0, 0}, {39, 24}, {38, 24}};

// Selects the tool and presses at the anchor; the drag is then under way.
inline void StartDrag(const TDragCase& c) {
    SelectTool(c.Tool);
    PointAtCell(c.Anchor);
    Press();
    Pump();
}

// One step: the pointer moves to A or B and everything is dispatched, drawn and presented.
inline void DragStep(const TDragCase& c, uint64_t i) {
    PointAtCell(i & 1 ? c.B : c.A);
    Pump();
}

inline void EndDrag() {
    Release();
    Pump();
}

}   // namespace bench
