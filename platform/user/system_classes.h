// SPDX-License-Identifier: MIT
// The hook through which the standard controls and the dialog class are registered: the window layer
// calls RegisterControlClasses once, before the first class is registered or window created. The
// controls define it; until they are linked in, a weak empty definition stands in.
#pragma once

#include "platform/user/user.h"

namespace user {

void RegisterControlClasses();
// For the controls' registration: registers a class of the layer's own (kept by ResetForTest).
bool RegisterSystemClass(const WNDCLASS* wc);

}   // namespace user
