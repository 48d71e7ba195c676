// Exact integer arithmetic of the MFD analysers.
#include "mfd/MFDBigInteger.h"

#include <climits>

#include "crypto/ll_bin.h"

namespace {

constexpr uint16_t WORDS = STMFDBIGINTEGER::WORDS;
constexpr int WORD_BITS = 16;
constexpr long long SPLIT_SCALE = 1000000000000000LL;  // 10^15
constexpr long long PERCENT_SCALE = 10000;              // 100.00 %

bool bIsZero(const STMFDBIGINTEGER& x) { return ll_binary_is_zero(x.awMagnitude, WORDS) == 1; }

// The magnitude as a 64-bit number when it is at most `limit`.
bool bMagnitudeUpTo(const STMFDBIGINTEGER& x, unsigned long long limit, unsigned long long* out) {
    constexpr int LOW_WORDS = 64 / WORD_BITS;
    for (int i = LOW_WORDS; i < WORDS; ++i)
        if (x.awMagnitude[i] != 0) return false;
    unsigned long long value = 0;
    for (int i = LOW_WORDS - 1; i >= 0; --i) value = value << WORD_BITS | x.awMagnitude[i];
    if (value > limit) return false;
    *out = value;
    return true;
}

// The 64-bit number of x, or 0 when it does not fit.
long long llToI64(const STMFDBIGINTEGER& x) {
    if (x.bOverflow) return 0;
    const unsigned long long limit = x.bNegative ? 1ULL << 63 : static_cast<unsigned long long>(LLONG_MAX);
    unsigned long long magnitude = 0;
    if (!bMagnitudeUpTo(x, limit, &magnitude)) return 0;
    return x.bNegative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
}

}  // namespace

STMFDBIGINTEGER I64ToBi(long long value) {
    STMFDBIGINTEGER x{};
    x.bNegative = value < 0;
    unsigned long long magnitude = x.bNegative ? 0 - static_cast<unsigned long long>(value)
                                               : static_cast<unsigned long long>(value);
    for (int i = 0; magnitude != 0; ++i, magnitude >>= WORD_BITS)
        x.awMagnitude[i] = static_cast<uint16_t>(magnitude & 0xFFFF);
    return x;
}

STMFDBIGINTEGER BiMul(const STMFDBIGINTEGER& a, const STMFDBIGINTEGER& b) {
    uint16_t product[2 * WORDS] = {};
    ll_binary_mul(product, a.awMagnitude, WORDS, b.awMagnitude, WORDS);
    STMFDBIGINTEGER x{};
    x.bOverflow = a.bOverflow || b.bOverflow || !ll_binary_is_zero(product + WORDS, WORDS);
    ll_binary_copy(x.awMagnitude, product, WORDS);
    x.bNegative = a.bNegative != b.bNegative && !bIsZero(x);
    return x;
}

STMFDBIGINTEGER BiDiv(const STMFDBIGINTEGER& x, const STMFDBIGINTEGER& d) {
    STMFDBIGINTEGER q{};
    if (bIsZero(d)) return q;
    uint16_t remainder[WORDS];
    ll_binary_div(x.awMagnitude, WORDS, d.awMagnitude, WORDS, q.awMagnitude, remainder);
    q.bOverflow = x.bOverflow || d.bOverflow;
    q.bNegative = x.bNegative != d.bNegative && !bIsZero(q);
    return q;
}

long long BiToI64Trunc(const STMFDBIGINTEGER& x, const STMFDBIGINTEGER& d) { return llToI64(BiDiv(x, d)); }

long long llMulDivTrunc(long long a, long long b, long long d) {
    return BiToI64Trunc(BiMul(I64ToBi(a), I64ToBi(b)), I64ToBi(d));
}

long long llMulMulDivTrunc(long long a, long long b, long long c, long long d) {
    return BiToI64Trunc(BiMul(BiMul(I64ToBi(a), I64ToBi(b)), I64ToBi(c)), I64ToBi(d));
}

STMFDBIGINTEGER biAdjustmentRatio(long long adjust, long long base, long long percent) {
    const STMFDBIGINTEGER scale = I64ToBi(SPLIT_SCALE);
    if (percent != 0) return BiDiv(BiMul(I64ToBi(percent), scale), I64ToBi(PERCENT_SCALE));
    return BiDiv(BiMul(I64ToBi(adjust), scale), I64ToBi(base));
}

long long llShareOf(const STMFDBIGINTEGER& ratio, long long amount) {
    return BiToI64Trunc(BiMul(ratio, I64ToBi(amount)), I64ToBi(SPLIT_SCALE));
}
