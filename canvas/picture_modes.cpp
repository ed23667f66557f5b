// SPDX-License-Identifier: MIT
// The main window's remaining responses: the hit test that keeps mouse input inside the canvas, the
// cursor of the selected tool or of erase mode, Shift switching erase mode, the right-button pick into
// the character box, and the tool panel's commands.
#include "canvas/picture_window.h"

#include "panel/panel_ids.h"

HCURSOR TPictureWindow::CursorOfRule() const {
    if (eraseMode && CurrentTool != TOOL_COPY) return cursors[CURSOR_ERASE];
    return cursors[CurrentTool];
}

void TPictureWindow::WMNCHitTest(TMessage& msg) {
    DefWndProc(msg);
    if (msg.Result != HTCLIENT) return;
    POINT point{GET_X_LPARAM(msg.LParam), GET_Y_LPARAM(msg.LParam)};
    ScreenToClient(HWindow, &point);
    if (!PtInRect(&canvasRect, point))
        msg.Result = HTNOWHERE;   // client area beyond the canvas takes no mouse input
}

void TPictureWindow::WMSetCursor(TMessage& msg) {
    if (static_cast<LRESULT>(msg.LPLo()) == HTCLIENT && msg.WParam == HWindow.Value) {
        SetCursor(CursorOfRule());
        msg.Result = TRUE;
        return;
    }
    DefWndProc(msg);
}

void TPictureWindow::WMKeyDown(TMessage& msg) {
    if (msg.WParam != VK_SHIFT) return;
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(HWindow, &point);
    if (CurrentTool != TOOL_COPY && (PtInRect(&canvasRect, point) || dragging)) SetCursor(cursors[CURSOR_ERASE]);
    eraseMode = 1;
}

void TPictureWindow::WMKeyUp(TMessage& msg) {
    if (msg.WParam != VK_SHIFT) return;
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(HWindow, &point);
    if (PtInRect(&canvasRect, point) || dragging) SetCursor(cursors[CurrentTool]);
    eraseMode = 0;
}

void TPictureWindow::WMRButtonDown(TMessage& msg) {
    const TCellPos cell = CellFromPoint(GET_X_LPARAM(msg.LParam), GET_Y_LPARAM(msg.LParam));
    // Only during a captured drag can the point lie off the canvas; such a press picks nothing.
    if (cell.Col < 0 || cell.Col >= GRID_COLS || cell.Row < 0 || cell.Row >= GRID_ROWS) return;
    grid.Get(cell.Col, cell.Row).ToChar(brushChar);
    ShowChar(brushChar);
}

void TPictureWindow::WMPanelCommand(TMessage& msg) {
    if (msg.WParam == PC_QUIT)
        CloseWindow();
    else if (msg.WParam == PC_CLEAR)
        ClearPicture();
}
