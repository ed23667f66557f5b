// SPDX-License-Identifier: MIT
// Stepping over code page 932 text held in a byte string. Positions are byte offsets; a double-byte
// character is a lead byte followed by any byte (a lead byte at the very end stands alone). The input
// method cuts committed text with these, and the edit field moves its caret with them.
#pragma once

#include <cstddef>
#include <string>

#include "platform/types.h"

namespace user {

bool IsLeadAt(const std::string& text, size_t pos);
size_t CharStart(const std::string& text, size_t pos);       // the start of the character holding pos
size_t NextCharPos(const std::string& text, size_t pos);     // from a character start to the next one
size_t PrevCharPos(const std::string& text, size_t pos);     // from a character start to the previous one
size_t FitBytes(const std::string& text, size_t maxBytes);   // the longest whole-character prefix
bool IsTrailByte(BYTE b);

}   // namespace user
