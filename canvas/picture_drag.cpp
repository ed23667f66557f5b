// SPDX-License-Identifier: MIT
// The drag state machine of the main window: press, moves and release with the left button, the
// rubber-band previews drawn in the inverting mix mode, and the copy tool's hand-over to the clipboard.
// Cells reach the screen through PlotCell as they are stored; nothing is invalidated.
#include "canvas/picture_window.h"

#include "model/rasterisers.h"
#include "panel/brushes.h"
#include "panel/panel_ids.h"

namespace {

TCellPos PointCell(const TPictureWindow& window, const TMessage& msg) {
    return window.CellFromPoint(GET_X_LPARAM(msg.LParam), GET_Y_LPARAM(msg.LParam));
}

bool HasRectPreview(int16_t tool) {
    return tool == TOOL_FRAME || tool == TOOL_BLOCK || tool == TOOL_ELLIPSE || tool == TOOL_COPY;
}

}   // namespace

void TPictureWindow::PrepareDragDC() {
    DragDC = GetDC(HWindow);
    ExcludeClipRect(DragDC, CanvasRect.left, 0, CanvasRect.right, PanelHeight);   // the panel's strip
    SelectObject(DragDC, NullBrush);
    SelectObject(DragDC, DragPen);
    SetROP2(DragDC, R2_NOT);
    SelectObject(DragDC, Font);
    SetTextColor(DragDC, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(DragDC, GetSysColor(COLOR_WINDOW));
}

void TPictureWindow::SetBrushChar() {
    if (EraseMode)
        BLANK_CELL.ToChar(BrushChar);
    else
        lstrcpy(BrushChar, CurrentChar);
}

void TPictureWindow::ErasePreview() {
    if (CurrentTool == TOOL_LINE)
        DrawPreviewLine(LastPreview);
    else if (HasRectPreview(CurrentTool))
        DrawPreviewRect(LastPreview);
}

// The release of the last drag never came (another window took the capture): take its preview off the
// screen and give back its device context and any capture it still holds, drawing nothing.
void TPictureWindow::EndUnfinishedDrag() {
    ErasePreview();
    ReleaseDC(HWindow, DragDC);
    DragDC = HDC();
    if (GetCapture() == HWindow) ReleaseCapture();
    Dragging = 0;
}

void TPictureWindow::WMLButtonDown(TMessage& msg) {
    if (Dragging) EndUnfinishedDrag();
    SetFocus(HWindow);
    FetchCurrentChar();
    Anchor = PointCell(*this, msg);
    PrepareDragDC();
    SetBrushChar();
    if (CurrentTool == TOOL_PEN) {
        PlotCell(Anchor.Col, Anchor.Row);
    } else if (CurrentTool == TOOL_LINE) {
        DrawPreviewLine(Anchor);
        LastPreview = Anchor;
    } else if (HasRectPreview(CurrentTool)) {
        DrawPreviewRect(Anchor);
        LastPreview = Anchor;
    }
    DefWndProc(msg);
    SetCapture(HWindow);
    Dragging = 1;
}

void TPictureWindow::WMMouseMove(TMessage& msg) {
    if (!Dragging) return;
    const TCellPos cell = PointCell(*this, msg);
    DefWndProc(msg);
    SetBrushChar();
    if (CurrentTool == TOOL_PEN)
        PlotCell(cell.Col, cell.Row);
    else if (CurrentTool == TOOL_LINE)
        MovePreviewLine(cell);
    else if (HasRectPreview(CurrentTool))
        MovePreviewRect(cell);
}

void TPictureWindow::WMLButtonUp(TMessage& msg) {
    if (!Dragging) return;
    const TCellPos cell = PointCell(*this, msg);
    SetBrushChar();
    // The preview always goes first: a cell drawn before it would be inverted again by the erasing stroke.
    ErasePreview();
    const PlotFn plot = MakePlotFn<&TPictureWindow::PlotCell>(this);
    switch (CurrentTool) {
    case TOOL_LINE: PlotLine(Anchor.Col, Anchor.Row, cell.Col, cell.Row, plot); break;
    case TOOL_FRAME: PlotFrame(Anchor.Col, Anchor.Row, cell.Col, cell.Row, plot); break;
    case TOOL_BLOCK: PlotBlock(Anchor.Col, Anchor.Row, cell.Col, cell.Row, plot); break;
    case TOOL_ELLIPSE: PlotEllipse(Anchor.Col, Anchor.Row, cell.Col, cell.Row, plot); break;
    case TOOL_COPY: CopyToClipboard(cell); break;
    default: break;   // the pen plotted its cells at the press and at every move
    }
    ReleaseDC(HWindow, DragDC);
    DragDC = HDC();
    ReleaseCapture();
    Dragging = 0;
}

void TPictureWindow::DrawPreviewLine(TCellPos cell) {
    const POINT from = CellCentre(Anchor);
    const POINT to = CellCentre(cell);
    MoveTo(DragDC, from.x, from.y);
    LineTo(DragDC, to.x, to.y);
}

void TPictureWindow::DrawPreviewRect(TCellPos cell) {
    const POINT first = CellCentre(Anchor);
    const POINT second = CellCentre(cell);
    Rectangle(DragDC, first.x, first.y, second.x, second.y);
}

void TPictureWindow::MovePreviewLine(TCellPos cell) {
    DrawPreviewLine(LastPreview);
    DrawPreviewLine(cell);
    LastPreview = cell;
}

void TPictureWindow::MovePreviewRect(TCellPos cell) {
    DrawPreviewRect(LastPreview);
    DrawPreviewRect(cell);
    LastPreview = cell;
}

void TPictureWindow::CopyToClipboard(TCellPos cell) {
    if (!OpenClipboard(HWindow)) return;
    EmptyClipboard();
    // Room for the largest region text: 25 rows of 80 bytes and CR LF, and the NUL.
    const HGLOBAL block = GlobalAlloc(GMEM_DDESHARE, REGION_TEXT_SIZE);
    if (block) {
        if (auto* text = static_cast<char*>(GlobalLock(block))) {
            Grid.RegionText(Anchor.Col, Anchor.Row, cell.Col, cell.Row, text);
            GlobalUnlock(block);
            SetClipboardData(CF_TEXT, block);
        } else {
            GlobalFree(block);   // nothing was written: hand nothing over and keep nothing behind
        }
    }
    CloseClipboard();
}
