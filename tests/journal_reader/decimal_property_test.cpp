// The journal's decimal arithmetic against an exact reference: random valid
// numbers of every size go through addition, subtraction, multiplication
// and division (truncated and rounded to every place count) and rounding,
// for both generations' rounding, and each result and error code is
// compared with the same rule worked out on unbounded integers (products
// beyond 96 bits included). Packed fields are read within their length only
// and give back what was packed.
#include <gtest/gtest.h>

#include <BigIntegerLibrary.hh>
#include <cstring>
#include <random>
#include <vector>

#include "journal/binary.h"

using namespace ejfw;

namespace {

// Builds 10^n by repeated multiplication, so n = 0 gives 1. Every power used here is small, so the
// loop stays cheap.
BigUnsigned TenPower(unsigned n) {
    BigUnsigned power(1u);
    for (unsigned i = 0; i < n; ++i) power = power * BigUnsigned(10u);
    return power;
}

// 2^96 is the first value the six 16-bit words cannot hold. Sums and products at or past it are
// expected back reduced modulo 2^96, with an overflow code.
const BigUnsigned TWO_96 = [] {
    BigUnsigned power(1u);
    for (int i = 0; i < 96; ++i) power = power * BigUnsigned(2u);
    return power;
}();

// Raw values carry four implied decimals, so a number with `digits` integer digits must stay below
// 10^(digits+4). For example, digits 9 gives 10^13, whose largest valid raw value 9999999999999 is
// 999,999,999.9999.
BigUnsigned Bound(uint8_t digits) { return TenPower(digits + 4u); }

// A number as the reference sees it: raw value, integer digits, error code.
struct RefNumber {
    BigUnsigned raw;
    uint8_t digits;
    uint32_t error;
};

// Reads the record's first BIN_WORDS 16-bit words as one integer, least significant word first.
// The loop starts at the top word so that each step shifts the earlier words up by 65536.
RefNumber FromRecord(const tBin& x) {
    uint16_t words[BIN_WORDS];
    std::memcpy(words, &x, sizeof words);
    BigUnsigned raw;
    for (int i = BIN_WORDS - 1; i >= 0; --i) raw = raw * BigUnsigned(65536u) + BigUnsigned(words[i]);
    return {raw, x.integer_digits, x.error};
}

// The inverse of FromRecord. BIN_Init sets the integer digits, then the value is cut into 16-bit
// words lowest first. Bits beyond the last word are dropped.
template <class Number>
Number ToRecord(const BigUnsigned& raw, uint8_t digits) {
    Number x;
    BIN_Init(&x, digits);
    uint16_t words[BIN_WORDS];
    BigUnsigned rest = raw;
    for (uint16_t& word : words) {
        word = static_cast<uint16_t>((rest % BigUnsigned(65536u)).toUnsignedInt());
        rest = rest / BigUnsigned(65536u);
    }
    _binary_set_buffer(&x, words);
    return x;
}

// Rounds away the last n decimal digits: half to even or half up.
BigUnsigned DropDigits(const BigUnsigned& value, unsigned n, bool truncate, bool halfEven) {
    // With n = 0 the unit is 1, so the remainder is always 0 and the early return below loses
    // nothing.
    const BigUnsigned unit = TenPower(n);
    BigUnsigned quotient = value / unit;
    if (truncate || n == 0) return quotient;
    const BigUnsigned rest = value % unit, half = unit / BigUnsigned(2u);
    const bool odd = (quotient % BigUnsigned(2u)) == BigUnsigned(1u);
    // Round up past the half. On an exact half, round up when half up is asked or when the
    // quotient is odd. For example, 23450 with n = 2 gives quotient 234 and rest 50, which equals
    // the half. Half to even keeps 234, half up gives 235.
    if (rest > half || (rest == half && (!halfEven || odd))) quotient = quotient + BigUnsigned(1u);
    return quotient;
}

// The tail of the multiplication and division: the reduced quotient is
// tested when it was rounded, then shifted back to four decimals and tested.
RefNumber ShiftBack(const BigUnsigned& reduced, unsigned p, uint8_t digits, bool truncate) {
    // Only the rounded path checks the reduced quotient against the bound; this returns the
    // unshifted quotient. A truncating operation goes straight on to the shift.
    if (!truncate && reduced >= Bound(digits)) return {reduced, digits, BIN_ERR_OVERFLOW};
    // Puts the p kept decimals back at four. For example, reduced 234 with p = 2 becomes 23400.
    const BigUnsigned value = reduced * TenPower(4 - p);
    if (value >= TWO_96) return {value % TWO_96, digits, BIN_ERR_OVERFLOW};
    return {value, digits, value >= Bound(digits) ? BIN_ERR_OVERFLOW : BIN_OK};
}

RefNumber RefMul(const RefNumber& x, const RefNumber& y, unsigned p, bool truncate, bool halfEven) {
    // Two four-decimal raws multiply to eight decimals, so 8 - p digits are dropped to keep p. For
    // 2.5 * 1.5: 25000 * 15000 = 375000000, and with p = 4 dropping four digits leaves 37500.
    const BigUnsigned product = x.raw * y.raw;
    // The 96-bit check comes before any rounding, and the wrapped product keeps the first
    // operand's digits.
    if (product >= TWO_96) return {product % TWO_96, x.digits, BIN_ERR_OVERFLOW};
    return ShiftBack(DropDigits(product, 8 - p, truncate, halfEven), p, x.digits, truncate);
}

RefNumber RefDiv(const RefNumber& x, const RefNumber& y, unsigned p, bool truncate, bool halfEven) {
    // A zero divisor leaves the dividend's raw value and only sets the error.
    if (y.raw == BigUnsigned(0u)) return {x.raw, x.digits, BIN_ERR_DIVISION_BY_ZERO};
    // Scaling by 10^5 before the integer division gives a truncated quotient with five decimals.
    // For 1 / 3 this is 10000 * 100000 / 30000 = 33333, of which 5 - p digits are then dropped.
    const BigUnsigned fiveDecimals = x.raw * TenPower(5) / y.raw;
    return ShiftBack(DropDigits(fiveDecimals, 5 - p, truncate, halfEven), p, x.digits, truncate);
}

RefNumber RefAdd(const RefNumber& x, const RefNumber& y) {
    const BigUnsigned sum = x.raw + y.raw;
    if (sum >= TWO_96) return {sum % TWO_96, x.digits, BIN_ERR_OVERFLOW};
    return {sum, x.digits, sum >= Bound(x.digits) ? BIN_ERR_OVERFLOW : BIN_OK};
}

RefNumber RefSub(const RefNumber& x, const RefNumber& y) {
    // A negative difference is kept as its magnitude, flagged with BIN_ERR_NEGATIVE.
    if (x.raw >= y.raw) return {x.raw - y.raw, x.digits, BIN_OK};
    return {y.raw - x.raw, x.digits, BIN_ERR_NEGATIVE};
}

RefNumber RefRound(const RefNumber& x, unsigned p, bool halfEven) {
    // Places 4 and above leave the four stored decimals as they are. Callers here pass 5 too.
    if (p > 3) return x;
    // For example, 23450 to p = 2 drops two digits to 234 (half to even), then multiplies by 100
    // to give 23400.
    const BigUnsigned value = DropDigits(x.raw, 4 - p, false, halfEven) * TenPower(4 - p);
    return {value, x.digits, value >= Bound(x.digits) ? BIN_ERR_OVERFLOW : BIN_OK};
}

class Random {
public:
    explicit Random(uint64_t seed) : engine_(seed) {}
    // Returns a value from 0 to n - 1. n must not be zero.
    unsigned Below(unsigned n) { return static_cast<unsigned>(engine_() % n); }
    // A value of about `decimalDigits` digits below limit, often with runs of
    // zeros or nines at the end so that ties and carries come up.
    BigUnsigned Value(unsigned decimalDigits, const BigUnsigned& limit) {
        BigUnsigned value;
        // Leading zeros are allowed, so the value may have fewer digits than asked.
        for (unsigned i = 0; i < decimalDigits; ++i) value = value * BigUnsigned(10u) + BigUnsigned(Below(10));
        switch (Below(4)) {
            // Case 0 divides and multiplies by two independently drawn powers, which can zero or
            // shift the low digits. Case 1 ends the value in 5 so that rounding ties come up. The
            // other two cases keep the value as drawn.
            case 0: value = value / TenPower(Below(6)) * TenPower(Below(6)); break;
            case 1: value = value / BigUnsigned(10u) * BigUnsigned(10u) + BigUnsigned(5u); break;
            default: break;
        }
        return value % limit;
    }
    // A valid number: at most its integer digits, error 0.
    RefNumber Number(uint8_t digits) {
        const BigUnsigned bound = Bound(digits);
        // The length runs from 1 to digits + 5 decimal digits. The modulo by the bound then cuts
        // the longest draws to at most digits + 4 digits, keeping the number valid.
        return {Value(Below(digits + 5u) + 1, bound), digits, BIN_OK};
    }

private:
    std::mt19937_64 engine_;
};

template <class Number>
void ExpectSame(const RefNumber& expected, const Number& actual, const char* what, unsigned p) {
    // The error code is compared first. A failed ASSERT only leaves this helper, which is why
    // callers check HasFatalFailure.
    const RefNumber got = FromRecord(actual);
    ASSERT_EQ(got.error, expected.error) << what << " p=" << p << " expected raw " << expected.raw;
    ASSERT_TRUE(got.raw == expected.raw) << what << " p=" << p << ": " << got.raw << " instead of " << expected.raw;
}

template <class Number>
void RunArithmetic(uint64_t seed, bool halfEven) {
    Random random(seed);
    for (int round = 0; round < 3000; ++round) {
        // Integer digits 0 to 17, drawn independently for each operand. Results keep the first
        // operand's digits.
        const RefNumber x = random.Number(static_cast<uint8_t>(random.Below(18)));
        const RefNumber y = random.Number(static_cast<uint8_t>(random.Below(18)));
        const Number rx = ToRecord<Number>(x.raw, x.digits), ry = ToRecord<Number>(y.raw, y.digits);
        Number z = rx;
        // Only the addition's return code is checked against the reference. For the other
        // operations the record's stored error is compared through ExpectSame.
        EXPECT_EQ(BIN_Add(&z, &ry), RefAdd(x, y).error);
        ExpectSame(RefAdd(x, y), z, "add", 0);
        z = rx;
        BIN_Sub(&z, &ry);
        ExpectSame(RefSub(x, y), z, "sub", 0);
        // p runs to 5 so that a place count above four is exercised. The reference caps it at 4
        // for multiplication and division, while RefRound receives p itself and returns the number
        // unchanged.
        for (unsigned p = 0; p <= 5; ++p) {
            const unsigned places = p > 4 ? 4 : p;
            z = rx;
            BIN_Mul_And_Trunc(&z, &ry, static_cast<uint8_t>(p));
            ExpectSame(RefMul(x, y, places, true, halfEven), z, "mul trunc", p);
            z = rx;
            BIN_Mul_And_Round(&z, &ry, static_cast<uint8_t>(p));
            ExpectSame(RefMul(x, y, places, false, halfEven), z, "mul round", p);
            z = rx;
            BIN_Div_And_Trunc(&z, &ry, static_cast<uint8_t>(p));
            ExpectSame(RefDiv(x, y, places, true, halfEven), z, "div trunc", p);
            z = rx;
            BIN_Div_And_Round(&z, &ry, static_cast<uint8_t>(p));
            ExpectSame(RefDiv(x, y, places, false, halfEven), z, "div round", p);
            z = rx;
            BIN_Round(&z, static_cast<uint16_t>(p));
            ExpectSame(RefRound(x, p, halfEven), z, "round", p);
        }
        // Stops at the first fatal mismatch rather than repeating it for the remaining rounds.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// Fixed seeds make each run draw the same numbers. tBinary is checked against half-to-even
// rounding.
TEST(JournalDecimalProperty, ArithmeticMatchesTheExactRuleHalfEven) { RunArithmetic<tBinary>(37, true); }

// tBinary_OLD is checked against half-up rounding, with its own seed.
TEST(JournalDecimalProperty, ArithmeticMatchesTheExactRuleHalfUp) { RunArithmetic<tBinary_OLD>(38, false); }

TEST(JournalDecimalProperty, LargeProductsAndQuotients) {
    // Full-length operands of 15 to 21 digits: many products pass 96 bits.
    Random random(39);
    int beyond96 = 0;
    for (int round = 0; round < 3000; ++round) {
        // Both operands use 17 integer digits, so the bound is 10^21. The first operand has at
        // least 15 drawn digits.
        const RefNumber x{random.Value(15 + random.Below(7), Bound(17)), 17, BIN_OK};
        const RefNumber y{random.Value(1 + random.Below(21), Bound(17)), 17, BIN_OK};
        tBinary z = ToRecord<tBinary>(x.raw, 17);
        const tBinary ry = ToRecord<tBinary>(y.raw, 17);
        BIN_Mul(&z, &ry);
        // BIN_Mul and BIN_Div are compared with the truncating rule at four places.
        ExpectSame(RefMul(x, y, 4, true, true), z, "mul", 4);
        if (x.raw * y.raw >= TWO_96) ++beyond96;
        z = ToRecord<tBinary>(x.raw, 17);
        BIN_Div(&z, &ry);
        ExpectSame(RefDiv(x, y, 4, true, true), z, "div", 4);
        if (::testing::Test::HasFatalFailure()) return;
    }
    // Makes sure the over-96-bit path was actually exercised, not just passed by luck of the draw.
    EXPECT_GT(beyond96, 100);
}

TEST(JournalDecimalProperty, PackedFieldsAreReadWithinTheirLength) {
    Random random(40);
    for (uint16_t length = 1; length <= 12; ++length) {
        for (uint16_t digits = 0; digits <= 17; ++digits) {
            for (uint16_t k = 0; digits + k <= 28; ++k) {
                // The field alone on the heap, and the same bytes followed by 0xFF.
                std::vector<uint8_t> field(length), padded(length + 16, 0xFF);
                for (uint8_t& b : field) b = static_cast<uint8_t>(random.Below(256));
                std::memcpy(padded.data(), field.data(), length);
                tBinary alone, inBuffer;
                const uint32_t code = BIN_Decompress(&alone, field.data(), length, digits, k);
                // The padded copy puts 0xFF right after the field, so any read past `length` would
                // change the code or the record.
                ASSERT_EQ(BIN_Decompress(&inBuffer, padded.data(), length, digits, k), code);
                if (code != BIN_OK) continue;
                ASSERT_EQ(std::memcmp(&alone, &inBuffer, sizeof alone), 0) << length << " " << digits << "+" << k;
                // The value is the field's first bytes as one little-endian integer.
                const unsigned stored = (digits + k) * 426u / 1024 + 1;
                BigUnsigned value;
                // Little endian: the loop starts from the last stored byte, so that byte ends up
                // most significant.
                for (unsigned i = stored; i-- > 0;) value = value * BigUnsigned(256u) + BigUnsigned(field[i]);
                // The record keeps four decimals. With k = 6, the stored 1234567 becomes 12345;
                // with k = 2, 1234 becomes 123400.
                const BigUnsigned expected = k > 4 ? value / TenPower(k - 4) : value * TenPower(4 - k);
                ASSERT_TRUE(FromRecord(alone).raw == expected % TWO_96) << length << " " << digits << "+" << k;
            }
        }
    }
}

TEST(JournalDecimalProperty, PackedFieldsGiveBackWhatWasPacked) {
    Random random(41);
    for (int round = 0; round < 5000; ++round) {
        const uint16_t digits = static_cast<uint16_t>(random.Below(18));
        // k is drawn from 0 to 28 - digits, so digits + k never exceeds 28.
        const uint16_t k = static_cast<uint16_t>(random.Below(29 - digits));
        const RefNumber x = random.Number(static_cast<uint8_t>(digits));
        const tBinary record = ToRecord<tBinary>(x.raw, 17);
        uint8_t field[12];
        // The field gets exactly the size the library computes for digits + k.
        const uint16_t nb = BIN_PackedBytes(static_cast<uint16_t>(digits + k));
        ASSERT_EQ(BIN_Compress(field, nb, &record, digits, k), BIN_OK);
        tBinary back;
        ASSERT_EQ(BIN_Decompress(&back, field, nb, digits, k), BIN_OK) << digits << "+" << k;
        // With fewer than four stored decimals, the low 4 - k digits are lost. For example, k = 2
        // turns 12345 into 12300.
        const BigUnsigned kept = k >= 4 ? x.raw : x.raw / TenPower(4 - k) * TenPower(4 - k);
        ASSERT_TRUE(FromRecord(back).raw == kept) << digits << "+" << k;
        ASSERT_EQ(BIN_GetError(&back), BIN_OK);
    }
}

}  // namespace
