// SPDX-License-Identifier: MIT
// The display's constants for the page's script, as "GROUP.Name=value" words (EV. event kinds, BUTTON.
// mouse buttons, EF. fields of a queued event); the script checks that each it uses came.
#pragma once

#include <string>

namespace display::webpage {

std::string PageConstantsText();

}   // namespace display::webpage
