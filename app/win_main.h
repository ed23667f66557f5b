// SPDX-License-Identifier: MIT
// The program's entry routine: the application object, the shared brushes, the framework's run, and the
// exit status. The C++ main of the executable (app/main.cpp) opens the display and calls it.
#pragma once

#include "platform/types.h"

int WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow);
