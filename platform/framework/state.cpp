// SPDX-License-Identifier: MIT
// The framework's state, and the reset of the whole platform for tests.
#include "platform/controls/test_hooks.h"
#include "platform/framework/internal.h"
#include "platform/framework/test_hooks.h"

namespace framework {

namespace {
TFrameworkState state;   // nothing uses it before main or after exit
}   // namespace

TFrameworkState& State() { return state; }

void testhooks::ResetForTest() {
    controls::testhooks::ResetForTest();
    State() = TFrameworkState{};
}

}   // namespace framework
