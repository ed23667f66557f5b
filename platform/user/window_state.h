// SPDX-License-Identifier: MIT
// Internal state of the window layer: window classes, window records, the message queue and the
// input state, shared by the files of platform/user. Nothing outside platform/user includes this.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/user/encoding.h"
#include "platform/user/handle_table.h"
#include "platform/user/layer_records.h"
#include "platform/user/user.h"

namespace user {

struct TClass {
    WNDCLASS Info;
    std::string Name;   // as registered (compared case-blind)
    std::string MenuName;
    bool System = false;   // registered by the layer itself: UnregisterClass refuses it
};

struct TWnd {
    HWND Handle;
    std::shared_ptr<TClass> Class;
    WNDPROC Proc = nullptr;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int Id = 0;
    HWND Parent;                  // children only
    HWND Owner;                   // popups and owned top-level windows
    std::vector<HWND> Children;   // z-order, topmost first
    std::string Text;
    RECT Window;   // outer rectangle: parent's client coordinates (child) or screen
    RECT Client;   // client rectangle in the same coordinates
    LONG_PTR UserData = 0;
    std::vector<LONG_PTR> Extra;   // cbWndExtra, one slot per 4 bytes (pointer-sized)
    bool Created = false;          // WM_NCCREATE answered
    bool Destroying = false;
    bool Visible = false;   // WS_VISIBLE mirrors it
    gdi::TRegion Update;    // client coordinates
    bool Erase = false;
    bool FrameDirty = false;   // the layer draws the border of children and composed popups
    bool InPaint = false;
    bool Painted = false;   // BeginPaint ran for the current WM_PAINT
    bool ImeOpen = false;
    // Top-level windows with a surface of their own (the main window, dialogs).
    std::unique_ptr<gdi::TSurface> Surface;
    display::TSurfaceId SurfaceId = 0;
};

struct TState {
    THandleTable<TWnd> Windows;
    std::vector<std::shared_ptr<TClass>> Classes;
    std::vector<HWND> TopLevels;   // z-order, topmost first
    std::deque<MSG> Queue;
    bool QuitPosted = false;
    int QuitCode = 0;
    HWND Focus, Active, Capture;
    POINT Cursor;   // screen
    bool Keys[256] = {};
    HCURSOR CurrentCursor;
    int CascadeIndex = 0;
    bool EndedIdle = false;
    int SendDepth = 0;
    struct TOpenDC {
        HWND Window;
        HDC Dc;
        bool Paint = false;
        gdi::TRegion PaintArea;   // BeginPaint: the update region taken, host surface coordinates
    };
    std::vector<TOpenDC> OpenDCs;
    std::string Composition;
    int CompositionCursor = 0;

    // The rest of the layer, one record per concern (layer_records.h).
    TControlColour ControlColour;
    TClipboard Clipboard;
    THandleTable<TGlobalBlock> Blocks;
    TResources Resources;
    TFaultSwitches Faults;
    TTextInput TextInput;
    TTypematic Typematic;
    TCompositionOverlay Overlay;
    std::unique_ptr<gdi::TSurface> OverlayCopy;   // the composition's host pixels with it drawn over them
    TLastClick LastClick;
    bool ActivationSetsFocus = true;   // off while SetFocus activates a window on its way
    bool SystemClassesRegistered = false;
    std::vector<RECT> PresentBoxes;   // PresentAll's list; its storage is kept from one present to the next
};

// The window layer's state: one object. ResetForTest (testing.h) releases what it holds and replaces it
// with a fresh one.
TState& State();
TWnd* Find(HWND hwnd);   // null for a stale, foreign or dying-and-gone window
inline bool IsChildWnd(const TWnd* w) { return (w->Style & WS_CHILD) != 0; }
TWnd* ParentOf(const TWnd* w);   // the parent of a child, else null
TWnd* RootOf(TWnd* w);           // the top-level ancestor (the window itself if not a child)
TWnd* HostOf(TWnd* w);           // the window whose surface shows w
bool HasOwnSurface(const TWnd* root);
bool IsShowing(const TWnd* w);       // visible, and every ancestor visible
POINT ClientOrigin(const TWnd* w);   // screen coordinates of the client's top left
POINT SurfaceOffset(TWnd* w);        // where w's client (0, 0) lies on its host's surface
RECT ScreenRectOf(const TWnd* w, bool client);
std::vector<TWnd*> HostedPopups(TWnd* host);   // composed popups shown in host's surface, bottom first

// Clipping and invalidation (window_paint.cpp).
gdi::TRegion VisibleRegion(TWnd* w, bool clientOnly);   // host surface coordinates
void InvalidateClient(TWnd* w, const RECT* clientRect, bool erase, bool children);
void InvalidateSurfaceArea(TWnd* host, const RECT& surfaceRect);   // every window shown there
void InvalidateTree(TWnd* w);                                      // the window and every descendant, whole
void ForgetDCs(TWnd* w);
void RefreshDCs();   // window layout changed: recompute every open DC's clip
void PresentAll();
void PresentOverlay(TWnd* top, std::vector<RECT>& dirty);   // the composition over its host (input_method.cpp)
TWnd* NextToPaint(HWND filter = HWND());                    // the first window with an update region, parents first
void DrawFrame(TWnd* w);

// Messages (message_queue.cpp).
LRESULT Send(TWnd* w, UINT message, WPARAM wParam, LPARAM lParam);
void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
TWnd* WindowOfSurface(display::TSurfaceId id);       // the top-level window shown in a surface, if any
bool HandleDisplayEvent(const display::TEvent& e);   // false: nothing came of it
void ReceiveDesktopText(const display::TEvent& e);   // a selection read: to the fields waiting (clipboard.cpp)

// Input (input_mouse.cpp, input_keyboard.cpp).
void RouteMouse(const display::TEvent& e);
HWND WindowAt(POINT screen, bool forInput);   // topmost deepest window showing there (enabled only, for input)
void RouteKey(const display::TEvent& e);
// The typematic repeat (key_repeat.cpp): what a key event of the display does to it (false: the event is
// the desktop's own repeat, made here instead, and is dropped), the modifiers a pointer event shows held
// or up, the focus leaving the program, and the repeat due by now (a key-down to route) or when the next
// one is.
bool KeyRepeatSees(const display::TEvent& e);
void KeyRepeatSeesPointer(const display::TEvent& pointer);
void KeyRepeatFocusLost();
bool TakeKeyRepeat(display::TEvent& repeat);
bool NextKeyRepeat(uint64_t& atMs);
void DeliverText(const std::string& utf8);
void ComposeText(const std::string& utf8, int cursor);
void Activate(TWnd* w, WPARAM how, bool keepFocus);
void DeactivateApp(TWnd* w);   // the desktop took the activation elsewhere
void UpdateTextInput();
bool TextInputActive();
void ForgetTextInput();
void WindowGone(TWnd* w);   // focus, capture and activation leave a dying window
void ApplyCursor(HCURSOR cursor);

// Layout (window_geometry.cpp).
RECT FrameInsets(DWORD style, DWORD exStyle, bool child);
void PlaceWindow(TWnd* w, RECT window, bool notify);   // sets Window and Client; sizes the surface
void HideWindow(TWnd* w);   // off the screen without messages of its own (window_show.cpp)
void RegisterSystemClassesOnce();
std::shared_ptr<TClass> FindClass(LPCSTR name);
void RemoveClass(const std::shared_ptr<TClass>& c);   // deletes its background brush
void FreeGlobalBlock(HGLOBAL block);                  // even if locked: the clipboard owns it
HBRUSH ControlColourBrush();                          // WM_CTLCOLOR's answer (system_init.cpp)
void ReleaseControlColourBrush();
bool RegisterClassAs(const WNDCLASS* wc, bool system);

}   // namespace user
