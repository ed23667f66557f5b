// SPDX-License-Identifier: MIT
// Conversion between code page 932 and UTF-8 at the display boundary, with glibc iconv ("CP932").
#include <iconv.h>

#include <cerrno>

#include "platform/user/window_state.h"

namespace user {

namespace {

// Converts as far as possible; on a byte sequence that does not convert, calls onBad and goes on after it
// (skipping `skip` bytes), or stops if onBad answers false.
template <class OnBad>
bool Convert(const char* to, const char* from, const std::string& in, std::string& out, OnBad onBad) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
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
    iconv_close(cd);
    return ok;
}

}   // namespace

std::string ToUtf8(const std::string& cp932) {
    std::string out;
    Convert("UTF-8", "CP932", cp932, out, [](std::string& o) {
        o += "\xEF\xBF\xBD";
        return true;
    });
    return out;
}

bool ToCp932(const std::string& utf8, std::string& cp932) {
    return Convert("CP932", "UTF-8", utf8, cp932, [](std::string&) { return false; });
}

}   // namespace user
