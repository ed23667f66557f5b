// SPDX-License-Identifier: MIT
// Storage of the shared brushes; they are 0 until the entry routine makes them.
#include "panel/brushes.h"

HBRUSH NullBrush;
HBRUSH FaceBrush;
