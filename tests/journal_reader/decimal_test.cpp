// The journal's fixed-point decimal numbers: known answers of set-up,
// arithmetic, sticky errors, rounding of both generations, integer and text
// conversions and the packed decimal field.
#include <gtest/gtest.h>

#include <cstring>

#include "journal/binary.h"
#include "journal_text_helpers.h"

using namespace ejfw;
using ejtest::Chars;
using ejtest::Raw;
using ejtest::RawOf;

namespace {

using ejtest::E4;

// 10^21 - 1 and 10^21 as six words.
void vWordsOfTenPower21(uint16_t words[BIN_WORDS], bool minusOne) {
    // 10^21 = 0x36_35C9_ADC5_DEA0_0000
    const uint16_t power[BIN_WORDS] = {0x0000, 0xDEA0, 0xADC5, 0x35C9, 0x0036, 0};
    std::memcpy(words, power, sizeof power);
    // Subtracting one borrows from the zero low word: it becomes 0xFFFF and the next word drops
    // from 0xDEA0 to 0xDE9F.
    if (minusOne) {
        words[0] = 0xFFFF;
        words[1] = 0xDE9F;
    }
}

TEST(JournalDecimal, SetUpBoundsTheIntegerDigits) {
    tBinary x;
    // Asking for 20 integer digits gives the largest count, 17.
    BIN_Init(&x, 20);
    EXPECT_EQ(BIN_GetIntegerDigits(&x), 17);
    uint16_t words[BIN_WORDS];
    vWordsOfTenPower21(words, true);
    tBinary y;
    BIN_Init(&y, 0);
    _binary_set_buffer(&y, words);
    // With 17 integer digits the bound is 10^21 raw. So 10^21 - 1 compares as OK, while 10^21
    // itself reports overflow.
    EXPECT_EQ(BIN_Equal(&x, &y), BIN_OK);  // 9,999,999,999,999,999.9999 fits a full-length number
    vWordsOfTenPower21(words, false);
    _binary_set_buffer(&y, words);
    EXPECT_EQ(BIN_Equal(&x, &y), BIN_ERR_OVERFLOW);
    // A count above 17 is refused: the code is overflow and the old 9 digits stay.
    EXPECT_EQ(BIN_SetIntegerDigits(&(x = Raw(5 * E4, 9)), 18), BIN_ERR_OVERFLOW);
    EXPECT_EQ(BIN_GetIntegerDigits(&x), 9);
    // Narrowing below the value's size still sets the new count, 2, but reports overflow because
    // 123 needs three digits.
    EXPECT_EQ(BIN_SetIntegerDigits(&(x = Raw(123 * E4, 9)), 2), BIN_ERR_OVERFLOW);
    EXPECT_EQ(BIN_GetIntegerDigits(&x), 2);
}

TEST(JournalDecimal, AssignmentFamily) {
    tBinary x = Raw(7);
    EXPECT_EQ(BIN_AssignHundred(&x), BIN_OK);
    EXPECT_EQ(RawOf(x), 100 * E4);
    // 10^24 is accepted and 10^25 reports overflow.
    EXPECT_EQ(BIN_AssignTenPower(&x, 24), BIN_OK);
    EXPECT_EQ(BIN_AssignTenPower(&x, 25), BIN_ERR_OVERFLOW);
    // Assigning two decimal places gives raw 100, that is 0.01. Five or 300 places give zero with
    // no error, since only four decimals are stored.
    BIN_AssignDecimal(&(x = Raw(0)), 2);
    EXPECT_EQ(RawOf(x), 100u);
    EXPECT_EQ(BIN_AssignDecimal(&(x = Raw(9)), 5), BIN_OK);
    EXPECT_EQ(RawOf(x), 0u);
    EXPECT_EQ(BIN_AssignDecimal(&(x = Raw(9)), 300), BIN_OK);
    EXPECT_EQ(RawOf(x), 0u);
    x = Raw(5);
    x.error = BIN_ERR_NEGATIVE;
    // A number already in error is left untouched: the value stays 5 and the error is returned.
    EXPECT_EQ(BIN_AssignZero(&x), BIN_ERR_NEGATIVE);
    EXPECT_EQ(RawOf(x), 5u);
}

TEST(JournalDecimal, ArithmeticKnownAnswers) {
    struct Case {
        const char* what;
        uint32_t (*operation)(tBin*, const tBin*);
        unsigned long long x;
        uint8_t digits;
        unsigned long long y;
        unsigned long long result;
        uint32_t code;
    } cases[] = {
        {"999,999,999.9999 + 0.0001", BIN_Add, 9999999999999ull, 9, 1, 10000000000000ull, BIN_ERR_OVERFLOW},
        {"1 + 2", BIN_Add, E4, 9, 2 * E4, 3 * E4, BIN_OK},
        {"10 - 20", BIN_Sub, 10 * E4, 9, 20 * E4, 10 * E4, BIN_ERR_NEGATIVE},
        {"20 - 10", BIN_Sub, 20 * E4, 9, 10 * E4, 10 * E4, BIN_OK},
        {"1 / 3", BIN_Div, E4, 9, 3 * E4, 3333, BIN_OK},
        {"12.5 / 0", BIN_Div, 125000, 9, 0, 125000, BIN_ERR_DIVISION_BY_ZERO},
        {"2.5 * 1.5", BIN_Mul, 25000, 9, 15000, 37500, BIN_OK},
        {"0.0001 * 0.0001", BIN_Mul, 1, 9, 1, 0, BIN_OK},
        {"99,999 * 99,999", BIN_Mul, 99999 * E4, 9, 99999 * E4, 9999800001ull * E4, BIN_ERR_OVERFLOW},
    };
    for (const Case& c : cases) {
        // Only x gets the case's digits. The operation works in x and writes its result there.
        tBinary x = Raw(c.x, c.digits);
        const tBinary y = Raw(c.y);
        EXPECT_EQ(c.operation(&x, &y), c.code) << c.what;
        EXPECT_EQ(RawOf(x), c.result) << c.what;
        // The returned code is also the one stored in the record.
        EXPECT_EQ(BIN_GetError(&x), c.code) << c.what;
    }
}

TEST(JournalDecimal, ErrorsAreSticky) {
    tBinary x = Raw(10 * E4, 9);
    const tBinary twenty = Raw(20 * E4), one = Raw(E4);
    ASSERT_EQ(BIN_Sub(&x, &twenty), BIN_ERR_NEGATIVE);
    // Once in error, later operations return the same error and leave the value at 10.
    EXPECT_EQ(BIN_Add(&x, &one), BIN_ERR_NEGATIVE);
    EXPECT_EQ(BIN_Mul(&x, &one), BIN_ERR_NEGATIVE);
    EXPECT_EQ(RawOf(x), 10 * E4);
    // Recovery does not clear a negative result.
    BIN_RecoverError(&x);
    EXPECT_EQ(BIN_GetError(&x), BIN_ERR_NEGATIVE);

    tBinary y = Raw(E4);
    y.error = BIN_ERR_OVERFLOW;
    tBinary z = Raw(E4);
    // An operand in error gives the target BIN_ERR_OPERAND, which recovery clears.
    EXPECT_EQ(BIN_Add(&z, &y), BIN_ERR_OPERAND);
    BIN_RecoverError(&z);
    EXPECT_EQ(BIN_GetError(&z), BIN_OK);

    const tBinary zero = Raw(0);
    z = Raw(7 * E4);
    // Division by zero keeps the dividend and is also cleared by recovery.
    EXPECT_EQ(BIN_Div(&z, &zero), BIN_ERR_DIVISION_BY_ZERO);
    EXPECT_EQ(RawOf(z), 7 * E4);
    BIN_RecoverError(&z);
    EXPECT_FALSE(BIN_IsOnError(&z));
    z = Raw(E4, 0);
    // With zero integer digits the bound is raw 10^4, so 1 + 1 overflows. This error survives
    // recovery.
    ASSERT_EQ(BIN_Add(&z, &one), BIN_ERR_OVERFLOW);
    BIN_RecoverError(&z);
    EXPECT_EQ(BIN_GetError(&z), BIN_ERR_OVERFLOW);
}

TEST(JournalDecimal, ProductsBeyond96BitsOverflow) {
    // Two full-length numbers near 10^17: the raw product is near 10^42.
    uint16_t words[BIN_WORDS];
    vWordsOfTenPower21(words, true);
    tBinary x, y;
    // Full length means 17 integer digits. The operands are then both raw 10^21 - 1, whose product
    // is about 10^42, far past 96 bits.
    BIN_InitFullLength(&x);
    BIN_InitFullLength(&y);
    _binary_set_buffer(&x, words);
    _binary_set_buffer(&y, words);
    EXPECT_EQ(BIN_Mul(&x, &y), BIN_ERR_OVERFLOW);
}

TEST(JournalDecimal, RoundingOfBothGenerations) {
    struct Case {
        unsigned long long raw;
        uint16_t places;
        unsigned long long even, up;
    } cases[] = {
        {25000, 0, 20000, 30000}, {35000, 0, 40000, 40000}, {23450, 2, 23400, 23500},
        {23451, 2, 23500, 23500}, {23449, 2, 23400, 23400}, {12345, 4, 12345, 12345},
        {12345, 9, 12345, 12345}, {5, 3, 0, 10},              {15, 3, 20, 20},
    };
    for (const Case& c : cases) {
        tBinary even = Raw(c.raw);
        tBinary_OLD up = Raw<tBinary_OLD>(c.raw);
        BIN_Round(&even, c.places);
        BIN_Round(&up, c.places);
        EXPECT_EQ(RawOf(even), c.even) << c.raw << " to " << c.places;
        EXPECT_EQ(RawOf(up), c.up) << c.raw << " to " << c.places;
    }
    // A number in error is not rounded, but the shift back still applies.
    tBinary broken = Raw(25000);
    broken.error = BIN_ERR_NEGATIVE;
    BIN_Round(&broken, 0);
    // The unrounded 25000 is still multiplied by 10^4 for zero places, giving 250000000.
    EXPECT_EQ(RawOf(broken), 250000000u);
    tBinary x = Raw(23459);
    // Truncation drops digits without rounding: 2.3459 to two places is 2.34. Four places changes
    // nothing.
    BIN_Trunc(&x, 2);
    EXPECT_EQ(RawOf(x), 23400u);
    BIN_Trunc(&x, 4);
    EXPECT_EQ(RawOf(x), 23400u);
}

TEST(JournalDecimal, MultiplyAndDivideWithRounding) {
    const tBinary one = Raw(E4), three = Raw(3 * E4);
    tBinary x = Raw(25000);
    // 2.5 * 1 rounded to 0 places is a tie, giving 2 for the newer generation and 3 for the older.
    BIN_Mul_And_Round(&x, &one, 0);
    EXPECT_EQ(RawOf(x), 20000u);
    BIN_Mul_And_Round(&(x = Raw(35000)), &one, 0);
    EXPECT_EQ(RawOf(x), 40000u);
    tBinary_OLD old = Raw<tBinary_OLD>(25000);
    BIN_Mul_And_Round(&old, &one, 0);
    EXPECT_EQ(RawOf(old), 30000u);
    // 2.9999 truncates to 2.
    BIN_Mul_And_Trunc(&(x = Raw(29999)), &one, 0);
    EXPECT_EQ(RawOf(x), 20000u);
    // 1/3 to two places is 0.33; 2/3 rounds to 0.67 but truncates to 0.66.
    BIN_Div_And_Round(&(x = Raw(E4)), &three, 2);
    EXPECT_EQ(RawOf(x), 3300u);
    BIN_Div_And_Round(&(x = Raw(2 * E4)), &three, 2);
    EXPECT_EQ(RawOf(x), 6700u);
    BIN_Div_And_Trunc(&(x = Raw(2 * E4)), &three, 2);
    EXPECT_EQ(RawOf(x), 6600u);
    // Only the five-decimal quotient is looked at: 0.0018 / 7 = 0.000257... is
    // 0.00025 with five decimals, a tie that goes to the even 0.0002.
    const tBinary seven = Raw(7 * E4);
    BIN_Div_And_Round(&(x = Raw(18)), &seven, 4);
    EXPECT_EQ(RawOf(x), 2u);
    BIN_Div_And_Round(&(old = Raw<tBinary_OLD>(18)), &seven, 4);
    EXPECT_EQ(RawOf(old), 3u);
    // 12.3456 divided by 100 gives 0.123456, kept to four decimals: raw 1234.
    EXPECT_EQ(BIN_DivByTenPower(&(x = Raw(123456)), 2), BIN_OK);
    EXPECT_EQ(RawOf(x), 1234u);
}

TEST(JournalDecimal, IntegerConversions) {
    tBinary x = Raw(77, 9);
    // 4294967295 has ten digits and does not fit 9 integer digits, so the call fails and leaves
    // 77.
    EXPECT_FALSE(BIN_FromDword(&x, 4294967295u));
    EXPECT_EQ(RawOf(x), 77u);
    x = Raw(77, 17);
    x.error = BIN_ERR_NEGATIVE;
    // With 17 digits the load succeeds and clears the earlier negative error.
    EXPECT_TRUE(BIN_FromDword(&x, 4294967295u));
    EXPECT_EQ(RawOf(x), 4294967295ull * E4);
    EXPECT_EQ(BIN_GetError(&x), BIN_OK);

    uint32_t dword = 5;
    uint16_t word = 5;
    // A failed conversion leaves the output variable as it was.
    EXPECT_FALSE(BIN_ToDword(&(x = Raw(4294967296ull * E4)), &dword));
    EXPECT_EQ(dword, 5u);
    EXPECT_FALSE(BIN_ToWord(&(x = Raw(65536 * E4)), &word));
    EXPECT_TRUE(BIN_ToDword(&x, &dword));
    EXPECT_EQ(dword, 65536u);
    // The fraction is dropped: 65535.9999 gives 65535.
    EXPECT_TRUE(BIN_ToWord(&(x = Raw(65535 * E4 + 9999)), &word));
    EXPECT_EQ(word, 65535);
    EXPECT_EQ(BIN_IncrementN(&(x = Raw(E4)), 41), BIN_OK);
    EXPECT_EQ(RawOf(x), 42 * E4);
    // Decrementing zero gives a negative result.
    EXPECT_EQ(BIN_Decrement(&(x = Raw(0))), BIN_ERR_NEGATIVE);
}

TEST(JournalDecimal, TextOutput) {
    struct Case {
        unsigned long long raw;
        uint8_t digits;
        uint16_t decimals;
        uint8_t fill;
        const char* text;
    } cases[] = {
        {12345000, 9, 2, 0, "1234,50"}, {0, 9, 2, 0, "0,00"},   {500, 9, 2, 0, "0,05"},
        {0, 9, 0, 0, "0"},               {5 * E4, 3, 2, '*', "**5,00"}, {123456, 9, 3, 0, "12,345"},
        {123456, 9, 4, 0, "12,3456"},    {1, 9, 2, 0, "0,00"},
    };
    for (const Case& c : cases) {
        const tBinary x = Raw(c.raw, c.digits);
        tString text;
        STR_InitFullWidth(&text);
        EXPECT_EQ(Chars(*BIN_ToString(&x, &text, 0, ',', c.decimals, c.fill)), c.text) << c.raw;
    }
    // The thousands separator only widens the field: the older generation by one place.
    const tBinary x = Raw(1234 * E4, 9);
    tString text;
    STR_InitFullWidth(&text);
    // No separator is printed. The newer generation widens the nine-digit field to eleven places,
    // shown by seven stars before 1234.
    EXPECT_EQ(Chars(*BIN_ToString(&x, &text, '.', ',', 2, '*')), "*******1234,00");
    const tBinary_OLD old = Raw<tBinary_OLD>(1234 * E4, 9);
    tString_OLD oldText;
    STR_InitFullWidth(&oldText);
    EXPECT_EQ(Chars(*BIN_ToString(&old, &oldText, '.', ',', 2, '*')), "******1234,00");
}

TEST(JournalDecimal, CurrencyText) {
    const tBinary x = Raw(15 * E4, 3);
    tString text;
    struct Case {
        tCurrencyFormat format;
        const char* text;
    } cases[] = {{CURRENCY_SYMBOL_AFTER, "15,00$"},
                 {CURRENCY_SYMBOL_BEFORE, "$15,00"},
                 {CURRENCY_GAP_SYMBOL_AFTER, "15,00  $"},
                 {CURRENCY_SYMBOL_GAP_BEFORE, "$  15,00"},
                 {static_cast<tCurrencyFormat>(9), "15,00"}};
    for (const Case& c : cases) {
        STR_InitFullWidth(&text);
        EXPECT_EQ(Chars(*BIN_ToCurrency(&x, &text, 0, ',', 2, 0, c.format, 2, '$')), c.text);
    }
}

TEST(JournalDecimal, TextInput) {
    tBinary x = Raw(0, 9);
    tString text = ejtest::Text_(" 1.234,5 ");
    // '.' is the thousands separator and ',' the decimal one, and blanks are skipped: 1234.5 gives
    // raw 12345000.
    BIN_FromString(&x, &text, '.', ',', 1);
    EXPECT_EQ(RawOf(x), 12345000u);
    // Six decimals are asked, so 1.234567 is read and kept to four decimals: raw 12345.
    BIN_FromString(&x, &(text = ejtest::Text_("1234567")), 0, 0, 6);
    EXPECT_EQ(RawOf(x), 12345u);
    // Reading stops at the first non-digit without an error, giving 12.
    BIN_FromString(&x, &(text = ejtest::Text_("12a4")), 0, 0, 0);
    EXPECT_EQ(RawOf(x), 12 * E4);
    EXPECT_FALSE(BIN_IsOnError(&x));
    // 29 digits plus the four appended decimals are more than 32.
    BIN_FromString(&x, &(text = ejtest::Text_(std::string(29, '1'))), 0, 0, 0);
    EXPECT_EQ(BIN_GetError(&x), BIN_ERR_OVERFLOW);
    // An overflowing input leaves the previous value in place.
    EXPECT_EQ(RawOf(x), 12 * E4);
    // 28 digits of nines and four zeros need more than 96 bits.
    BIN_FromString(&(x = Raw(3)), &(text = ejtest::Text_(std::string(28, '9'))), 0, 0, 0);
    EXPECT_EQ(BIN_GetError(&x), BIN_ERR_OVERFLOW);
    EXPECT_EQ(RawOf(x), 3u);
}

TEST(JournalDecimal, PackedFieldSizes) {
    // digits + k -> bytes written; field length -> largest digits + k read.
    const int written[29] = {1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 5, 5, 5, 6, 6, 7, 7, 8, 8, 8, 9, 9, 10, 10, 10, 11, 11, 12, 12};
    // Sizes from 1 to 28 digits are checked. Entry 0 of the table is not used.
    for (uint16_t d = 1; d <= 28; ++d) EXPECT_EQ(BIN_PackedBytes(d), written[d]) << d;
    // For each field length, the largest digits + k that can be read.
    const int largest[13] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24, 26, 28};
    for (uint16_t length = 1; length <= 12; ++length) {
        const std::vector<uint8_t> field(length, 0);
        tBinary x;
        // Reading must succeed exactly when digits + k fits the length. For example, 5 bytes read
        // up to 12 digits.
        for (uint16_t digits = 0; digits <= 17; ++digits)
            for (uint16_t k = 0; digits + k <= 28; ++k)
                EXPECT_EQ(BIN_Decompress(&x, field.data(), length, digits, k) == BIN_OK, digits + k <= largest[length])
                    << length << " bytes, " << digits << "+" << k;
    }
}

TEST(JournalDecimal, PackedFieldKnownAnswers) {
    uint8_t field[6];
    const tBinary amount = Raw(123400, 9);
    // 12.34 with two stored decimals is 1234 = 0x04D2, written little endian and zero-padded to
    // six bytes.
    ASSERT_EQ(BIN_Compress(field, 6, &amount, 9, 2), BIN_OK);
    EXPECT_EQ(std::vector<uint8_t>(field, field + 6), ejtest::Bytes({0xD2, 0x04, 0x00, 0x00, 0x00, 0x00}));

    std::memset(field, 0xEE, sizeof field);
    const tBinary billion = Raw(1000000000ull * E4);
    tBinary broken = Raw(1);
    broken.error = BIN_ERR_NEGATIVE;
    // Refused cases, in order: 18 integer digits, 4 bytes for 11 digits, a billion over 9 digits,
    // and 17 + 12 = 29 digits. An operand in error returns its own error instead.
    EXPECT_EQ(BIN_Compress(field, 6, &amount, 18, 0), BIN_ERR_COMPRESS);
    EXPECT_EQ(BIN_Compress(field, 4, &amount, 9, 2), BIN_ERR_COMPRESS);
    EXPECT_EQ(BIN_Compress(field, 6, &billion, 9, 0), BIN_ERR_COMPRESS);
    EXPECT_EQ(BIN_Compress(field, 6, &broken, 9, 0), BIN_ERR_NEGATIVE);
    EXPECT_EQ(BIN_Compress(field, 6, &amount, 17, 12), BIN_ERR_COMPRESS);
    // No failed call wrote to the field.
    EXPECT_EQ(field[0], 0xEE);

    tBinary x = Raw(42);
    const uint8_t counter[] = {0x39, 0x30, 0x00};
    // 0x3039 is 12345. The record takes the 7 integer digits given to the call.
    ASSERT_EQ(BIN_Decompress(&x, counter, 3, 7, 0), BIN_OK);
    EXPECT_EQ(RawOf(x), 12345 * E4);
    EXPECT_EQ(BIN_GetIntegerDigits(&x), 7);
    const uint8_t ff[] = {0xFF};
    // 255 exceeds two integer digits: the value is still stored, with an overflow error.
    ASSERT_EQ(BIN_Decompress(&x, ff, 1, 2, 0), BIN_OK);
    EXPECT_EQ(RawOf(x), 255 * E4);
    EXPECT_EQ(BIN_GetError(&x), BIN_ERR_OVERFLOW);
    x = Raw(42);
    // Seven digits need three bytes, so two are too few. 18 digits and 29 digits are refused as
    // well.
    EXPECT_EQ(BIN_Decompress(&x, counter, 2, 7, 0), BIN_ERR_DECOMPRESS);
    EXPECT_EQ(BIN_Decompress(&x, counter, 3, 18, 0), BIN_ERR_DECOMPRESS);
    EXPECT_EQ(BIN_Decompress(&x, field, 6, 17, 12), BIN_ERR_DECOMPRESS);
    EXPECT_EQ(BIN_Decompress(&x, field, 0, 0, 0), BIN_ERR_DECOMPRESS);  // no byte to read the one byte from
    // A failed read leaves the record's value unchanged.
    EXPECT_EQ(RawOf(x), 42u);
    // Six decimals stored: the two beyond the record's four are dropped.
    const uint8_t sixDecimals[] = {0x87, 0xD6, 0x12, 0x00};  // 1,234,567
    // 0x12D687 is 1234567. With six stored decimals this is 1.234567, which keeps four: raw 12345.
    ASSERT_EQ(BIN_Decompress(&x, sixDecimals, 4, 2, 6), BIN_OK);
    EXPECT_EQ(RawOf(x), 12345u);
}

}  // namespace
