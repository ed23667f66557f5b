// SPDX-License-Identifier: MIT
// Conversion between code page 932 and UTF-8, which happens only towards the display (titles, the
// clipboard, the input method's text) and where a field judges text that came from it. The desktop build
// converts with glibc iconv (encoding.cpp), the page with the generated tables (page_encoding.cpp).
#pragma once

#include <string>

namespace user {

std::string ToUtf8(const std::string& cp932);                // bytes that do not convert become U+FFFD
bool ToCp932(const std::string& utf8, std::string& cp932);   // false if any character has no CP932 form

// The desktop build's converters are opened once for the whole run. Opening one reads glibc's converter
// files, each needing a file descriptor for a moment; a program that may run with few descriptors opens
// them before its display connections take the rest. Opens both now, if not yet open; false if either
// cannot be had (a later conversion tries again).
bool OpenConverters();

}   // namespace user
