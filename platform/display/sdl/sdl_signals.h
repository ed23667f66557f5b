// SPDX-License-Identifier: MIT
// Termination requests (SIGTERM, SIGINT) as the display's quit event. SDL's own handlers set a flag that
// its event wait only looks at before it sleeps, so a signal landing just then was lost and the program
// slept on. Here the signals are blocked and a thread of their own waits for them with sigwait and pushes
// the quit event, which wakes the event wait.
#pragma once

namespace display::sdlsignals {

// In the calling thread, before SDL starts and before any other thread exists (threads inherit the mask).
// Also tells SDL not to install its handlers.
void BlockQuitSignals();
// Gives the signals back to the thread as they were (when the display could not be opened).
void UnblockQuitSignals();
// The waiting thread; started once SDL's event queue exists, stopped before SDL_Quit.
void StartQuitWatcher();
void StopQuitWatcher();

}   // namespace display::sdlsignals
