// SPDX-License-Identifier: MIT
// Pictures of the system's own cursors (arrow, I-beam, hourglass) and icons (application, stop,
// question, exclamation, information), drawn by small rules rather than stored.
#pragma once

#include "platform/user/resources.h"

namespace user {

const TCursorImage* StockCursorImage(WORD id);   // null for an unknown id
const TIconImage* StockIconImage(WORD id);

}   // namespace user
