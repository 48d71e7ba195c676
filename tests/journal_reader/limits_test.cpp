// The template-limit tables, each row recomputed from its group rule, the
// item and discount amounts, the item configuration byte, the marked
// number encoding and the free-text fields of both generations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "journal/ZavroEJInterface.h"
#include "journal/ejlimits.h"
#include "journal_text_helpers.h"

using namespace ejfw;
using ejtest::Raw;
using ejtest::RawOf;

namespace {

// Byte lengths 1..4 of the price and of a stored quantity, and their digit counts.
constexpr uint16_t PRICE_DIGITS[] = {1, 3, 6, 8};
// Digit counts of a stored quantity of 1 to 4 bytes, matching the byte lengths 1..4 above.
constexpr uint16_t QUANTITY_DIGITS[] = {1, 2, 5, 7};
// Largest unsigned value of 1 to 4 bytes (2^8-1 through 2^32-1); the rows of 5 and 6 bytes are
// expected to hold 0.
constexpr uint32_t LARGEST[] = {255, 65535, 16777215, 4294967295u, 0, 0};

// The outputs of the item lookup, with the quantity as a raw value.
struct ItemLimits {
    uint8_t priceBytes, priceDigits, quantityBytes, quantityDigits;
    unsigned long long quantity;  // ten-thousandths
};

// Outputs start at 9 and 77, so an output the lookup leaves alone shows in the result; the cases
// at 574 and 9999 show that templates outside the table still get their outputs written.
ItemLimits Lookup(uint16_t templateNumber, uint8_t priceDecimals) {
    ItemLimits out{9, 9, 9, 9, 0};
    tBinary quantity = Raw(77);
    select_item_template_limits(templateNumber, &out.priceBytes, &out.priceDigits, &quantity, &out.quantityBytes,
                                &out.quantityDigits, priceDecimals);
    out.quantity = RawOf(quantity);
    return out;
}

// 671 is 575 + 96: the three-decimal rows repeat the two-decimal rows 96 templates later, each
// with one price byte more. 9999 with 3 decimals still gets that extra byte, giving 1.
TEST(TemplateLimits, ItemTableEdgeCases) {
    struct Case {
        uint16_t templateNumber;
        uint8_t priceDecimals;
        ItemLimits expected;
    } cases[] = {
        {575, 2, {1, 1, 0, 0, 10000}},   // first group: 1 byte, 1 digit, quantity 1
        {671, 3, {2, 1, 0, 0, 10000}},   // the same row, one price byte more
        {670, 2, {4, 8, 4, 7, 0}},       // last row: stored quantity of 4 bytes
        {766, 3, {5, 8, 4, 7, 0}},
        {574, 2, {0, 0, 0, 0, 0}},       // not in the table
        {9999, 3, {1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const ItemLimits got = Lookup(c.templateNumber, c.priceDecimals);
        EXPECT_EQ(got.priceBytes, c.expected.priceBytes) << c.templateNumber;
        EXPECT_EQ(got.priceDigits, c.expected.priceDigits) << c.templateNumber;
        EXPECT_EQ(got.quantityBytes, c.expected.quantityBytes) << c.templateNumber;
        EXPECT_EQ(got.quantityDigits, c.expected.quantityDigits) << c.templateNumber;
        EXPECT_EQ(got.quantity, c.expected.quantity) << c.templateNumber;
    }
}

// Templates 575..654: group q (1..20) of four by price bytes, quantity q;
// 655..670: four groups of four by stored quantity bytes, quantity 0.
TEST(TemplateLimits, EveryItemRowFollowsItsGroupRule) {
    // For example t = 600: index 25, price bytes 2 with 3 digits, group 6, quantity 7 (70000). For
    // t = 660: stored quantity of 2 bytes with 2 digits, quantity 0.
    for (uint16_t t = 575; t <= 670; ++t) {
        const uint16_t index = t - 575, price = index % 4, group = index / 4;
        const bool stored = t >= 655;
        const ItemLimits got = Lookup(t, 2);
        EXPECT_EQ(got.priceBytes, price + 1) << t;
        EXPECT_EQ(got.priceDigits, PRICE_DIGITS[price]) << t;
        EXPECT_EQ(got.quantityBytes, stored ? (t - 655) / 4 + 1 : 0) << t;
        EXPECT_EQ(got.quantityDigits, stored ? QUANTITY_DIGITS[(t - 655) / 4] : 0) << t;
        EXPECT_EQ(got.quantity, stored ? 0 : (group + 1) * 10000ull) << t;
        // The row 96 later read with 3 decimals: one price byte more, same quantity bytes.
        const ItemLimits shifted = Lookup(static_cast<uint16_t>(t + 96), 3);
        EXPECT_EQ(shifted.priceBytes, got.priceBytes + 1) << t;
        EXPECT_EQ(shifted.quantityBytes, got.quantityBytes) << t;
    }
    // The table ends with a row of template 0.
    EXPECT_EQ(ItemTable.back().wTemplate, 0);
}

TEST(TemplateLimits, EveryPaymentRowFollowsItsGroupRule) {
    // 120 templates: 20 payments of six byte lengths each; t = 1749 (index 13) gives payment 3, 2
    // bytes, largest 65535.
    for (uint16_t t = 1736; t <= 1855; ++t) {
        uint8_t payment = 0;
        uint16_t bytes = 0;
        select_payment_template_limit_and_number(&t, &payment, &bytes);
        EXPECT_EQ(payment, (t - 1736) / 6 + 1) << t;
        EXPECT_EQ(bytes, (t - 1736) % 6 + 1) << t;
        const tPaymentLimitRow& row = PaymentTable[t - 1736];
        EXPECT_EQ(row.dwLargest, LARGEST[(t - 1736) % 6]) << t;
    }
    // The last row: 119 / 6 + 1 = 20 and 119 % 6 + 1 = 6.
    uint16_t t = 1855;
    uint8_t payment = 0;
    uint16_t bytes = 0;
    select_payment_template_limit_and_number(&t, &payment, &bytes);
    EXPECT_EQ(payment, 20);
    EXPECT_EQ(bytes, 6);
    // A template with no row leaves both outputs as they were.
    t = 1735;
    payment = 3;
    bytes = 4;
    select_payment_template_limit_and_number(&t, &payment, &bytes);
    EXPECT_EQ(payment, 3);
    EXPECT_EQ(bytes, 4);
}

// Each amount table has byte lengths 1..6 by its offset from its first template, repeated for the
// second half of a 12-row table.
TEST(TemplateLimits, AmountTablesFollowTheirGroupRules) {
    using Select = void (*)(const uint16_t*, uint16_t*);
    struct Table {
        Select select;
        uint16_t first;
        int rows;  // 6, or 12 for the two halves of six
    } tables[] = {
        {select_increase_discount_template_limit1, 1730, 6},
        {select_void_incrdescpart_template_limit, 1937, 6},
        {select_increase_discount_template_limit2, 1906, 12},
        {select_void_total_template_limit, 1925, 12},
    };
    for (const Table& table : tables) {
        // i runs from one before the first row to one after the last; those two templates must
        // give 0, not the preset 99.
        for (int i = -1; i <= table.rows; ++i) {
            const uint16_t t = static_cast<uint16_t>(table.first + i);
            uint16_t bytes = 99;
            table.select(&t, &bytes);
            const bool inside = i >= 0 && i < table.rows;
            EXPECT_EQ(bytes, inside ? i % 6 + 1 : 0) << t;
        }
    }
    for (int i = 0; i < 12; ++i) {
        // In the second discount table the first half allows 255 and the second half 65535,
        // whatever the byte length.
        EXPECT_EQ(IncreaseDiscountTable2[i].dwLargest, i < 6 ? 255u : 65535u);
        EXPECT_EQ(VoidTotalTable[i].dwLargest2, LARGEST[i % 6]);
    }
    EXPECT_EQ(IncreaseDiscountTable1[3].dwLargest, 4294967295u);
}

// Non-fiscal templates 1867..1872 take 1 to 6 bytes; 1873 has no row and its output stays at 42.
TEST(TemplateLimits, NonFiscalAndPartialVoidRows) {
    const uint16_t nonFiscalBytes[] = {1, 2, 3, 4, 5, 6};
    for (uint16_t i = 0; i < 6; ++i) {
        uint16_t bytes = 0;
        select_nonfiscal_template_limits(static_cast<uint16_t>(1867 + i), &bytes);
        EXPECT_EQ(bytes, nonFiscalBytes[i]);
    }
    uint16_t untouched = 42;
    select_nonfiscal_template_limits(1873, &untouched);
    EXPECT_EQ(untouched, 42);

    using Select = void (*)(uint16_t, uint16_t, uint16_t*, uint16_t*);
    // Both partial-void lookups have four rows: bytes 1..4, with the price digit counts under 2
    // decimals and the quantity digit counts under 3.
    for (const auto& [select, first] : {std::pair<Select, uint16_t>{select_partial_void_limits, 1884},
                                        std::pair<Select, uint16_t>{select_partial_void_node_limits, 1888}}) {
        for (uint16_t i = 0; i < 4; ++i) {
            uint16_t bytes = 0, digits = 0;
            select(static_cast<uint16_t>(first + i), 2, &bytes, &digits);
            EXPECT_EQ(bytes, i + 1);
            EXPECT_EQ(digits, PRICE_DIGITS[i]);
            select(static_cast<uint16_t>(first + i), 3, &bytes, &digits);
            EXPECT_EQ(digits, QUANTITY_DIGITS[i]);
        }
        uint16_t bytes = 7, digits = 7;
        // One template before the range leaves both outputs at 7.
        select(static_cast<uint16_t>(first - 1), 2, &bytes, &digits);
        EXPECT_EQ(bytes, 7);
        EXPECT_EQ(digits, 7);
    }

    // The older table: 1884, 1888 and 1920 groups; both outputs the digit count.
    const uint16_t olderFirst[] = {1884, 1888, 1920};
    const uint32_t classes[] = {255, 0, 90};
    // The older table has three groups of four rows, and both outputs are the quantity digit
    // count; dwClass is the same within each group.
    for (int g = 0; g < 3; ++g) {
        for (uint16_t i = 0; i < 4; ++i) {
            uint16_t bytes = 0, digits = 0;
            CZavroEJInterface::select_partial_void_limits(static_cast<uint16_t>(olderFirst[g] + i), &bytes, &digits);
            EXPECT_EQ(bytes, QUANTITY_DIGITS[i]);
            EXPECT_EQ(digits, QUANTITY_DIGITS[i]);
            EXPECT_EQ(PartialVoidTable_OLD[g * 4 + i].dwClass, classes[g]);
            EXPECT_EQ(PartialVoidTable_OLD[g * 4 + i].dwLargest, LARGEST[i]);
        }
    }
    // The third row of a group (1886, 1922) gives 5 digits.
    uint16_t bytes = 0, digits = 0;
    CZavroEJInterface::select_partial_void_limits(1886, &bytes, &digits);
    EXPECT_EQ(digits, 5);
    CZavroEJInterface::select_partial_void_limits(1922, &bytes, &digits);
    EXPECT_EQ(digits, 5);
}

TEST(TemplateLimits, PartialVoidTemplateFromAValue) {
    struct Case {
        unsigned long long raw;  // ten-thousandths
        uint16_t decimals, templateNumber, digits;
    } cases[] = {
        {2550000, 0, 1884, 1},    // 255 fits one byte
        {2550000, 2, 1885, 3},    // 25,500 needs two bytes with 2 decimals
        {655350000, 0, 1885, 2},  // 65,535 with 3 decimals: the digit column of 3 decimals
    };
    // The template is picked from the value scaled to the decimals: 255 with 0 decimals fits one
    // byte (1884); with 2 decimals it is 25500, which needs two bytes (1885).
    for (const Case& c : cases) {
        const tBinary value = Raw(c.raw);
        uint16_t t = 0, digits = 0;
        select_partial_void_template(&value, c.decimals, &t, &digits);
        EXPECT_EQ(t, c.templateNumber) << c.raw;
        EXPECT_EQ(digits, c.digits) << c.raw;
    }
    // 5,000,000,000 does not fit the largest four-byte value 4294967295, so no template is found
    // and t keeps its 1.
    const tBinary huge = Raw(5000000000ull * 10000);
    uint16_t t = 1, digits = 1;
    select_partial_void_node_template(&huge, 2, &t, &digits);
    EXPECT_EQ(t, 1);
}

TEST(TemplateLimits, ItemAmountsAndDiscounts) {
    tBinary amount;
    const tBinary quantity = Raw(25000), price = Raw(19990);  // 2.5 x 1.999
    // 2.5 x 1.999 = 4.9975, kept as 4.99 (49900).
    EXPECT_EQ(items_calculates_amount(&quantity, &price, &amount), EJ_OK);
    EXPECT_EQ(RawOf(amount), 49900u);  // 4.9975 truncated to 4.99
    const tBinary zero = Raw(0);
    // A zero quantity gives a zero amount, which is reported apart from a plain success.
    EXPECT_EQ(items_calculates_amount(&zero, &price, &amount), EJ_ZERO_AMOUNT);
    const tBinary tooLarge = Raw(1000000000ull * 10000);  // ten integer digits for a 9-digit amount
    EXPECT_EQ(items_calculates_amount(&quantity, &tooLarge, &amount), EJ_AMOUNT_IN_ERROR);

    tBinary rounded;
    const tBinary third = Raw(3333);  // 0.3333 x 2.5 = 0.83325 -> 0.83
    // With rounding, 0.3333 x 2.5 = 0.83325 comes out as 0.83 (8300).
    EXPECT_EQ(items_calculates_amount_round(&quantity, &third, &rounded), EJ_OK);
    EXPECT_EQ(RawOf(rounded), 8300u);

    const tBinary percent = Raw(333300), base = Raw(100100);  // 33.33 % of 10.01 = 3.336333 -> 3.33
    // Both generations give the same discount, 3.33.
    for (EJGeneration generation : {EJGeneration::III, EJGeneration::Old}) {
        tBinary result;
        EXPECT_EQ(ticket_discount_calculate_amount(&percent, &base, &result, generation), BIN_OK);
        EXPECT_EQ(RawOf(result), 33300u);
    }
}

TEST(TemplateLimits, ItemConfigurationByte) {
    // All 16 low-bit patterns: bit 0 gives quantity decimals 3 (else 2), bit 1 price decimals, bit
    // 2 rounding, bit 3 owner; writing the values back must rebuild the same byte.
    for (uint8_t byte = 0; byte < 16; ++byte) {
        uint8_t quantity = 0, price = 0;
        bool round = false, owner = false;
        items_get_config_data(&quantity, &price, &round, &owner, byte);
        EXPECT_EQ(quantity, byte & 1 ? 3 : 2);
        EXPECT_EQ(price, byte & 2 ? 3 : 2);
        EXPECT_EQ(round, (byte & 4) != 0);
        EXPECT_EQ(owner, (byte & 8) != 0);
        uint8_t back = 0xFF;
        items_set_config_data(quantity, price, round, owner, &back);
        EXPECT_EQ(back, byte);
    }
    uint8_t notSet = 0xFF;
    // 255 decimals count as 2 and both flags are off, so the byte is 0.
    items_set_config_data(255, 255, false, false, &notSet);  // decimals not set count as 2
    EXPECT_EQ(notSet, 0);
}

// Byte length grows with the value: 0..63 take one byte, 64..16383 two, 16384..999999 three. With
// plain false, 1000000 still writes three bytes; with plain true it writes nothing.
TEST(TemplateLimits, MarkedNumbers) {
    struct Case {
        uint32_t value;
        bool plain;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {0, true, {0x40}},
        {63, true, {0x7F}},
        {64, true, {0x80, 0x40}},
        {16383, true, {0xBF, 0xFF}},
        {16384, true, {0xC0, 0x40, 0x00}},
        {999999, true, {0xCF, 0x42, 0x3F}},
        {999999, false, {0xCF, 0x42, 0x3F}},
        {1000000, false, {0x0F, 0x42, 0x40}},
        {1000000, true, {}},
    };
    for (const Case& c : cases) {
        uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        uint16_t length = 99;
        shrink_dword(c.value, out, &length, c.plain);
        // When nothing is expected the length is ignored here and checked below to still be 99.
        const std::vector<uint8_t> written(out, out + (c.bytes.empty() ? 0 : length));
        EXPECT_EQ(written, c.bytes) << c.value;
        if (c.bytes.empty()) {
            EXPECT_EQ(length, 99) << c.value;
        }
    }
    // The older form is always marked: a million writes nothing.
    uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    uint16_t length = 99;
    // The older form writes nothing for a million and leaves length at 99.
    CZavroEJInterface::shrink_dword(1000000, out, &length);
    EXPECT_EQ(length, 99);
    EXPECT_EQ(out[0], 0xEE);
    CZavroEJInterface::shrink_dword(64, out, &length);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(out[0], 0x80);
}

// Takes exactly n bytes, NULs included, so padding and terminators are compared too.
std::string Line(const uint8_t* line, size_t n) { return std::string(reinterpret_cast<const char*>(line), n); }

// With a compact width of 6 + 4 = 10, column 25 lands at 15 and 10 at 0; column 5, below the
// width, stays at 5.
TEST(FreeTextFields, StringFieldColumnsWithTheCompactColumn) {
    tCompactColumn compact{};
    free_text_add_compact_column(&compact, 6, true);
    free_text_add_compact_column(&compact, 4, true);  // widths add up to 10
    struct Case {
        uint8_t column;
        size_t at;
    } cases[] = {{25, 15}, {10, 0}, {5, 5}};
    for (const Case& c : cases) {
        uint8_t line[64] = {};
        // Preset to true and 9: a field without a CR clears both.
        bool hasCR = true;
        uint8_t count = 9;
        free_text_add_string_field(line, sizeof line, reinterpret_cast<const uint8_t*>("AB"), 3, c.column, &hasCR,
                                   &count, &compact);
        EXPECT_EQ(Line(line + c.at, 2), "AB") << int(c.column);
        EXPECT_EQ(Line(line, c.at), std::string(c.at, ' ')) << int(c.column);
        EXPECT_FALSE(hasCR);
        EXPECT_EQ(count, 0);
    }
    // Once off, the width stays 10 but is not applied, so the field at 25 lands at 25.
    free_text_add_compact_column(&compact, 3, false);  // off: the width is kept but not used
    EXPECT_EQ(compact.uchWidth, 10);
    uint8_t line[64] = {};
    bool hasCR = false;
    uint8_t count = 0;
    free_text_add_string_field(line, sizeof line, reinterpret_cast<const uint8_t*>("Z"), 2, 25, &hasCR, &count,
                               &compact);
    EXPECT_EQ(line[25], 'Z');
    free_text_reset_compact_column(&compact);
    EXPECT_EQ(compact.uchWidth, 0);
    EXPECT_EQ(compact.uchOn, 0);
}

// The count stops at a NUL; in generation III the byte right after 0x1E is skipped, while the
// older generation counts that CR too.
TEST(FreeTextFields, NewLinesAndTheirCount) {
    struct Case {
        std::string text;
        EJGeneration generation;
        uint8_t count;
    } cases[] = {
        {"A\rB\r", EJGeneration::III, 2},
        {"A\x1E\rB\r", EJGeneration::III, 1},  // the byte after 0x1E is not examined
        {"A\x1E\rB\r", EJGeneration::Old, 2},
        {std::string("A\r\0\r", 4), EJGeneration::III, 1},  // the count stops at the NUL
        {"\x1E", EJGeneration::III, 0},
    };
    for (const Case& c : cases) {
        uint8_t count = 0;
        const bool any = free_text_lookup_new_lines(reinterpret_cast<const uint8_t*>(c.text.data()),
                                                    static_cast<uint16_t>(c.text.size()), &count, c.generation);
        EXPECT_EQ(count, c.count) << c.text;
        EXPECT_EQ(any, c.count > 0);
    }
    // A text with CRs is copied without as many bytes from its end.
    uint8_t line[16] = {};
    bool hasCR = false;
    uint8_t count = 0;
    // The CR sets hasCR but is not copied: the line holds AB and then its NUL.
    free_text_add_string_field(line, sizeof line, reinterpret_cast<const uint8_t*>("AB\r"), 4, 0, &hasCR, &count,
                               nullptr);
    EXPECT_TRUE(hasCR);
    EXPECT_EQ(Line(line, 3), std::string("AB\0", 3));
}

// An empty text at column 4 writes four blanks; the older generation also blanks column 4 itself.
TEST(FreeTextFields, EmptyTextBlankFillByGeneration) {
    for (EJGeneration generation : {EJGeneration::III, EJGeneration::Old}) {
        uint8_t line[16] = {};
        bool hasCR = false;
        uint8_t count = 0;
        free_text_add_string_field(line, sizeof line, reinterpret_cast<const uint8_t*>(""), 1, 4, &hasCR, &count,
                                   nullptr, generation);
        EXPECT_EQ(Line(line, 4), "    ");
        EXPECT_EQ(line[4], generation == EJGeneration::Old ? ' ' : 0);
    }
}

// In a line of size 6, the text at column 3 fits only AB (columns 3 and 4); byte 5 stays the
// terminator and bytes 6 and 7 are not touched.
TEST(FreeTextFields, FieldsStayInsideTheLine) {
    uint8_t line[8];
    std::memset(line, 0, sizeof line);
    bool hasCR = false;
    uint8_t count = 0;
    free_text_add_string_field(line, 6, reinterpret_cast<const uint8_t*>("ABCDEFGH"), 9, 3, &hasCR, &count, nullptr);
    EXPECT_EQ(Line(line, 8), std::string("   AB\0\0\0", 8));  // byte 5, the line's last, stays its terminator
    std::memset(line, 0, sizeof line);
    // Column 200 is past the line: only the blanks up to its last column before the terminator are
    // written.
    free_text_add_string_field(line, 6, reinterpret_cast<const uint8_t*>("A"), 2, 200, &hasCR, &count, nullptr);
    EXPECT_EQ(Line(line, 8), std::string("     \0\0\0", 8));
    // A text without a NUL is read only inside its slot.
    const uint8_t slot[3] = {'x', 'y', 'z'};
    std::memset(line, 0, sizeof line);
    free_text_add_string_field(line, sizeof line, slot, 2, 0, &hasCR, &count, nullptr);
    EXPECT_EQ(Line(line, 3), std::string("xy\0", 3));
}

// The packed digits are cut by a NUL, a CR or the line's end, whichever comes first; the separator
// follows the digits.
TEST(FreeTextFields, NumericFields) {
    struct Case {
        std::vector<uint8_t> packed;
        uint8_t column;
        uint8_t separator;  // 0: the plain numeric field
        std::string expected;
    } cases[] = {
        {{0x1C, 0xF8, 0xE7}, 0, 0, "718"},                // odd count: the digit of the low nibble first
        {{0x00, 0xF8, 0xE7, 0x00, 0xDD}, 0, 0, "0718"},   // pairs from byte 1, up to the NUL
        {{0x00, 0xED, 0x0D, 0xE7}, 2, 0, "  12"},         // up to the CR
        {{0x1C, 0xF8, 0xE7}, 1, ',', " 718,"},
        {{0x1C, 0xF8}, 0, 0, "7"},
        {{0x00, 0xE7, 0xE7, 0xE7, 0xE7}, 0, 0, "1818181"},  // the line's end ends the digits
    };
    for (const Case& c : cases) {
        uint8_t line[8] = {};
        bool hasCR = false;
        uint8_t count = 0;
        if (c.separator == 0)
            free_text_add_numeric_field(line, sizeof line, c.packed.data(), static_cast<uint16_t>(c.packed.size()),
                                        c.column, &hasCR, &count, nullptr);
        else
            free_text_add_numeric_sep_field(line, sizeof line, c.packed.data(),
                                            static_cast<uint16_t>(c.packed.size()), c.separator, c.column, &hasCR,
                                            &count, nullptr);
        EXPECT_EQ(Line(line, c.expected.size()), c.expected);
        // Even seven digits in an eight-byte line leave the last byte zero.
        EXPECT_EQ(line[7], 0) << "the line's last byte is its terminator";
    }
}

}  // namespace
