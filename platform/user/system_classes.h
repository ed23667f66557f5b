// SPDX-License-Identifier: MIT
// The hook through which the standard controls and the dialog class are registered: the window layer
// calls RegisterControlClasses once, before the first class is registered or window created (and once
// more after each ResetForTest, which drops them with the rest of the state). The controls define it
// (control_classes.cpp).
#pragma once

#include "platform/user/user.h"

namespace user {

void RegisterControlClasses();
// For the controls' registration: registers a class of the layer's own, which UnregisterClass refuses.
bool RegisterSystemClass(const WNDCLASS* wc);

}   // namespace user
