// SPDX-License-Identifier: MIT
// Code page 932 and UTF-8 converted through tables generated at build time from the host's glibc iconv
// (tools/cp932_table.cpp), for a C library without a CP932 converter (the page's). Converts exactly as
// the window layer's iconv conversion does; a test checks the two against each other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace cp932 {

constexpr uint16_t NONE = 0xFFFF;   // no character
constexpr int LEAD_BYTES = 60;      // 81..9F and E0..FC

struct TCodeAndBytes {
    uint16_t Code;    // Unicode code point
    uint16_t Bytes;   // a single byte, or lead << 8 | trail
};

extern const uint16_t SINGLE_BYTES[256];              // code point of each byte alone, or NONE
extern const uint16_t BYTE_PAIRS[LEAD_BYTES * 256];   // code point of lead, trail, or NONE
struct TCodeRange {
    uint32_t First, Last;
};

extern const TCodeAndBytes FROM_UNICODE[];   // sorted by Code
extern const size_t FROM_UNICODE_COUNT;
extern const TCodeRange SILENT[];   // code points iconv passes over, writing nothing
extern const size_t SILENT_COUNT;

// Bytes that do not convert become U+FFFD, one for each byte skipped.
std::string ToUtf8(const std::string& cp932);
// False (and cp932 incomplete) when the text is not UTF-8 or a character has no code page 932 form.
bool FromUtf8(const std::string& utf8, std::string& cp932);

}   // namespace cp932
