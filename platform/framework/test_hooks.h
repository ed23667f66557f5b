// SPDX-License-Identifier: MIT
// The framework's hooks for tests (namespace framework::testhooks), not part of what programs use: fault
// switches that make the next framework allocation of a window object, or of the window-procedure
// instance, fail as if memory ran out, and the reset that starts a test clean.
#pragma once

namespace framework::testhooks {

void FailNextProcInstance(bool fail);       // the application object's window-procedure instance (-4)
void FailNextWindowAllocation(bool fail);   // the next window object allocation gives null
// The controls' reset (controls::testhooks::ResetForTest, which begins with the window layer's), then the
// framework's own state (application, registered classes, live objects, fault switches).
void ResetForTest();

}   // namespace framework::testhooks
