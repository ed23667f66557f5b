// SPDX-License-Identifier: MIT
// A display in memory for tests: a virtual screen with surfaces, a pointer and a keyboard that a test
// drives, and readers for what the window layer showed (presented pixels, cursor, capture, text input,
// clipboard, beeps). It never blocks: when a wait finds nothing queued it runs the next idle callback
// (WhenIdle) and answers NoneYet, or NoMore once no callback is left, so a message loop driven by it ends
// instead of hanging.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display.h"

namespace display {

class THeadlessDisplay : public IDisplay {
public:
    struct TSurfaceState {
        TSurfaceDesc Desc;
        bool Visible = false;
        std::unique_ptr<gdi::TSurface> Presented;   // the last presented frame
        bool TextInput = false;
        RECT TextArea;
        TIconShape Icon;   // the last icon set (Width 0: none)
    };

    explicit THeadlessDisplay(int screenWidth = 1024, int screenHeight = 768);

    // ---- IDisplay ----
    TSurfaceId CreateSurface(const TSurfaceDesc& desc) override;
    void DestroySurface(TSurfaceId id) override;
    void ShowSurface(TSurfaceId id, bool visible) override;
    void MoveSurface(TSurfaceId id, int x, int y, int width, int height) override;
    void SetTitle(TSurfaceId id, const std::string& utf8) override;
    void SetSurfaceIcon(TSurfaceId id, const TIconShape& icon) override;
    void RaiseSurface(TSurfaceId id) override;
    void Present(TSurfaceId id, const gdi::TSurface& pixels, const std::vector<RECT>& dirty) override;
    TNext NextEvent(TEvent& event, bool wait) override;
    TKeyRepeat KeyRepeat() override { return keyRepeat; }
    uint64_t NowMs() override { return clockMs; }
    TNext NextEventBefore(TEvent& event, uint64_t untilMs) override;
    void SetCursor(const TCursorShape* shape) override;
    void SetCapture(TSurfaceId id) override;
    void SetTextInput(TSurfaceId id, bool on, const RECT& area) override;
    void OpenInputMethod(TSurfaceId id) override { inputMethodOpened.push_back(id); }
    void PublishClipboardText(const std::string& utf8) override;
    bool RequestClipboardText(TSelection which) override;   // answered at once unless HoldClipboardAnswers
    void Beep() override;
    void ScreenSize(int& width, int& height) override;

    // ---- Driving, as a user would. Events are queued and delivered in order. ----
    void MovePointer(int screenX, int screenY);   // over the topmost visible surface there (or the capture)
    void Press(TMouseButton button = TMouseButton::Left);
    void Release(TMouseButton button = TMouseButton::Left);
    void Click(int screenX, int screenY, TMouseButton button = TMouseButton::Left);
    void KeyDown(int vk, bool repeat = false);   // Shift, Control and Alt keys also set the modifier state
    void KeyUp(int vk);
    void Type(const std::string& utf8);                       // text committed (TextCommit) to the focused surface
    void Compose(const std::string& utf8, int cursor = -1);   // composition in progress; "" ends it
    void RequestClose(TSurfaceId id);
    void Focus(TSurfaceId id);                           // the desktop moves its focus (FocusLost/FocusGained)
    void Resize(TSurfaceId id, int width, int height);   // the user resizes a surface
    void Move(TSurfaceId id, int x, int y);              // the user moves a surface
    void Expose(TSurfaceId id);
    void EndSession();                                   // a Quit event
    void OtherProgramCopies(const std::string& utf8);    // another program takes the clipboard ("": no text)
    void OtherProgramSelects(const std::string& utf8);   // another program's selection is the primary one
    // The owner of a selection is slow: each read waits until AnswerClipboard (oldest first) answers it with
    // what the selection holds then, or as Failed (the owner never answered).
    void HoldClipboardAnswers(bool hold) { holdAnswers = hold; }
    void AnswerClipboard(bool failed = false);
    int WaitingClipboardReads() const { return static_cast<int>(waitingReads.size()); }
    int ClipboardReads() const { return clipboardReads; }
    void RefuseNextSurface() { refuseSurface = true; }   // the next CreateSurface fails (answers 0)
    void Push(const TEvent& event);                      // any event, as is
    // The desktop's key repeat (off until set) and the clock, which moves only when a test moves it: a
    // wait for a held key's repeat answers at once once the clock has reached it.
    void SetKeyRepeat(int delayMs, int intervalMs) { keyRepeat = TKeyRepeat{true, delayMs, intervalMs}; }
    void AdvanceClock(int ms) { clockMs += static_cast<uint64_t>(ms); }
    // Runs when a wait finds the queue empty; one callback per idle point, in the order given.
    void WhenIdle(std::function<void()> callback);
    int IdleCallbacksLeft() const { return static_cast<int>(idleCallbacks.size()); }
    bool HasPendingEvents() const { return !events.empty(); }

    // ---- Reading what was shown ----
    std::vector<TSurfaceId> VisibleSurfaces() const;   // front to back
    std::vector<TSurfaceId> AllSurfaces() const;
    const TSurfaceState* Surface(TSurfaceId id) const;
    const gdi::TSurface* SurfacePixels(TSurfaceId id) const;   // the last presented frame, or null
    uint32_t PixelAt(TSurfaceId id, int x, int y) const;       // of the presented frame; 0xFFFFFFFF outside
    TSurfaceId SurfaceAt(int screenX, int screenY) const;      // the topmost visible surface there
    TSurfaceId FocusedSurface() const { return focused; }
    const TCursorShape* CurrentCursor() const { return cursor.get(); }   // null: the arrow
    int CursorChanges() const { return cursorChanges; }
    TSurfaceId CaptureSurface() const { return capture; }
    bool TextInputOn(TSurfaceId id) const;
    const std::vector<TSurfaceId>& InputMethodOpened() const { return inputMethodOpened; }   // in order
    RECT TextInputArea(TSurfaceId id) const;
    const std::string& ClipboardText() const { return clipboard; }   // the desktop's, whoever put it there
    int ClipboardPublications() const { return publications; }
    int BeepCount() const { return beeps; }
    int PresentCount() const { return presents; }
    int PointerX() const { return pointerX; }
    int PointerY() const { return pointerY; }

private:
    TEvent MouseEvent(TEventKind kind) const;
    TSurfaceId PointerSurface() const;
    void SaveFrame(TSurfaceId id, const gdi::TSurface& pixels);

    int screenWidth, screenHeight;
    std::map<TSurfaceId, TSurfaceState> surfaces;
    std::vector<TSurfaceId> zOrder;   // front first
    TSurfaceId nextId = 1;
    TSurfaceId focused = 0;
    TSurfaceId capture = 0;
    std::deque<TEvent> events;
    std::deque<std::function<void()>> idleCallbacks;
    std::unique_ptr<TCursorShape> cursor;
    int cursorChanges = 0;
    std::string clipboard;
    std::string primary;
    int publications = 0;
    bool holdAnswers = false;
    std::deque<TSelection> waitingReads;
    int clipboardReads = 0;
    bool refuseSurface = false;
    int beeps = 0;
    int presents = 0;
    int pointerX = 0, pointerY = 0;
    TKeyRepeat keyRepeat;
    uint64_t clockMs = 0;
    std::vector<TSurfaceId> inputMethodOpened;
    bool shift = false, control = false, alt = false;
    bool leftDown = false, rightDown = false;
    TSurfaceId pressSurface = 0;
    std::string frameDir;   // KIVREL_SAVE_FRAMES
    int frameNumber = 0;
};

}   // namespace display
