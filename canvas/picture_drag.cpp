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
    dragDC = GetDC(HWindow);
    ExcludeClipRect(dragDC, canvasRect.left, 0, canvasRect.right, panelHeight);   // the panel's strip
    SelectObject(dragDC, NullBrush);
    SelectObject(dragDC, dragPen);
    SetROP2(dragDC, R2_NOT);
    SelectObject(dragDC, font);
    SetTextColor(dragDC, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dragDC, GetSysColor(COLOR_WINDOW));
}

void TPictureWindow::SetBrushChar() {
    if (eraseMode)
        BLANK_CELL.ToChar(brushChar);
    else
        lstrcpy(brushChar, currentChar);
}

void TPictureWindow::ErasePreview() {
    if (CurrentTool == TOOL_LINE)
        DrawPreviewLine(lastPreview);
    else if (HasRectPreview(CurrentTool))
        DrawPreviewRect(lastPreview);
}

// The release of the last drag never came (another window took the capture): take its preview off the
// screen and give back its device context and any capture it still holds, drawing nothing.
void TPictureWindow::EndUnfinishedDrag() {
    ErasePreview();
    ReleaseDC(HWindow, dragDC);
    dragDC = HDC();
    if (GetCapture() == HWindow) ReleaseCapture();
    dragging = 0;
}

void TPictureWindow::WMLButtonDown(TMessage& msg) {
    if (dragging) EndUnfinishedDrag();
    SetFocus(HWindow);
    FetchCurrentChar();
    anchor = PointCell(*this, msg);
    PrepareDragDC();
    SetBrushChar();
    if (CurrentTool == TOOL_PEN) {
        PlotCell(anchor.Col, anchor.Row);
    } else if (CurrentTool == TOOL_LINE) {
        DrawPreviewLine(anchor);
        lastPreview = anchor;
    } else if (HasRectPreview(CurrentTool)) {
        DrawPreviewRect(anchor);
        lastPreview = anchor;
    }
    DefWndProc(msg);
    SetCapture(HWindow);
    dragging = 1;
}

void TPictureWindow::WMMouseMove(TMessage& msg) {
    if (!dragging) return;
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
    if (!dragging) return;
    const TCellPos cell = PointCell(*this, msg);
    SetBrushChar();
    // The preview always goes first: a cell drawn before it would be inverted again by the erasing stroke.
    ErasePreview();
    const PlotFn plot = MakePlotFn<&TPictureWindow::PlotCell>(this);
    switch (CurrentTool) {
    case TOOL_LINE: PlotLine(anchor.Col, anchor.Row, cell.Col, cell.Row, plot); break;
    case TOOL_FRAME: PlotFrame(anchor.Col, anchor.Row, cell.Col, cell.Row, plot); break;
    case TOOL_BLOCK: PlotBlock(anchor.Col, anchor.Row, cell.Col, cell.Row, plot); break;
    case TOOL_ELLIPSE: PlotEllipse(anchor.Col, anchor.Row, cell.Col, cell.Row, plot); break;
    case TOOL_COPY: CopyToClipboard(cell); break;
    default: break;   // the pen plotted its cells at the press and at every move
    }
    ReleaseDC(HWindow, dragDC);
    dragDC = HDC();
    ReleaseCapture();
    dragging = 0;
}

void TPictureWindow::DrawPreviewLine(TCellPos cell) {
    const POINT from = CellCentre(anchor);
    const POINT to = CellCentre(cell);
    MoveTo(dragDC, from.x, from.y);
    LineTo(dragDC, to.x, to.y);
}

void TPictureWindow::DrawPreviewRect(TCellPos cell) {
    const POINT first = CellCentre(anchor);
    const POINT second = CellCentre(cell);
    Rectangle(dragDC, first.x, first.y, second.x, second.y);
}

void TPictureWindow::MovePreviewLine(TCellPos cell) {
    DrawPreviewLine(lastPreview);
    DrawPreviewLine(cell);
    lastPreview = cell;
}

void TPictureWindow::MovePreviewRect(TCellPos cell) {
    DrawPreviewRect(lastPreview);
    DrawPreviewRect(cell);
    lastPreview = cell;
}

void TPictureWindow::CopyToClipboard(TCellPos cell) {
    if (!OpenClipboard(HWindow)) return;
    EmptyClipboard();
    // Room for the largest region text: 25 rows of 80 bytes and CR LF, and the NUL.
    const HGLOBAL block = GlobalAlloc(GMEM_DDESHARE, REGION_TEXT_SIZE);
    if (block) {
        if (auto* text = static_cast<char*>(GlobalLock(block))) {
            grid.RegionText(anchor.Col, anchor.Row, cell.Col, cell.Row, text);
            GlobalUnlock(block);
            SetClipboardData(CF_TEXT, block);
        } else {
            GlobalFree(block);   // nothing was written: hand nothing over and keep nothing behind
        }
    }
    CloseClipboard();
}
