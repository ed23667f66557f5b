// SPDX-License-Identifier: MIT
// String calls of the platform on code page 932 bytes (lstrcpy, lstrlen, lstrcmp, wsprintf bounded to
// 1024 bytes, AnsiNext/AnsiPrev that step over double-byte characters), rectangle helpers, MessageBeep,
// and the case-blind name comparison of classes and resources.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/display/display.h"
#include "platform/user/names.h"
#include "platform/user/user.h"

namespace user {

namespace {
// Handles code page 932 text as bytes, taking a lead byte and its trail byte as a pair, since a
// trail byte can have the value of an ASCII letter. EqualNoCase and NameKey share this folding of
// a..z alone, so comparing names and looking them up by key treat case alike. AnsiPrev finds its
// way by repeated AnsiNext, and OffsetRect and InflateRect store through SetRect, which keeps 16
// bits of each coordinate. None of these calls keeps anything between calls.
unsigned char Fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
}   // namespace

bool EqualNoCase(LPCSTR a, LPCSTR b) {
    // An integer name is a number in pointer form and must not be read through, so it equals only
    // the same number. Null counts as integer 0.
    if (IsIntResource(a) || IsIntResource(b)) return a == b;
    const auto* p = reinterpret_cast<const unsigned char*>(a);
    const auto* q = reinterpret_cast<const unsigned char*>(b);
    while (*p && *q) {
        if (IsLeadByte(*p)) {
            // Both bytes must match as they are: 0x83 0x61 and 0x83 0x41 are different characters.
            // The test for a missing trail byte keeps the step of two from passing the NUL.
            if (p[0] != q[0] || !p[1] || p[1] != q[1]) return false;
            p += 2;
            q += 2;
            continue;
        }
        if (Fold(*p) != Fold(*q)) return false;
        ++p;
        ++q;
    }
    // One string has ended here; they are equal only if both have, so "AB" and "ABC" differ.
    return *p == *q;
}

std::string NameKey(LPCSTR name) {
    // Integer 5 becomes "#5", which is also the key of the string "#5", so both forms find the
    // same resource.
    if (IsIntResource(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
    std::string key;
    for (const auto* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        // The trail byte is copied unfolded. A lead byte right before the NUL is taken alone, or
        // the loop would step over the end.
        if (IsLeadByte(*p) && p[1]) {
            key += static_cast<char>(p[0]);
            key += static_cast<char>(p[1]);
            ++p;
            continue;
        }
        key += static_cast<char>(Fold(*p));
    }
    return key;
}

}   // namespace user

using namespace user;

LPSTR lstrcpy(LPSTR dest, LPCSTR src) {
    // dest must have room for src and its NUL; nothing here checks the size.
    if (!dest || !src) return nullptr;
    return std::strcpy(dest, src);
}

// Counts bytes, so a double-byte character counts as two.
int lstrlen(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

int lstrcmp(LPCSTR a, LPCSTR b) {
    // Null compares as the empty string. The comparison is by byte value, so case matters, and the
    // result is brought down to -1, 0 or 1.
    int r = std::strcmp(a ? a : "", b ? b : "");
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// %d %i %u %x %X %c %s %ld %lu %lx %%, with flags '-' and '0' and a width; a long ('l') argument is read
// as the platform's 32-bit LONG. At most 1024 bytes are written, the NUL included.
int wsprintf(LPSTR out, LPCSTR format, ...) {
    if (!out || !format) return 0;
    constexpr size_t LIMIT = 1024;
    std::string result;
    va_list args;
    va_start(args, format);
    // The limit is tested between items, so one long %s can carry result past it; the cut after
    // the loop deals with that.
    for (const char* f = format; *f && result.size() < LIMIT; ++f) {
        if (*f != '%') {
            result += *f;
            continue;
        }
        // The flags and width are gathered again for snprintf, with the length rewritten for the
        // host: "%-5d" becomes "%-5ld".
        std::string conversion = "%";
        ++f;
        while (*f == '-' || *f == '0' || *f == '#') conversion += *f++;
        while (*f >= '0' && *f <= '9') conversion += *f++;
        if (*f == 'l') ++f;   // LONG is 32 bits, as int is: both read the same
        char buffer[64];
        switch (*f) {
        case 'd':
        case 'i':
            // The argument is read as a 32-bit LONG and widened to the host's long, which may be
            // 64 bits, to match "ld".
            conversion += "ld";
            std::snprintf(buffer, sizeof buffer, conversion.c_str(), static_cast<long>(va_arg(args, LONG)));
            result += buffer;
            break;
        case 'u':
        case 'x':
        case 'X':
            // Reading a DWORD keeps negative values at 32 bits: -1 under %x gives ffffffff
            // whatever the size of the host's long.
            conversion += 'l';
            conversion += *f;
            std::snprintf(buffer, sizeof buffer, conversion.c_str(),
                          static_cast<unsigned long>(va_arg(args, DWORD)));
            result += buffer;
            break;
        case 'c': result += static_cast<char>(va_arg(args, int)); break;
        case 's': {
            const char* s = va_arg(args, const char*);
            std::string text = s ? s : "(null)";
            conversion += 's';
            // Skips the '%' and one '-', so "%-8s" and "%8s" both give 8, and a plain "%s" gives 0
            // and no padding. The width counts bytes.
            int width = std::atoi(conversion.c_str() + 1 + (conversion[1] == '-'));
            if (static_cast<int>(text.size()) < width) {
                std::string pad(width - text.size(), ' ');
                text = conversion[1] == '-' ? text + pad : pad + text;
            }
            result += text;
            break;
        }
        case '%': result += '%'; break;
        // The format ended right after '%': stepping back lets the loop's own step land on the NUL
        // and stop.
        case 0: --f; break;
        // An unknown letter is written as it stands and takes no argument.
        default: result += *f; break;
        }
    }
    va_end(args);
    // Leaves 1023 bytes and the NUL, so a buffer of 1024 bytes holds any result.
    if (result.size() > LIMIT - 1) result.resize(LIMIT - 1);
    std::memcpy(out, result.c_str(), result.size() + 1);
    return static_cast<int>(result.size());
}

LPSTR AnsiNext(LPCSTR s) {
    // At the end the pointer stays on the NUL, so repeated calls do not run past the string.
    if (!s || !*s) return const_cast<LPSTR>(s);
    if (IsLeadByte(static_cast<unsigned char>(s[0])) && s[1]) return const_cast<LPSTR>(s + 2);
    return const_cast<LPSTR>(s + 1);
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR s) {
    if (!start || !s || s <= start) return const_cast<LPSTR>(start);
    // Walk from the start, since a trail byte can look like a lead byte.
    const char* p = start;
    const char* prev = start;
    // prev trails p by one character. For 0x83 0x81 'A' with s at 'A', p goes from 0 to 2 and prev
    // stays at 0, where one byte back would land on the trail byte. s must lie within the string
    // or on its NUL, since p goes no further.
    while (p < s) {
        prev = p;
        p = AnsiNext(p);
    }
    return const_cast<LPSTR>(prev);
}

BOOL PtInRect(const RECT* r, POINT p) {
    // The right and bottom edges are outside: a rectangle from 0 to 10 holds 9 but not 10.
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom ? TRUE : FALSE;
}

BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
    // Each coordinate is cut to 16 bits below, so 40000 is stored as -25536.
    if (!r) return FALSE;
    *r = RECT{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
              static_cast<int16_t>(bottom)};
    return TRUE;
}

BOOL OffsetRect(RECT* r, int dx, int dy) {
    if (!r) return FALSE;
    return SetRect(r, r->left + dx, r->top + dy, r->right + dx, r->bottom + dy);
}

BOOL InflateRect(RECT* r, int dx, int dy) {
    if (!r) return FALSE;
    // Negative amounts shrink the rectangle and can take right below left, which IsRectEmpty
    // counts as empty.
    return SetRect(r, r->left - dx, r->top - dy, r->right + dx, r->bottom + dy);
}

BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top ? TRUE : FALSE; }

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
    if (!out || !a || !b) return FALSE;
    // Worked out in a local, so out may be the same rectangle as a or b. Rectangles that only
    // touch, 0..10 and 10..20, give left 10 and right 10, which is empty.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *out = RECT{};
        return FALSE;
    }
    *out = r;
    return TRUE;
}

BOOL MessageBeep(UINT) {
    display::CurrentDisplay().Beep();
    return TRUE;
}
