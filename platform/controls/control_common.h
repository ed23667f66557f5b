// SPDX-License-Identifier: MIT
// Helpers shared by the standard controls: notifications to the parent,
// code page 932 character stepping, and the few drawing pieces (3-D edges, dotted focus mark, arrows)
// the controls have in common. Internal to platform/user; the controls' users need only controls.h.
#pragma once

#include <string>

#include "platform/controls/controls.h"
#include "platform/user/window_state.h"   // the controls' per-window state (State().Controls)

namespace user {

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

// Code page 932 stepping over a byte string. Positions are byte offsets; a double-byte character is a lead
// byte followed by any byte (a lead byte at the very end stands alone).
bool IsLeadAt(const std::string& text, size_t pos);
size_t CharStart(const std::string& text, size_t pos);       // the start of the character holding pos
size_t NextCharPos(const std::string& text, size_t pos);     // from a character start to the next one
size_t PrevCharPos(const std::string& text, size_t pos);     // from a character start to the previous one
size_t FitBytes(const std::string& text, size_t maxBytes);   // the longest whole-character prefix
bool IsTrailByte(BYTE b);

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

}   // namespace user
