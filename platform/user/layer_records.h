// SPDX-License-Identifier: MIT
// The records of the window layer's state besides windows, classes and the queue: the control colour
// brush, the clipboard, global memory, modules and their images, the fault switches, text input, the
// composition overlay and the last click. TState (window_state.h) owns one of each, so that one reset
// clears them all. Internal to platform/user.
#pragma once

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/user/handle_table.h"
#include "platform/user/resources.h"
#include "platform/user/test_hooks.h"
#include "platform/user/user.h"

namespace user {

// WM_CTLCOLOR's answer in DefWindowProc: a brush of the window colour, made at first use and again when
// that colour changes (system_init.cpp).
struct TControlColour {
    HBRUSH Brush;
    COLORREF Colour = 0;
};

// ---- The clipboard (clipboard.cpp) and global memory (global_memory.cpp) ----

struct TClipboard {
    bool Open = false;
    HWND Opener;
    HWND Owner;
    std::map<UINT, HGLOBAL> Data;
    bool TextChanged = false;
    bool Known = false;     // Desktop holds what the desktop's clipboard held when last looked at
    std::string Desktop;    // that text, UTF-8 ("" none)
    bool Refused = false;   // it could not be had in code page 932
    // Fields waiting for the display's answer to a read of each selection (TSelection order).
    std::array<std::vector<HWND>, 2> Waiting;
};

struct TGlobalBlock {
    std::vector<uint8_t> Bytes;
    UINT Flags = 0;
    int Locks = 0;
};

// ---- Modules, cursors and icons (resources.cpp) ----

struct TModule {
    std::string Name;
    std::map<std::string, TCursorImage> Cursors;
    std::map<std::string, TIconImage> Icons;
    std::map<std::string, TDialogTemplate> Dialogs;
    std::map<std::string, WORD> CursorHandles;   // loaded once, the same handle every time
    std::map<std::string, WORD> IconHandles;
};

struct TCursorObject {
    WORD Module = 0;   // 0: a stock cursor
    TCursorImage Image;
    display::TCursorShape Shape;
    bool Arrow = false;
};

struct TIconObject {
    WORD Module = 0;
    TIconImage Image;
};

struct TResources {
    THandleTable<TModule> Modules;
    THandleTable<TCursorObject> Cursors;
    THandleTable<TIconObject> Icons;
    std::map<WORD, WORD> StockCursors, StockIcons;   // resource id -> handle
};

// ---- Input (faults.cpp, input_keyboard.cpp, input_method.cpp, input_mouse.cpp) ----

struct TFaultSwitches {
    TFaultSwitches() { Pending.fill(-1); }
    std::array<int, static_cast<size_t>(testhooks::TFault::COUNT)> Pending;   // -1: none; else successes left
};

// Where the display's text input is on.
struct TTextInput {
    display::TSurfaceId Surface = 0;
    bool On = false;
    RECT Area;
};

// The key that repeats (key_repeat.cpp): the last one to go down, while it is held.
struct TTypematic {
    bool Repeats = false;     // the display gave a delay and a rate when the last key went down
    int Key = 0;              // its virtual key; 0: none repeats
    bool Suspended = false;   // the program lost the desktop's focus: quiet until the key is seen down again
    uint64_t NextMs = 0;      // the display's time of the next repeat
    int IntervalMs = 0;
};

// The composition as the layer draws it over its host.
struct TCompositionOverlay {
    display::TSurfaceId Surface = 0;
    RECT Shown;           // where the composition was last presented (host surface coordinates)
    bool Stale = false;   // the composition changed since
};

// The last press, for telling a double click (input_mouse.cpp).
struct TLastClick {
    HWND Window;
    UINT Message = 0;
    POINT Point;
    std::chrono::steady_clock::time_point Time;
};

}   // namespace user
