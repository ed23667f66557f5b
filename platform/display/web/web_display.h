// SPDX-License-Identifier: MIT
// The display in a web page: each top-level surface is a <canvas> inside a window drawn by the page, fed
// by putImageData of what changed, once an animation frame; input comes from the browser's pointer, keyboard,
// composition and clipboard through the page's own script (page/kivrel_page.js). Built with emscripten only.
//
// Supports:
//  [x] One canvas per surface at an integer device-pixel scale (the floor of devicePixelRatio, at least
//      1), image smoothing off, so pixels stay as crisp as on the desktop; chosen again whenever the ratio
//      changes (zoom, another screen: the page sends an exposure, and the scale is read again); only dirty
//      rectangles are converted, and what changed is put on the canvas once an animation frame, the box
//      around it in one call.
//  [x] Windows placed where the program puts them on a "screen" the size of the browser's viewport;
//      dialogs (the about box, message boxes) drawn as windows inside the page; every window has a
//      caption bar with its title in the program's own font, and moves by it (the program is told).
//      The page scrolls when its windows do not fit the viewport.
//  [x] Pointer events with pointer capture: a drag that leaves the canvas (or the page) goes on; every
//      sample the browser coalesced reaches the program; a press the page can no longer see (blur, a
//      hidden page, lost capture, pointercancel) ends as a release.
//  [x] Keyboard as virtual keys (Shift, Control, Alt as their own keys; F4, Alt+Down, arrows, Return...);
//      for the window layer's own repeat the pace of the browser's repeats, once seen (else half a second,
//      then 30 a second), and a wait that ends at the next one; keys down are let up when the page loses
//      the focus (the browser tells nothing of them meanwhile).
//  [x] Text and composition from the browser's input method through a hidden text field placed over
//      the focused control while the window layer has text input on (a text is cut to 256 UTF-16 units).
//  [x] Cursors from the program's own cursor shapes, as CSS cursors (inverting pixels show black).
//  [x] Clipboard text through the browser's clipboard API (UTF-8, LF line endings, up to the first NUL),
//      by a write begun at the press, so a long copy drag still reaches it; a refusal is said in the page.
//  [x] The main loop driven by the browser: a wait for input suspends the program (Asyncify) until the
//      page queues an event; nothing runs while idle.
//  [x] The page's script takes the event kinds, buttons and event fields from this display at start
//      (web_page_constants.cpp) and checks that each it needs came.
// Does not:
//  [ ] Let the user resize a window: the page keeps the size the program gives it.
//  [ ] Read the clipboard of other programs: ReadClipboardText answers Unknown, so a paste in the page
//      gives what the program itself copied.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display.h"

namespace display {

class TWebDisplay : public IDisplay {
public:
    TWebDisplay();   // asks the page for its device-pixel scale

    TSurfaceId CreateSurface(const TSurfaceDesc& desc) override;
    void DestroySurface(TSurfaceId id) override;
    void ShowSurface(TSurfaceId id, bool visible) override;
    void MoveSurface(TSurfaceId id, int x, int y, int width, int height) override;
    void SetTitle(TSurfaceId id, const std::string& utf8) override;
    void RaiseSurface(TSurfaceId id) override;
    void Present(TSurfaceId id, const gdi::TSurface& pixels, const std::vector<RECT>& dirty) override;
    TNext NextEvent(TEvent& event, bool wait) override;
    TKeyRepeat KeyRepeat() override;
    uint64_t NowMs() override;
    TNext NextEventBefore(TEvent& event, uint64_t untilMs) override;
    void SetCursor(const TCursorShape* shape) override;
    void SetCapture(TSurfaceId id) override;
    void SetTextInput(TSurfaceId id, bool on, const RECT& area) override;
    void PublishClipboardText(const std::string& utf8) override;
    void Beep() override;
    void ScreenSize(int& width, int& height) override;

    int Scale() const { return scale; }
    void Ended(int status);   // the program returned: the page says so

private:
    struct TWindowState {
        TSurfaceDesc Desc;
        int Width = 0, Height = 0;
        // The window's pixels as its canvas takes them (R, G, B, A bytes, whole device pixels), which the
        // page puts from once an animation frame; sized anew when the window or the scale changes.
        std::unique_ptr<uint32_t[]> Canvas;
        int CanvasWidth = 0, CanvasHeight = 0;
    };
    TWindowState* Find(TSurfaceId id);
    bool TakeEvent(TEvent& event);      // the page's next queued event for the window layer, if any
    bool TakeOneEvent(TEvent& event);   // the page's next queued event as it is
    void SendTitle(TSurfaceId id, const std::string& utf8);   // the caption, in the program's font

    int scale = 1;
    TSurfaceId nextId = 1;
    std::map<TSurfaceId, TWindowState> windows;
    std::vector<uint32_t> rgba;   // scratch of SetCursor and SendTitle: pixels as a canvas takes them
    std::string text;             // scratch of TakeOneEvent
};

}   // namespace display
