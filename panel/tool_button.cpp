// SPDX-License-Identifier: MIT
// The tool buttons: construction, the face with its raised and pressed edges, and selection on a press.
// The window class keeps the framework's defaults; the face covers the whole client area.
#include "panel/tool_button.h"

#include "panel/brushes.h"
#include "panel/panel_ids.h"

// Draws a button in one of two looks and moves the selection when it is pressed. The shared
// CurrentTool decides the look: Paint compares it with the button's own id and a press rewrites
// it, so no button stores whether it is down. Both looks begin with DrawFace, which leaves the
// label's place in TextRect for the caller to draw the text after the edges.
const TResponseTable<TToolButton> TToolButton::Responses = {
    {WM_LBUTTONDOWN, &TToolButton::WMLButtonDown},
};

TToolButton::TToolButton(TWindowsObject* parent, int id, LPCSTR label, int x, int y, int w, int h)
    : TControl(parent, id, label, x, y, w, h) {
    Attr.ExStyle |= WS_EX_NOPARENTNOTIFY;
    // Keep whole characters of the label only, at most two bytes, so nothing is written beyond Label.
    Label[0] = Label[1] = Label[2] = '\0';
    int n = 0;
    while (label && label[n] && n < 2) {
        const int size = IsDBCSLeadByte(static_cast<BYTE>(label[n])) ? 2 : 1;
        // A single-byte character followed by a double-byte one would need three bytes, so only
        // the first is kept; a lead byte with no trail byte is dropped.
        if (n + size > 2 || (size == 2 && !label[n + 1])) break;
        for (int i = 0; i < size; ++i) Label[n + i] = label[n + i];
        n += size;
    }
    BlackPen = HPEN(GetStockObject(BLACK_PEN));
    WhitePen = HPEN(GetStockObject(WHITE_PEN));
    ShadowPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
}

// The other two pens are stock objects, which need no deletion.
TToolButton::~TToolButton() { DeleteObject(ShadowPen); }

LPCSTR TToolButton::GetClassName() { return "PELLUM ToolBar"; }

void TToolButton::Paint(HDC dc, PAINTSTRUCT&) {
    if (GetId() - ID_TOOL_FIRST == CurrentTool)
        DrawPressed(dc);
    else
        DrawRaised(dc);
}

void TToolButton::DrawFace(HDC dc) {
    const int16_t w = static_cast<int16_t>(Attr.W);
    const int16_t h = static_cast<int16_t>(Attr.H);
    SelectObject(dc, FaceBrush);
    Rectangle(dc, -1, -1, w, h);   // the fresh context's black pen: lines on the last column and row
    SetBkMode(dc, TRANSPARENT);
    TextRect = RECT{0, 0, w, h};
    // DT_CALCRECT only measures: it sets the rectangle's size and draws nothing.
    DrawText(dc, Label, 2, &TextRect, DT_CALCRECT);
    const int16_t tw = TextRect.right;
    const int16_t th = TextRect.bottom;
    TextRect.top = static_cast<int16_t>(static_cast<int16_t>(h - th) / 2);
    TextRect.left = static_cast<int16_t>(static_cast<int16_t>(w - tw) / 2);
    // With h 40 and th 17, top is 11 and bottom 29: an odd leftover pixel goes to the rectangle.
    TextRect.bottom = static_cast<int16_t>(h - static_cast<int16_t>(h - th) / 2);
    TextRect.right = static_cast<int16_t>(w - static_cast<int16_t>(w - tw) / 2);
}

void TToolButton::DrawRaised(HDC dc) {
    const int w = Attr.W;
    const int h = Attr.H;
    DrawFace(dc);
    SelectObject(dc, WhitePen);
    MoveTo(dc, w - 2, 1);
    LineTo(dc, 1, 1);
    LineTo(dc, 1, h - 2);
    SelectObject(dc, ShadowPen);
    MoveTo(dc, w - 2, 1);
    LineTo(dc, w - 2, h - 2);
    // LineTo leaves out its end point, so aiming at 0 paints as far as column 1.
    LineTo(dc, 0, h - 2);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawText(dc, Label, 2, &TextRect, DT_CENTER | DT_VCENTER);
}

void TToolButton::DrawPressed(HDC dc) {
    const int w = Attr.W;
    const int h = Attr.H;
    DrawFace(dc);
    SelectObject(dc, ShadowPen);
    MoveTo(dc, w - 2, 0);
    LineTo(dc, 0, 0);
    LineTo(dc, 0, h - 1);
    SelectObject(dc, BlackPen);
    MoveTo(dc, w - 2, 1);
    LineTo(dc, 1, 1);
    LineTo(dc, 1, h - 2);
    SelectObject(dc, WhitePen);
    MoveTo(dc, w - 1, 0);
    LineTo(dc, w - 1, h - 1);
    LineTo(dc, 0, h - 1);
    // The label moves with the pressed face; DrawFace recomputes TextRect each time, so the shift
    // never adds up.
    TextRect.left += 1;
    TextRect.top += 1;
    TextRect.right += 1;
    TextRect.bottom += 1;
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(dc, Label, 2, &TextRect, DT_CENTER | DT_VCENTER);
}

// Ignores CurrentTool, which still names this button when a press elsewhere calls this.
void TToolButton::ShowRaised() {
    HDC dc = GetDC(HWindow);
    DrawRaised(dc);
    ReleaseDC(HWindow, dc);
}

void TToolButton::WMLButtonDown(TMessage&) {
    if (GetId() != CurrentTool + ID_TOOL_FIRST) {
        // The old button is looked up through CurrentTool, so this must run before the assignment
        // below.
        if (auto* previous = dynamic_cast<TToolButton*>(Parent->ChildWithId(CurrentTool + ID_TOOL_FIRST)))
            previous->ShowRaised();
    }
    CurrentTool = static_cast<int16_t>(GetId() - ID_TOOL_FIRST);
    HDC dc = GetDC(HWindow);
    DrawPressed(dc);
    ReleaseDC(HWindow, dc);
}
