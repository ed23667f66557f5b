// SPDX-License-Identifier: MIT
// Committed text on the desktop display (SDL's "dummy" video driver, no server): SDL cuts a long commit
// into pieces of at most 31 bytes, whole characters each; the display joins such pieces into one commit
// again, and leaves apart commits that only follow one another.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/sdl/sdl_display.h"
#include "platform/gdi/surface.h"

namespace {

std::string Stars(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\xE2\x98\x85";   // ★, 3 bytes
    return s;
}

TEST(SdlCommittedText, PiecesSdlCutAreJoinedAndSeparateCommitsStayApart) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<display::IDisplay> screen = display::OpenSdlDisplay(error);
    if (!screen) GTEST_SKIP() << "no dummy video driver: " << error;
    display::TSurfaceDesc d;
    d.Width = d.Height = 100;
    const display::TSurfaceId id = screen->CreateSurface(d);
    screen->ShowSurface(id, true);
    screen->Present(id, gdi::TSurface(100, 100), {RECT{0, 0, 100, 100}});
    display::TEvent e;
    while (screen->NextEvent(e, false) == display::TNext::Event) {}   // SDL's own events of the window
    uint32_t windowId = 0;
    for (uint32_t w = 1; w < 1000; ++w)
        if (SDL_GetWindowFromID(w)) windowId = w;

    struct TCase {
        const char* Name;
        std::vector<std::string> Pieces;    // as SDL queues them
        std::vector<std::string> Commits;   // what the window layer is to see
    };
    const TCase cases[] = {
        {"a commit cut in three", {Stars(10), Stars(10), "ab"}, {Stars(20) + "ab"}},
        {"a piece of 28 bytes, a character short of the limit",
         {"abcd" + Stars(8), "e"},
         {"abcd" + Stars(8) + "e"}},
        {"two short commits in a row", {"ab", "cd"}, {"ab", "cd"}},
        {"a commit after a cut one", {Stars(10), "x", "yz"}, {Stars(10) + "x", "yz"}},
    };
    for (const TCase& c : cases) {
        for (const std::string& piece : c.Pieces) {
            SDL_Event t{};
            t.type = SDL_TEXTINPUT;
            t.text.windowID = windowId;
            std::strncpy(t.text.text, piece.c_str(), sizeof t.text.text - 1);
            ASSERT_EQ(SDL_PushEvent(&t), 1);
        }
        std::vector<std::string> got;
        for (int polls = 0; polls < 10 && got.size() < c.Commits.size(); ++polls)
            while (screen->NextEvent(e, false) == display::TNext::Event)
                if (e.Kind == display::TEventKind::TextCommit) got.push_back(e.Text);
        EXPECT_EQ(got, c.Commits) << c.Name;
    }
}

}   // namespace
