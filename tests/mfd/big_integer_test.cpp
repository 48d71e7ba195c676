// The analyser's exact integer arithmetic: products far beyond 64 bits,
// truncation toward zero, a zero divisor, results that do not fit.
#include <gtest/gtest.h>

#include <climits>

#include "mfd/MFDBigInteger.h"

namespace {

constexpr long long E18 = 1000000000000000000LL;

TEST(MfdBigInteger, ProductsDividedExactly) {
    const struct {
        long long a, b, d, expected;
    } cases[] = {
        {1999, 1000, 10000, 199},        // 10.00 % of 19.99
        {-7, 3, 2, -10},                 // toward zero
        {7, -3, -2, 10},
        {LLONG_MAX, LLONG_MAX, LLONG_MAX, LLONG_MAX},  // a product of 126 bits
        {E18, E18, E18, E18},
        {LLONG_MIN, 1, 1, LLONG_MIN},
        {5, 5, 0, 0},                    // a zero divisor
        {LLONG_MAX, 4, 2, 0},            // a quotient beyond 64 bits
        {LLONG_MIN, 1, -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(llMulDivTrunc(c.a, c.b, c.d), c.expected) << c.a << " " << c.b << " " << c.d;
    // Three factors: 10^18 x 10^18 x 9 / 10^18, and 10^54 / 10^18, too large.
    EXPECT_EQ(llMulMulDivTrunc(E18, E18, 9, E18), 9 * E18);
    EXPECT_EQ(llMulMulDivTrunc(E18, E18, E18, E18), 0);
    EXPECT_EQ(llMulMulDivTrunc(LLONG_MAX, LLONG_MAX, LLONG_MAX, 0), 0);
    // 0.50 kg at 1.500 with 2 and 3 decimals: 0.75.
    EXPECT_EQ(llMulMulDivTrunc(50, 1500, 100, 100 * 1000), 75);
}

TEST(MfdBigInteger, RatiosAndShares) {
    const STMFDBIGINTEGER one = I64ToBi(1);
    // 10.00 of 30.00 at the scale of 10^15, truncated; 10.00 % is 10^14.
    EXPECT_EQ(BiToI64Trunc(biAdjustmentRatio(1000, 3000, 0), one), 333333333333333LL);
    EXPECT_EQ(BiToI64Trunc(biAdjustmentRatio(1000, 3000, 1000), one), 100000000000000LL);
    EXPECT_EQ(BiToI64Trunc(biAdjustmentRatio(1000, 0, 0), one), 0);
    EXPECT_EQ(llShareOf(biAdjustmentRatio(1000, 3000, 0), 3000), 999);
    EXPECT_EQ(llShareOf(biAdjustmentRatio(1000, 3000, 1000), 1999), 199);
    // Shares truncate toward zero; a product past 64 bits is still exact.
    EXPECT_EQ(llShareOf(biAdjustmentRatio(1000, 3000, 0), -3000), -999);
    EXPECT_EQ(llShareOf(biAdjustmentRatio(-1000, 3000, 0), 3000), -999);
    EXPECT_EQ(llShareOf(biAdjustmentRatio(1000, 3000, 0), 100000), 33333);
    // A ratio of 10^33 (an adjustment of 10^18 on a base of 1): the share of
    // 3 is exact, that of 10^18 does not fit.
    const STMFDBIGINTEGER huge = biAdjustmentRatio(E18, 1, 0);
    EXPECT_EQ(llShareOf(huge, 3), 3 * E18);
    EXPECT_EQ(llShareOf(huge, E18), 0);
    // A product beyond 256 bits is marked and converts to 0.
    const STMFDBIGINTEGER big = BiMul(BiMul(I64ToBi(LLONG_MAX), I64ToBi(LLONG_MAX)), BiMul(huge, huge));
    EXPECT_TRUE(big.bOverflow);
    EXPECT_EQ(BiToI64Trunc(big, BiMul(big, one)), 0);
}

}  // namespace
