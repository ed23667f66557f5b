// SPDX-License-Identifier: MIT
// Leak accounting over long sessions: after the program has run and closed, no window, class, device
// context, graphics object, global block, clipboard block or module of it is left (the session checks each
// counter on its own and reports the one that is off). tools/memcheck.sh runs these under valgrind.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/reliability/fuzz_failures.h"
#include "tests/reliability/session_script.h"

namespace {

std::string RandomEvents(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::string events;
    for (int i = 0; i < 3 * count; ++i) events += static_cast<char>(random() & 0xFF);
    return events;
}

TEST(LeakAccounting, LongSessionsLeaveNothingBehind) {
    std::string everything;
    for (int i = 0; i < 20; ++i) everything += script::EverythingOnce();
    const struct {
        const char* Name;
        std::string Events;
    } cases[] = {{"everything once, twenty times", everything},
                 {"3000 random events", RandomEvents(3000, 11)},
                 {"3000 other random events", RandomEvents(3000, 12)}};
    for (const auto& c : cases) {
        TSessionOptions options;
        options.NoQuit = true;
        options.MaxEvents = static_cast<int>(c.Events.size() / 3);
        FuzzInputName = c.Name;
        TSessionResult result = script::Run(c.Events, options);
        EXPECT_TRUE(result.Clean) << c.Name;
        EXPECT_EQ(result.Status, 0) << c.Name;
        EXPECT_EQ(result.Events, options.MaxEvents) << c.Name << ": the session ended early";
    }
}

}   // namespace
