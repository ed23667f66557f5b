// SPDX-License-Identifier: MIT
// The generated code page 932 tables convert exactly as glibc's iconv does (the window layer's
// conversion on the desktop), in both directions: every byte and byte pair, every code point, and
// random mixtures of good and bad bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/cp932/cp932_table.h"
#include "platform/user/window_state.h"

namespace {

std::string Hex(const std::string& s) {
    std::string out;
    char b[4];
    // Reading each byte as unsigned keeps values from 0x80 up at two digits; the buffer holds
    // exactly those, the space and the terminator.
    for (unsigned char c : s) std::snprintf(b, sizeof b, "%02X ", c), out += b;
    return out;
}

TEST(Cp932Table, EveryByteAndPairDecodesAsIconvDoes) {
    for (int a = 0; a < 256; ++a) {
        // Built by length, so that the zero byte is converted too and does not end the string.
        const std::string one(1, static_cast<char>(a));
        ASSERT_EQ(cp932::ToUtf8(one), user::ToUtf8(one)) << Hex(one);
        // All 256 second bytes follow every first byte, including first bytes that are complete
        // characters or not valid at all.
        for (int b = 0; b < 256; ++b) {
            const std::string two{static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(cp932::ToUtf8(two), user::ToUtf8(two)) << Hex(two);
        }
    }
}

// Writes one to four bytes according to the size of the code point; U+2605, for example, becomes
// E2 98 85. Surrogates are not checked for, so the caller has to leave them out.
void AppendUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | cp >> 6), s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | cp >> 12), s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | cp >> 18), s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F)), s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

TEST(Cp932Table, EveryCodePointEncodesAsIconvDoes) {
    for (uint32_t cp = 1; cp <= 0x10FFFF; ++cp) {
        // Surrogates have no valid UTF-8 form; the mixed test below feeds such a sequence as
        // broken input.
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::string utf8, fromTable, fromIconv;
        AppendUtf8(utf8, cp);
        const bool table = cp932::FromUtf8(utf8, fromTable);
        // Both converters must agree on whether the character can be converted at all; the bytes
        // are compared only when it can.
        ASSERT_EQ(table, user::ToCp932(utf8, fromIconv)) << "U+" << std::hex << cp;
        if (table) {
            ASSERT_EQ(fromTable, fromIconv) << "U+" << std::hex << cp;
        }
    }
}

// Picture text, broken sequences of both encodings (cut pairs, bad trails, stray continuation bytes,
// overlong forms, surrogates, code points past U+10FFFF) and plain noise, in random mixtures.
TEST(Cp932Table, MixedTextConvertsAsIconvDoes) {
    // The zero byte is given as a counted string, since a literal would end before it.
    const std::string pieces[] = {
        "\x81\x9C",
        "\x84\xAA",
        "\x87\x40",
        "\xFA\x40",
        "\xED\x40",
        "\x81",
        "\x84",
        "\xFC",
        "\x80",
        "\xA0",
        "\xFD",
        "\xFF",
        "\xB1",
        "\\",
        "~",
        "a",
        "\r\n",
        std::string(1, '\0'),
        "\x81\x7F",
        "\x85\x40",
        "\xE2\x97\x8F",
        "\xE2\x94\x81",
        "\xE2\x98\x85",
        "\xC0\x80",
        "\xED\xA0\x80",
        "\xF4\x90\x80\x80",
        "\xE3\x81",
        "\xBF",
        "\xF0\x9F\x98\x80",
        "\xEF\xBF\xBD",
        "\xC3\xA9",
        "\xE6\x97\xA5",
    };
    // A fixed seed repeats the same sequence on every run, so a failure can be reproduced.
    std::mt19937 random(932);
    std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(1, 8), noise(0, 255);
    for (int n = 0; n < 200000; ++n) {
        std::string s;
        // Every fourth round (n = 3, 7, 11 and so on) is built from random bytes, the others from
        // the pieces above; each has one to eight parts.
        for (int k = length(random); k > 0; --k)
            s += n % 4 == 3 ? std::string(1, static_cast<char>(noise(random))) : pieces[pick(random)];
        ASSERT_EQ(cp932::ToUtf8(s), user::ToUtf8(s)) << Hex(s);
        std::string fromTable, fromIconv;
        // The same bytes are now read as UTF-8, so each mixture tests both directions, usually as
        // bad input for at least one.
        const bool table = cp932::FromUtf8(s, fromTable);
        ASSERT_EQ(table, user::ToCp932(s, fromIconv)) << Hex(s);
        if (table) {
            ASSERT_EQ(fromTable, fromIconv) << Hex(s);
        }
    }
}

}   // namespace
