// SPDX-License-Identifier: MIT
// The window layer's hooks for tests (namespace user::testhooks), not part of what programs use:
// dispatch everything pending, find out how a message loop ended, start each test clean, make the next
// request of a kind fail (or the one after a number of successes), and count live windows, classes,
// global blocks, device contexts and modules for leak checks. Pair them with display::THeadlessDisplay
// (display/headless).
#pragma once

#include "platform/user/user.h"

namespace user::testhooks {

// Dispatches posted messages, display events (one at a time, each after the messages of the one before)
// and paints until nothing is left, then presents. Idle callbacks of the headless display do not run
// here (they belong to a real GetMessage loop). Returns false if a quit message is pending; it stays
// pending for the program's own loop.
bool PumpMessages();
bool QuitPending(int* exitCode = nullptr);
// Starts a test clean: destroys every window (through the display, if one is still set), unregisters the
// program's classes (deleting their brushes) and releases the control brush, then replaces the layer's
// whole state (State(), window_state.h) with a fresh one: the queue, focus, capture, keys, the
// clipboard, global blocks, modules, fault switches and text input all start anew. Then the graphics
// layer's whole state is replaced too (gdi::testhooks::ResetForTest): its objects and contexts, colours
// and metrics.
void ResetForTest();

// Fault switches: the request after `successes` more successful ones fails once.
enum class TFault { GlobalAlloc, GlobalLock, GetDC, OpenClipboard, LoadCursor, LoadIcon, CreateWindow, COUNT };
void InjectFault(TFault fault, int successes = 0);
void ClearFaults();
// Where the layer asks its switches: true if this request must fail. Every call site names the hook
// (testhooks::ShouldFail), so a reader sees at once what is there for the tests.
bool ShouldFail(TFault fault);

inline void FailNextGlobalAlloc() { InjectFault(TFault::GlobalAlloc); }
inline void FailNextGlobalLock() { InjectFault(TFault::GlobalLock); }
inline void FailNextGetDC() { InjectFault(TFault::GetDC); }
inline void FailNextOpenClipboard() { InjectFault(TFault::OpenClipboard); }
inline void FailNextLoadCursor() { InjectFault(TFault::LoadCursor); }
inline void FailNextLoadIcon() { InjectFault(TFault::LoadIcon); }
inline void FailNextCreateWindow() { InjectFault(TFault::CreateWindow); }

int LiveWindowCount();
int RegisteredClassCount();   // classes registered by the program (the layer's own not counted)
int LiveGlobalBlockCount();
int OpenDCCount();   // window device contexts not yet released
int LiveModuleCount();

}   // namespace user::testhooks
