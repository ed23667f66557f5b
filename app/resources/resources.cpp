// SPDX-License-Identifier: MIT
// Registration of the program's resources into its module, by the names the program loads them with:
// the about box's template, the two icons and the seven cursors.
#include "app/resources/resources.h"

#include <cstdio>

#include "app/resources/pictures.h"

void RegisterProgramResources(HINSTANCE module) {
    user::AddDialogResource(module, "ABOUTDIALOG", AboutDialogTemplate());
    user::AddIconResource(module, "ICON_1", ApplicationIconImage());
    user::AddIconResource(module, "ICON_2", PublisherLogoImage());
    for (int n = 0; n < PROGRAM_CURSOR_COUNT; ++n) {
        char name[8];
        std::snprintf(name, sizeof name, "CUR%d", n);
        user::AddCursorResource(module, name, ProgramCursorImage(n));
    }
}
