// MulDiv rounding: the stored extents of the browser pane and symmetric halves.
#include "kernel/MulDiv.h"

#include <gtest/gtest.h>

#include <ostream>

#include <climits>

namespace {

struct MulDivCase {
    int number, numerator, denominator, expected;
    friend std::ostream& operator<<(std::ostream& out, const MulDivCase& c) {
        return out << c.number << "*" << c.numerator << "/" << c.denominator;
    }
};

class MulDivRounding : public testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivRounding, RoundsHalvesAwayFromZero) {
    const MulDivCase& c = GetParam();
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MulDivRounding,
    testing::Values(MulDivCase{300, 2540, 96, 7938},     // 7937.5
                    MulDivCase{345, 2540, 96, 9128},     // 9128.125
                    MulDivCase{-300, 2540, 96, -7938},   // -7937.5
                    MulDivCase{300, -2540, 96, -7938},   // sign from the numerator
                    MulDivCase{300, 2540, -96, -7938},   // sign from the divisor
                    MulDivCase{-300, -2540, -96, -7938}, // three negatives
                    MulDivCase{-11, 120, 96, -14},       // -13.75
                    MulDivCase{-11, 144, 96, -17},       // -16.5
                    MulDivCase{376, 16, 13, 463}, MulDivCase{281, 16, 13, 346},
                    MulDivCase{7938, 96, 2540, 300}, MulDivCase{9128, 96, 2540, 345},
                    MulDivCase{5, 1, 2, 3}, MulDivCase{-5, 1, 2, -3}, MulDivCase{7, 1, 3, 2},
                    MulDivCase{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, // 64-bit intermediate
                    MulDivCase{INT_MIN, 1, 1, INT_MIN}, MulDivCase{INT_MAX, 2, 1, -1}, // overflow
                    MulDivCase{1, 1, 0, -1}, MulDivCase{0, 5, 0, -1})); // zero divisor

} // namespace
