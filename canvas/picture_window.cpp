// SPDX-License-Identifier: MIT
// The main window's construction, window class, set-up (measurements, panel, size), painting, the
// single-cell store-and-draw, clearing, and the pixel/cell geometry. The drag lives in picture_drag.cpp,
// the modes and commands in picture_modes.cpp.
#include "canvas/picture_window.h"

#include <cstdio>

#include "panel/brushes.h"
#include "panel/panel_ids.h"
#include "panel/tool_panel.h"

// Routes window messages to the handlers and holds what they share: the grid of cells, the
// measured cell sizes and the drawing state. The constructor fills the grid with blanks, but sizes
// exist only once SetupWindow has measured the font, so the conversions between pixels and cells
// depend on it. Paint redraws from the grid, while PlotCell and ClearPicture store a cell and draw
// it at once through dragDC. brushChar is a shared buffer that painting overwrites, which is why
// the drag handlers set it again before they plot.
const TResponseTable<TPictureWindow> TPictureWindow::Responses = {
    {WM_NCHITTEST, &TPictureWindow::WMNCHitTest},       {WM_SETCURSOR, &TPictureWindow::WMSetCursor},
    {WM_KEYDOWN, &TPictureWindow::WMKeyDown},           {WM_KEYUP, &TPictureWindow::WMKeyUp},
    {WM_LBUTTONDOWN, &TPictureWindow::WMLButtonDown},   {WM_RBUTTONDOWN, &TPictureWindow::WMRButtonDown},
    {WM_MOUSEMOVE, &TPictureWindow::WMMouseMove},       {WM_LBUTTONUP, &TPictureWindow::WMLButtonUp},
    {WM_PANELCOMMAND, &TPictureWindow::WMPanelCommand},
};

TPictureWindow::TPictureWindow(TWindowsObject* parent, LPCSTR title) : TWindow(parent, title) {
    Attr.Style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;   // no maximize box
    BLANK_CELL.ToChar(brushChar);
    for (int16_t col = 0; col < GRID_COLS; ++col)
        for (int16_t row = 0; row < GRID_ROWS; ++row) grid.Put(col, row, Cell::FromChar(brushChar));
    CurrentTool = TOOL_PEN;
    font = HFONT(GetStockObject(SYSTEM_FIXED_FONT));
    const HINSTANCE module = ModuleInstance();
    // The number in the resource name is the index by which CursorOfRule picks: the tool's own
    // value, or CURSOR_ERASE.
    for (int i = 0; i < CURSOR_COUNT; ++i) {
        char name[8];
        wsprintf(name, "CUR%d", i);
        cursors[i] = LoadCursor(module, name);
    }
    dragPen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    eraseMode = 0;
    dragging = 0;
}

// The pen is the window's own; the font is a stock object and must not be deleted.
TPictureWindow::~TPictureWindow() { DeleteObject(dragPen); }

// Falls back to the application object when the window has no module, and to a null handle when
// there is neither.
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
    SelectObject(dc, font);
    TEXTMETRIC metrics;
    GetTextMetrics(dc, &metrics);
    ReleaseDC(HWindow, dc);

    // A font 16 high and 8 wide on average gives cells of 16 x 16, since a cell holds two bytes of
    // text.
    cellHeight = metrics.tmHeight;
    charWidth = metrics.tmAveCharWidth;
    halfCellHeight = static_cast<int16_t>(metrics.tmHeight / 2);
    cellWidth = static_cast<int16_t>(2 * charWidth);
    panelHeight = static_cast<int16_t>(2 * GetSystemMetrics(SM_CYMENU));

    // Made after the measurements it takes as arguments and before TWindow::SetupWindow, which
    // creates the child windows; SetupCharBox needs their handles.
    toolPanel = new TToolPanel(this, ID_TOOLPANEL, "", 0, 0, 80 * charWidth + 1, panelHeight, charWidth);
    if (!toolPanel)
        Status = EM_INVALIDCHILD;   // a child that cannot be had: the framework reports the window as failed
    TWindow::SetupWindow();

    EnableWindow(HWindow, FALSE);
    // The outer size is the client area plus frame and caption: with an 8 x 16 font, 640 wide and
    // 400 plus the panel high inside.
    Attr.W = static_cast<int16_t>(2 * GetSystemMetrics(SM_CXFRAME) + 80 * charWidth);
    Attr.H = static_cast<int16_t>(GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME) +
                                  25 * cellHeight + panelHeight);
    SetWindowPos(HWindow, HWND(), 0, 0, Attr.W, Attr.H, SWP_NOZORDER | SWP_NOMOVE);
    EnableWindow(HWindow, TRUE);

    canvasRect = RECT{0, panelHeight, static_cast<int16_t>(80 * charWidth),
                      static_cast<int16_t>(25 * cellHeight + panelHeight)};
    SetupCharBox();
}

void TPictureWindow::Paint(HDC dc, PAINTSTRUCT&) {
    SelectObject(dc, NullBrush);
    // Rectangle leaves out its right and bottom edges, so the + 1 puts those lines just outside
    // the cells; the cells drawn next cover the left and top lines.
    Rectangle(dc, canvasRect.left, canvasRect.top, canvasRect.right + 1, canvasRect.bottom + 1);
    SelectObject(dc, font);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    for (int16_t col = 0; col < GRID_COLS; ++col)
        for (int16_t row = 0; row < GRID_ROWS; ++row) {
            grid.Get(col, row).ToChar(brushChar);
            const POINT origin = CellOrigin(TCellPos{col, row});
            TextOut(dc, origin.x, origin.y, brushChar, 2);
        }
}

// Cells off the grid are dropped here, because a captured drag can leave the canvas and
// CellFromPoint does not clamp. dragDC must be open.
void TPictureWindow::PlotCell(int16_t col, int16_t row) {
    if (col < 0 || col > GRID_COLS - 1 || row < 0 || row > GRID_ROWS - 1) return;
    grid.Put(col, row, Cell::FromChar(brushChar));
    const POINT origin = CellOrigin(TCellPos{col, row});
    TextOut(dragDC, origin.x, origin.y, brushChar, 2);
}

void TPictureWindow::ClearPicture() {
    if (dragging) EndUnfinishedDrag();   // its context would be lost under ours
    dragDC = GetDC(HWindow);
    SelectObject(dragDC, font);
    SetTextColor(dragDC, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dragDC, GetSysColor(COLOR_WINDOW));
    BLANK_CELL.ToChar(brushChar);
    for (int16_t col = 0; col < GRID_COLS; ++col)
        for (int16_t row = 0; row < GRID_ROWS; ++row) {
            grid.Put(col, row, BLANK_CELL);
            const POINT origin = CellOrigin(TCellPos{col, row});
            TextOut(dragDC, origin.x, origin.y, brushChar, 2);
        }
    // Nothing is invalidated, as every cell has been drawn already; the handle is reset so that no
    // released context stays behind.
    ReleaseDC(HWindow, dragDC);
    dragDC = HDC();
}

// With cells 16 wide, x = 639 gives column 39, x = -5 gives 0 and x = -16 gives -1, so callers
// check the range.
TCellPos TPictureWindow::CellFromPoint(int16_t x, int16_t y) const {
    // 16-bit divisions truncating toward zero: no clamping, a point just left of or above the canvas
    // still gives column or row 0.
    return TCellPos{static_cast<int16_t>(x / cellWidth),
                    static_cast<int16_t>(static_cast<int16_t>(y - panelHeight) / cellHeight)};
}

POINT TPictureWindow::CellOrigin(TCellPos cell) const {
    return POINT{static_cast<int16_t>(cell.Col * cellWidth),
                 static_cast<int16_t>(cell.Row * cellHeight + panelHeight)};
}

// charWidth is half a cell: column 3 at 16 pixels a cell gives x = 48 + 8 = 56. Previews run
// between these centres.
POINT TPictureWindow::CellCentre(TCellPos cell) const {
    return POINT{static_cast<int16_t>(cell.Col * cellWidth + charWidth),
                 static_cast<int16_t>(cell.Row * cellHeight + halfCellHeight + panelHeight)};
}
