// SPDX-License-Identifier: MIT
// Helpers shared by the standard controls: notifications to the parent, the core's code page 932
// stepping, and the few drawing pieces (3-D edges, dotted focus mark, arrows) the controls have in common.
// Internal to platform/controls; the controls' users need only controls.h.
#pragma once

#include <string>

#include "platform/controls/control_state.h"
#include "platform/controls/controls.h"
#include "platform/user/cp932_text.h"

namespace controls {

// WM_PAINT answered by drawing the update through paint(dc) between BeginPaint and EndPaint.
template <class F>
LRESULT PaintBetweenBeginAndEnd(HWND hwnd, F&& paint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    paint(dc);
    EndPaint(hwnd, &ps);
    return 0;
}

// WM_COMMAND (id, control and code) to the control's parent. The parent may destroy the control while
// handling it: callers touch nothing of the control's state afterwards unless IsWindow says it lives.
void NotifyParent(HWND control, WORD code);

// Code page 932 stepping over a byte string: the window core's (cp932_text.h).
using user::CharStart;
using user::FitBytes;
using user::IsLeadAt;
using user::IsTrailByte;
using user::NextCharPos;
using user::PrevCharPos;

// ASCII letters fold, everything else compares as bytes: the platform's case-blind comparison for
// code page 932. Prefix: does item begin with text (character by character).
bool BeginsWithCaseBlind(const char* item, const char* text);
int CompareCaseBlind(const char* a, const char* b);

// Drawing.
void FillSolid(HDC dc, const RECT& r, COLORREF colour);
void DrawRaisedEdge(HDC dc, const RECT& inner, bool pressed);        // 3-D face inside an already framed box
void DrawDottedRect(HDC dc, const RECT& r, COLORREF colour);         // the focus mark
void DrawDownArrow(HDC dc, int centreX, int top, COLORREF colour);   // a 7-pixel-wide solid triangle
void DrawUpArrow(HDC dc, int centreX, int bottom, COLORREF colour);
int SystemFontHeight();   // of the default font of a device context (16)

// Control procedures (one file each).
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}   // namespace controls
