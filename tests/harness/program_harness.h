// SPDX-License-Identifier: MIT
// The one harness that runs the real program for the scenario tests, the program fuzz target and the
// benchmarks: the program's module on a headless display, WinMain inside the real message loop, and the
// few readers and pointer moves all three need. It checks nothing itself.
#pragma once

#include "canvas/picture_window.h"
#include "model/cell_grid.h"
#include "platform/display/headless/headless_display.h"
#include "platform/gdi/surface.h"

namespace harness {

// The program's module with its resources, on screen: the constructor sets the display for the window
// layer and makes the module; the destructor destroys the module (unless DestroyModule did already) and
// sets no display.
class TProgramModule {
public:
    explicit TProgramModule(display::THeadlessDisplay& screen);
    ~TProgramModule();
    TProgramModule(const TProgramModule&) = delete;
    TProgramModule& operator=(const TProgramModule&) = delete;

    int RunWinMain();       // the program, as the desktop starts it; answers WinMain's status
    void DestroyModule();   // early, for accounting that must see the module gone; the display stays
    HINSTANCE Module;
};

TPictureWindow* MainWindow();                                         // the application's main window, or null
display::TSurfaceId MainSurface(display::THeadlessDisplay& screen);   // the main window's surface, or 0
HWND PanelControl(const TPictureWindow& main, int id);                // a control of the tool panel, or null

// Moves the pointer to (x, y) in the client coordinates of window.
void PointAt(display::THeadlessDisplay& screen, HWND window, int x, int y);

// The canvas cells as a paint draws them, at their places, with the frame's right and bottom lines one
// pixel outside them: (GRID_COLS cellWidth + 1) x (GRID_ROWS cellHeight + 1) pixels.
gdi::TSurface GridPicture(const TCellGrid& grid, int cellWidth, int cellHeight);

// One cell as GridPicture draws it, alone: cellWidth x cellHeight pixels. A cell's text box covers its cell
// and no more, so GridPicture's pixels of a cell are these (a test holds the two to that).
gdi::TSurface CellPicture(const Cell& cell, int cellWidth, int cellHeight);

}   // namespace harness
