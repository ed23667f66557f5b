// SPDX-License-Identifier: MIT
// The window layer's conversions at the display boundary, for the page: through the generated tables
// (platform/cp932), since the page's C library has no CP932 converter. Takes the place of encoding.cpp
// there; the desktop build leaves this file out.
#include "platform/cp932/cp932_table.h"
#include "platform/user/encoding.h"

namespace user {

std::string ToUtf8(const std::string& bytes) { return cp932::ToUtf8(bytes); }

bool ToCp932(const std::string& utf8, std::string& bytes) { return cp932::FromUtf8(utf8, bytes); }

}   // namespace user
