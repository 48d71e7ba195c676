// Exact integer arithmetic of the MFD analysers.
#include "mfd/MFDBigInteger.h"

#include <climits>

namespace {

// The members have 64 bits each, and this width sets the bit count used by the shift and bit tests
// below, for 4 x 64 = 256 bits in all.
constexpr int LIMBS = STMFDBIGINTEGER::LIMBS;
constexpr int LIMB_BITS = 64;
// Ratios are kept as fixed-point integers at this scale, so a ratio of 0.105 is held as
// 105000000000000.
constexpr long long SPLIT_SCALE = 1000000000000000LL;  // 10^15
// Percentages come in hundredths of a percent, so 10000 stands for the whole amount and 1050 for
// 10.50 %.
constexpr long long PERCENT_SCALE = 10000;              // 100.00 %

using Magnitude = uint64_t[LIMBS];

// The 128-bit product of two limbs, from their 32-bit halves.
void vMulLimbs(uint64_t a, uint64_t b, uint64_t* high, uint64_t* low) {
    // Splitting into 32-bit halves keeps each partial product within 64 bits.
    const uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32, bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const uint64_t ll = aLow * bLow, lh = aLow * bHigh, hl = aHigh * bLow, hh = aHigh * bHigh;
    // The high half of ll plus two 32-bit low halves stays below 3 x 2^32, so this sum cannot
    // wrap; its bits above 32 are carried into *high.
    const uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    *low = middle << 32 | (ll & 0xFFFFFFFFu);
    *high = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
}

bool bIsZero(const Magnitude m) {
    for (int i = 0; i < LIMBS; ++i)
        if (m[i] != 0) return false;
    return true;
}

// The limbs up to the highest that is not 0.
int iUsedLimbs(const Magnitude m) {
    int used = LIMBS;
    while (used > 0 && m[used - 1] == 0) --used;
    return used;
}

int iBitLength(const Magnitude m) {
    for (int i = LIMBS - 1; i >= 0; --i)
        if (m[i] != 0) return i * LIMB_BITS + LIMB_BITS - __builtin_clzll(m[i]);
    return 0;
}

bool bBit(const Magnitude m, int bit) { return (m[bit / LIMB_BITS] >> (bit % LIMB_BITS) & 1) != 0; }

int iCompare(const Magnitude a, const Magnitude b) {
    for (int i = LIMBS - 1; i >= 0; --i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

void vSubtract(Magnitude a, const Magnitude b) {
    uint64_t borrow = 0;
    for (int i = 0; i < LIMBS; ++i) {
        // A borrow goes out when a's limb is below b's, or equal to it with a borrow coming in;
        // the caller keeps a >= b, or the result wraps modulo 2^256.
        const uint64_t next = a[i] < b[i] || (a[i] == b[i] && borrow != 0) ? 1 : 0;
        a[i] = a[i] - b[i] - borrow;
        borrow = next;
    }
}

void vShiftLeftOne(Magnitude m, int lowBit) {
    // The top bit shifted out is lost, so vDivide reads it before each shift.
    for (int i = LIMBS - 1; i > 0; --i) m[i] = m[i] << 1 | m[i - 1] >> (LIMB_BITS - 1);
    m[0] = m[0] << 1 | static_cast<uint64_t>(lowBit);
}

// Long division, one quotient bit a step from the dividend's top bit: the
// remainder stays below the divisor, so it never passes 256 bits.
void vDivide(const Magnitude x, const Magnitude d, Magnitude quotient) {
    Magnitude remainder = {};
    for (int i = 0; i < LIMBS; ++i) quotient[i] = 0;
    // Example, 7 / 2: the remainder takes the bits 1, 1, 1 in turn as 1, then 3 less 2, then 3
    // less 2, which sets quotient bits 1 and 0 for a quotient of 3 and leaves a remainder of 1.
    for (int bit = iBitLength(x) - 1; bit >= 0; --bit) {
        // A top bit carried out means the true remainder is at least 2^256 and so above d; the
        // subtraction modulo 2^256 still leaves the right remainder.
        const bool carried = bBit(remainder, LIMBS * LIMB_BITS - 1);
        vShiftLeftOne(remainder, bBit(x, bit) ? 1 : 0);
        if (carried || iCompare(remainder, d) >= 0) {
            vSubtract(remainder, d);
            quotient[bit / LIMB_BITS] |= 1ULL << (bit % LIMB_BITS);
        }
    }
}

// The 64-bit number of x, or 0 when it does not fit.
long long llToI64(const STMFDBIGINTEGER& x) {
    if (x.bOverflow) return 0;
    for (int i = 1; i < LIMBS; ++i)
        if (x.aqwMagnitude[i] != 0) return 0;
    const uint64_t magnitude = x.aqwMagnitude[0];
    // The negative limit is 2^63 so that LLONG_MIN fits, and 0 - magnitude in unsigned arithmetic
    // gives its exact bits.
    const uint64_t limit = x.bNegative ? 1ULL << 63 : static_cast<uint64_t>(LLONG_MAX);
    if (magnitude > limit) return 0;
    return x.bNegative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
}

}  // namespace

STMFDBIGINTEGER I64ToBi(long long value) {
    STMFDBIGINTEGER x{};
    x.bNegative = value < 0;
    // Negating in unsigned arithmetic takes LLONG_MIN to 2^63 without a signed overflow.
    x.aqwMagnitude[0] = x.bNegative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return x;
}

STMFDBIGINTEGER BiMul(const STMFDBIGINTEGER& a, const STMFDBIGINTEGER& b) {
    uint64_t product[2 * LIMBS] = {};
    const int usedA = iUsedLimbs(a.aqwMagnitude);
    const int usedB = iUsedLimbs(b.aqwMagnitude);
    for (int i = 0; i < usedA; ++i) {
        uint64_t carry = 0;
        for (int j = 0; j < usedB; ++j) {
            uint64_t high = 0;
            uint64_t low = 0;
            vMulLimbs(a.aqwMagnitude[i], b.aqwMagnitude[j], &high, &low);
            low += carry;
            high += low < carry ? 1 : 0;
            product[i + j] += low;
            high += product[i + j] < low ? 1 : 0;
            carry = high;
        }
        // No earlier row has written slot i + usedB yet, so this carry is assigned rather than
        // added.
        product[i + usedB] = carry;
    }
    STMFDBIGINTEGER x{};
    x.bOverflow = a.bOverflow || b.bOverflow;
    for (int i = 0; i < LIMBS; ++i) {
        x.aqwMagnitude[i] = product[i];
        // Any non-zero limb above the lowest four means the product needs more than 256 bits.
        x.bOverflow = x.bOverflow || product[i + LIMBS] != 0;
    }
    // A zero product is never negative, whatever the signs.
    x.bNegative = a.bNegative != b.bNegative && !bIsZero(x.aqwMagnitude);
    return x;
}

STMFDBIGINTEGER BiDiv(const STMFDBIGINTEGER& x, const STMFDBIGINTEGER& d) {
    STMFDBIGINTEGER q{};
    if (bIsZero(d.aqwMagnitude)) return q;
    vDivide(x.aqwMagnitude, d.aqwMagnitude, q.aqwMagnitude);
    q.bOverflow = x.bOverflow || d.bOverflow;
    // As in BiMul, a zero quotient drops the sign.
    q.bNegative = x.bNegative != d.bNegative && !bIsZero(q.aqwMagnitude);
    return q;
}

long long BiToI64Trunc(const STMFDBIGINTEGER& x, const STMFDBIGINTEGER& d) { return llToI64(BiDiv(x, d)); }

long long llMulDivTrunc(long long a, long long b, long long d) {
    // Most products fit in 64 bits: they need no wider arithmetic.
    long long product = 0;
    // A zero divisor and LLONG_MIN / -1 take the wide path, where the first gives 0 and the second
    // gives 0 because 2^63 does not fit; 3000000000 x 4000000000 overflows 64 bits and goes the
    // same way.
    if (d != 0 && !__builtin_mul_overflow(a, b, &product) && !(product == LLONG_MIN && d == -1)) return product / d;
    return BiToI64Trunc(BiMul(I64ToBi(a), I64ToBi(b)), I64ToBi(d));
}

long long llMulMulDivTrunc(long long a, long long b, long long c, long long d) {
    // Three 64-bit factors need at most 192 bits, so the product here never overflows.
    return BiToI64Trunc(BiMul(BiMul(I64ToBi(a), I64ToBi(b)), I64ToBi(c)), I64ToBi(d));
}

STMFDBIGINTEGER biAdjustmentRatio(long long adjust, long long base, long long percent) {
    // Most ratios are worked out in 64 bits; a divisor of 0 gives 0 as below.
    const long long numerator = percent != 0 ? percent : adjust;
    const long long divisor = percent != 0 ? PERCENT_SCALE : base;
    long long scaled = 0;
    // The narrow path works the same ratio as the wide one when numerator x 10^15 fits in 64 bits.
    if (!__builtin_mul_overflow(numerator, SPLIT_SCALE, &scaled) && divisor != -1)
        return divisor == 0 ? STMFDBIGINTEGER{} : I64ToBi(scaled / divisor);
    const STMFDBIGINTEGER scale = I64ToBi(SPLIT_SCALE);
    if (percent != 0) return BiDiv(BiMul(I64ToBi(percent), scale), I64ToBi(PERCENT_SCALE));
    return BiDiv(BiMul(I64ToBi(adjust), scale), I64ToBi(base));
}

long long llShareOf(const STMFDBIGINTEGER& ratio, long long amount) {
    // Most ratios fit in 64 bits: their shares take the narrow path first.
    if (!ratio.bOverflow && iUsedLimbs(ratio.aqwMagnitude) <= 1 && ratio.aqwMagnitude[0] <= LLONG_MAX) {
        const long long magnitude = static_cast<long long>(ratio.aqwMagnitude[0]);
        return llMulDivTrunc(ratio.bNegative ? -magnitude : magnitude, amount, SPLIT_SCALE);
    }
    return BiToI64Trunc(BiMul(ratio, I64ToBi(amount)), I64ToBi(SPLIT_SCALE));
}
