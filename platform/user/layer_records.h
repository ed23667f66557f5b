// SPDX-License-Identifier: MIT
// The records of the window layer's state besides windows, classes and the queue: the standard
// controls' per-window state, the clipboard, global memory, modules and their images, the fault
// switches, text input, the composition overlay and the last click. TState (window_state.h) owns one of
// each, so that one reset clears them all. Internal to platform/user.
#pragma once

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/display.h"
#include "platform/controls/dialogs.h"
#include "platform/user/faults.h"
#include "platform/user/handle_table.h"
#include "platform/user/resources.h"
#include "platform/user/user.h"

namespace user {

// State of every window of one control class, keyed by the window's handle. Made at WM_NCCREATE,
// dropped at WM_NCDESTROY, so a handle reused later never finds an old record.
template <class T>
class TControlTable {
public:
    T* Make(HWND hwnd) {
        auto& slot = items[hwnd.Value];
        slot = std::make_unique<T>();
        return slot.get();
    }
    T* Get(HWND hwnd) const {
        auto it = items.find(hwnd.Value);
        return it == items.end() ? nullptr : it->second.get();
    }
    void Drop(HWND hwnd) { items.erase(hwnd.Value); }
    // The state a window procedure works on for this message: made fresh at WM_NCCREATE, dropped (and
    // none answered) at WM_NCDESTROY, else the window's record, if any.
    T* Track(HWND hwnd, UINT message) {
        if (message == WM_NCCREATE) return Make(hwnd);
        if (message == WM_NCDESTROY) {
            Drop(hwnd);
            return nullptr;
        }
        return Get(hwnd);
    }

private:
    std::unordered_map<WORD, std::unique_ptr<T>> items;
};

// ---- The standard controls (control_*.cpp, dialog_manager.cpp) ----

struct TButtonState {
    bool Pressed = false;    // shown pressed
    bool Tracking = false;   // mouse held since a press on the button
    bool SpaceDown = false;
    bool Focused = false;
};

struct TEditState {
    static constexpr size_t DEFAULT_LIMIT = 30000;
    std::string Text;
    size_t Anchor = 0;   // the fixed end of the selection
    size_t Caret = 0;    // the moving end, where the caret shows
    size_t Limit = DEFAULT_LIMIT;
    int Scroll = 0;   // pixels of text scrolled out at the left
    BYTE PendingLead = 0;
    bool Focused = false;
    bool Tracking = false;
    bool InCombo = false;
    bool ListOnly = false;   // the field of a CBS_DROPDOWNLIST box: shows the selection, edits nothing
};

struct TListState {
    std::vector<std::string> Items;
    int Current = -1;
    int Top = 0;
    bool Focused = false;
    bool Tracking = false;
    HWND Combo;   // set when this is a combo box's drop-down
};

struct TComboState {
    HWND Edit;
    HWND List;
    int ClosedHeight = 18;
    int ListHeight = 0;   // the popup's outer height
    int Current = -1;     // the committed selection
    bool Dropped = false;
    bool Tracking = false;   // the mouse button is held since a press that dropped or entered the list
    bool Quiet = false;      // the box itself is changing the field's text: no edit notifications
    bool Resizing = false;
    bool ListOnly = false;   // CBS_DROPDOWNLIST
};

struct TStaticState {
    HICON Icon;
    HINSTANCE Module;
};

struct TDialogState {
    DLGPROC Proc = nullptr;
    bool Ended = false;
    int Result = 0;
    HWND LastFocus;
    int DefaultId = 0;   // the default push button: the template's BS_DEFPUSHBUTTON, or DM_SETDEFID's
};

struct TControlStates {
    TControlTable<TButtonState> Buttons;
    TControlTable<TEditState> Edits;
    TControlTable<TListState> Lists;
    TControlTable<TComboState> Combos;
    TControlTable<TStaticState> Statics;
    TControlTable<TDialogState> Dialogs;
    HBRUSH ColourBrush;   // WM_CTLCOLOR's answer, made at first use (system_init.cpp)
    COLORREF ColourBrushColour = 0;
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
    std::array<int, static_cast<size_t>(TFault::COUNT)> Pending;   // -1: none; else successes left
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
