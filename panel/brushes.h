// SPDX-License-Identifier: MIT
// The two brushes every painting routine of the program shares: the stock hollow brush and a solid
// brush in the button face colour of start-up. The entry routine makes them before the first window
// and deletes FaceBrush after the last one is gone; everyone else only selects them.
#pragma once

#include "platform/gdi/gdi.h"

extern HBRUSH NullBrush;
extern HBRUSH FaceBrush;
