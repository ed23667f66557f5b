// SPDX-License-Identifier: MIT
// The program's own resources: the about box's dialog template, the two icons and the seven cursors, kept
// as readable text pictures in the source and registered into the program's module by name.
#pragma once

#include "platform/types.h"

// Registers "ABOUTDIALOG", "ICON_1", "ICON_2" and "CUR0" to "CUR6" into the module.
void RegisterProgramResources(HINSTANCE module);
