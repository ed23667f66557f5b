// SPDX-License-Identifier: MIT
// Helpers shared by the standard controls: notifications, case-blind comparison and the common drawing
// pieces. See control_common.h.
#include "platform/controls/control_common.h"

#include <cctype>

namespace controls {

// SendMessage returns after the parent has handled the notification, so the control may be gone by
// then; callers must check before they use its state.
void NotifyParent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    if (!parent) return;
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)), MakeNotifyParam(control, code));
}

// Folds only a to z; bytes from 0x80 up stay as they are, so accented letters match only in the
// same case.
static int FoldAscii(BYTE b) { return (b >= 'a' && b <= 'z') ? b - 'a' + 'A' : b; }

// An empty text matches every item. "op" matches "Open", while an item shorter than the text fails
// at its closing zero.
bool BeginsWithCaseBlind(const char* item, const char* text) {
    size_t i = 0;
    while (text[i] != 0) {
        BYTE t = static_cast<BYTE>(text[i]);
        // Double-byte characters are compared exactly, because a trail byte may have the value of
        // an ASCII letter and must not be folded. If the first bytes differ, the item's next byte
        // is not read, so a short item is not overrun.
        if (IsDBCSLeadByte(t) && text[i + 1] != 0) {
            if (item[i] != text[i] || item[i + 1] != text[i + 1]) return false;
            i += 2;
            continue;
        }
        BYTE c = static_cast<BYTE>(item[i]);
        if (c == 0 || FoldAscii(c) != FoldAscii(t)) return false;
        // A single-byte character of the text never matches the lead byte of a double-byte one.
        if (IsDBCSLeadByte(c) && item[i + 1] != 0) return false;
        ++i;
    }
    return true;
}

// Orders by the folded, unsigned byte values: "abc" comes before "ABD", and a text comes before
// any longer one that begins with it.
int CompareCaseBlind(const char* a, const char* b) {
    for (size_t i = 0;; ++i) {
        int ca = FoldAscii(static_cast<BYTE>(a[i])), cb = FoldAscii(static_cast<BYTE>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    // The brush is made for this one fill and must be deleted here, or each call would leak one.
    DeleteObject(brush);
}

// A raised face: one highlight line along the top and left, a two-pixel shadow along the bottom and right.
// Pressed: a one-pixel shadow along the top and left and no highlight.
void DrawRaisedEdge(HDC dc, const RECT& inner, bool pressed) {
    FillSolid(dc, inner, GetSysColor(COLOR_BTNFACE));
    int l = inner.left, t = inner.top, r = inner.right, b = inner.bottom;
    // Too small for the edge lines, so only the plain face is drawn.
    if (r - l < 2 || b - t < 2) return;
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    if (pressed) {
        FillSolid(dc,
                  RECT{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r),
                       static_cast<int16_t>(t + 1)},
                  shadow);
        FillSolid(dc,
                  RECT{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(l + 1),
                       static_cast<int16_t>(b)},
                  shadow);
        return;
    }
    // On a 10 by 10 face the highlight covers 0 to 8 of the top row and left column, and the
    // shadow rows and columns 8 and 9 from 1 on. The corners (9, 0) and (0, 9) keep the face
    // colour.
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    FillSolid(dc,
              RECT{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r - 1),
                   static_cast<int16_t>(t + 1)},
              light);
    FillSolid(dc,
              RECT{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(l + 1),
                   static_cast<int16_t>(b - 1)},
              light);
    FillSolid(dc,
              RECT{static_cast<int16_t>(l + 1), static_cast<int16_t>(b - 2), static_cast<int16_t>(r),
                   static_cast<int16_t>(b)},
              shadow);
    FillSolid(dc,
              RECT{static_cast<int16_t>(r - 2), static_cast<int16_t>(t + 1), static_cast<int16_t>(r),
                   static_cast<int16_t>(b)},
              shadow);
}

// Sets every second pixel, counted from the rectangle's own corner. Right and bottom are
// exclusive, hence the - 1.
void DrawDottedRect(HDC dc, const RECT& r, COLORREF colour) {
    for (int x = r.left; x < r.right; ++x) {
        if ((x - r.left) % 2 == 0) {
            SetPixel(dc, x, r.top, colour);
            SetPixel(dc, x, r.bottom - 1, colour);
        }
    }
    for (int y = r.top; y < r.bottom; ++y) {
        if ((y - r.top) % 2 == 0) {
            SetPixel(dc, r.left, y, colour);
            SetPixel(dc, r.right - 1, y, colour);
        }
    }
}

// Four rows of 7, 5, 3 and 1 pixels: with centreX 10 the first covers x 7 to 13 and the last only
// x 10.
void DrawDownArrow(HDC dc, int centreX, int top, COLORREF colour) {
    for (int row = 0; row < 4; ++row)
        for (int x = centreX - 3 + row; x <= centreX + 3 - row; ++x) SetPixel(dc, x, top + row, colour);
}

// The same triangle upside down: bottom is its widest row and the tip lies three rows above.
void DrawUpArrow(HDC dc, int centreX, int bottom, COLORREF colour) {
    for (int row = 0; row < 4; ++row)
        for (int x = centreX - 3 + row; x <= centreX + 3 - row; ++x) SetPixel(dc, x, bottom - row, colour);
}

int SystemFontHeight() {
    HDC dc = GetDC(HWND{});
    TEXTMETRIC tm;
    // The height used if there is no screen DC or its metrics cannot be read; callers divide by
    // the result, so it must not be 0.
    int height = 16;
    if (dc) {
        if (GetTextMetrics(dc, &tm) && tm.tmHeight > 0) height = tm.tmHeight;
        ReleaseDC(HWND{}, dc);
    }
    return height;
}

}   // namespace controls
