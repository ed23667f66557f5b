// SPDX-License-Identifier: MIT
// The controls layer's state: one record per window of each control class and per dialog, kept by the
// window's handle. It is one object, controls::State(), cleared whole by the layer's test reset
// (test_hooks.h). Internal to platform/controls; the window core keeps no record of the controls.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/controls/dialogs.h"

namespace controls {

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

struct TControlsState {
    TControlTable<TButtonState> Buttons;
    TControlTable<TEditState> Edits;
    TControlTable<TListState> Lists;
    TControlTable<TComboState> Combos;
    TControlTable<TStaticState> Statics;
    TControlTable<TDialogState> Dialogs;
};

TControlsState& State();

}   // namespace controls
