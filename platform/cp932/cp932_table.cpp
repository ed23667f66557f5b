// SPDX-License-Identifier: MIT
// The table-driven conversion of cp932_table.h. It follows glibc's iconv step for step: a byte that
// starts no character, or a lead byte whose pair is not a character, is one bad byte (the next byte is
// read afresh); UTF-8 is read strictly (no overlong forms, surrogates or code points past U+10FFFF).
#include "platform/cp932/cp932_table.h"

#include <algorithm>

namespace cp932 {

namespace {

int LeadIndex(unsigned char b) {
    if (b >= 0x81 && b <= 0x9F) return b - 0x81;
    if (b >= 0xE0 && b <= 0xFC) return b - 0xE0 + 31;
    return -1;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The code point starting at i (advancing i past it), or false for a sequence that is not UTF-8.
bool NextCodePoint(const std::string& s, size_t& i, uint32_t& cp) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = at(i);
    int extra;
    uint32_t min;
    if (b < 0x80) {
        cp = b, ++i;
        return true;
    } else if (b >= 0xC2 && b <= 0xDF) {
        extra = 1, min = 0x80, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        extra = 2, min = 0x800, cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        extra = 3, min = 0x10000, cp = b & 0x07;
    } else {
        return false;
    }
    if (i + extra >= s.size()) return false;   // cut short
    for (int k = 1; k <= extra; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) return false;
        cp = cp << 6 | (at(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
    return true;
}

}   // namespace

std::string ToUtf8(const std::string& in) {
    std::string out;
    out.reserve(in.size() * 3 / 2);
    for (size_t i = 0; i < in.size();) {
        const unsigned char b = static_cast<unsigned char>(in[i]);
        uint16_t cp = SINGLE_BYTES[b];
        size_t used = 1;
        if (cp == NONE && i + 1 < in.size())
            if (int lead = LeadIndex(b); lead >= 0) {
                cp = BYTE_PAIRS[lead * 256 + static_cast<unsigned char>(in[i + 1])];
                used = 2;
            }
        if (cp == NONE) {
            out += "\xEF\xBF\xBD";   // U+FFFD
            i += 1;
        } else {
            AppendUtf8(out, cp);
            i += used;
        }
    }
    return out;
}

bool FromUtf8(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size();) {
        uint32_t cp = 0;
        if (!NextCodePoint(in, i, cp)) return false;
        if (std::any_of(SILENT, SILENT + SILENT_COUNT,
                        [cp](const TCodeRange& r) { return cp >= r.First && cp <= r.Last; }))
            continue;
        const TCodeAndBytes* end = FROM_UNICODE + FROM_UNICODE_COUNT;
        const TCodeAndBytes* found =
            std::lower_bound(FROM_UNICODE, end, cp, [](const TCodeAndBytes& e, uint32_t c) { return e.Code < c; });
        if (found == end || found->Code != cp) return false;
        if (found->Bytes > 0xFF) out += static_cast<char>(found->Bytes >> 8);
        out += static_cast<char>(found->Bytes & 0xFF);
    }
    return true;
}

}   // namespace cp932
