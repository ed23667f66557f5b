// SPDX-License-Identifier: MIT
// What every display promises the window layer (display.h), run against two of them: the headless one
// and the desktop one on SDL's "dummy" video driver (no server; its input pushed as SDL's own events).
// Surfaces have ids of their own; input that outlives its surface (a release, keys, committed text)
// comes detached from it, and the rest of a gone surface's input never names it; the capture takes a
// release over another surface; committed text arrives whole; a clipboard read is answered later, as an
// event; a loan of pixels is given only for the surface's own size; a wait with a time limit that has
// passed answers at once.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/display/display.h"
#include "platform/display/headless/headless_display.h"
#include "platform/display/sdl/sdl_display.h"
#include "platform/gdi/surface.h"

namespace {

using display::TEvent;
using display::TEventKind;
using display::TSurfaceId;

// The events the contract is about; the displays' own news (moves, focus, exposes) are passed over.
bool AboutInput(const TEvent& e) {
    return e.Kind == TEventKind::ButtonDown || e.Kind == TEventKind::ButtonUp || e.Kind == TEventKind::KeyDown ||
           e.Kind == TEventKind::KeyUp || e.Kind == TEventKind::TextCommit || e.Kind == TEventKind::ClipboardText;
}

// The headless display, driven through its own calls as a user would.
class THeadlessSide {
public:
    std::string Open() {
        screen = std::make_unique<display::THeadlessDisplay>();
        return "";
    }
    display::IDisplay& Display() { return *screen; }
    void Shown(TSurfaceId id) { screen->ShowSurface(id, true); }
    void Press(TSurfaceId id, int x, int y) {
        PointerAt(id, x, y);
        screen->Press();
    }
    void Release(TSurfaceId id, int x, int y) {
        PointerAt(id, x, y);
        screen->Release();
    }
    void KeyDown(TSurfaceId, int vk) { screen->KeyDown(vk); }
    void KeyUp(TSurfaceId, int vk) { screen->KeyUp(vk); }
    void Type(TSurfaceId, const std::string& utf8) { screen->Type(utf8); }
    void OtherProgramCopies(const std::string& utf8) { screen->OtherProgramCopies(utf8); }
    std::optional<TEvent> Next() {
        TEvent e;
        while (screen->NextEvent(e, false) == display::TNext::Event)
            if (AboutInput(e)) return e;
        return std::nullopt;
    }

private:
    void PointerAt(TSurfaceId id, int x, int y) {
        const display::TSurfaceDesc& d = screen->Surface(id)->Desc;
        screen->MovePointer(d.X + x, d.Y + y);
    }
    std::unique_ptr<display::THeadlessDisplay> screen;
};

// The desktop display on SDL's dummy driver: what a user does arrives as the events SDL would queue for
// the surface's window.
class TSdlSide {
public:
    ~TSdlSide() { screen.reset(); }
    std::string Open() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        screen = display::OpenSdlDisplay(error);
        return screen ? "" : "no dummy video driver: " + error;
    }
    display::IDisplay& Display() { return *screen; }
    // Shown with its first frame presented (until then the display holds input back), SDL's own events
    // about it taken away.
    void Shown(TSurfaceId id) {
        screen->ShowSurface(id, true);
        uint32_t newest = 0;
        for (uint32_t w = 1; w < 1000; ++w)
            if (SDL_GetWindowFromID(w)) newest = w;
        windowOf[id] = newest;
        gdi::TSurface frame(1, 1, 0x808080);
        screen->Present(id, frame, {RECT{0, 0, 1, 1}});
        while (Next()) {}
    }
    void Press(TSurfaceId id, int x, int y) { PushButton(SDL_MOUSEBUTTONDOWN, windowOf.at(id), x, y); }
    void Release(TSurfaceId id, int x, int y) { PushButton(SDL_MOUSEBUTTONUP, windowOf.at(id), x, y); }
    void KeyDown(TSurfaceId id, int vk) { PushKey(SDL_KEYDOWN, windowOf.at(id), vk); }
    void KeyUp(TSurfaceId id, int vk) { PushKey(SDL_KEYUP, windowOf.at(id), vk); }
    void Type(TSurfaceId id, const std::string& utf8) {   // up to 31 bytes: SDL's one event
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = windowOf.at(id);
        utf8.copy(e.text.text, sizeof e.text.text - 1);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void OtherProgramCopies(const std::string& utf8) { ASSERT_EQ(SDL_SetClipboardText(utf8.c_str()), 0); }
    // SDL answers "none" once at the end of each round of polling, also when an event was pushed in the
    // middle of it: a second poll sees what was pushed.
    std::optional<TEvent> Next() {
        TEvent e;
        for (int round = 0; round < 2; ++round)
            while (screen->NextEvent(e, false) == display::TNext::Event)
                if (AboutInput(e)) return e;
        return std::nullopt;
    }

private:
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
    static void PushKey(Uint32 type, uint32_t windowId, int vk) {   // vk: a capital letter
        SDL_Event e{};
        e.type = type;
        e.key.windowID = windowId;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_a + (vk - 'A');
        e.key.keysym.scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (vk - 'A'));
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    std::unique_ptr<display::IDisplay> screen;
    std::map<TSurfaceId, uint32_t> windowOf;
};

template <class TSide>
class DisplayContract : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string why = side.Open(); !why.empty()) GTEST_SKIP() << why;
    }
    // A shown surface of 100 x 80 at (x, y), away from the screen's corner where a display without a
    // pointer of its own believes the pointer to be.
    TSurfaceId Make(int x, int y, TSurfaceId owner = 0) {
        display::TSurfaceDesc d;
        d.X = x, d.Y = y, d.Width = 100, d.Height = 80, d.Owner = owner;
        TSurfaceId id = side.Display().CreateSurface(d);
        EXPECT_NE(id, 0u);
        side.Shown(id);
        return id;
    }
    display::IDisplay& Display() { return side.Display(); }
    TSide side;
};

using Sides = ::testing::Types<THeadlessSide, TSdlSide>;
class SideNames {
public:
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, THeadlessSide> ? "headless" : "sdl_dummy";
    }
};
TYPED_TEST_SUITE(DisplayContract, Sides, SideNames);

TYPED_TEST(DisplayContract, SurfacesHaveIdsOfTheirOwnAndAGoneSurfacesPressNeverNamesIt) {
    TSurfaceId a = this->Make(200, 200), b = this->Make(400, 200);
    EXPECT_NE(a, b);
    this->side.Press(a, 10, 10);
    this->Display().DestroySurface(a);
    while (std::optional<TEvent> e = this->side.Next()) EXPECT_NE(e->Surface, a) << static_cast<int>(e->Kind);
    TSurfaceId c = this->Make(200, 200);
    EXPECT_NE(c, a);   // a gone surface's id is not given again
    EXPECT_NE(c, b);
}

TYPED_TEST(DisplayContract, AReleaseWhoseSurfaceIsGoneComesDetachedAndOnce) {
    TSurfaceId a = this->Make(200, 200);
    this->side.Press(a, 10, 20);
    std::optional<TEvent> down = this->side.Next();
    ASSERT_TRUE(down);
    EXPECT_EQ(down->Kind, TEventKind::ButtonDown);
    EXPECT_EQ(down->Surface, a);
    EXPECT_EQ(std::pair(down->X, down->Y), std::pair(10, 20));
    this->side.Release(a, 10, 20);
    this->Display().DestroySurface(a);
    std::optional<TEvent> up = this->side.Next();
    ASSERT_TRUE(up);
    EXPECT_EQ(up->Kind, TEventKind::ButtonUp);
    EXPECT_EQ(up->Button, display::TMouseButton::Left);
    EXPECT_EQ(up->Surface, 0u);
    EXPECT_EQ(std::pair(up->X, up->Y), std::pair(0, 0));
    EXPECT_FALSE(this->side.Next());
}

TYPED_TEST(DisplayContract, KeysAndTextOutliveTheirSurfaceDetached) {
    TSurfaceId owner = this->Make(200, 200);
    TSurfaceId dialog = this->Make(250, 230, owner);   // shown last: it has the keyboard
    this->side.KeyDown(dialog, 'K');
    this->side.Type(dialog, "k");
    this->side.KeyUp(dialog, 'K');
    this->Display().DestroySurface(dialog);   // the focus goes back to the owner
    const struct {
        TEventKind Kind;
        int Key;
        const char* Text;
    } kept[] = {{TEventKind::KeyDown, 'K', ""}, {TEventKind::TextCommit, 0, "k"}, {TEventKind::KeyUp, 'K', ""}};
    for (const auto& k : kept) {
        std::optional<TEvent> e = this->side.Next();
        ASSERT_TRUE(e) << static_cast<int>(k.Kind);
        EXPECT_EQ(e->Kind, k.Kind);
        EXPECT_EQ(e->Surface, 0u) << static_cast<int>(k.Kind);
        if (k.Key) {
            EXPECT_EQ(e->Key, k.Key);
        }
        EXPECT_EQ(e->Text, k.Text);
    }
    EXPECT_FALSE(this->side.Next());
}

TYPED_TEST(DisplayContract, TheCaptureTakesAReleaseOverAnotherSurfaceInItsOwnCoordinates) {
    TSurfaceId a = this->Make(200, 200), b = this->Make(400, 200);
    this->Display().SetCapture(a);
    this->side.Press(a, 10, 10);
    std::optional<TEvent> down = this->side.Next();
    ASSERT_TRUE(down);
    EXPECT_EQ(down->Surface, a);
    this->side.Release(b, 30, 40);
    std::optional<TEvent> up = this->side.Next();
    ASSERT_TRUE(up);
    EXPECT_EQ(up->Kind, TEventKind::ButtonUp);
    EXPECT_EQ(up->Surface, a);
    EXPECT_EQ(std::pair(up->X, up->Y), std::pair(400 + 30 - 200, 40));   // right of a's client area
    this->Display().SetCapture(0);
}

TYPED_TEST(DisplayContract, CommittedTextArrivesWholeForTheSurfaceTyping) {
    TSurfaceId a = this->Make(200, 200);
    this->Display().SetTextInput(a, true, RECT{10, 10, 30, 26});
    const std::string text = "日本語のテキスト";   // 24 bytes of UTF-8
    this->side.Type(a, text);
    std::optional<TEvent> e = this->side.Next();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Kind, TEventKind::TextCommit);
    EXPECT_EQ(e->Surface, a);
    EXPECT_EQ(e->Text, text);
    this->Display().SetTextInput(a, false, RECT{});
}

TYPED_TEST(DisplayContract, AClipboardReadIsAnsweredLaterAsAnEvent) {
    this->Make(200, 200);
    const struct {
        const char* Held;
        display::TDesktopText Answer;
    } cases[] = {{"貼る text", display::TDesktopText::Text}, {"", display::TDesktopText::NoText}};
    for (const auto& c : cases) {
        this->side.OtherProgramCopies(c.Held);
        ASSERT_TRUE(this->Display().RequestClipboardText(display::TSelection::Clipboard)) << c.Held;
        std::optional<TEvent> e = this->side.Next();
        ASSERT_TRUE(e) << c.Held;
        EXPECT_EQ(e->Kind, TEventKind::ClipboardText);
        EXPECT_EQ(e->Selection, display::TSelection::Clipboard);
        EXPECT_EQ(e->Answer, c.Answer) << c.Held;
        EXPECT_EQ(e->Text, c.Held);
        EXPECT_FALSE(this->side.Next()) << "one answer per read";
    }
}

TYPED_TEST(DisplayContract, PixelsAreLentOnlyForTheSurfacesOwnSizeAndOnceAtATime) {
    TSurfaceId a = this->Make(200, 200);
    EXPECT_EQ(this->Display().LendPixels(a, 101, 80), nullptr);
    EXPECT_EQ(this->Display().LendPixels(a, 100, 79), nullptr);
    EXPECT_EQ(this->Display().LendPixels(a + 100, 100, 80), nullptr);   // no such surface
    if (this->Display().LendPixels(a, 100, 80) != nullptr) {
        EXPECT_EQ(this->Display().LendPixels(a, 100, 80), nullptr);
        this->Display().ReturnPixels(a);
        EXPECT_NE(this->Display().LendPixels(a, 100, 80), nullptr);
        this->Display().ReturnPixels(a);
    }
}

TYPED_TEST(DisplayContract, AWaitWhoseTimeHasPassedAnswersAtOnce) {
    TSurfaceId a = this->Make(200, 200);
    TEvent e;
    const uint64_t now = this->Display().NowMs();
    EXPECT_EQ(this->Display().NextEventBefore(e, now), display::TNext::NoneYet);
    this->side.Press(a, 5, 5);
    display::TNext next = display::TNext::NoneYet;
    for (int round = 0; round < 3 && (next != display::TNext::Event || !AboutInput(e)); ++round)
        next = this->Display().NextEventBefore(e, now);
    ASSERT_EQ(next, display::TNext::Event);
    EXPECT_EQ(e.Kind, TEventKind::ButtonDown);
    this->side.Release(a, 5, 5);
}

}   // namespace
