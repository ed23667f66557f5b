// SPDX-License-Identifier: MIT
// One run of the whole program (WinMain and its message loop) in the headless display, driven by a stream
// of user events read from bytes, one event at each idle point of the loop. Between events it checks the
// program's state; at the end it accounts for everything the program made. The program fuzz target, the
// reliability tests (fault injection, leak accounting) and the soak benchmark all run the program this way.
#pragma once

#include <functional>

#include "fuzz/fuzz_check.h"
#include "platform/display/headless/headless_display.h"
#include "platform/user/user.h"

class TPictureWindow;
class TProgramSession;

struct TSessionOptions {
    int MaxEvents = 400;
    bool FaultsInjected = false;   // a device context may be missing during a drag, an error box may show
    bool NoQuit = false;           // the quit button and Alt+F4 are not given to the program
    // Called at each idle point before the next event is read; index counts the events given so far.
    std::function<void(TProgramSession&, int index)> BeforeEvent;
    // Called with the program's module just before WinMain, and just after it returns (before anything
    // of the harness's own runs, so a fault armed and never hit is still pending there).
    std::function<void(HINSTANCE module)> BeforeRun;
    std::function<void()> AfterRun;
};

struct TSessionResult {
    int Status = 0;       // WinMain's result
    int Events = 0;       // user events given
    bool Clean = false;   // nothing the program made was left
};

TSessionResult RunProgramSession(const uint8_t* data, size_t size, const TSessionOptions& options = {});

class TProgramSession {
public:
    TProgramSession(TFuzzInput& input, display::THeadlessDisplay& screen, const TSessionOptions& options);
    void Step();

    TPictureWindow* Main();   // null before the main window exists and after it is gone
    display::TSurfaceId MainSurface();
    display::TSurfaceId DialogSurface();   // a visible about box or message box, or 0
    bool CanvasShowsGrid();                // the presented canvas equals the grid painted afresh
    display::THeadlessDisplay& Screen;
    HWND Holder;   // the other window that may hold the clipboard open
    bool Holding = false;
    int Events = 0;

private:
    void PointAt(HWND window, int x, int y);
    void MoveTo(int screenX, int screenY);
    void ClickControl(int id);
    bool NextEvent();
    void CheckState();
    void BeginEnd();
    void Again();

    TFuzzInput& In;
    const TSessionOptions& Options;
    bool ShiftDown = false;
    bool LeftDown = false, RightDown = false;
    bool CheckAfterRelease = false;
    bool Started = false;
    bool Ended = false;
    int EndAttempts = 0;
    int Objects = 0, Dcs = 0, Windows = 0, Blocks = 0;
};
