// SPDX-License-Identifier: MIT
// The main window's construction, window class, set-up (measurements, panel, size), painting, the
// single-cell store-and-draw, clearing, and the pixel/cell geometry. The drag lives in picture_drag.cpp,
// the modes and commands in picture_modes.cpp.
#include "canvas/picture_window.h"

#include <cstdio>

#include "panel/brushes.h"
#include "panel/panel_ids.h"
#include "panel/tool_panel.h"

const TResponseTable<TPictureWindow> TPictureWindow::Responses = {
    {WM_NCHITTEST, &TPictureWindow::WMNCHitTest},       {WM_SETCURSOR, &TPictureWindow::WMSetCursor},
    {WM_KEYDOWN, &TPictureWindow::WMKeyDown},           {WM_KEYUP, &TPictureWindow::WMKeyUp},
    {WM_LBUTTONDOWN, &TPictureWindow::WMLButtonDown},   {WM_RBUTTONDOWN, &TPictureWindow::WMRButtonDown},
    {WM_MOUSEMOVE, &TPictureWindow::WMMouseMove},       {WM_LBUTTONUP, &TPictureWindow::WMLButtonUp},
    {WM_PANELCOMMAND, &TPictureWindow::WMPanelCommand},
};

TPictureWindow::TPictureWindow(TWindowsObject* parent, LPCSTR title) : TWindow(parent, title) {
    Attr.Style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;   // no maximize box
    BLANK_CELL.ToChar(BrushChar);
    for (int16_t col = 0; col < GRID_COLS; ++col)
        for (int16_t row = 0; row < GRID_ROWS; ++row) Grid.Put(col, row, Cell::FromChar(BrushChar));
    CurrentTool = TOOL_PEN;
    Font = HFONT(GetStockObject(SYSTEM_FIXED_FONT));
    const HINSTANCE module = ModuleInstance();
    for (int i = 0; i < CURSOR_COUNT; ++i) {
        char name[8];
        wsprintf(name, "CUR%d", i);
        Cursors[i] = LoadCursor(module, name);
    }
    DragPen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    EraseMode = 0;
    Dragging = 0;
}

TPictureWindow::~TPictureWindow() { DeleteObject(DragPen); }

HINSTANCE TPictureWindow::ModuleInstance() {
    TApplication* module = GetModule() ? GetModule() : GetApplicationObject();
    return module ? module->hInstance : HINSTANCE();
}

LPCSTR TPictureWindow::GetClassName() { return "KivrelWindowClass"; }

void TPictureWindow::GetWindowClass(WNDCLASS& wc) {
    TWindow::GetWindowClass(wc);
    wc.style = 0;   // no redraw on resize, no double clicks: a double click is two presses
    wc.hIcon = LoadIcon(ModuleInstance(), "ICON_1");
    wc.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_APPWORKSPACE));
}

void TPictureWindow::SetupWindow() {
    HDC dc = GetDC(HWindow);
    SelectObject(dc, Font);
    TEXTMETRIC metrics;
    GetTextMetrics(dc, &metrics);
    ReleaseDC(HWindow, dc);

    CellHeight = metrics.tmHeight;
    CharWidth = metrics.tmAveCharWidth;
    HalfCellHeight = static_cast<int16_t>(metrics.tmHeight / 2);
    CellWidth = static_cast<int16_t>(2 * CharWidth);
    PanelHeight = static_cast<int16_t>(2 * GetSystemMetrics(SM_CYMENU));

    ToolPanel = new TToolPanel(this, ID_TOOLPANEL, "", 0, 0, 80 * CharWidth + 1, PanelHeight, CharWidth);
    if (!ToolPanel)
        Status = EM_INVALIDCHILD;   // a child that cannot be had: the framework reports the window as failed
    TWindow::SetupWindow();

    EnableWindow(HWindow, FALSE);
    Attr.W = static_cast<int16_t>(2 * GetSystemMetrics(SM_CXFRAME) + 80 * CharWidth);
    Attr.H = static_cast<int16_t>(GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME) +
                                  25 * CellHeight + PanelHeight);
    SetWindowPos(HWindow, HWND(), 0, 0, Attr.W, Attr.H, SWP_NOZORDER | SWP_NOMOVE);
    EnableWindow(HWindow, TRUE);

    CanvasRect = RECT{0, PanelHeight, static_cast<int16_t>(80 * CharWidth),
                      static_cast<int16_t>(25 * CellHeight + PanelHeight)};
    SetupCharBox();
}

void TPictureWindow::Paint(HDC dc, PAINTSTRUCT&) {
    SelectObject(dc, NullBrush);
    Rectangle(dc, CanvasRect.left, CanvasRect.top, CanvasRect.right + 1, CanvasRect.bottom + 1);
    SelectObject(dc, Font);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    for (int16_t col = 0; col < GRID_COLS; ++col)
        for (int16_t row = 0; row < GRID_ROWS; ++row) {
            Grid.Get(col, row).ToChar(BrushChar);
            const POINT origin = CellOrigin(TCellPos{col, row});
            TextOut(dc, origin.x, origin.y, BrushChar, 2);
        }
}

void TPictureWindow::PlotCell(int16_t col, int16_t row) {
    if (col < 0 || col > GRID_COLS - 1 || row < 0 || row > GRID_ROWS - 1) return;
    Grid.Put(col, row, Cell::FromChar(BrushChar));
    const POINT origin = CellOrigin(TCellPos{col, row});
    TextOut(DragDC, origin.x, origin.y, BrushChar, 2);
}

void TPictureWindow::ClearPicture() {
    if (Dragging) EndUnfinishedDrag();   // its context would be lost under ours
    DragDC = GetDC(HWindow);
    SelectObject(DragDC, Font);
    SetTextColor(DragDC, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(DragDC, GetSysColor(COLOR_WINDOW));
    BLANK_CELL.ToChar(BrushChar);
    for (int16_t col = 0; col < GRID_COLS; ++col)
        for (int16_t row = 0; row < GRID_ROWS; ++row) {
            Grid.Put(col, row, BLANK_CELL);
            const POINT origin = CellOrigin(TCellPos{col, row});
            TextOut(DragDC, origin.x, origin.y, BrushChar, 2);
        }
    ReleaseDC(HWindow, DragDC);
    DragDC = HDC();
}

TCellPos TPictureWindow::CellFromPoint(int16_t x, int16_t y) const {
    // 16-bit divisions truncating toward zero: no clamping, a point just left of or above the canvas
    // still gives column or row 0.
    return TCellPos{static_cast<int16_t>(x / CellWidth),
                    static_cast<int16_t>(static_cast<int16_t>(y - PanelHeight) / CellHeight)};
}

POINT TPictureWindow::CellOrigin(TCellPos cell) const {
    return POINT{static_cast<int16_t>(cell.Col * CellWidth),
                 static_cast<int16_t>(cell.Row * CellHeight + PanelHeight)};
}

POINT TPictureWindow::CellCentre(TCellPos cell) const {
    return POINT{static_cast<int16_t>(cell.Col * CellWidth + CharWidth),
                 static_cast<int16_t>(cell.Row * CellHeight + HalfCellHeight + PanelHeight)};
}
