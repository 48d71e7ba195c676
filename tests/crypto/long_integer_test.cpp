// Long integers of 16-bit words: the ll_binary_* layer against 64-bit
// arithmetic and the documented examples, decimal text in and out, and the
// MTH_Longint* layer's conversions, modular arithmetic and prime test.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "crypto/ll_bin.h"
#include "crypto/lmath.h"

namespace {

using Words = std::vector<uint16_t>;

// Lowest word first: 0x12345678 in 2 words is {0x5678, 0x1234}. Words past the fourth stay zero,
// and fewer words drop the high part.
Words wordsOf(uint64_t value, size_t n) {
    Words w(n, 0);
    for (size_t i = 0; i < n && i < 4; ++i) w[i] = static_cast<uint16_t>(value >> (16 * i));
    return w;
}

// Reads at most 4 words, so wider numbers are compared through their low 64 bits only.
uint64_t valueOf(const Words& w, size_t n) {
    uint64_t value = 0;
    for (size_t i = 0; i < n && i < 4; ++i) value |= static_cast<uint64_t>(w[i]) << (16 * i);
    return value;
}

// Words of a hexadecimal number (most significant digit first), n words.
Words wordsOfHex(const std::string& hex, size_t n) {
    Words w(n, 0);
    size_t bit = 0;
    for (size_t i = hex.size(); i-- > 0; bit += 4) {
        const uint16_t digit = static_cast<uint16_t>(std::stoi(hex.substr(i, 1), nullptr, 16));
        if (bit / 16 < n) w[bit / 16] = static_cast<uint16_t>(w[bit / 16] | (digit << (bit % 16)));
    }
    return w;
}

// A random 64-bit value whose high words are often zero, so operands of every
// length meet.
uint64_t randomOperand(std::mt19937_64& rng) {
    const uint64_t value = rng();
    // Keeps 0 to 4 low words: 0 gives zero, and 2 masks the value to its low 32 bits. This way
    // short, long and zero operands all occur.
    const unsigned keptWords = static_cast<unsigned>(rng() % 5);
    return keptWords == 4 ? value : value & ((uint64_t{1} << (16 * keptWords)) - 1);
}

// ----- ll_binary_* -----

TEST(LongIntegerTest, CarryAndBorrow) {
    Words x(6, 0xFFFF);
    const Words one = wordsOf(1, 1);
    // The single word of 1 carries through all six 0xFFFF words, leaving zero and returning a
    // carry of 1.
    EXPECT_EQ(ll_binary_add(x.data(), 6, one.data(), 1), 1);
    EXPECT_EQ(x, Words(6, 0));

    Words three = wordsOf(3, 6), five = wordsOf(5, 6);
    // 3 - 5 returns a borrow of 1 and leaves the magnitude 2, not a wrapped value. 5 - 3 gives 2
    // with no borrow.
    EXPECT_EQ(ll_binary_sub(three.data(), 6, wordsOf(5, 6).data(), 6), 1);
    EXPECT_EQ(three, wordsOf(2, 6));
    EXPECT_EQ(ll_binary_sub(five.data(), 6, wordsOf(3, 6).data(), 6), 0);
    EXPECT_EQ(five, wordsOf(2, 6));
}

TEST(LongIntegerTest, BasicOperationsAgreeWith64BitArithmetic) {
    // A fixed seed makes every run test the same 2000 pairs.
    std::mt19937_64 rng(20240501);
    for (int round = 0; round < 2000; ++round) {
        const uint64_t a = randomOperand(rng), b = randomOperand(rng);
        SCOPED_TRACE(std::to_string(a) + " and " + std::to_string(b));
        const Words wa = wordsOf(a, 4), wb = wordsOf(b, 4);

        Words sum = wa;
        // The carry is expected exactly when the 64-bit sum wraps, which a + b < a detects.
        EXPECT_EQ(ll_binary_add(sum.data(), 4, wb.data(), 4), a + b < a ? 1 : 0);
        EXPECT_EQ(valueOf(sum, 4), a + b);

        Words difference = wa;
        // As in CarryAndBorrow, the borrow flag is 1 when b > a, and the words hold |a - b|.
        EXPECT_EQ(ll_binary_sub(difference.data(), 4, wb.data(), 4), b > a ? 1 : 0);
        EXPECT_EQ(valueOf(difference, 4), a >= b ? a - b : b - a);

        // Operands are cut to 32 bits so their 2 x 2 word product fits in 4 words and in a
        // uint64_t. The 0xAAAA filler shows that every product word is written.
        const uint64_t a32 = a & 0xFFFFFFFFu, b32 = b & 0xFFFFFFFFu;
        Words product(4, 0xAAAA);
        ll_binary_mul(product.data(), wordsOf(a32, 2).data(), 2, wordsOf(b32, 2).data(), 2);
        EXPECT_EQ(valueOf(product, 4), a32 * b32);

        EXPECT_EQ(ll_binary_compare(wa.data(), 4, wb.data(), 4), a > b ? 1 : (a < b ? -1 : 0));

        if (b == 0) continue;
        // The divisor keeps 1 to 4 low words of b. The cut can make it zero, and that case is
        // skipped here because it has its own test.
        const uint16_t divisorWords = static_cast<uint16_t>(1 + rng() % 4);
        const uint64_t divisor = divisorWords == 4 ? b : b & ((uint64_t{1} << (16 * divisorWords)) - 1);
        if (divisor == 0) continue;
        Words q(4), r(4), m(divisorWords);
        EXPECT_EQ(ll_binary_div(wa.data(), 4, wordsOf(divisor, divisorWords).data(), divisorWords, q.data(), r.data()), 0);
        EXPECT_EQ(valueOf(q, 4), a / divisor);
        EXPECT_EQ(valueOf(r, 4), a % divisor);
        // mod writes only divisorWords words of remainder, which is why m has that width.
        EXPECT_EQ(ll_binary_mod(wa.data(), 4, wordsOf(divisor, divisorWords).data(), divisorWords, m.data()), 0);
        EXPECT_EQ(valueOf(m, divisorWords), a % divisor);
    }
}

TEST(LongIntegerTest, ResultsAreCutToTheDestinationWidth) {
    Words x = wordsOf(0x1234FFFF, 2);
    // Word 1, 0x1234, is left alone: the destination width of 1 limits the add even though the
    // second operand has 2 words.
    EXPECT_EQ(ll_binary_add(x.data(), 1, wordsOf(1, 2).data(), 2), 1);  // 0xFFFF + 1 in one word
    EXPECT_EQ(x, (Words{0, 0x1234}));

    Words product(4, 0xAAAA);  // a 2 x 1 word product kept in 2 x 1 words
    ll_binary_mul(product.data(), wordsOf(0xFFFF, 1).data(), 1, wordsOf(0x10001, 2).data(), 2);
    // 0xFFFF x 0x10001 = 0xFFFFFFFF, which exactly fills the 2 product words.
    EXPECT_EQ(valueOf(product, 2), (0xFFFFull * 0x10001ull) & 0xFFFFFFFF);
    EXPECT_EQ(product[2], 0xAAAA);  // no word beyond 2 nx is written

    Words remainder(1);
    ll_binary_mod(wordsOf(0x123456789ull, 4).data(), 4, wordsOf(0x100000000ull, 3).data(), 1, remainder.data());
    EXPECT_EQ(remainder[0], 0x6789);  // a divisor cut to one word is 0: the dividend, cut to one word
}

TEST(LongIntegerTest, ZeroDivisorGivesQuotientZeroAndTheDividend) {
    const Words x = wordsOf(0x0123456789ABCDEFull, 4), zero(4, 0);
    Words q(4, 0x5555), r(4, 0x5555);
    // No error is reported for a zero divisor: it returns 0 with quotient 0 and remainder equal to
    // the dividend.
    EXPECT_EQ(ll_binary_div(x.data(), 4, zero.data(), 4, q.data(), r.data()), 0);
    EXPECT_EQ(q, zero);
    EXPECT_EQ(r, x);
    Words narrow(2);
    ll_binary_mod(x.data(), 4, zero.data(), 2, narrow.data());
    // A 2-word remainder keeps the low half of the dividend, 0x89ABCDEF.
    EXPECT_EQ(valueOf(narrow, 2), 0x89ABCDEFull);
}

TEST(LongIntegerTest, QuotientOrRemainderMayOverwriteTheDividend) {
    Words x = wordsOf(1000003, 4), r(4);
    // The quotient is written over the dividend: 1000003 / 10 = 100000, remainder 3. The second
    // call writes the remainder over it instead.
    ll_binary_div(x.data(), 4, wordsOf(10, 1).data(), 1, x.data(), r.data());
    EXPECT_EQ(valueOf(x, 4), 100000u);
    EXPECT_EQ(valueOf(r, 4), 3u);
    Words y = wordsOf(1000003, 4), q(4);
    ll_binary_div(y.data(), 4, wordsOf(10, 1).data(), 1, q.data(), y.data());
    EXPECT_EQ(valueOf(q, 4), 100000u);
    EXPECT_EQ(valueOf(y, 4), 3u);
}

TEST(LongIntegerTest, PowersOfTen) {
    struct Case {
        int k;
        uint16_t n;
        uint64_t expected;
    };
    // Zero or negative k gives 1. Otherwise 10^k is kept modulo 2^(16n): 10^5 in one word is
    // 34464, and 10^20 mod 2^64 is 7766279631452241920. 10^64 = 2^64 * 5^64, so it and higher
    // powers come out 0 in 4 words.
    const Case cases[] = {{0, 4, 1}, {-3, 4, 1}, {1, 1, 10}, {4, 1, 10000}, {5, 1, 100000 & 0xFFFF},
                          {19, 4, 10000000000000000000ull}, {20, 4, 7766279631452241920ull},
                          {64, 4, 0}, {100000, 4, 0}};
    for (const Case& c : cases) {
        Words x(c.n, 0xAAAA);
        EXPECT_EQ(ll_binary_ten_power(x.data(), c.n, c.k), 0);
        EXPECT_EQ(valueOf(x, c.n), c.expected) << "10^" << c.k << " in " << c.n << " words";
    }

    const uint64_t value = 9876543210123456789ull;
    // A negative k leaves the value unchanged. The value has 19 digits, so k = 19 and every larger
    // k give 0.
    for (int k : {-1, 0, 1, 7, 18, 19, 20, 40, 2000000000}) {
        Words x = wordsOf(value, 4);
        EXPECT_EQ(ll_binary_div_ten_power(x.data(), 4, k), 0);
        uint64_t expected = value;
        for (int i = 0; i < k && expected > 0; ++i) expected /= 10;
        EXPECT_EQ(valueOf(x, 4), expected) << "k " << k;
    }
}

TEST(LongIntegerTest, CompareReadsAbsentOperandsAsZeroAndMixedWidths) {
    const Words five = wordsOf(5, 3), zero(3, 0);
    // A null operand reads as zero, so 5 > null and a zero compares equal to a null of width 0.
    EXPECT_EQ(ll_binary_compare(five.data(), 3, nullptr, 3), 1);
    EXPECT_EQ(ll_binary_compare(nullptr, 3, five.data(), 3), -1);
    EXPECT_EQ(ll_binary_compare(zero.data(), 3, nullptr, 0), 0);
    // Widths may differ: 0x10000 in 2 words is greater than 0xFFFF in 1.
    EXPECT_EQ(ll_binary_compare(wordsOf(0x10000, 2).data(), 2, wordsOf(0xFFFF, 1).data(), 1), 1);
    EXPECT_EQ(ll_binary_is_zero(zero.data(), 3), 1);
    EXPECT_EQ(ll_binary_is_zero(five.data(), 3), 0);
}

TEST(LongIntegerTest, DecimalText) {
    const Words maximum96(6, 0xFFFF);
    struct Case {
        Words value;
        int len;
        char fill;
        char point;
        int decimals;
        std::string expected;
    };
    // Right-aligned in len characters and padded with fill, with decimals digits after point. Each
    // case also shows how a too-short field is handled. maximum96 is 2^96 - 1, whose 29 digits
    // exactly fill the field.
    const Case cases[] = {
        {wordsOf(5, 6), 4, ' ', ',', 2, "0,05"},
        {wordsOf(12, 6), 4, ' ', ',', 2, "0,12"},
        {wordsOf(123456, 6), 7, ' ', ',', 2, "1234,56"},
        {wordsOf(123456, 6), 8, ' ', ',', 2, " 1234,56"},
        {wordsOf(0, 6), 4, ' ', ',', 2, "0,00"},
        {wordsOf(0, 6), 3, '*', 0, 2, "**0"},
        {wordsOf(7, 6), 5, '0', '.', 3, "0.007"},
        {wordsOf(123456, 6), 3, ' ', 0, 0, "123"},
        {wordsOf(42, 2), 6, ' ', 0, 0, "    42"},
        {maximum96, 29, ' ', 0, 0, "79228162514264337593543950335"},
        {maximum96, 31, ' ', ',', 2, " 792281625142643375935439503,35"},
    };
    for (const Case& c : cases) {
        // One extra '#' byte shows that no terminating NUL is written past len characters.
        std::string out(c.len + 1, '#');
        EXPECT_EQ(ll_binary_to_ascii(c.value.data(), static_cast<uint16_t>(c.value.size()), &out[0], c.len, 10,
                                     c.fill, '.', c.point, c.decimals),
                  0);
        EXPECT_EQ(out.back(), '#') << "no terminator is written";
        out.pop_back();
        EXPECT_EQ(out, c.expected);
        // The zeroed buffer supplies the terminator that the conversion does not write.
        char viaMth[40] = {};
        MTH_LongintToAscii(c.value.data(), static_cast<uint16_t>(c.value.size()), viaMth, c.len, 10,
                           static_cast<uint8_t>(c.fill), '.', static_cast<uint8_t>(c.point),
                           static_cast<uint16_t>(c.decimals));
        EXPECT_EQ(std::string(viaMth), c.expected);
    }
}

TEST(LongIntegerTest, DecimalInput) {
    struct Case {
        std::string text;
        int len;
        uint16_t n;
        Words expected;
    };
    // 4294967296 is 2^32: it wraps to 0 in 2 words and sets word 2 in 3 words. The cases show that
    // a minus sign is skipped when leading and ends the number elsewhere. Reading stops at len
    // characters, a NUL or a non-digit, and 2^96 wraps to 0 in 6 words.
    const Case cases[] = {
        {"4294967296", 10, 2, {0, 0}},
        {"4294967296", 10, 3, {0, 0, 1}},
        {"65535", 5, 1, {0xFFFF}},
        {"-123", 4, 2, {123, 0}},
        {"", 0, 2, {0, 0}},
        {"12345", 3, 2, {123, 0}},
        {std::string("12\0" "34", 5), 5, 2, {12, 0}},
        {"12a34", 5, 2, {12, 0}},
        {"79228162514264337593543950335", 29, 6, Words(6, 0xFFFF)},
        {"79228162514264337593543950336", 29, 6, Words(6, 0)},
        {"-", 1, 1, {0}},
        {"1-2", 3, 1, {1}},
    };
    for (const Case& c : cases) {
        Words x(c.n, 0xAAAA);
        EXPECT_EQ(ll_binary_from_ascii(x.data(), c.n, c.text.data(), c.len, 10), 0);
        EXPECT_EQ(x, c.expected) << "\"" << c.text << "\" in " << c.n << " words";
    }
}

// ----- MTH_Longint* -----

TEST(LongintTest, ByteStringsAreBigEndian) {
    const uint8_t bytes[] = {0x12, 0x34};
    Words x(2, 0xAAAA);
    // Bytes are read most significant first into words stored lowest first.
    EXPECT_EQ(MTH_LongintToInteger(x.data(), 2, bytes, 2), 2);
    EXPECT_EQ(x, (Words{0x1234, 0}));
    uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // Output is big-endian and padded with leading zero bytes to its length.
    MTH_LongintToArray(out, 4, x.data(), 2);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{0, 0, 0x12, 0x34}));

    const uint8_t longer[] = {0x99, 0x88, 0x01, 0x02, 0x03, 0x04};  // the front bytes do not fit
    // Only the last 4 bytes fit in 2 words, so 0x99 and 0x88 are dropped.
    MTH_LongintToInteger(x.data(), 2, longer, 6);
    EXPECT_EQ(x, (Words{0x0304, 0x0102}));
    const uint8_t odd[] = {0xAB, 0xCD, 0xEF};
    Words three(3, 0xAAAA);
    // With an odd byte count, the leading byte 0xAB becomes the low byte of word 1.
    MTH_LongintToInteger(three.data(), 3, odd, 3);
    EXPECT_EQ(three, (Words{0xCDEF, 0x00AB, 0}));
    uint8_t cut[3];
    MTH_LongintToArray(cut, 3, three.data(), 3);
    EXPECT_EQ(std::vector<uint8_t>(cut, cut + 3), (std::vector<uint8_t>{0xAB, 0xCD, 0xEF}));
    uint8_t shorter[1];
    // A 1-byte output keeps only the least significant byte.
    MTH_LongintToArray(shorter, 1, three.data(), 3);
    EXPECT_EQ(shorter[0], 0xEF);
}

TEST(LongintTest, SmallConstants) {
    Words x(2, 0xAAAA);
    // 2^16 does not fit in one word: word 0 becomes 0 and word 1 is not touched. 2^32 in 2 words
    // likewise gives all zero.
    MTH_LongintAssign2Exp(x.data(), 16, 1);
    EXPECT_EQ(x[0], 0);
    EXPECT_EQ(x[1], 0xAAAA);
    MTH_LongintAssign2Exp(x.data(), 16, 2);
    EXPECT_EQ(x, (Words{0, 1}));
    MTH_LongintAssign2Exp(x.data(), 31, 2);
    EXPECT_EQ(x, (Words{0, 0x8000}));
    MTH_LongintAssign2Exp(x.data(), 32, 2);
    EXPECT_EQ(x, (Words{0, 0}));

    Words three(3, 0xAAAA);
    // The upper words are zeroed, but only up to the given width: with width 1, word 1 keeps its
    // 0xAAAA.
    MTH_LongintAssignDword(three.data(), 3, 0x89ABCDEF);
    EXPECT_EQ(three, (Words{0xCDEF, 0x89AB, 0}));
    MTH_LongintAssignWord(three.data(), 3, 0x1234);
    EXPECT_EQ(three, (Words{0x1234, 0, 0}));
    MTH_LongintAssignByte(three.data(), 3, 0xFE);
    EXPECT_EQ(three, (Words{0xFE, 0, 0}));
    MTH_LongintAssignDigit(three.data(), 3, 0xBEEF);
    EXPECT_EQ(three, (Words{0xBEEF, 0, 0}));
    Words one(2, 0xAAAA);
    MTH_LongintAssignDword(one.data(), 1, 0x89ABCDEF);
    EXPECT_EQ(one, (Words{0xCDEF, 0xAAAA}));
    EXPECT_EQ(MTH_LongintAssign10Exp(three.data(), 9, 3), 0);
    EXPECT_EQ(valueOf(three, 3), 1000000000u);
}

TEST(LongintTest, AddSubtractAndMultiplyMayOverwriteTheirOperands) {
    Words x = wordsOf(0xFFFFFFFF, 2), y = wordsOf(1, 2);
    // The result goes over the second operand: 0xFFFFFFFF + 1 gives 0 with carry 1. The
    // subtraction 10 - 30 likewise gives borrow 1 and magnitude 20.
    EXPECT_EQ(MTH_LongintAdd(y.data(), x.data(), y.data(), 2), 1);
    EXPECT_EQ(y, Words(2, 0));
    x = wordsOf(10, 2);
    y = wordsOf(30, 2);
    EXPECT_EQ(MTH_LongintSub(y.data(), x.data(), y.data(), 2), 1);
    EXPECT_EQ(valueOf(y, 2), 20u);

    Words z = wordsOf(0xFFFFFFFF, 4);
    // The 2-word product goes into 4 words of z, whose low 2 words are also both operands.
    MTH_LongintMul(z.data(), z.data(), z.data(), 2);
    EXPECT_EQ(valueOf(z, 4), 0xFFFFFFFFull * 0xFFFFFFFFull);
}

TEST(LongintTest, DivisionCopiesTheDivisorFirst) {
    Words x = wordsOf(1000003, 2), y = wordsOf(7, 2), q(2);
    // The remainder goes over the divisor y: 1000003 = 7 x 142857 + 4. The mod call writes over
    // its divisor too, giving 1000003 mod 1000 = 3.
    EXPECT_EQ(MTH_LongintDiv(q.data(), y.data(), x.data(), y.data(), 2, 2), 0);
    EXPECT_EQ(valueOf(q, 2), 1000003u / 7);
    EXPECT_EQ(valueOf(y, 2), 1000003u % 7);
    Words m = wordsOf(1000, 2);
    EXPECT_EQ(MTH_LongintMod(m.data(), x.data(), m.data(), 2, 2), 0);
    EXPECT_EQ(valueOf(m, 2), 3u);
}

TEST(LongintTest, TenPowerDivisionAndComparison) {
    Words x = wordsOf(123456789, 6);
    // 123456789 / 10^3 = 123456, the fractional part dropped.
    EXPECT_EQ(MTH_LongintTenPowerDiv(x.data(), 6, 3), 1);
    EXPECT_EQ(valueOf(x, 6), 123456u);
    // Compares the number against 10^k: 999, 1000 and 1001 against 10^3 give -1, 0 and 1.
    EXPECT_EQ(MTH_LongintTenPowerCmp(wordsOf(999, 6).data(), 6, 3), -1);
    EXPECT_EQ(MTH_LongintTenPowerCmp(wordsOf(1000, 6).data(), 6, 3), 0);
    EXPECT_EQ(MTH_LongintTenPowerCmp(wordsOf(1001, 6).data(), 6, 3), 1);
    // 10^5 taken in one word is 100000 mod 65536 = 34464.
    EXPECT_EQ(MTH_LongintTenPowerCmp(wordsOf(34464, 1).data(), 1, 5), 0);
}

TEST(LongintTest, ModularExponentiation) {
    struct Case {
        std::string base, exponent, modulus, expected;
        uint16_t n, ne;
    };
    std::string base512, exponent512;
    for (int i = 0; i < 8; ++i) {
        base512 += "0123456789abcdef";
        exponent512 += "fedcba9876543210";
    }
    // 2^512 - 2^64 + 58.
    const std::string modulus512 = std::string(112, 'f') + "000000000000003a";
    // Hex cases. 3e8 is 1000, 2^0 gives 1, and 1fffffffffffffff is 2^61 - 1. The last case uses 32
    // words, 512 bits.
    const Case cases[] = {
        {"2", "0", "3e8", "1", 2, 2},
        {"2", "a", "3e8", "18", 2, 2},  // 2^10 mod 1000 = 24
        {"3", "ffffffffffffffff", "1fffffffffffffff", "daf26b", 4, 4},
        {base512, exponent512, modulus512,
         "8d2415bc7f3e2e018c45eb003986461e5aa5f91e3b097b0a253cc18e9ce226289883256545bcd507b854487b0cf9feb87d9b4"
         "6a17908281cf8fdce6daf9cbc0b",
         32, 32},
    };
    for (const Case& c : cases) {
        const Words base = wordsOfHex(c.base, c.n), exponent = wordsOfHex(c.exponent, c.ne);
        const Words modulus = wordsOfHex(c.modulus, c.n);
        Words z(c.n, 0xAAAA);
        // The exponent has ne words, while base, modulus and result have n words each.
        MTH_LongintModExp(z.data(), base.data(), exponent.data(), modulus.data(), c.ne, c.n);
        EXPECT_EQ(z, wordsOfHex(c.expected, c.n)) << c.base << "^" << c.exponent;
    }
}

TEST(LongintTest, InverseAndGreatestCommonDivisor) {
    Words z(2);
    // 3 x 5 = 15 = 2 x 7 + 1, so 5 is the inverse of 3 modulo 7.
    MTH_LongintModInv(z.data(), wordsOf(3, 2).data(), wordsOf(7, 2).data(), 2);
    EXPECT_EQ(valueOf(z, 2), 5u);

    // 2^61 - 1 is prime, so every a from 1 to prime - 1 has an inverse. Each inverse is checked by
    // multiplying back to 1.
    const uint64_t prime = (uint64_t{1} << 61) - 1;
    std::mt19937_64 rng(7);
    for (int round = 0; round < 50; ++round) {
        const uint64_t a = rng() % (prime - 1) + 1;
        Words inverse(4), check(4);
        MTH_LongintModInv(inverse.data(), wordsOf(a, 4).data(), wordsOf(prime, 4).data(), 4);
        MTH_LongintModMul(check.data(), inverse.data(), wordsOf(a, 4).data(), wordsOf(prime, 4).data(), 4);
        EXPECT_EQ(valueOf(check, 4), 1u) << a;

        const uint64_t x = randomOperand(rng), y = randomOperand(rng);
        Words g(4);
        // Random operands include zero, and std::gcd gives the reference value, with gcd(0, 0) =
        // 0.
        MTH_LongintGcd(g.data(), wordsOf(x, 4).data(), wordsOf(y, 4).data(), 4);
        EXPECT_EQ(valueOf(g, 4), std::gcd(x, y)) << x << ", " << y;
    }
    Words g(2);
    MTH_LongintGcd(g.data(), wordsOf(12, 2).data(), wordsOf(0, 2).data(), 2);
    EXPECT_EQ(valueOf(g, 2), 12u);
}

TEST(LongintTest, ProbablePrimeTest) {
    struct Case {
        uint64_t value;
        int expected;
    };
    // The test expects 0 for 1 through 11, primes included, and for 9, 341 = 11 x 31 and 561 = 3 x
    // 11 x 17. 2^61 + 1 is a multiple of 3. 18446744073709551557 is 2^64 - 59, the largest 64-bit
    // prime.
    const Case cases[] = {
        {1, 0}, {2, 0}, {3, 0}, {5, 0}, {7, 0}, {11, 0}, {9, 0}, {341, 0}, {561, 0},
        {13, 1}, {65537, 1}, {2047, 1},  // 2047 = 23 x 89, a base-2 pseudoprime with no small factor
        {(uint64_t{1} << 61) - 1, 1}, {(uint64_t{1} << 61) + 1, 0}, {18446744073709551557ull, 1},
        {18446744073709551557ull - 2, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MTH_LongintIsPrime(wordsOf(c.value, 4).data(), 4), c.expected) << c.value;
}

TEST(LongintTest, PredicatesAndFitChecks) {
    // Zero words count as an even number.
    EXPECT_EQ(MTH_LongintIsEven(nullptr, 0), 1);
    EXPECT_EQ(MTH_LongintIsEven(wordsOf(6, 2).data(), 2), 1);
    EXPECT_EQ(MTH_LongintIsEven(wordsOf(7, 2).data(), 2), 0);
    EXPECT_EQ(MTH_LongintAreEqual(wordsOf(7, 2).data(), wordsOf(7, 2).data(), 2), 1);
    EXPECT_EQ(MTH_LongintCmp(wordsOf(0x10000, 2).data(), wordsOf(0xFFFF, 2).data(), 2), 1);

    uint8_t b = 0x11;
    // Success returns 1. On failure 0 is returned and the output keeps its previous value (b stays
    // 255, d stays 0x11111111).
    EXPECT_EQ(MTH_LongintToByte(wordsOf(255, 3).data(), 3, &b), 1);
    EXPECT_EQ(b, 255);
    EXPECT_EQ(MTH_LongintToByte(wordsOf(256, 3).data(), 3, &b), 0);
    EXPECT_EQ(b, 255);
    uint16_t w = 0x1111;
    EXPECT_EQ(MTH_LongintToWord(wordsOf(0xFFFF, 3).data(), 3, &w), 1);
    EXPECT_EQ(w, 0xFFFF);
    EXPECT_EQ(MTH_LongintToWord(wordsOf(0x10000, 3).data(), 3, &w), 0);
    // A width of 0 returns 0.
    EXPECT_EQ(MTH_LongintToWord(wordsOf(1, 1).data(), 0, &w), 0);
    uint32_t d = 0x11111111;
    Words six = wordsOf(0x89ABCDEF, 6);
    EXPECT_EQ(MTH_LongintToDword(six.data(), 6, &d), 1);
    EXPECT_EQ(d, 0x89ABCDEFu);
    six[2] = 1;
    d = 0x11111111;
    EXPECT_EQ(MTH_LongintToDword(six.data(), 6, &d), 0);
    EXPECT_EQ(d, 0x11111111u);
    // With width 1 only word 0 is read, so 0xCDEF fits although word 2 is set.
    EXPECT_EQ(MTH_LongintToDword(six.data(), 1, &d), 1);  // word 1 counts as zero
    EXPECT_EQ(d, 0xCDEFu);
}

TEST(LongintTest, DigitCountAndWidthChange) {
    // Zero counts as one digit. Six all-ones words, 2^96 - 1, have 29 digits.
    EXPECT_EQ(MTH_LongintGetDigitsNumber(wordsOf(0, 2).data(), 2), 1);
    EXPECT_EQ(MTH_LongintGetDigitsNumber(wordsOf(99999, 2).data(), 2), 5);
    EXPECT_EQ(MTH_LongintGetDigitsNumber(Words(6, 0xFFFF).data(), 6), 29);
    EXPECT_EQ(MTH_LongintGetDigitsNumber(Words(64, 0xFFFF).data(), 64), MTH_DIGITS_FIELD);  // 309 digits

    Words x = {1, 2, 0xAAAA, 0xAAAA};
    // Widening from 2 to 4 words zeroes words 2 and 3. Narrowing from 4 to 1 leaves the words as
    // they are.
    MTH_LongintCast(x.data(), 2, 4);
    EXPECT_EQ(x, (Words{1, 2, 0, 0}));
    MTH_LongintCast(x.data(), 4, 1);
    EXPECT_EQ(x, (Words{1, 2, 0, 0}));
    Words area(MTH_WORK_WORDS + 1, 0xAAAA);
    // Exactly MTH_WORK_WORDS words are zeroed, and the word after them keeps its filler.
    MTH_LongintDestroy(area.data());
    EXPECT_EQ(Words(area.begin(), area.end() - 1), Words(MTH_WORK_WORDS, 0));
    EXPECT_EQ(area.back(), 0xAAAA);
}

// A word count beyond a work area is refused rather than overrunning it.
TEST(LongintTest, WordCountsBeyondTheWorkAreasAreRefused) {
    const uint16_t tooWide = MTH_MUL_MAX_WORDS + 1;
    // z holds 2 x tooWide words, room for a full product, so an untouched z shows nothing was
    // written.
    Words x(2 * tooWide, 1), z(2 * tooWide, 0xAAAA);
    MTH_LongintMul(z.data(), x.data(), x.data(), tooWide);
    MTH_LongintModMul(z.data(), x.data(), x.data(), x.data(), tooWide);
    MTH_LongintModExp(z.data(), x.data(), x.data(), x.data(), 1, tooWide);
    MTH_LongintModInv(z.data(), x.data(), x.data(), tooWide);
    EXPECT_EQ(MTH_LongintIsPrime(x.data(), tooWide), 0);
    EXPECT_EQ(z, Words(2 * tooWide, 0xAAAA));

    const uint16_t beyondCopies = MTH_WORK_WORDS + 1;
    // One word over the copy area: the add returns 0 with no carry, the gcd writes nothing, the
    // division returns 0, and out keeps its filler.
    Words big(beyondCopies, 0xFFFF), out(beyondCopies, 0xAAAA);
    EXPECT_EQ(MTH_LongintAdd(out.data(), big.data(), big.data(), beyondCopies), 0);
    MTH_LongintGcd(out.data(), big.data(), big.data(), beyondCopies);
    EXPECT_EQ(MTH_LongintDiv(out.data(), out.data(), big.data(), big.data(), 1, beyondCopies), 0);
    EXPECT_EQ(out, Words(beyondCopies, 0xAAAA));
}

}  // namespace
