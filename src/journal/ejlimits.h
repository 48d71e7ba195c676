// The journal's template-limit tables (template number -> byte length and
// digit count of a packed amount, price or quantity field) with their
// lookups, the item and discount amounts, the item configuration byte, the
// marked number encoding and the placement of free-text fields on a line.
//
// The tables are read-only and end with a row of template 0; lookups scan
// them from the first row. Free-text fields are written only inside the
// line's capacity (its last byte, the line's terminator, is never written)
// and read only inside the text's slot; the older generation has no compact
// column, fills blanks up to the column itself and counts every CR.
#pragma once

#include <array>
#include <cstdint>

#include "journal/binary.h"
#include "journal/ejgeneration.h"
#include "journal/ejtables.h"

namespace ejfw {

// ----- table rows
struct tItemLimitRow {
    uint16_t wTemplate;
    uint16_t wPriceBytes;
    uint16_t wPriceDigits;
    uint16_t wQuantityBytes;
    uint16_t wQuantityDigits;
    uint16_t wImpliedQuantity;
};
struct tPaymentLimitRow {
    uint32_t dwPayment;
    uint32_t dwTemplate;
    uint32_t dwLargest;
    uint32_t dwBytes;
};
struct tAmountLimitRow {
    uint16_t wTemplate;
    uint32_t dwLargest;
    uint32_t dwBytes;
};
struct tAmountLimitRow2 {
    uint16_t wTemplate;
    uint32_t dwLargest;
    uint32_t dwLargest2;
    uint32_t dwBytes;
};
struct tNonFiscalLimitRow {
    uint16_t wTemplate;
    uint16_t wBytes;
    uint16_t wDigits;
};
struct tPartialVoidRow {
    uint16_t wTemplate;
    uint32_t dwLargest;
    uint32_t dwBytes;
    uint32_t dwDigits2;  // with 2 decimals
    uint32_t dwDigits3;  // with 3 decimals
};
struct tPartialVoidRow_OLD {
    uint16_t wTemplate;
    uint32_t dwClass;
    uint32_t dwLargest;
    uint32_t dwBytes;
    uint32_t dwDigits;
};

constexpr uint16_t ITEM_LIMIT_ROWS = 96;
constexpr uint16_t PAYMENT_LIMIT_ROWS = 120;
constexpr uint16_t AMOUNT_LIMIT_ROWS = 6;
constexpr uint16_t PARTIAL_VOID_ROWS = 4;
constexpr uint16_t PARTIAL_VOID_ROWS_OLD = 12;
// Templates 671 to 766 read the rows of 575 to 670 (unit prices with 3 decimals).
constexpr uint16_t ITEM_TEMPLATE_PRICE3_SHIFT = 96;

namespace limits {

constexpr uint32_t LARGEST[6] = {255, 65535, 16777215, 4294967295u, 0, 0};
constexpr uint16_t PRICE_DIGITS[4] = {1, 3, 6, 8};
constexpr uint16_t QUANTITY_DIGITS[4] = {1, 2, 5, 7};
constexpr uint16_t OLD_DIGITS[4] = {1, 2, 5, 7};

// Templates 575 to 654: 20 groups of four by price bytes, implied quantity
// the group number; 655 to 670: four groups of four by stored quantity bytes.
constexpr std::array<tItemLimitRow, ITEM_LIMIT_ROWS + 1> ItemRows() {
    std::array<tItemLimitRow, ITEM_LIMIT_ROWS + 1> rows{};
    for (uint16_t i = 0; i < ITEM_LIMIT_ROWS; ++i) {
        const uint16_t price = i % 4;
        const uint16_t group = i / 4;
        const bool stored = group >= 20;
        const uint16_t quantity = stored ? static_cast<uint16_t>(group - 20) : 0;
        rows[i] = {static_cast<uint16_t>(575 + i), static_cast<uint16_t>(price + 1), PRICE_DIGITS[price],
                   static_cast<uint16_t>(stored ? quantity + 1 : 0), stored ? QUANTITY_DIGITS[quantity] : uint16_t{0},
                   static_cast<uint16_t>(stored ? 0 : group + 1)};
    }
    return rows;
}

constexpr std::array<tPaymentLimitRow, PAYMENT_LIMIT_ROWS + 1> PaymentRows() {
    std::array<tPaymentLimitRow, PAYMENT_LIMIT_ROWS + 1> rows{};
    for (uint32_t i = 0; i < PAYMENT_LIMIT_ROWS; ++i)
        rows[i] = {i / 6 + 1, 1736 + i, LARGEST[i % 6], i % 6 + 1};
    return rows;
}

constexpr std::array<tAmountLimitRow, AMOUNT_LIMIT_ROWS + 1> AmountRows(uint16_t first) {
    std::array<tAmountLimitRow, AMOUNT_LIMIT_ROWS + 1> rows{};
    for (uint16_t i = 0; i < AMOUNT_LIMIT_ROWS; ++i)
        rows[i] = {static_cast<uint16_t>(first + i), LARGEST[i], static_cast<uint32_t>(i + 1)};
    return rows;
}

// Two halves of six: a 1-byte index (first value 255), then a 2-byte index (65,535).
constexpr std::array<tAmountLimitRow2, 2 * AMOUNT_LIMIT_ROWS + 1> AmountRows2(uint16_t first) {
    std::array<tAmountLimitRow2, 2 * AMOUNT_LIMIT_ROWS + 1> rows{};
    for (uint16_t i = 0; i < 2 * AMOUNT_LIMIT_ROWS; ++i)
        rows[i] = {static_cast<uint16_t>(first + i), i < AMOUNT_LIMIT_ROWS ? 255u : 65535u,
                   LARGEST[i % AMOUNT_LIMIT_ROWS], static_cast<uint32_t>(i % AMOUNT_LIMIT_ROWS + 1)};
    return rows;
}

constexpr std::array<tPartialVoidRow, PARTIAL_VOID_ROWS + 1> PartialVoidRows(uint16_t first) {
    std::array<tPartialVoidRow, PARTIAL_VOID_ROWS + 1> rows{};
    for (uint16_t i = 0; i < PARTIAL_VOID_ROWS; ++i)
        rows[i] = {static_cast<uint16_t>(first + i), LARGEST[i], static_cast<uint32_t>(i + 1), PRICE_DIGITS[i],
                   QUANTITY_DIGITS[i]};
    return rows;
}

// Three groups of four: 1884 (class 255), 1888 (class 0), 1920 (class 90).
constexpr std::array<tPartialVoidRow_OLD, PARTIAL_VOID_ROWS_OLD + 1> PartialVoidRowsOld() {
    constexpr uint16_t FIRST[3] = {1884, 1888, 1920};
    constexpr uint32_t CLASS[3] = {255, 0, 90};
    std::array<tPartialVoidRow_OLD, PARTIAL_VOID_ROWS_OLD + 1> rows{};
    for (uint16_t i = 0; i < PARTIAL_VOID_ROWS_OLD; ++i)
        rows[i] = {static_cast<uint16_t>(FIRST[i / 4] + i % 4), CLASS[i / 4], LARGEST[i % 4],
                   static_cast<uint32_t>(i % 4 + 1), OLD_DIGITS[i % 4]};
    return rows;
}

}  // namespace limits

inline constexpr auto ItemTable = limits::ItemRows();
inline constexpr auto PaymentTable = limits::PaymentRows();
inline constexpr auto IncreaseDiscountTable1 = limits::AmountRows(1730);
inline constexpr auto VoidIncrDescPartTable = limits::AmountRows(1937);
inline constexpr auto IncreaseDiscountTable2 = limits::AmountRows2(1906);
inline constexpr auto VoidTotalTable = limits::AmountRows2(1925);
inline constexpr std::array<tNonFiscalLimitRow, 7> NonFiscalTable = {
    {{1867, 1, 1}, {1868, 2, 3}, {1869, 3, 6}, {1870, 4, 8}, {1871, 5, 11}, {1872, 6, 11}, {0, 0, 0}}};
inline constexpr auto PartialVoidTable = limits::PartialVoidRows(1884);
inline constexpr auto PartialVoidNodeTable = limits::PartialVoidRows(1888);
inline constexpr auto PartialVoidTable_OLD = limits::PartialVoidRowsOld();
// The older single increase/discount table holds the rows of the first.
inline constexpr const auto& IncreaseDiscountTable = IncreaseDiscountTable1;

// The widest field a table gives, for the decoders' buffer checks.
template <class Table, class Width>
constexpr uint32_t dwWidestField(const Table& table, Width width) {
    uint32_t widest = 0;
    for (const auto& row : table)
        if (width(row) > widest) widest = width(row);
    return widest;
}

// ----- lookups
void select_item_template_limits(uint16_t templateNumber, uint8_t* priceBytes, uint8_t* priceDigits,
                                 tBin* quantity, uint8_t* quantityBytes, uint8_t* quantityDigits,
                                 uint8_t priceDecimals);
void select_payment_template_limit_and_number(const uint16_t* templateNumber, uint8_t* payment, uint16_t* bytes);
void select_increase_discount_template_limit1(const uint16_t* templateNumber, uint16_t* bytes);
void select_void_incrdescpart_template_limit(const uint16_t* templateNumber, uint16_t* bytes);
void select_increase_discount_template_limit2(const uint16_t* templateNumber, uint16_t* bytes);
void select_void_total_template_limit(const uint16_t* templateNumber, uint16_t* bytes);
void select_nonfiscal_template_limits(uint16_t templateNumber, uint16_t* bytes);
void select_partial_void_limits(uint16_t templateNumber, uint16_t decimals, uint16_t* bytes, uint16_t* digits);
void select_partial_void_node_limits(uint16_t templateNumber, uint16_t decimals, uint16_t* bytes, uint16_t* digits);
void select_partial_void_template(const tBin* value, uint16_t decimals, uint16_t* templateNumber, uint16_t* digits);
void select_partial_void_node_template(const tBin* value, uint16_t decimals, uint16_t* templateNumber,
                                       uint16_t* digits);
// The older table: both outputs take the row's digit count.
void select_partial_void_limits_OLD(uint16_t templateNumber, uint16_t* bytes, uint16_t* digits);

// ----- amounts (0, 2306 zero amount, 2567 amount in error)
tError items_calculates_amount(const tBin* quantity, const tBin* unitPrice, tBin* amount);
tError items_calculates_amount_round(const tBin* quantity, const tBinary* unitPrice, tBinary* amount);
// The generation-III order divides the base by 100 first; the older one multiplies first.
tError ticket_discount_calculate_amount(const tBin* percentage, const tBin* base, tBin* result,
                                        EJGeneration generation = EJGeneration::III);

// ----- item configuration byte: bit 0 quantity with 3 decimals, bit 1 unit
// price with 3 decimals, bit 2 round status, bit 3 owner status
void items_set_config_data(uint8_t quantityDecimals, uint8_t priceDecimals, bool round, bool owner, uint8_t* out);
void items_get_config_data(uint8_t* quantityDecimals, uint8_t* priceDecimals, bool* round, bool* owner,
                           uint8_t configuration);

// ----- marked number: 1, 2 or 3 bytes with a length mark in the top bits of
// the first; with plain 0 (generation III only) values from 1,000,000 take
// their low three bytes unmarked. Values that fit no form write nothing.
void shrink_dword(uint32_t value, uint8_t* out, uint16_t* length, bool plain,
                  EJGeneration generation = EJGeneration::III);

// ----- free-text fields
// The compact column: a width taken off every column at or beyond it while it is on.
struct tCompactColumn {
    uint8_t uchWidth;
    uint8_t uchOn;
};

void free_text_reset_compact_column(tCompactColumn* compact);
void free_text_add_compact_column(tCompactColumn* compact, uint8_t width, bool on);
// CRs before the NUL (and the slot's end); generation III does not examine
// the byte after a 0x1E. True when there is at least one.
bool free_text_lookup_new_lines(const uint8_t* text, uint16_t textSize, uint8_t* count,
                                EJGeneration generation = EJGeneration::III);
// compact is null for the older generation (it has no compact column).
void free_text_add_string_field(uint8_t* line, uint16_t lineSize, const uint8_t* text, uint16_t textSize,
                                uint8_t column, bool* hasCR, uint8_t* count, const tCompactColumn* compact,
                                EJGeneration generation = EJGeneration::III);
void free_text_add_numeric_field(uint8_t* line, uint16_t lineSize, const uint8_t* packed, uint16_t packedSize,
                                 uint8_t column, bool* hasCR, uint8_t* count, const tCompactColumn* compact,
                                 EJGeneration generation = EJGeneration::III);
void free_text_add_numeric_sep_field(uint8_t* line, uint16_t lineSize, const uint8_t* packed, uint16_t packedSize,
                                     uint8_t separator, uint8_t column, bool* hasCR, uint8_t* count,
                                     const tCompactColumn* compact, EJGeneration generation = EJGeneration::III);

}  // namespace ejfw
