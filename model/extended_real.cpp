// SPDX-License-Identifier: MIT
// Exact integer arithmetic behind the software line slope: a 128-bit limb integer, and rounding to a
// 64-bit significand with ties to even. The long double version needs no code here.
#include "model/extended_real.h"

#include <bit>

namespace xreal {
namespace {

constexpr int FRACTION_BITS = 80;   // the software slope's unit is 2^-80

// Rounds magnitude to 64 significant bits, nearest, ties to even. sticky tells that the exact value lies
// a little above magnitude (nonzero bits below its last one); callers keep at least 65 bits when it does.
TWide RoundSignificand(TWide magnitude, bool sticky) {
    int length = magnitude.BitLength();
    if (length <= 64) return magnitude;
    int shift = length - 64;
    bool roundBit = magnitude.Bit(shift - 1);
    bool below = sticky || magnitude.AnyBelow(shift - 1);
    magnitude.ShiftRight(shift);
    if (roundBit && (below || magnitude.Bit(0)))
        magnitude.AddOne();   // a carry into bit 64 gives a power of two, still exact
    magnitude.ShiftLeft(shift);
    return magnitude;
}

}   // namespace

TWide TWide::FromShifted(uint32_t value, int shift) {
    TWide wide{{value, 0, 0, 0}};
    wide.ShiftLeft(shift);
    return wide;
}

int TWide::BitLength() const {
    for (int limb = 3; limb >= 0; --limb) {
        if (Limb[limb] != 0) return limb * 32 + std::bit_width(Limb[limb]);
    }
    return 0;
}

bool TWide::Bit(int index) const { return Limb[index / 32] >> (index % 32) & 1; }

bool TWide::AnyBelow(int index) const {
    for (int limb = 0; limb < index / 32; ++limb) {
        if (Limb[limb] != 0) return true;
    }
    uint32_t mask = (uint32_t{1} << (index % 32)) - 1;
    return (Limb[index / 32] & mask) != 0;
}

uint32_t TWide::DivSmall(uint32_t divisor) {
    uint64_t remainder = 0;
    for (int limb = 3; limb >= 0; --limb) {
        uint64_t current = remainder << 32 | Limb[limb];
        Limb[limb] = static_cast<uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    return static_cast<uint32_t>(remainder);
}

void TWide::MulSmall(uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t& limb : Limb) {
        uint64_t current = uint64_t{limb} * factor + carry;
        limb = static_cast<uint32_t>(current);
        carry = current >> 32;
    }
}

void TWide::ShiftRight(int count) {
    int words = count / 32, bits = count % 32;
    TWide shifted{};
    for (int limb = 0; limb + words < 4; ++limb) {
        uint32_t low = Limb[limb + words];
        uint32_t high = limb + words + 1 < 4 ? Limb[limb + words + 1] : 0;
        shifted.Limb[limb] = bits == 0 ? low : (low >> bits | high << (32 - bits));
    }
    *this = shifted;
}

void TWide::ShiftLeft(int count) {
    int words = count / 32, bits = count % 32;
    TWide shifted{};
    for (int limb = 3; limb - words >= 0; --limb) {
        uint32_t high = Limb[limb - words];
        uint32_t low = limb - words - 1 >= 0 ? Limb[limb - words - 1] : 0;
        shifted.Limb[limb] = bits == 0 ? high : (high << bits | low >> (32 - bits));
    }
    *this = shifted;
}

void TWide::AddOne() {
    for (uint32_t& limb : Limb) {
        if (++limb != 0) return;
    }
}

bool operator<(const TWide& a, const TWide& b) {
    for (int limb = 3; limb >= 0; --limb) {
        if (a.Limb[limb] != b.Limb[limb]) return a.Limb[limb] < b.Limb[limb];
    }
    return false;
}

TWide operator+(const TWide& a, const TWide& b) {
    TWide sum{};
    uint64_t carry = 0;
    for (int limb = 0; limb < 4; ++limb) {
        uint64_t current = uint64_t{a.Limb[limb]} + b.Limb[limb] + carry;
        sum.Limb[limb] = static_cast<uint32_t>(current);
        carry = current >> 32;
    }
    return sum;
}

TWide operator-(const TWide& a, const TWide& b) {
    TWide difference{};
    int64_t borrow = 0;
    for (int limb = 0; limb < 4; ++limb) {
        int64_t current = int64_t{a.Limb[limb]} - b.Limb[limb] - borrow;
        borrow = current < 0 ? 1 : 0;
        difference.Limb[limb] = static_cast<uint32_t>(current + (borrow << 32));
    }
    return difference;
}

TSoftLineSlope::TSoftLineSlope(int32_t num, int32_t den) : Negative(num < 0) {
    uint32_t numMagnitude = static_cast<uint32_t>(num < 0 ? -num : num);
    Magnitude = TWide::FromShifted(numMagnitude, FRACTION_BITS);
    // |num/den| >= 2^-16 leaves at least 65 quotient bits, so the remainder can act as the sticky bit.
    uint32_t remainder = Magnitude.DivSmall(static_cast<uint32_t>(den));
    Magnitude = RoundSignificand(Magnitude, remainder != 0);
}

int16_t TSoftLineSlope::Coord(int32_t step, int16_t base) const {
    TWide product = Magnitude;
    product.MulSmall(static_cast<uint32_t>(step));
    product = RoundSignificand(product, false);

    bool baseNegative = base < 0;
    TWide baseMagnitude = TWide::FromShifted(static_cast<uint32_t>(baseNegative ? -base : base), FRACTION_BITS);
    TWide sum;
    bool sumNegative;
    if (Negative == baseNegative) {
        sum = product + baseMagnitude;
        sumNegative = Negative;
    } else if (baseMagnitude < product) {
        sum = product - baseMagnitude;
        sumNegative = Negative;
    } else {
        sum = baseMagnitude - product;
        sumNegative = baseNegative;
    }
    sum = RoundSignificand(sum, false);

    sum.ShiftRight(FRACTION_BITS);   // truncation toward zero of the magnitude
    int32_t whole = static_cast<int32_t>(sum.Limb[0]);
    return static_cast<int16_t>(sumNegative ? -whole : whole);
}

}   // namespace xreal
