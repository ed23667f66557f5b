// SPDX-License-Identifier: MIT
// Regressions the program fuzzer found on the screen, as readable scripts.
#include <gtest/gtest.h>

#include "tests/reliability/fuzz_failures.h"
#include "tests/reliability/session_script.h"

namespace {

// A composition shown under the character box, the about box opened (the focus goes to it), clicks, then
// the composition ends: nothing of it may stay on the canvas.
TEST(ScreenRegression, CompositionEndedUnderTheAboutBoxLeavesNothingOnTheCanvas) {
    const std::string events = script::Event(11, 0, 0) /* compose ● */ + script::About() + script::Press() +
                               script::Release() + script::Press() + script::Event(11, 0, 11) /* compose "" */ +
                               script::Wait();
    bool checked = false;
    TSessionOptions options;
    options.BeforeEvent = [&](TProgramSession& s, int index) {
        if (index == 6) {
            EXPECT_TRUE(s.CanvasShowsGrid()) << "the composition's picture stayed on the screen";
            checked = true;
        }
    };
    FuzzInputName = "composition ended under the about box";
    TSessionResult result = script::Run(events, options);
    EXPECT_TRUE(checked && result.Clean);
}

}   // namespace
