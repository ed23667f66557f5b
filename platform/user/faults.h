// SPDX-License-Identifier: MIT
// Fault switches and accounting for tests: make the next request of a kind fail (or the one after a
// number of successes), and count live windows, classes and global blocks for leak checks.
#pragma once

namespace user {

enum class TFault { GlobalAlloc, GlobalLock, GetDC, OpenClipboard, LoadCursor, LoadIcon, CreateWindow, COUNT };

// The request after `successes` more successful ones fails once.
void InjectFault(TFault fault, int successes = 0);
void ClearFaults();
bool ShouldFail(TFault fault);   // used by the layer: true if this request must fail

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

}   // namespace user
