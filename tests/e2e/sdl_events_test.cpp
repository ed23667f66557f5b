// SPDX-License-Identifier: MIT
// The desktop display's event translation on SDL's "dummy" video driver (no server): events SDL reports
// for a window that is gone, or for no window, still come out when they end a held state (a button
// release, a key-up), so the window layer never keeps a button or key as held; modifiers found held at a
// focus; a wait with a time limit.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/display/sdl/sdl_display.h"
#include "platform/gdi/surface.h"

namespace {

class SdlEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        screen = display::OpenSdlDisplay(error);
        if (!screen) GTEST_SKIP() << "no dummy video driver: " << error;
    }
    void TearDown() override { screen.reset(); }

    // Makes a shown surface with its first frame presented, as the window layer shows a window, and
    // answers its SDL window id; SDL's own events about it are taken away.
    uint32_t MakeWindow(display::TSurfaceId& id, bool present = true) {
        display::TSurfaceDesc d;
        d.X = 0, d.Y = 0, d.Width = 100, d.Height = 100;
        id = screen->CreateSurface(d);
        screen->ShowSurface(id, true);
        if (!present) return NewestWindow();
        screen->Present(id, frame, {RECT{0, 0, 100, 100}});
        Drain();
        return NewestWindow();
    }
    static uint32_t NewestWindow() {
        uint32_t newest = 0;
        for (uint32_t w = 1; w < 1000; ++w)
            if (SDL_GetWindowFromID(w)) newest = w;
        return newest;
    }
    // SDL answers "none" once at the end of each round of polling, also when an event was pushed in
    // the middle of it: a second poll sees what was pushed.
    bool Next(display::TEvent& e) {
        return screen->NextEvent(e, false) == display::TNext::Event ||
               screen->NextEvent(e, false) == display::TNext::Event;
    }
    void Drain() {
        display::TEvent e;
        while (screen->NextEvent(e, false) == display::TNext::Event) {}
    }
    static void PushButton(Uint32 type, uint32_t windowId, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    std::unique_ptr<display::IDisplay> screen;
    gdi::TSurface frame{100, 100, 0x808080};
};

TEST_F(SdlEventsTest, ReleaseAfterItsWindowWasDestroyedStillComes) {
    display::TSurfaceId id = 0;
    uint32_t windowId = MakeWindow(id);
    ASSERT_NE(windowId, 0u);
    PushButton(SDL_MOUSEBUTTONDOWN, windowId, 10, 10);
    display::TEvent e;
    ASSERT_TRUE(Next(e));
    EXPECT_EQ(e.Kind, display::TEventKind::ButtonDown);
    EXPECT_EQ(e.Surface, id);

    screen->DestroySurface(id);
    PushButton(SDL_MOUSEBUTTONUP, windowId, 10, 10);
    ASSERT_TRUE(Next(e));
    EXPECT_EQ(e.Kind, display::TEventKind::ButtonUp);
    EXPECT_EQ(e.Button, display::TMouseButton::Left);
    EXPECT_EQ(e.Surface, 0u);   // no surface is left to take it
    EXPECT_FALSE(Next(e));      // and only once
}

// A window shown for the first time is painted before SDL handles the events of its mapping: until its
// first frame, polling answers none (a wait, or a tenth of a second, ends that).
TEST_F(SdlEventsTest, InputWaitsForANewWindowsFirstFrameAndNoLonger) {
    display::TSurfaceId id = 0;
    uint32_t windowId = MakeWindow(id, false);
    ASSERT_NE(windowId, 0u);
    PushButton(SDL_MOUSEBUTTONDOWN, windowId, 10, 10);
    display::TEvent e;
    EXPECT_FALSE(Next(e)) << "before the first frame";
    screen->Present(id, frame, {RECT{0, 0, 100, 100}});
    ASSERT_TRUE(Next(e));
    EXPECT_EQ(e.Kind, display::TEventKind::ButtonDown);
    PushButton(SDL_MOUSEBUTTONUP, windowId, 10, 10);
    ASSERT_TRUE(Next(e));
    EXPECT_EQ(e.Kind, display::TEventKind::ButtonUp);

    display::TSurfaceId never = 0;
    uint32_t neverId = MakeWindow(never, false);   // shown, and no frame of it ever presented
    PushButton(SDL_MOUSEBUTTONDOWN, neverId, 10, 10);
    EXPECT_FALSE(Next(e));
    SDL_Delay(110);
    ASSERT_TRUE(Next(e));
    EXPECT_EQ(e.Kind, display::TEventKind::ButtonDown);
    EXPECT_EQ(e.Surface, never);
}

// SDL tells the modifiers held when a window gains the keyboard as key-downs right after the focus: they
// come marked as down before (found held); a key-down of another key, or one later, is a fresh press.
TEST_F(SdlEventsTest, ModifierKeyDownsRightAfterAFocusAreFoundHeld) {
    display::TSurfaceId id = 0;
    const uint32_t windowId = MakeWindow(id);
    ASSERT_NE(windowId, 0u);
    auto push = [windowId](Uint32 type, SDL_Keycode key = 0) {
        SDL_Event k{};
        k.type = type;
        if (type == SDL_WINDOWEVENT) {
            k.window.windowID = windowId;
            k.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        } else {
            k.key.windowID = windowId;
            k.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            k.key.keysym.sym = key;
        }
        ASSERT_EQ(SDL_PushEvent(&k), 1);
    };
    push(SDL_WINDOWEVENT);
    push(SDL_KEYDOWN, SDLK_LSHIFT);
    push(SDL_KEYDOWN, SDLK_LCTRL);
    push(SDL_KEYDOWN, SDLK_a);
    push(SDL_KEYDOWN, SDLK_RSHIFT);
    const struct {
        display::TEventKind Kind;
        int Key;
        bool Repeat;
    } expected[] = {{display::TEventKind::FocusGained, 0, false},
                    {display::TEventKind::KeyDown, 0x10, true},
                    {display::TEventKind::KeyDown, 0x11, true},
                    {display::TEventKind::KeyDown, 'A', false},
                    {display::TEventKind::KeyDown, 0x10, false}};
    for (const auto& x : expected) {
        display::TEvent e;
        ASSERT_TRUE(Next(e));
        EXPECT_EQ(e.Kind, x.Kind);
        EXPECT_EQ(e.Key, x.Key);
        EXPECT_EQ(e.Repeat, x.Repeat) << "key " << x.Key;
    }
}

// A wait with a time limit (a held key's next repeat) answers "none yet" at the limit, not "no more".
TEST_F(SdlEventsTest, ATimedWaitEndsAtItsLimit) {
    display::TSurfaceId id = 0;
    ASSERT_NE(MakeWindow(id), 0u);
    display::TEvent e;
    const uint64_t start = screen->NowMs();
    EXPECT_EQ(screen->NextEventBefore(e, start + 60), display::TNext::NoneYet);
    EXPECT_GE(screen->NowMs(), start + 60);
}

TEST_F(SdlEventsTest, KeyUpWithNoWindowFocusedStillComes) {
    SDL_Event k{};
    k.type = SDL_KEYUP;
    k.key.windowID = 0;
    k.key.state = SDL_RELEASED;
    k.key.keysym.sym = SDLK_a;
    ASSERT_EQ(SDL_PushEvent(&k), 1);
    display::TEvent e;
    ASSERT_TRUE(Next(e));
    EXPECT_EQ(e.Kind, display::TEventKind::KeyUp);
    EXPECT_EQ(e.Key, 'A');
    EXPECT_EQ(e.Surface, 0u);
}

}   // namespace
