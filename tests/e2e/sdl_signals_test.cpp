// SPDX-License-Identifier: MIT
// Termination signals on the desktop display (SDL's "dummy" video driver, no server): a SIGTERM that
// arrives while SDL's event queue is full (a burst of input fills it) still ends the program: the quit
// event is pushed again until it goes in, not dropped.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/display/sdl/sdl_display.h"

namespace {

bool TermPending() {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGTERM) == 1;
}

TEST(SdlQuitSignal, ATerminationWhileTheQueueIsFullIsNotLost) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<display::IDisplay> screen = display::OpenSdlDisplay(error);
    if (!screen) GTEST_SKIP() << "no dummy video driver: " << error;
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    int pushed = 0;
    while (SDL_PushEvent(&user) > 0) ++pushed;
    ASSERT_GT(pushed, 1000) << "SDL's queue is full";

    using Clock = std::chrono::steady_clock;
    kill(getpid(), SIGTERM);   // blocked here: the display's own thread takes it
    for (auto until = Clock::now() + std::chrono::seconds(5); TermPending() && Clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(TermPending()) << "the signal was taken";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));   // its first push, into the full queue

    bool quit = false;
    display::TEvent e;
    for (auto until = Clock::now() + std::chrono::seconds(5); !quit && Clock::now() < until;)
        if (screen->NextEvent(e, false) == display::TNext::Event) quit = e.Kind == display::TEventKind::Quit;
    EXPECT_TRUE(quit) << "the quit event came after the " << pushed << " queued ones";
}

}   // namespace
