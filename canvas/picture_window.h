// SPDX-License-Identifier: MIT
// The main window: owns the picture, shows it as 40 x 25 full-width cells below the tool panel, and runs
// the drawing interaction (drag), erase mode, cursors, the pick and the panel's commands, and its use of
// the character box (picture_char_box.cpp).
#pragma once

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

    // Stores BrushChar in one cell and draws it at once on DragDC; cells outside the grid are dropped.
    void PlotCell(int16_t col, int16_t row);
    void ClearPicture();
    TCellPos CellFromPoint(int16_t x, int16_t y) const;
    POINT CellOrigin(TCellPos cell) const;   // the cell's text origin, its top-left corner
    POINT CellCentre(TCellPos cell) const;

    // Rubber-band previews on DragDC; drawing the same stroke twice restores the screen.
    void DrawPreviewLine(TCellPos cell);
    void DrawPreviewRect(TCellPos cell);
    void MovePreviewLine(TCellPos cell);
    void MovePreviewRect(TCellPos cell);
    void CopyToClipboard(TCellPos cell);

    // The character box (picture_char_box.cpp).
    void SetupCharBox();
    void FetchCurrentChar();
    void ShowChar(LPCSTR s);

    TToolPanel* ToolPanel = nullptr;
    HFONT Font;
    HCURSOR Cursors[CURSOR_COUNT];
    HPEN DragPen;
    HDC DragDC;
    int16_t CellHeight = 0;
    int16_t HalfCellHeight = 0;
    int16_t CharWidth = 0;
    int16_t CellWidth = 0;
    int16_t PanelHeight = 0;
    RECT CanvasRect;
    int16_t EraseMode = 0;
    int16_t Dragging = 0;
    TCellGrid Grid;
    char CurrentChar[3] = {};
    char BrushChar[3] = {};
    TCellPos Anchor;
    TCellPos LastPreview;

private:
    HINSTANCE ModuleInstance();
    void PrepareDragDC();
    void SetBrushChar();            // BLANK_CELL in erase mode, else CurrentChar
    void ErasePreview();            // the current tool's preview at LastPreview
    void EndUnfinishedDrag();       // a press found the last drag never released
    HCURSOR CursorOfRule() const;   // the erase cursor or the tool's
    static const TResponseTable<TPictureWindow> Responses;
};
