// SPDX-License-Identifier: MIT
// Conversion between code page 932 and UTF-8 at the display boundary, with glibc iconv ("CP932"). The
// two converters stay open for the run: opening one reads converter files, and a conversion must not
// fail later because the program's file descriptors are all in use by then.
#include "platform/user/encoding.h"

#include <iconv.h>

#include <cerrno>

namespace user {

namespace {

const iconv_t NOT_OPEN = reinterpret_cast<iconv_t>(-1);

struct TConverter {
    const char* To;
    const char* From;
    iconv_t Cd = NOT_OPEN;
};

TConverter toUtf8{"UTF-8", "CP932"};
TConverter toCp932{"CP932", "UTF-8"};

// The converter, opened at its first use if not before; ready for a new text.
iconv_t Ready(TConverter& c) {
    if (c.Cd == NOT_OPEN) c.Cd = iconv_open(c.To, c.From);
    if (c.Cd != NOT_OPEN) iconv(c.Cd, nullptr, nullptr, nullptr, nullptr);
    return c.Cd;
}

// Converts as far as possible; on a byte sequence that does not convert, calls onBad and goes on after it
// (skipping `skip` bytes), or stops if onBad answers false.
template <class OnBad>
bool Convert(TConverter& converter, const std::string& in, std::string& out, OnBad onBad) {
    iconv_t cd = Ready(converter);
    if (cd == NOT_OPEN) return false;
    out.clear();
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    bool ok = true;
    while (left > 0) {
        char buffer[256];
        char* dst = buffer;
        size_t room = sizeof buffer;
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, dst - buffer);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            if (!onBad(out)) {
                ok = false;
                break;
            }
            ++src;   // past the byte that did not convert
            --left;
        }
    }
    return ok;
}

}   // namespace

bool OpenConverters() { return Ready(toUtf8) != NOT_OPEN && Ready(toCp932) != NOT_OPEN; }

std::string ToUtf8(const std::string& cp932) {
    std::string out;
    Convert(toUtf8, cp932, out, [](std::string& o) {
        o += "\xEF\xBF\xBD";
        return true;
    });
    return out;
}

bool ToCp932(const std::string& utf8, std::string& cp932) {
    return Convert(toCp932, utf8, cp932, [](std::string&) { return false; });
}

}   // namespace user
