// SPDX-License-Identifier: MIT
// The window classes of the system that a layer above the window core defines (the standard controls and
// the dialog class, platform/controls): that layer gives the core a function that registers them, and the
// core calls it when it starts (before the first class is registered or window created) and again at its
// first use after each reset, which drops them with the rest of its state. The classes count as the
// system's own: UnregisterClass refuses them.
#pragma once

#include "platform/user/user.h"

namespace user {

using TSystemClassRegistrar = void (*)();
// Set once, before the first window; kept across resets. Null: no classes beyond the program's own.
void SetSystemClassRegistrar(TSystemClassRegistrar registrar);
// For the registrar: registers a class of the system's own.
bool RegisterSystemClass(const WNDCLASS* wc);

}   // namespace user
