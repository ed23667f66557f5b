// SPDX-License-Identifier: MIT
// The window layer's hook on the system colours: called by SetSysColors after the table changed, so
// that the window layer can broadcast WM_SYSCOLORCHANGE.
#pragma once

namespace gdi {

using TSysColorHook = void (*)();
void SetSysColorHook(TSysColorHook hook);

}   // namespace gdi
