// SPDX-License-Identifier: MIT
// The main window: owns the picture, shows it as 40 x 25 full-width cells below the tool panel, and runs
// the drawing interaction (drag), erase mode, cursors, the pick and the panel's commands, and its use of
// the character box (picture_char_box.cpp).
#pragma once

#include <span>

#include "model/cell_grid.h"
#include "platform/framework/owl.h"

class TToolPanel;

// A cell coordinate, column first; may lie outside the grid.
struct TCellPos {
    int16_t Col = 0;
    int16_t Row = 0;
    friend constexpr bool operator==(const TCellPos&, const TCellPos&) = default;
};

constexpr int CURSOR_COUNT = 7;
constexpr int CURSOR_ERASE = 6;   // the erase cursor; entries 0 to 5 belong to the tools

class TPictureWindow : public TWindow {
public:
    TPictureWindow(TWindowsObject* parent, LPCSTR title);
    ~TPictureWindow() override;
    void GetWindowClass(WNDCLASS& wc) override;
    LPCSTR GetClassName() override;   // "KivrelWindowClass"
    void SetupWindow() override;
    void Paint(HDC dc, PAINTSTRUCT& ps) override;
    bool Respond(TMessage& msg) override { return Responses.Dispatch(this, msg) || TWindow::Respond(msg); }

    // Message responses, in the order of the response table.
    void WMNCHitTest(TMessage& msg);
    void WMSetCursor(TMessage& msg);
    void WMKeyDown(TMessage& msg);
    void WMKeyUp(TMessage& msg);
    void WMLButtonDown(TMessage& msg);
    void WMRButtonDown(TMessage& msg);
    void WMMouseMove(TMessage& msg);
    void WMLButtonUp(TMessage& msg);
    void WMPanelCommand(TMessage& msg);

    // The pixel/cell geometry, set up by SetupWindow.
    TCellPos CellFromPoint(int16_t x, int16_t y) const;
    POINT CellOrigin(TCellPos cell) const;   // the cell's text origin, its top-left corner
    POINT CellCentre(TCellPos cell) const;

    // Read access for tests, benchmarks and fuzz targets; the program itself works on the fields.
    const TCellGrid& Grid() const { return grid; }
    int16_t EraseMode() const { return eraseMode; }
    int16_t Dragging() const { return dragging; }
    LPCSTR CurrentChar() const { return currentChar; }   // the character the last press drew with
    TCellPos LastPreview() const { return lastPreview; }
    TToolPanel* ToolPanel() const { return toolPanel; }
    std::span<const HCURSOR, CURSOR_COUNT> Cursors() const { return cursors; }
    HDC DragDC() const { return dragDC; }   // held from a press to its release
    int16_t CellWidth() const { return cellWidth; }
    int16_t CellHeight() const { return cellHeight; }
    int16_t PanelHeight() const { return panelHeight; }
    RECT CanvasRect() const { return canvasRect; }
    // The one way in for tests: they lay out a picture cell by cell that would take many drags to draw,
    // with cells no tool can draw (single-byte letters, NUL). Nothing is repainted.
    TCellGrid& GridForTest() { return grid; }

private:
    HINSTANCE ModuleInstance();
    void PrepareDragDC();
    void SetBrushChar();            // BLANK_CELL in erase mode, else currentChar
    void ErasePreview();            // the current tool's preview at lastPreview
    void EndUnfinishedDrag();       // a press found the last drag never released
    HCURSOR CursorOfRule() const;   // the erase cursor or the tool's

    // Stores brushChar in one cell and draws it at once on dragDC; cells outside the grid are dropped.
    void PlotCell(int16_t col, int16_t row);
    void ClearPicture();

    // Rubber-band previews on dragDC; drawing the same stroke twice restores the screen.
    void DrawPreviewLine(TCellPos cell);
    void DrawPreviewRect(TCellPos cell);
    void MovePreviewLine(TCellPos cell);
    void MovePreviewRect(TCellPos cell);
    void CopyToClipboard(TCellPos cell);

    // The character box (picture_char_box.cpp).
    void SetupCharBox();
    void FetchCurrentChar();
    void ShowChar(LPCSTR s);

    static const TResponseTable<TPictureWindow> Responses;

    TToolPanel* toolPanel = nullptr;
    HFONT font;
    HCURSOR cursors[CURSOR_COUNT];
    HPEN dragPen;
    HDC dragDC;
    int16_t cellHeight = 0;
    int16_t halfCellHeight = 0;
    int16_t charWidth = 0;
    int16_t cellWidth = 0;
    int16_t panelHeight = 0;
    RECT canvasRect;
    int16_t eraseMode = 0;
    int16_t dragging = 0;
    TCellGrid grid;
    char currentChar[3] = {};
    char brushChar[3] = {};
    TCellPos anchor;
    TCellPos lastPreview;
};
