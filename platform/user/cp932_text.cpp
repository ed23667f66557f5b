// SPDX-License-Identifier: MIT
// Stepping over code page 932 text. See cp932_text.h.
#include "platform/user/cp932_text.h"

#include "platform/gdi/gdi.h"

namespace user {

// A lead byte in the last position answers false, so it is stepped over as a single byte.
bool IsLeadAt(const std::string& text, size_t pos) {
    return pos + 1 < text.size() && IsDBCSLeadByte(static_cast<BYTE>(text[pos]));
}

// Scans from the beginning, because a trail byte can have a lead byte's value: in 83 83 41, pos 1
// gives 0 and pos 2 gives 2.
size_t CharStart(const std::string& text, size_t pos) {
    size_t at = 0;
    while (at < text.size()) {
        size_t next = NextCharPos(text, at);
        if (next > pos) return at;
        at = next;
    }
    return text.size();
}

size_t NextCharPos(const std::string& text, size_t pos) {
    if (pos >= text.size()) return text.size();
    return pos + (IsLeadAt(text, pos) ? 2 : 1);
}

size_t PrevCharPos(const std::string& text, size_t pos) {
    if (pos == 0) return 0;
    return CharStart(text, pos - 1);
}

// With a one-byte character before a two-byte one, maxBytes 2 gives 1.
size_t FitBytes(const std::string& text, size_t maxBytes) {
    size_t at = 0;
    while (at < text.size()) {
        size_t next = NextCharPos(text, at);
        if (next > maxBytes) break;
        at = next;
    }
    return at;
}

bool IsTrailByte(BYTE b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}   // namespace user
