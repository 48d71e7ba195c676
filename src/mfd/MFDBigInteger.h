// Exact integer arithmetic of the MFD analysers: signed integers of 256
// bits, wide enough for any product of three 64-bit numbers, so that the
// pro-rata split of subtotal adjustments and every percentage of an amount
// are computed without a 64-bit overflow and truncated toward zero. The
// arithmetic is the analyser's own, in 64-bit limbs: nothing here throws or
// allocates, and a zero divisor is never divided by: its quotient is 0.
#pragma once

#include <cstdint>

struct STMFDBIGINTEGER {
    static constexpr int LIMBS = 4;
    bool bNegative;
    // A result that could not be held in 256 bits; it converts to 0.
    bool bOverflow;
    uint64_t aqwMagnitude[LIMBS];  // limb 0 least significant
};

// The big integer of a 64-bit number.
STMFDBIGINTEGER I64ToBi(long long value);
// The exact product (overflow marked when it passes 256 bits).
STMFDBIGINTEGER BiMul(const STMFDBIGINTEGER& a, const STMFDBIGINTEGER& b);
// The quotient truncated toward zero; 0 when the divisor is 0.
STMFDBIGINTEGER BiDiv(const STMFDBIGINTEGER& x, const STMFDBIGINTEGER& d);
// x divided by d, truncated toward zero, as a 64-bit number; 0 when d is 0
// or the quotient does not fit in 64 bits.
long long BiToI64Trunc(const STMFDBIGINTEGER& x, const STMFDBIGINTEGER& d);

// a x b / d and a x b x c / d, exact and truncated toward zero; 0 when d is
// 0 or the result does not fit in 64 bits.
long long llMulDivTrunc(long long a, long long b, long long d);
long long llMulMulDivTrunc(long long a, long long b, long long c, long long d);

// The ratio of a subtotal adjustment at the scale of 10^15: adjust x 10^15 /
// base, or, when percent is not 0, percent x 10^15 / 10,000 (percent in
// hundredths of a percent). A base of 0 gives the ratio 0.
STMFDBIGINTEGER biAdjustmentRatio(long long adjust, long long base, long long percent);
// The share of an amount under a ratio: ratio x amount / 10^15, truncated
// toward zero; 0 when it does not fit in 64 bits.
long long llShareOf(const STMFDBIGINTEGER& ratio, long long amount);
