// SPDX-License-Identifier: MIT
// The display boundary: the one narrow interface through which the window layer shows its top-level
// windows and receives input. Three implementations: display/sdl (a real desktop), display/headless (in
// memory, driven by tests) and display/web (a browser page, built with emscripten). Nothing above this
// interface knows SDL or the page; nothing below it knows windows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/types.h"

namespace display {

using TSurfaceId = uint32_t;   // 0 is none

struct TSurfaceDesc {
    int X = 0, Y = 0;               // client area's top left, screen coordinates
    bool DefaultPosition = false;   // the program named no position: the desktop may place it elsewhere
    int Width = 0, Height = 0;      // client area
    std::string TitleUtf8;
    bool Resizable = false;
    bool Minimizable = false;
    bool Maximizable = false;
    bool Closable = false;   // a system menu with its close box
    bool Dialog = false;     // a modal dialog or message box, owned by Owner
    TSurfaceId Owner = 0;
};

// A cursor shape: per pixel, row-major, Width * Height entries. AND 1 XOR 0 transparent, AND 1 XOR 1
// inverting, AND 0 XOR 0 black, AND 0 XOR 1 white.
struct TCursorShape {
    int Width = 0, Height = 0, HotX = 0, HotY = 0;
    std::vector<uint8_t> AndBits;
    std::vector<uint8_t> XorBits;
};

// A window's icon for the desktop (title bar, task bar): Width * Height pixels, row-major, 0xAARRGGBB
// (alpha 0 transparent, 0xFF opaque).
struct TIconShape {
    int Width = 0, Height = 0;
    std::vector<uint32_t> Argb;
};

enum class TEventKind {
    MouseMove,
    ButtonDown,
    ButtonUp,
    KeyDown,
    KeyUp,
    TextCommit,        // Text: UTF-8 committed by the input method or typed
    TextComposition,   // Text: UTF-8 being composed (empty when composition ends); Cursor: caret in bytes
    CloseRequest,      // the desktop asks to close Surface
    FocusGained,       // Surface got the keyboard focus of the desktop
    FocusLost,
    Resized,         // Width, Height: new client size of Surface
    Moved,           // X, Y: new screen position of Surface's client area
    Exposed,         // Surface must be presented again whole
    Quit,            // the desktop session ends
    ClipboardText,   // the answer to RequestClipboardText: Selection, Answer and (for Text) Text as UTF-8
};

enum class TMouseButton { Left, Right, Middle };

// What a display answers when asked for the next event.
enum class TNext {
    Event,     // one was taken
    NoneYet,   // none now; more may come
    NoMore,    // none will ever come: the message loop ends (a scripted display at the end of its script)
};

// The desktop's selections a program can read: the clipboard, and (on X11) the primary selection, the text
// last selected anywhere, which the middle button pastes.
enum class TSelection { Clipboard, Primary };

// What a selection held when it was read (another program may have copied since the program published).
enum class TDesktopText {
    Text,     // text, handed over as UTF-8
    NoText,   // no text (no owner, empty, or only other kinds of data)
    Failed,   // the owner did not answer within a bounded time, or went away: nothing is known
};

// Input can outlive the surface it was aimed at. A key going down or up, committed text and a button's
// release are what the user already did: a display never drops them, also when their surface is
// destroyed before they are taken; it delivers them then with Surface 0, X and Y 0, and the screen
// position kept (OutlivesSurface). The window layer aims them anew, once for every display: keys and
// text go to the focus, a release to the capture or else to the window under its screen position, so
// the program's key and button state stays right. Every other event of a destroyed surface may be
// dropped.
struct TEvent {
    TEventKind Kind = TEventKind::MouseMove;
    TSurfaceId Surface = 0;   // mouse: the surface the pointer is over or captured by; keys: the focused one
    int X = 0, Y = 0;         // mouse: relative to Surface's client area (may lie outside while captured)
    int ScreenX = 0, ScreenY = 0;
    TMouseButton Button = TMouseButton::Left;
    int Key = 0;   // virtual key code (VK_* values, letters and digits as ASCII capitals)
    // KeyDown: the key was down before this event (the desktop's own repeat, or a key found held when
    // the surface gained the focus).
    bool Repeat = false;
    bool Alt = false, Shift = false, Control = false;
    std::string Text;
    int Cursor = 0;
    int Width = 0, Height = 0;
    TSelection Selection = TSelection::Clipboard;   // ClipboardText
    TDesktopText Answer = TDesktopText::NoText;     // ClipboardText
};

// The kinds of event that outlive their surface (see TEvent).
inline bool OutlivesSurface(TEventKind kind) {
    return kind == TEventKind::KeyDown || kind == TEventKind::KeyUp || kind == TEventKind::TextCommit ||
           kind == TEventKind::ButtonUp;
}

// An event kept from a destroyed surface, as the window layer is given it.
inline void DetachFromSurface(TEvent& e) {
    e.Surface = 0;
    e.X = e.Y = 0;
}

// How the desktop repeats a held key: the first repeat DelayMs after the key went down, then one every
// IntervalMs. Off: the display knows of no repeat, and the window layer makes none of its own.
struct TKeyRepeat {
    bool On = false;
    int DelayMs = 0;
    int IntervalMs = 0;
};

class IDisplay {
public:
    virtual ~IDisplay() = default;
    virtual TSurfaceId CreateSurface(const TSurfaceDesc& desc) = 0;   // hidden until ShowSurface
    virtual void DestroySurface(TSurfaceId id) = 0;
    virtual void ShowSurface(TSurfaceId id, bool visible) = 0;
    virtual void MoveSurface(TSurfaceId id, int x, int y, int width, int height) = 0;
    virtual void SetTitle(TSurfaceId id, const std::string& utf8) = 0;
    virtual void SetSurfaceIcon(TSurfaceId, const TIconShape&) {}   // a display without icons ignores it
    virtual void RaiseSurface(TSurfaceId id) = 0;                   // bring to front and give it the keyboard focus
    // Present the dirty rectangles of the surface's pixels (surface coordinates). Called no later than
    // when the window layer next waits for input.
    virtual void Present(TSurfaceId id, const gdi::TSurface& pixels, const std::vector<RECT>& dirty) = 0;
    // The window's own pixels of a shown surface, for a gdi::TSurface of width x height to draw in
    // (TSurface::Lend), when the display can show that memory as it is; else null. While lent, only that
    // surface is presented to the window, and it presents without a copy. ReturnPixels ends the loan; the
    // surface must own its pixels before (TSurface::Own, or a resize).
    virtual uint32_t* LendPixels(TSurfaceId, int /*width*/, int /*height*/) { return nullptr; }
    virtual void ReturnPixels(TSurfaceId) {}
    // The next event. With wait, block until one arrives (no polling); a display that cannot block (a
    // scripted one) may answer NoneYet after doing a step of its script, or NoMore once nothing is left.
    // Without wait, NoneYet when nothing is pending. A display may hold input back while a newly shown
    // surface awaits its first frame (at most 100 ms).
    virtual TNext NextEvent(TEvent& event, bool wait) = 0;
    // The desktop's key repeat, asked whenever a key goes down (the user may change it at any time). A
    // display that answers On also keeps the clock and the timed wait below.
    virtual TKeyRepeat KeyRepeat() { return TKeyRepeat{}; }
    virtual uint64_t NowMs() { return 0; }   // a clock in milliseconds, from any start
    // As NextEvent with wait, but answers NoneYet once NowMs() has reached untilMs with no event come.
    virtual TNext NextEventBefore(TEvent& event, uint64_t /*untilMs*/) { return NextEvent(event, true); }
    virtual void SetCursor(const TCursorShape* shape) = 0;                     // null: the desktop's arrow
    virtual void SetCapture(TSurfaceId id) = 0;                                // 0 releases
    virtual void SetTextInput(TSurfaceId id, bool on, const RECT& area) = 0;   // area in surface coordinates
    // Switch the desktop's input method on for the text input of the surface (a program's IME_SETOPEN),
    // once the surface has the keyboard with text input on. A display with no way to do it ignores it.
    virtual void OpenInputMethod(TSurfaceId) {}
    virtual void PublishClipboardText(const std::string& utf8) = 0;
    // Asks for the text a selection holds now, without waiting for its owner: the answer comes later as one
    // ClipboardText event (never within this call), within a bounded time however the owner behaves. False
    // when the display cannot read the desktop's selections: the window layer keeps its own clipboard.
    virtual bool RequestClipboardText(TSelection) { return false; }
    virtual void Beep() = 0;
    virtual void ScreenSize(int& width, int& height) = 0;
};

// The display in use, chosen by whoever starts the program or a test; the window layer never chooses
// one. CurrentDisplay with none set is a fault of the caller: it says so and aborts.
void SetDisplay(IDisplay* display);   // null: none
bool HasDisplay();
IDisplay& CurrentDisplay();

}   // namespace display
