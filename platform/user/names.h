// SPDX-License-Identifier: MIT
// Helpers for names of classes and resources: integer resources (MAKEINTRESOURCE) and case-blind
// comparison of code page 932 strings (only single-byte ASCII letters fold; trail bytes never do).
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

namespace user {

inline bool IsIntResource(LPCSTR name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }
inline bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool EqualNoCase(LPCSTR a, LPCSTR b);
// A resource name as a key: "#<number>" for integer names, the upper-cased string otherwise.
std::string NameKey(LPCSTR name);

}   // namespace user
