// SPDX-License-Identifier: MIT
// For tests only, not part of what programs use: start the controls layer clean.
#pragma once

namespace controls::testhooks {

// The window layer's reset (which destroys every window and resets the graphics layer beneath), then the
// controls' own state (control_state.h) replaced with a fresh one.
void ResetForTest();

}   // namespace controls::testhooks
