// SPDX-License-Identifier: MIT
// The shared fixture of the program's scenario tests: starts the real program (WinMain and its message
// loop) on the headless display and runs a script of steps, one each time the program waits for input,
// as a user at the desk would act: move the pointer, press and release, type, press Shift.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "canvas/picture_window.h"
#include "model/cell_grid.h"
#include "panel/tool_panel.h"
#include "platform/display/headless/headless_display.h"
#include "platform/framework/owl.h"
#include "tests/harness/program_harness.h"

using TStep = std::function<void()>;

class TProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs WinMain with the steps; after the last one the desktop asks the main window to close.
    // Answers WinMain's result.
    int Run(std::vector<TStep> steps, bool closeAtEnd = true);

    // The running program.
    TPictureWindow& Main();
    TToolPanel& Panel();
    TComboBox& Box();
    HWND Child(int id);   // a control of the panel
    display::TSurfaceId MainSurface();

    // Input, as a user gives it. Points are client coordinates of the window named.
    void PointAt(HWND window, int x, int y);
    void PointAtCell(int col, int row);   // the centre of a canvas cell (may lie off the grid)
    void Press();
    void Release();
    void RightClick();
    void ClickAt(HWND window, int x, int y);
    void ClickControl(int id);       // the middle of a panel control
    void SelectTool(int16_t tool);   // a click on its tool button
    // A whole drag over the canvas: press at the first cell, a move to each further cell, release at
    // the last.
    void DragCells(const std::vector<TCellPos>& cells);
    void TypeIntoBox(const std::string& utf8);   // click into the box's edit field, select all, type

    // What the screen shows.
    gdi::TSurface Frame();   // the main window's last presented frame
    gdi::TSurface Region(const gdi::TSurface& frame, RECT r);
    gdi::TSurface GridPicture(const TCellGrid& grid);   // the canvas cells as a paint would draw them
    void InvalidateAll();                               // main window, panel and every control
    // Two steps: remember the frame and ask for a repaint of everything; then expect the repainted
    // frame to equal the one remembered (no stroke left over, screen and grid agree).
    std::vector<TStep> ExpectFreshPaint(const std::string& tag);
    // The canvas of the frame equals a picture drawn from the grid's cells.
    ::testing::AssertionResult CanvasShowsGrid(const std::string& tag);

    // Clipboard bytes as the program's clipboard holds them (CF_TEXT), up to size bytes.
    std::string ClipboardBytes(size_t size);

    display::THeadlessDisplay* Display = nullptr;
    harness::TProgramModule* Program = nullptr;
    HINSTANCE Module;
};

// Steps joined in order.
std::vector<TStep> Join(std::initializer_list<std::vector<TStep>> parts);

// Same pixels; on a mismatch both pictures go to $KIVREL_TEST_OUT as PNG files.
::testing::AssertionResult SameSurface(const gdi::TSurface& got, const gdi::TSurface& expected,
                                       const std::string& tag);

// The expected grid after a shape from a to b drawn with chr over grid.
TCellGrid WithShape(TCellGrid grid, int16_t tool, TCellPos a, TCellPos b, Cell chr);

std::string Utf8ToCp932(const std::string& utf8);
std::string Cp932ToUtf8(const std::string& cp932);
