// One fuzzed run of the program: reads user events from the fuzz input and gives the program one at each
// of its idle points, checking the program's state between them. Used by program_target.cpp and by the
// reliability tests that run scripted sessions the same way.
#pragma once

#include "fuzz/fuzz_check.h"
#include "platform/display/headless/headless_display.h"
#include "platform/user/user.h"

class TPictureWindow;

class TProgramSession {
public:
    static constexpr int MAX_EVENTS = 400;

    TProgramSession(TFuzzInput& input, display::THeadlessDisplay& screen);
    void Step();

    HWND Holder;           // the other window that may hold the clipboard open
    bool Holding = false;
    int Events = 0;

private:
    TPictureWindow* Main();
    display::TSurfaceId MainSurface();
    display::TSurfaceId DialogSurface();
    void PointAt(HWND window, int x, int y);
    void ClickControl(int id);
    bool NextEvent();
    void CheckState();
    void CheckCanvas(TPictureWindow& w);
    void BeginEnd();
    void Again();

    TFuzzInput& In;
    display::THeadlessDisplay& Screen;
    bool ShiftDown = false;
    bool CheckAfterRelease = false;
    bool Started = false;
    bool Ended = false;
    int EndAttempts = 0;
    int Objects = 0, Dcs = 0, Windows = 0, Blocks = 0;
};
