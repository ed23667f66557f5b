// SPDX-License-Identifier: MIT
// Accounting for leak tests: what of the graphics layer is alive now.
#pragma once

namespace gdi {

int LiveObjectCount();   // created (non-stock) pens, brushes and fonts
int LiveDCCount();       // device contexts

}   // namespace gdi
