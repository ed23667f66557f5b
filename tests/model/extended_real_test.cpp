// SPDX-License-Identifier: MIT
// The software 64-bit-significand line arithmetic against hand-checked roundings and, on a processor with
// the 80-bit extended format, against long double over many slopes, steps and anchors.
#include <gtest/gtest.h>

#include <random>

#include "model/extended_real.h"
#include "model/rasterisers.h"
#include "plot_recorder.h"

namespace {

// Results worked out with exact fractions: exact values, truncation of halves, and slopes whose rounding
// leaves a product a hair below a whole number, or a sum that rounds the hair away.
TEST(LineSlope, KnownRoundings) {
    struct Case {
        int32_t Num, Den, Step;
        int16_t Base, Expected;
    };
    const Case exact[] = {
        {0, 5, 3, -7, -7},               // slope zero
        {1, 1, 65535, -32768, 32767},    // slope 1, every value exact
        {-1, 1, 65535, 32767, -32768},   // slope -1
        {1, 2, 7, 0, 3},                 // 3.5 truncates to 3
        {-1, 2, 7, 0, -3},
        {-1, 2, 9, 4, 0},               // -0.5 truncates to 0
        {3, 4, 65535, -32768, 16383},   // 49151.25 - 32768
        {1, 3, 3, 0, 1},                // 1/3 rounds up: 3 * q rounds to 1
        {15, 21, 21, 0, 14},            // 15/21 rounds down: 21 * q stays a hair below 15
        {-15, 21, 21, 0, -14},
        {13, 23, 23, 0, 12},
        {15, 21, 21, 1, 15},
        {15, 21, 21, -14, 0},     // a hair below 1
        {15, 21, 21, 100, 115},   // the sum's rounding swallows the hair
        {13, 23, 23, 24, 37},
        {-13, 23, 23, -24, -37},
    };
    for (const Case& c : exact) {
        SCOPED_TRACE(testing::Message() << c.Num << "/" << c.Den << " * " << c.Step << " + " << c.Base);
        EXPECT_EQ(xreal::TSoftLineSlope(c.Num, c.Den).Coord(c.Step, c.Base), c.Expected) << "soft";
#if KIVREL_NATIVE_EXTENDED
        EXPECT_EQ(xreal::TNativeLineSlope(c.Num, c.Den).Coord(c.Step, c.Base), c.Expected) << "native";
#endif
    }
}

#if KIVREL_NATIVE_EXTENDED

TEST(SoftLineSlope, MatchesLongDoubleOnEverySmallSlope) {
    const int16_t bases[] = {-60, -1, 0, 1, 24, 39, 100};
    for (int32_t den = 1; den <= 128; ++den) {
        for (int32_t num = -den; num <= den; ++num) {
            xreal::TSoftLineSlope soft(num, den);
            xreal::TNativeLineSlope native(num, den);
            for (int32_t step = 0; step <= den; ++step) {
                for (int16_t base : bases) {
                    ASSERT_EQ(soft.Coord(step, base), native.Coord(step, base))
                        << num << "/" << den << " * " << step << " + " << base;
                }
            }
        }
    }
}

TEST(SoftLineSlope, MatchesLongDoubleOverTheWholeRange) {
    std::mt19937 random(20261220);
    std::uniform_int_distribution<int32_t> denominators(1, 65535);
    std::uniform_int_distribution<int32_t> bases(-32768, 32767);
    for (int sample = 0; sample < 300000; ++sample) {
        int32_t den = denominators(random);
        int32_t num = std::uniform_int_distribution<int32_t>(-den, den)(random);
        int32_t step = std::uniform_int_distribution<int32_t>(0, den)(random);
        auto base = static_cast<int16_t>(bases(random));
        xreal::TSoftLineSlope soft(num, den);
        xreal::TNativeLineSlope native(num, den);
        ASSERT_EQ(soft.Coord(step, base), native.Coord(step, base))
            << num << "/" << den << " * " << step << " + " << base;
    }
}

// Every denominator, with the slopes nearest zero and nearest one: the flattest slopes keep the fewest
// spare quotient bits, so their rounding needs the division's remainder. Step den makes the exact value
// whole, where a slope rounded the wrong way flips the truncation.
TEST(SoftLineSlope, MatchesLongDoubleOnEveryDenominator) {
    const int16_t bases[] = {0, 5, -5, 24};
    for (int32_t den = 1; den <= 65535; ++den) {
        const int32_t nums[] = {1, -1, 2, -3, den - 1, 1 - den};
        const int32_t steps[] = {1, den / 2, den - 1, den};
        for (int32_t num : nums) {
            xreal::TSoftLineSlope soft(num, den);
            xreal::TNativeLineSlope native(num, den);
            for (int32_t step : steps) {
                for (int16_t base : bases) {
                    ASSERT_EQ(soft.Coord(step, base), native.Coord(step, base))
                        << num << "/" << den << " * " << step << " + " << base;
                }
            }
        }
    }
}

// Whole lines, both arithmetics, every end cell in -60..100 from a few anchors.
TEST(SoftLineSlope, WholeLinesMatchLongDouble) {
    const CellXY anchors[] = {{0, 0}, {39, 24}, {17, 9}, {-60, 100}};
    TPlotRecorder soft, native;
    for (auto [x0, y0] : anchors) {
        for (int x1 = -60; x1 <= 100; ++x1) {
            for (int y1 = -60; y1 <= 100; ++y1) {
                soft.Cells.clear();
                native.Cells.clear();
                auto a = static_cast<int16_t>(x0), b = static_cast<int16_t>(y0);
                auto c = static_cast<int16_t>(x1), d = static_cast<int16_t>(y1);
                PlotLineSoft(a, b, c, d, soft.Fn());
                PlotLineNative(a, b, c, d, native.Fn());
                ASSERT_EQ(soft.Cells, native.Cells) << x0 << "," << y0 << " - " << x1 << "," << y1;
            }
        }
    }
}

#endif

}   // namespace
