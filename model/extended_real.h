// SPDX-License-Identifier: MIT
// The real arithmetic of straight lines: the slope num/den, its product with a step number and the sum with
// the anchor's coordinate, each rounded to a 64-bit significand (nearest, ties to even), then truncated
// toward zero. Two equal implementations: the processor's 80-bit long double where there is one, and exact
// integer arithmetic everywhere. Not a general floating-point type: only what a line needs.
#pragma once

#include <cfloat>
#include <cstdint>

#if LDBL_MANT_DIG == 64
#define KIVREL_NATIVE_EXTENDED 1
#else
#define KIVREL_NATIVE_EXTENDED 0
#endif

namespace xreal {

// An unsigned 128-bit integer in four 32-bit limbs, least significant first; portable to any target.
struct TWide {
    uint32_t Limb[4];

    static TWide FromShifted(uint32_t value, int shift);
    int BitLength() const;
    bool Bit(int index) const;
    bool AnyBelow(int index) const;        // any bit set below bit index
    uint32_t DivSmall(uint32_t divisor);   // divides in place by a divisor below 2^32, answers the remainder
    void MulSmall(uint32_t factor);        // the product must fit in 128 bits
    void ShiftRight(int count);
    void ShiftLeft(int count);
    void AddOne();
    friend bool operator<(const TWide& a, const TWide& b);
    friend TWide operator+(const TWide& a, const TWide& b);
    friend TWide operator-(const TWide& a, const TWide& b);   // a >= b
};

// The software slope: values are held exactly as sign and magnitude in units of 2^-80, which holds every
// value a line can produce (|slope| >= 2^-16 when not zero, every magnitude below 2^17).
class TSoftLineSlope {
public:
    // 0 <= |num| <= den <= 65535: the slope is num/den rounded to a 64-bit significand.
    TSoftLineSlope(int32_t num, int32_t den);
    // T(round(round(slope * step) + base)), for 0 <= step <= 65535.
    int16_t Coord(int32_t step, int16_t base) const;

private:
    bool Negative;
    TWide Magnitude;
};

#if KIVREL_NATIVE_EXTENDED
// The same arithmetic done by the processor's 80-bit extended format.
class TNativeLineSlope {
public:
    TNativeLineSlope(int32_t num, int32_t den)
        : Slope(static_cast<long double>(num) / static_cast<long double>(den)) {}
    int16_t Coord(int32_t step, int16_t base) const {
        long double product = Slope * static_cast<long double>(step);
        long double sum = product + static_cast<long double>(base);
        return static_cast<int16_t>(static_cast<int32_t>(sum));
    }

private:
    long double Slope;
};
using TLineSlope = TNativeLineSlope;
#else
using TLineSlope = TSoftLineSlope;
#endif

}   // namespace xreal
