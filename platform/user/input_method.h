// SPDX-License-Identifier: MIT
// What the input method is doing, for controls that want to know: the composition string (UTF-8, as the
// desktop reports it; empty when nothing is being composed) and whether the input method is open for a
// window or one of its ancestors. The layer itself shows the composition beside the focused window.
#pragma once

#include <string>

#include "platform/user/user.h"

namespace user {

const std::string& CompositionText();
int CompositionCursor();   // the caret, in bytes of CompositionText()
bool ImeOpenFor(HWND hwnd);

}   // namespace user
