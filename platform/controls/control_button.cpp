// SPDX-License-Identifier: MIT
// The push button ("BUTTON", BS_PUSHBUTTON and BS_DEFPUSHBUTTON): a raised grey face in a black frame
// (two pixels for the default button), pressed while the mouse is held over it or Space is down, clicked
// on release; takes the focus when pressed and shows a dotted focus mark. Other button styles are not made.
#include <cstring>

#include "platform/controls/control_common.h"
#include "platform/controls/dialog_internal.h"

namespace controls {
namespace {

constexpr WPARAM BST_PUSHED = 0x0004;
constexpr WPARAM BST_FOCUS = 0x0008;

// The low four style bits hold the kind of button, so they are masked out before the comparison;
// BM_SETSTYLE rewrites the same four bits.
bool IsDefault(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON; }

void Paint(HWND hwnd, HDC dc, const TButtonState& s) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    int thick = IsDefault(hwnd) ? 2 : 1;
    // The frame with its corner pixels left out, as the platform rounds a button; the corners show the
    // background the parent gives (WM_CTLCOLOR).
    constexpr WORD CTLCOLOR_BTN = 3;
    // The parent's answer to WM_CTLCOLOR is taken as a brush handle; a null answer falls back to
    // the window colour.
    HBRUSH back(static_cast<WORD>(
        SendMessage(GetParent(hwnd), WM_CTLCOLOR, dc.Value, MAKELPARAM(hwnd.Value, CTLCOLOR_BTN))));
    if (back)
        FillRect(dc, &rc, back);
    else
        FillSolid(dc, rc, GetSysColor(COLOR_WINDOW));
    // Each pass draws one ring, a pixel further in than the last, from four strips that stop short
    // of its corners. On a button 60 wide the first top strip covers x 1 to 58.
    for (int i = 0; i < thick; ++i) {
        RECT f = rc;
        InflateRect(&f, -i, -i);
        FillSolid(dc,
                  RECT{static_cast<int16_t>(f.left + 1), f.top, static_cast<int16_t>(f.right - 1),
                       static_cast<int16_t>(f.top + 1)},
                  frame);
        FillSolid(dc,
                  RECT{static_cast<int16_t>(f.left + 1), static_cast<int16_t>(f.bottom - 1),
                       static_cast<int16_t>(f.right - 1), f.bottom},
                  frame);
        FillSolid(dc,
                  RECT{f.left, static_cast<int16_t>(f.top + 1), static_cast<int16_t>(f.left + 1),
                       static_cast<int16_t>(f.bottom - 1)},
                  frame);
        FillSolid(dc,
                  RECT{static_cast<int16_t>(f.right - 1), static_cast<int16_t>(f.top + 1), f.right,
                       static_cast<int16_t>(f.bottom - 1)},
                  frame);
    }
    RECT face = rc;
    InflateRect(&face, -thick, -thick);
    DrawRaisedEdge(dc, face, s.Pressed);

    char text[256];
    int n = GetWindowText(hwnd, text, sizeof text);
    RECT textRect = face;
    if (s.Pressed) OffsetRect(&textRect, 1, 1);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsWindowEnabled(hwnd) ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
    DrawText(dc, text, n, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The mark goes round the measured text, two pixels wider at each side and one taller. Adding
    // w after subtracting w / 2 keeps odd widths exact: with cx 50 and w 41 it runs from 28 to 73,
    // which is 41 + 4. The intersection keeps a long caption's mark on the face.
    if (s.Focused && n > 0) {
        RECT measure = {0, 0, 0, 0};
        DrawText(dc, text, n, &measure, DT_CALCRECT | DT_SINGLELINE);
        int w = measure.right - measure.left, h = measure.bottom - measure.top;
        int cx = (textRect.left + textRect.right) / 2, cy = (textRect.top + textRect.bottom) / 2;
        RECT mark = {static_cast<int16_t>(cx - w / 2 - 2), static_cast<int16_t>(cy - h / 2 - 1),
                     static_cast<int16_t>(cx - w / 2 + w + 2), static_cast<int16_t>(cy - h / 2 + h + 1)};
        IntersectRect(&mark, &mark, &face);
        DrawDottedRect(dc, mark, GetSysColor(COLOR_BTNTEXT));
    }
}

// An unchanged state returns early, so mouse moves and key repeats cause no repaint. UpdateWindow
// paints at once, so the released face is on screen before Click hands control to the parent.
void SetPressed(HWND hwnd, TButtonState& s, bool pressed) {
    if (s.Pressed == pressed) return;
    s.Pressed = pressed;
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

// While the mouse is captured the point may lie outside the window and be negative, hence the
// signed coordinate macros.
bool Inside(HWND hwnd, LPARAM lParam) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return PtInRect(&rc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

// The click: the state is settled first, because the parent may destroy the button while it answers.
void Click(HWND hwnd) { NotifyParent(hwnd, BN_CLICKED); }

}   // namespace

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TButtonState* s = State().Buttons.Track(hwnd, message);
    if (!s || message == WM_NCCREATE) return DefWindowProc(hwnd, message, wParam, lParam);

    switch (message) {
    case WM_PAINT: return PaintBetweenBeginAndEnd(hwnd, [&](HDC dc) { Paint(hwnd, dc, *s); });
    // Paint fills the whole client area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_GETDLGCODE: return DLGC_BUTTON | (IsDefault(hwnd) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_SETTEXT:
    case WM_ENABLE: {
        // The default handling comes first, so that the repaint finds the new text or enabled
        // state.
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case WM_SETFOCUS:
        s->Focused = true;
        InvalidateRect(hwnd, nullptr, FALSE);
        DialogButtonFocus(hwnd, true, HWND(static_cast<WORD>(wParam)));
        return 0;
    case WM_KILLFOCUS:
        s->Focused = false;
        s->SpaceDown = false;
        // Tracking is cleared before the capture is released, because ReleaseCapture sends
        // WM_CAPTURECHANGED back here. With SpaceDown cleared too, a press cut short by a focus
        // change gives no click.
        if (s->Tracking) {
            s->Tracking = false;
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        s->Pressed = false;
        InvalidateRect(hwnd, nullptr, FALSE);
        DialogButtonFocus(hwnd, false, HWND(static_cast<WORD>(wParam)));
        return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick presses arrives as a double click and
    // must count as a press.
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // The focus change runs other windows' handlers, which may destroy this button; s must not
        // be used after that.
        if (!IsWindow(hwnd)) return 0;
        s->Tracking = true;
        SetCapture(hwnd);
        SetPressed(hwnd, *s, true);
        return 0;
    case WM_MOUSEMOVE:
        // Dragging off the button lifts it and dragging back presses it again, so a release
        // outside finds Pressed false and does not click.
        if (s->Tracking) SetPressed(hwnd, *s, Inside(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP:
        if (!s->Tracking) return 0;
        s->Tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
        // If Space is still held, the button stays down and the click is left to WM_KEYUP, so the
        // two together give one click.
        if (s->Pressed && !s->SpaceDown) {
            SetPressed(hwnd, *s, false);
            Click(hwnd);
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (s->Tracking) {
            s->Tracking = false;
            // When another window takes the capture, the press survives only if Space is holding
            // it.
            SetPressed(hwnd, *s, s->SpaceDown);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && !s->Tracking) {
            s->SpaceDown = true;
            SetPressed(hwnd, *s, true);
            return 0;
        }
        break;
    case WM_KEYUP:
        // SpaceDown must be set, so a Space pressed in another window and released here does not
        // click.
        if (wParam == VK_SPACE && s->SpaceDown) {
            s->SpaceDown = false;
            SetPressed(hwnd, *s, false);
            Click(hwnd);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == ' ') return 0;
        break;
    case BM_GETSTATE: return (s->Pressed ? BST_PUSHED : 0) | (s->Focused ? BST_FOCUS : 0);
    case BM_SETSTATE: SetPressed(hwnd, *s, wParam != 0); return 0;
    case BM_SETSTYLE: {
        DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        // Only the kind of button changes; the other style bits are kept. A nonzero lParam asks
        // for the repaint.
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((style & ~0x0Fu) | (wParam & 0x0F)));
        if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}   // namespace controls
