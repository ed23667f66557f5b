// SPDX-License-Identifier: MIT
// The invariant check shared by every fuzz target body. A body reports a broken invariant through
// FuzzFail; the libFuzzer driver aborts on it (a crash with the input saved), the corpus replay in the
// test suite turns it into a test failure and carries on with the next file.
#pragma once

#include <cstddef>
#include <cstdint>

void FuzzFail(const char* what, const char* file, int line);

#define FUZZ_CHECK(cond)                                  \
    do {                                                  \
        if (!(cond)) FuzzFail(#cond, __FILE__, __LINE__); \
    } while (0)

// A little-endian reader over the fuzz input: past the end every read answers 0 and Done() turns true.
class TFuzzInput {
public:
    TFuzzInput(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool Done() const { return pos >= size; }
    uint8_t Byte() { return pos < size ? data[pos++] : 0; }
    int16_t Int16() {
        uint16_t lo = Byte();
        uint16_t hi = Byte();
        return static_cast<int16_t>(lo | (hi << 8));
    }

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};
