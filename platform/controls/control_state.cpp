// SPDX-License-Identifier: MIT
// The controls layer's state, and its test reset (test_hooks.h).
#include "platform/controls/control_state.h"

#include "platform/controls/test_hooks.h"
#include "platform/user/test_hooks.h"

namespace controls {

namespace {
TControlsState state;   // its first value has no records: nothing runs for it before main
}   // namespace

TControlsState& State() { return state; }

namespace testhooks {

void ResetForTest() {
    user::testhooks::ResetForTest();   // destroys every window, so each control drops its own record first
    State() = TControlsState{};
}

}   // namespace testhooks

}   // namespace controls
