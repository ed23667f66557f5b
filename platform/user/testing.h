// SPDX-License-Identifier: MIT
// Calls for tests that drive the window layer: dispatch everything pending, find out how a message loop
// ended, and start each test clean. Pair them with display::THeadlessDisplay (display/headless).
#pragma once

#include "platform/user/faults.h"
#include "platform/user/user.h"

namespace user {

// Dispatches posted messages, display events (one at a time, each after the messages of the one before)
// and paints until nothing is left, then presents. Idle callbacks of the headless display do not run
// here (they belong to a real GetMessage loop). Returns false if a quit message is pending; it stays
// pending for the program's own loop.
bool PumpMessages();
bool QuitPending(int* exitCode = nullptr);
// Starts a test clean: destroys every window (through the display, if one is still set), unregisters the
// program's classes (deleting their brushes) and releases the control brush, then replaces the layer's
// whole state (State(), window_state.h) with a fresh one: the queue, focus, capture, keys, the
// clipboard, global blocks, modules, controls, fault switches and text input all start anew. Then the
// graphics layer's whole state is replaced too (gdi::ResetForTest): its objects and contexts, colours
// and metrics.
void ResetForTest();
int LiveModuleCount();

}   // namespace user
