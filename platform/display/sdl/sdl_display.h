// SPDX-License-Identifier: MIT
// The desktop display on SDL2: one SDL window per top-level surface, presented by dirty rectangles from
// the window surface, with mouse, keyboard, input method, cursors, clipboard and bell. This header shows
// no SDL type; only the .cpp files of this folder include SDL.
//
// Supports:
//  [x] One native window per surface, client area exactly the size asked; caption and frame from the
//      window manager; resizable only when asked (a fixed-size window has minimum = maximum size, so
//      desktops offer no maximize box); resizes and moves by the desktop reported in unscaled pixels.
//  [x] A window the program made at no particular position is placed by the window manager; where none
//      runs, it is moved inside the screen's work area when first shown. Where the manager's frame
//      (asked before mapping, read again after) would push part of the client area off the work area,
//      the program places the client inside it instead, the frame as far on the screen as it can be.
//  [x] Titles in UTF-8 in both _NET_WM_NAME and WM_NAME (typed UTF8_STRING, not SDL's Latin-1 STRING).
//  [x] The window's icon (the class icon) in the title bar and task bar (_NET_WM_ICON on X11, at 1, 2 and
//      4 times its size so the desktop never has to enlarge it), given once the window has shown a frame.
//  [x] What the window has told to the window manager (X11): Motif hints for move, resize, minimize,
//      maximize and close and the frame parts, a dialog typed _NET_WM_WINDOW_TYPE_DIALOG.
//  [x] Dialogs marked transient for their owner; when one hides, the keyboard focus returns to it.
//  [x] X11 and native Wayland (frames from libdecor's plugin, the window surface a texture there); in a
//      Wayland session (WAYLAND_DISPLAY set) native Wayland first, X11 when no compositor answers. On
//      Wayland a closed surface's window is hidden and kept for the next (sdl_wayland_retired.h).
//  [x] On Wayland, a buffer of the output's integer scale: each program pixel exactly N x N screen pixels,
//      followed when the scale changes or the window moves to another output; cursors at that scale too.
//  [x] Presentation of dirty rectangles only, into X11's own image (no OpenGL); BytesPresented() counts
//      the pixel bytes presented; an expose is redrawn from the window surface without asking. On X11 at
//      scale 1 the window surface's pixels are lent to the program's surface, which draws in them: no copy.
//  [x] Integer scaling (KIVREL_SCALE, GDK_SCALE, else Xft.dpi / 96, at most what the work area holds) with
//      crisp pixels, mouse mapped back (rounding toward minus infinity); an invalid KIVREL_SCALE is
//      reported once on stderr.
//  [x] Mouse with capture: while a button is held or SetCapture is on, events go to the capturing
//      surface in its client coordinates, outside the window too, also when SDL reports them for the
//      window holding the keyboard focus. When the drag's window is minimized, unmapped or loses the
//      focus (the X server or SDL then ends the pointer grab), the root window's pointer is grabbed and
//      its motion and release delivered where and when they happen; SDL is told of such a release. A
//      release lost nevertheless is reported when the display next moves the focus or sees the pointer
//      on the window's edge. A release, a key or committed text whose window is gone is still
//      delivered, detached from it (Surface 0; display.h), so no button or key stays held and no
//      keystroke is lost.
//  [x] Keyboard as virtual keys (Shift, Control, Alt as their own keys), repeats, modifier flags; the
//      desktop's repeat delay and rate (X11's keyboard control, the Wayland seat's repeat info) for the
//      window layer's own repeat, and modifiers held when a window gains the focus marked as found held.
//  [x] Text input and composition from the input method (IBus or Fcitx through SDL); caret in bytes; the
//      input method switched on at a program's request (IBus: the engine's InputMode.Hiragana; Fcitx 5:
//      its controller's Activate), once the window has the keyboard with text input on; an input method
//      still starting is waited for off the event loop.
//  [x] Cursors from AND/XOR masks, scaled, cached per shape; the arrow is the desktop's own.
//  [x] Clipboard text (UTF-8, LF line endings, up to the first NUL) published, and read without waiting
//      from whichever program holds the clipboard now (or, on X11, the primary selection); on X11 both
//      through the program's own X connection (ICCCM: TARGETS, MULTIPLE, INCR, obsolete requestors), so
//      no other client can end, freeze or rob the program through them; the bell through X11 when present
//      (on Wayland, the session's X server's, as no Wayland protocol rings one).
//  [x] Other X clients' doings: a synthetic ConfigureNotify sizes nothing; a window another client
//      destroys ends the program as a close would; X errors they cause are ignored.
//  [x] Text still on the clipboard at exit handed to the desktop's clipboard manager (X11), within 1 s.
//  [x] A burst of keys from another client worked off in time that grows with its size, the pointer's
//      events passing it (sdl_x11_input_queue.h); a long committed text handed on whole, not in SDL's
//      31-byte pieces.
//  [x] A display the program cannot use (too few file descriptors, fewer than 15 bits a pixel) said in
//      one line; a Wayland compositor that goes away ends the program with 1, as a lost X server does.
// Does not:
//  [ ] Invert the screen under a cursor: SDL has no XOR cursor on X11; those pixels show opaque black.
//  [ ] Show a top-level surface without giving it the focus (SDL focuses every window it shows), nor
//      offer popup surfaces: a drop-down list is composed into its owner's framebuffer.
//  [ ] Remove the maximize box of a resizable window on Wayland (SDL tells xdg-shell only size limits).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display.h"

struct SDL_Window;
struct SDL_Cursor;
struct SDL_Rect;
union SDL_Event;

namespace display {

class TSdlDisplay : public IDisplay {
public:
    ~TSdlDisplay() override;

    TSurfaceId CreateSurface(const TSurfaceDesc& desc) override;
    void DestroySurface(TSurfaceId id) override;
    void ShowSurface(TSurfaceId id, bool visible) override;
    void MoveSurface(TSurfaceId id, int x, int y, int width, int height) override;
    void SetTitle(TSurfaceId id, const std::string& utf8) override;
    void SetSurfaceIcon(TSurfaceId id, const TIconShape& icon) override;
    void RaiseSurface(TSurfaceId id) override;
    void Present(TSurfaceId id, const gdi::TSurface& pixels, const std::vector<RECT>& dirty) override;
    uint32_t* LendPixels(TSurfaceId id, int width, int height) override;
    void ReturnPixels(TSurfaceId id) override;
    TNext NextEvent(TEvent& event, bool wait) override;
    TKeyRepeat KeyRepeat() override;
    uint64_t NowMs() override;
    TNext NextEventBefore(TEvent& event, uint64_t untilMs) override;
    void SetCursor(const TCursorShape* shape) override;
    void SetCapture(TSurfaceId id) override;
    void SetTextInput(TSurfaceId id, bool on, const RECT& area) override;
    void OpenInputMethod(TSurfaceId id) override;
    void PublishClipboardText(const std::string& utf8) override;
    bool RequestClipboardText(TSelection which) override;
    void Beep() override;
    void ScreenSize(int& width, int& height) override;

    uint64_t BytesPresented() const { return bytesPresented; }   // pixel bytes copied to windows so far
    int Scale() const { return scale; }
    uint32_t NativeWindowId(TSurfaceId id);   // the X11 window id (made now if need be), 0 if none (for tests)

private:
    friend std::unique_ptr<IDisplay> OpenSdlDisplay(std::string& error, bool* unusable);
    explicit TSdlDisplay(int scale);

    struct TWindowState {
        SDL_Window* Window = nullptr;   // on X11 made at the first show
        TSurfaceDesc Desc;
        int Width = 0, Height = 0;   // client size last set or reported, unscaled
        int X = 0, Y = 0;            // client position last set or reported, unscaled
        bool Visible = false;
        bool Complete = false;        // the window surface holds a whole frame (it can redraw an expose)
        bool Presented = false;       // a frame of it has reached the window
        bool Shown = false;           // shown at least once
        bool SurfaceHad = false;      // a window surface was had at least once
        bool SurfaceFailed = false;   // none could be had (reported once, when never had before)
        bool WindowFailed = false;    // the SDL window could not be made (reported once)
        uint32_t* Lent = nullptr;     // the window surface's pixels, while a TSurface draws in them
        // The icon, given once a frame of the window is shown and the program waits.
        std::unique_ptr<TIconShape> LaterIcon;
        void* WaylandSurface = nullptr;   // its wl_surface on Wayland, where the program's cursor shows
        bool PlacementToCheck = false;    // X11: where the window manager put it is looked at once
    };

    static bool OnX11();   // SDL's video driver is X11's
    TWindowState* Find(TSurfaceId id);
    bool MakeWindow(TWindowState& w);
    SDL_Window* WindowOf(TWindowState& w);
    TSurfaceId SurfaceOfWindow(uint32_t windowId) const;
    TSurfaceId SurfaceAtScreen(int x, int y) const;
    bool TakeSdlEvent(SDL_Event& e, bool wait);
    bool Translate(const SDL_Event& e, TEvent& out);
    bool TranslateWindowEvent(const SDL_Event& e, TEvent& out);
    bool TranslateMouse(uint32_t windowId, int x, int y, TEvent& out);
    bool TranslateKey(const SDL_Event& e, TEvent& out);
    void FocusSurface(TSurfaceId id);
    void ApplyPendingFocus();
    void EndFirstFrameWait();
    void TakeLostRelease();
    void ApplyPendingCursor();
    void AimRelease(TEvent& up, TSurfaceId preferred, int screenX, int screenY);
    void SetLiveModifiers(TEvent& out);
    void StartReleaseWatch();
    void EndReleaseWatch();
    static int WatchRelease(void* self, SDL_Event* e);
    void TellSdlReleased(uint8_t sdlButton, int rootX, int rootY);
    void SwitchInputMethodWhenReady();
    void ShowArrow();
    static bool UpdateWindow(SDL_Window* window, const SDL_Rect* rects, int count);   // 0 rectangles: all
    static bool Clip(const RECT& dirty, int width, int height, SDL_Rect& r);
    void Send(TWindowState& w, const SDL_Rect& r);
    void CopyRect(TWindowState& w, const gdi::TSurface& pixels, const RECT& r, void* surface);
    void PresentLent(TSurfaceId id, TWindowState& w, const gdi::TSurface& pixels, const std::vector<RECT>& dirty);
    void Presented(TSurfaceId id, TWindowState& w);
    void KeepOnScreen(TSurfaceId id, TWindowState& w);
    // X11 under a window manager (sdl_x11_placement.cpp): the client area kept on the screen with the frame.
    void FitFrame(TSurfaceId id, TWindowState& w);
    void PlaceClientInside(TSurfaceId id, TWindowState& w, int left, int right, int top, int bottom);
    bool CheckPlacement(TSurfaceId id, TWindowState& w, TEvent& out);
    void GiveIcon(TWindowState& w, const TIconShape& icon);
    void GiveLaterIcons();
    // The clipboard and the guard against other X clients (sdl_display_clipboard.cpp).
    static constexpr int MANAGER_WAIT_MS = 1000;   // the longest wait for the clipboard manager at exit
    void StartOwnEvents();
    void StopOwnEvents();
    static bool IsOwnEvent(const SDL_Event& e);
    bool TranslateOwnEvent(const SDL_Event& e, TEvent& out);
    static void GuardWindow(SDL_Window* window, int width, int height);
    static void UnguardWindow(SDL_Window* window);
    static bool IsGone(SDL_Window* window);   // destroyed by another client
    // Native Wayland (sdl_wayland.cpp): the output's scale, and cursors drawn at it.
    static int PixelsPerPoint(SDL_Window* window);
    void WatchOnWayland(TWindowState& w);
    void ForgetOnWayland(TWindowState& w);
    bool Renewed(TWindowState& w, TEvent& out);
    bool ShowOwnCursor(const std::string& key, const TCursorShape& shape);
    void HideOwnCursor();
    void TakeWaylandEvents();
    void RenewTextInput();

    int scale;
    TSurfaceId nextId = 1;
    std::map<TSurfaceId, TWindowState> windows;
    std::map<std::string, SDL_Cursor*> cursors;
    std::unique_ptr<TCursorShape> wantedCursor;   // set by SetCursor, made at the next wait
    bool cursorPending = false;
    // A window shown (not on Wayland) before any frame of it was presented: until its first frame (or a wait, or a
    // tenth of a second), polling for events answers none, so the program paints it before SDL handles the
    // events of its mapping (focus, keyboard state, position), each a round trip to the X server.
    TSurfaceId awaitingFirstFrame = 0;
    uint64_t firstFrameDeadline = 0;   // SDL_GetTicks64
    SDL_Cursor* arrow = nullptr;       // the desktop's arrow, made at first use
    TSurfaceId capture = 0;            // set by SetCapture
    bool sdlCaptureOn = false;         // SDL_CaptureMouse accepted the last request
    TSurfaceId dragOwner = 0;          // the surface a held button went down on
    uint32_t buttonsHeld = 0;          // SDL_BUTTON masks of the buttons held down
    TSurfaceId focusWanted = 0;        // a focus change waiting for the end of a drag or for a first frame
    TSurfaceId keyboardFocus = 0;
    std::deque<TEvent> pending;        // releases found lost, delivered before SDL's next events
    uint64_t waitUntil = 0;            // NextEventBefore's time limit (SDL_GetTicks64); 0: none
    bool releaseWatch = false;         // a drag's window lost the pointer: its events come from the root
    bool endReleaseWatch = false;      // the watch saw the last release: ended at the next NextEvent
    void* watchDisplay = nullptr;      // SDL's X connection, which holds the watch's grab
    bool sysWmEventsBefore = false;    // SDL passed raw X events on before the watch asked for them
    TSurfaceId inputMethodOn = 0;      // OpenInputMethod's surface, until its input method is switched on
    uint64_t inputMethodRetryAt = 0;   // asked too early (no engine yet): again at this time
    int inputMethodTries = 0;
    bool inputMethodAsking = false;   // an attempt at switching it on is under way
    TKeyRepeat keyRepeat;             // the desktop's, asked again at the first key after each focus
    bool keyRepeatKnown = false;
    bool justFocused = false;   // modifier key-downs SDL reports right after a focus are keys found held
    uint64_t bytesPresented = 0;
    std::vector<SDL_Rect> updateRects;   // scratch of Present
    std::string published;               // the text last put on the desktop's clipboard
};

// Opens the desktop display, or answers null with the reason in error. unusable, when given, is set when
// a display answered but cannot serve the program (too few file descriptors for its connections, a
// colour depth its windows cannot be shown in): there is no other display to look for then.
std::unique_ptr<IDisplay> OpenSdlDisplay(std::string& error, bool* unusable = nullptr);

// The one line a program prints on stderr when no display can be opened (unusable as OpenSdlDisplay set it).
std::string NoDisplayMessage(const std::string& program, const std::string& error, bool unusable = false);

}   // namespace display
