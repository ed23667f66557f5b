// SPDX-License-Identifier: MIT
// The program harness: module, display, WinMain, and the readers. See program_harness.h.
#include "tests/harness/program_harness.h"

#include "app/resources/resources.h"
#include "app/win_main.h"
#include "panel/tool_panel.h"
#include "platform/framework/owl.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface_dc.h"
#include "platform/user/resources.h"

namespace harness {

namespace {

// Puts the program on a headless display and lets a test find its windows, point at them and paint
// reference pictures of its cells. A TProgramModule has to exist before RunWinMain, since its
// constructor installs the display and registers the resources. The pictures need no window: both
// go through CellContext and DrawCell, so a lone cell and a whole grid share font, colours and
// text call.
const char MAIN_TITLE[] = "\xE3\x82\xAD\xE3\x83\x96\xE3\x83\xAC\xE3\x83\xAB";   // キブレル, UTF-8

}   // namespace

TProgramModule::TProgramModule(display::THeadlessDisplay& screen) {
    display::SetDisplay(&screen);
    Module = user::CreateModule("KIVREL");
    RegisterProgramResources(Module);
}

// The module goes first, while the display is still set, so that its teardown does not run without
// one.
TProgramModule::~TProgramModule() {
    DestroyModule();
    display::SetDisplay(nullptr);
}

void TProgramModule::DestroyModule() {
    if (Module) user::DestroyModule(Module);
    // Clearing the handle makes a second call do nothing, so the destructor can follow an early
    // DestroyModule.
    Module = HINSTANCE();
}

int TProgramModule::RunWinMain() {
    char commandLine[] = "";
    return WinMain(Module, HINSTANCE(), commandLine, SW_SHOWNORMAL);
}

TPictureWindow* MainWindow() {
    TApplication* application = GetApplicationObject();
    // Null also when the main window exists but is not a TPictureWindow.
    return application ? dynamic_cast<TPictureWindow*>(application->MainWindow) : nullptr;
}

display::TSurfaceId MainSurface(display::THeadlessDisplay& screen) {
    for (display::TSurfaceId id : screen.AllSurfaces()) {
        const auto* surface = screen.Surface(id);
        // Dialogs and owned windows are passed over even if they carry the same title; the first
        // match wins.
        if (!surface->Desc.Dialog && surface->Desc.Owner == 0 && surface->Desc.TitleUtf8 == MAIN_TITLE) return id;
    }
    return 0;
}

HWND PanelControl(const TPictureWindow& main, int id) {
    return main.ToolPanel() ? GetDlgItem(main.ToolPanel()->HWindow, id) : HWND();
}

void PointAt(display::THeadlessDisplay& screen, HWND window, int x, int y) {
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(window, &p);
    screen.MovePointer(p.x, p.y);
}

namespace {

// A surface of the window's colour with a context for drawing cells into it as the canvas paints them.
HDC CellContext(gdi::TSurface& picture) {
    HDC dc = gdi::CreateSurfaceDC(
        &picture, POINT{},
        gdi::TRegion(RECT{0, 0, static_cast<int16_t>(picture.Width()), static_cast<int16_t>(picture.Height())}));
    SelectObject(dc, HFONT(GetStockObject(SYSTEM_FIXED_FONT)));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return dc;
}

void DrawCell(HDC dc, const Cell& cell, int x, int y) {
    // Two bytes and the terminator; TextOut gets the length 2, so a NUL inside the cell does not
    // shorten the text.
    char chr[3];
    cell.ToChar(chr);
    TextOut(dc, x, y, chr, 2);
}

}   // namespace

gdi::TSurface CellPicture(const Cell& cell, int cellWidth, int cellHeight) {
    gdi::TSurface picture(cellWidth, cellHeight, gdi::PixelOf(GetSysColor(COLOR_WINDOW)));
    HDC dc = CellContext(picture);
    DrawCell(dc, cell, 0, 0);
    gdi::DeleteSurfaceDC(dc);
    return picture;
}

gdi::TSurface GridPicture(const TCellGrid& grid, int cellWidth, int cellHeight) {
    // The extra pixel holds the frame line: 40 columns of 8 pixels give a width of 321, with cells
    // in 0..319 and the line at 320.
    const int width = GRID_COLS * cellWidth + 1;
    const int height = GRID_ROWS * cellHeight + 1;
    gdi::TSurface picture(width, height, gdi::PixelOf(GetSysColor(COLOR_WINDOW)));
    HDC dc = CellContext(picture);
    for (int16_t col = 0; col < GRID_COLS; ++col)
        for (int16_t row = 0; row < GRID_ROWS; ++row)
            DrawCell(dc, grid.Get(col, row), col * cellWidth, row * cellHeight);
    gdi::DeleteSurfaceDC(dc);
    for (int y = 0; y < height; ++y) picture.Pixels()[y * width + width - 1] = 0;
    for (int x = 0; x < width; ++x) picture.Pixels()[(height - 1) * width + x] = 0;
    return picture;
}

}   // namespace harness
