// Template-limit lookups, item and discount amounts, the item configuration
// byte, the marked number encoding and the free-text field placement.
#include "journal/ejlimits.h"

#include <cstring>

#include "journal/ejhelpers.h"
#include "journal/ejmemory.h"

namespace ejfw {

namespace {

// Carriage return: each one before the text's NUL counts as a new line, and it also ends the
// digits of a packed field.
constexpr uint8_t CR = 13;
// In generation III the byte after this one is skipped by the new-line count, so a CR straight
// after it is not counted.
constexpr uint8_t NO_EXAMINE_NEXT = 0x1E;
// When byte 0 of a packed field is this value, the low nibble of byte 1 gives a single leading
// digit and the digit pairs start at byte 2; otherwise byte 0 is skipped and the pairs start at
// byte 1.
constexpr uint8_t ODD_DIGITS = 0x1C;
// The largest value each marked length holds with the top two bits of the first byte left free for
// the mark: 63 is 0x3F and 16383 is 0x3FFF.
constexpr uint32_t MARKED_ONE_BYTE = 63, MARKED_TWO_BYTES = 16383, MARKED_THREE_BYTES = 999999;
constexpr uint32_t PLAIN_FROM = 1000000;

// The first row of a table whose template is the given one; the end row (template 0) when none is.
template <class Table, class Key>
const auto& rFindRow(const Table& table, Key key) {
    // The first row whose template matches, or the end row (template 0), ends the scan, so a row
    // after the end row is never reached.
    for (const auto& row : table)
        if (row.wTemplate == key || row.wTemplate == 0) return row;
    // Reached only when the table has no row of template 0.
    return table.back();
}

// An unknown template hits the value-initialised end row, so the result is 0 bytes rather than
// leaving the output as it was.
template <class Table>
void vAmountBytes(const Table& table, const uint16_t* templateNumber, uint16_t* bytes) {
    *bytes = 0;
    *bytes = static_cast<uint16_t>(rFindRow(table, *templateNumber).dwBytes);
}

// Unlike vAmountBytes, an unknown template leaves both outputs untouched; any decimals other than
// 2 selects the 3-decimal digit count.
template <class Table>
void vPartialVoidLimits(const Table& table, uint16_t templateNumber, uint16_t decimals, uint16_t* bytes,
                        uint16_t* digits) {
    const auto& row = rFindRow(table, templateNumber);
    if (row.wTemplate == 0) return;
    *bytes = static_cast<uint16_t>(row.dwBytes);
    *digits = static_cast<uint16_t>(decimals == 2 ? row.dwDigits2 : row.dwDigits3);
}

// The first row whose largest value is not below 10^decimals x value.
template <class Table>
void vPartialVoidTemplate(const Table& table, const tBin* value, uint16_t decimals, uint16_t* templateNumber,
                          uint16_t* digits) {
    // Example: value 3 with 2 decimals scales to 300; the first row (largest 255) is too small,
    // the second (65,535) fits, so the template is first+1 and the digits are 3.
    tBinary scaled;
    BIN_InitFullLength(&scaled);
    BIN_AssignTenPower(&scaled, decimals);
    BIN_Mul(&scaled, value);
    for (const auto& row : table) {
        // Reaching the end row means no row is large enough, and both outputs are left as they
        // were.
        if (row.wTemplate == 0) return;
        tBinary largest;
        BIN_InitFullLength(&largest);
        BIN_FromDword(&largest, row.dwLargest);
        if (BIN_Compare(&largest, &scaled) >= 0) {
            *templateNumber = row.wTemplate;
            *digits = static_cast<uint16_t>(decimals == 2 ? row.dwDigits2 : row.dwDigits3);
            return;
        }
    }
}

// The error state is checked before zero, so an amount in error is never reported as a zero
// amount.
tError tAmountResult(const tBin* amount) {
    if (BIN_IsOnError(amount)) return EJ_AMOUNT_IN_ERROR;
    return BIN_IsZero(amount) ? EJ_ZERO_AMOUNT : EJ_OK;
}

// Writes n bytes of v, most significant first, the first or-ed with the mark.
void vPutMarked(uint32_t v, uint8_t* out, uint16_t n, uint8_t mark) {
    // Most significant byte first: v = 300 with n = 2 gives 0x01 0x2C, and mark 0x80 turns the
    // first byte into 0x81.
    for (uint16_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(v >> (8 * (n - 1 - i)));
    out[0] |= mark;
}

// Counts up to the first NUL, or the whole slot when it has none.
uint16_t wBoundedLength(const uint8_t* text, uint16_t size) {
    uint16_t n = 0;
    while (n < size && text[n] != 0) ++n;
    return n;
}

// The column a field goes to: shifted back by the compact width while the compact column is on.
uint16_t wFieldColumn(uint8_t column, const tCompactColumn* compact) {
    // Example: width 4 and on moves column 10 to 6, while column 2 (before the width) stays put; a
    // null compact leaves every column as given.
    if (compact != nullptr && compact->uchOn && column >= compact->uchWidth) return column - compact->uchWidth;
    return column;
}

// NUL bytes before the column (and at it, in the older generation) become blanks.
void vBlankBefore(uint8_t* line, uint16_t lineSize, uint16_t column, EJGeneration generation) {
    // The loop also stops before the line's last byte, so the terminator is never turned into a
    // blank.
    const uint32_t end = generation == EJGeneration::Old ? column + 1u : column;
    for (uint32_t i = 0; i < end && i + 1 < lineSize; ++i)
        if (line[i] == 0) line[i] = ' ';
}

void vPutChar(uint8_t* line, uint16_t lineSize, uint32_t at, uint8_t c) {
    // A write at or past the last byte is dropped, but callers still advance their position.
    if (at + 1 < lineSize) line[at] = c;
}

// Each digit is stored as 15 minus its value: nibble 0xF is '0' and 0xE is '1'.
uint8_t uchInvertedDigit(uint8_t nibble) { return static_cast<uint8_t>('0' + (15 - (nibble & 0x0F))); }

// The digits of a packed inverted-BCD field from the column; the position after the last one.
uint32_t dwPutDigits(uint8_t* line, uint16_t lineSize, const uint8_t* packed, uint16_t packedSize, uint32_t at) {
    uint16_t from = 1;
    if (packedSize >= 2 && packed[0] == ODD_DIGITS) {
        vPutChar(line, lineSize, at++, uchInvertedDigit(packed[1]));
        from = 2;
    }
    // Pairs stop at the slot's end or at a NUL or CR byte; two characters are written per byte,
    // high nibble first.
    for (uint16_t i = from; i < packedSize && packed[i] != 0 && packed[i] != CR; ++i) {
        vPutChar(line, lineSize, at++, uchInvertedDigit(packed[i] >> 4));
        vPutChar(line, lineSize, at++, uchInvertedDigit(packed[i]));
    }
    // May lie past the line's end; the separator field uses it and drops the separator in that
    // case.
    return at;
}

}  // namespace

// ----- lookups

void select_item_template_limits(uint16_t templateNumber, uint8_t* priceBytes, uint8_t* priceDigits,
                                 tBin* quantity, uint8_t* quantityBytes, uint8_t* quantityDigits,
                                 uint8_t priceDecimals) {
    // Templates 671 to 766 drop by 96 onto rows 575 to 670, e.g. 700 reads the row of 604.
    const uint16_t key =
        priceDecimals == 3 ? static_cast<uint16_t>(templateNumber - ITEM_TEMPLATE_PRICE3_SHIFT) : templateNumber;
    // Example: template 580 is row 5, with price index 1 (2 bytes, 3 digits) in group 1, which
    // gives an implied quantity of 2. An unknown template yields the all-zero end row.
    const tItemLimitRow& row = rFindRow(ItemTable, key);
    *priceBytes = static_cast<uint8_t>(row.wPriceBytes);
    *priceDigits = static_cast<uint8_t>(row.wPriceDigits);
    *quantityBytes = static_cast<uint8_t>(row.wQuantityBytes);
    *quantityDigits = static_cast<uint8_t>(row.wQuantityDigits);
    BIN_InitFullLength(quantity);
    BIN_FromByte(quantity, static_cast<uint8_t>(row.wImpliedQuantity));
    // A 3-decimal price takes one byte more than the row gives.
    if (priceDecimals == 3) ++*priceBytes;
}

// Row i is template 1736+i with payment i/6+1 and bytes i%6+1, e.g. 1745 gives payment 2 and 4
// bytes. An unknown template leaves both outputs untouched.
void select_payment_template_limit_and_number(const uint16_t* templateNumber, uint8_t* payment, uint16_t* bytes) {
    for (const tPaymentLimitRow& row : PaymentTable) {
        if (row.dwTemplate == 0) return;
        if (row.dwTemplate == *templateNumber) {
            *payment = static_cast<uint8_t>(row.dwPayment);
            *bytes = static_cast<uint16_t>(row.dwBytes);
            return;
        }
    }
}

void select_increase_discount_template_limit1(const uint16_t* templateNumber, uint16_t* bytes) {
    vAmountBytes(IncreaseDiscountTable1, templateNumber, bytes);
}

void select_void_incrdescpart_template_limit(const uint16_t* templateNumber, uint16_t* bytes) {
    vAmountBytes(VoidIncrDescPartTable, templateNumber, bytes);
}

// Bytes repeat 1 to 6 in each half of the table, e.g. 1913 is row 7 and gives 2 bytes.
void select_increase_discount_template_limit2(const uint16_t* templateNumber, uint16_t* bytes) {
    vAmountBytes(IncreaseDiscountTable2, templateNumber, bytes);
}

void select_void_total_template_limit(const uint16_t* templateNumber, uint16_t* bytes) {
    vAmountBytes(VoidTotalTable, templateNumber, bytes);
}

// Unlike the amount tables, an unknown template leaves the output untouched.
void select_nonfiscal_template_limits(uint16_t templateNumber, uint16_t* bytes) {
    const tNonFiscalLimitRow& row = rFindRow(NonFiscalTable, templateNumber);
    if (row.wTemplate != 0) *bytes = row.wBytes;
}

void select_partial_void_limits(uint16_t templateNumber, uint16_t decimals, uint16_t* bytes, uint16_t* digits) {
    vPartialVoidLimits(PartialVoidTable, templateNumber, decimals, bytes, digits);
}

void select_partial_void_node_limits(uint16_t templateNumber, uint16_t decimals, uint16_t* bytes, uint16_t* digits) {
    vPartialVoidLimits(PartialVoidNodeTable, templateNumber, decimals, bytes, digits);
}

void select_partial_void_template(const tBin* value, uint16_t decimals, uint16_t* templateNumber, uint16_t* digits) {
    vPartialVoidTemplate(PartialVoidTable, value, decimals, templateNumber, digits);
}

void select_partial_void_node_template(const tBin* value, uint16_t decimals, uint16_t* templateNumber,
                                       uint16_t* digits) {
    vPartialVoidTemplate(PartialVoidNodeTable, value, decimals, templateNumber, digits);
}

void select_partial_void_limits_OLD(uint16_t templateNumber, uint16_t* bytes, uint16_t* digits) {
    // The class column is not consulted; the first row with the template wins, and an unknown one
    // leaves both outputs untouched.
    const tPartialVoidRow_OLD& row = rFindRow(PartialVoidTable_OLD, templateNumber);
    if (row.wTemplate == 0) return;
    *bytes = static_cast<uint16_t>(row.dwDigits);
    *digits = static_cast<uint16_t>(row.dwDigits);
}

// ----- amounts

tError items_calculates_amount(const tBin* quantity, const tBin* unitPrice, tBin* amount) {
    BIN_Init(amount, 9);
    BIN_Equal(amount, unitPrice);
    BIN_Mul(amount, quantity);
    // Cut at 2 decimals with BIN_Trunc, where the rounding variant below uses BIN_Round.
    BIN_Trunc(amount, 2);
    return tAmountResult(amount);
}

tError items_calculates_amount_round(const tBin* quantity, const tBinary* unitPrice, tBinary* amount) {
    BIN_Init(amount, 11);
    // Quantity times price is scaled by 100, rounded at 0 decimals and divided back, so the result
    // keeps hundredths: for example 1.5 times 0.333 scales to 49.95, rounds to 50 and ends as
    // 0.50.
    BIN_AssignHundred(amount);
    BIN_Mul(amount, quantity);
    BIN_Mul(amount, unitPrice);
    BIN_Round(amount, 0);
    tBinary hundred;
    BIN_InitFullLength(&hundred);
    BIN_AssignHundred(&hundred);
    BIN_Div(amount, &hundred);
    // The result is limited to 9 integer digits before its state is checked.
    BIN_SetIntegerDigits(amount, 9);
    return tAmountResult(amount);
}

tError ticket_discount_calculate_amount(const tBin* percentage, const tBin* base, tBin* result,
                                        EJGeneration generation) {
    tBinary hundred;
    BIN_InitFullLength(&hundred);
    BIN_AssignHundred(&hundred);
    BIN_InitFullLength(result);
    BIN_Equal(result, base);
    // The two orders can give different truncated results, so each generation keeps its own order.
    if (generation == EJGeneration::Old) {
        BIN_Mul(result, percentage);
        BIN_Div(result, &hundred);
    } else {
        BIN_Div(result, &hundred);
        BIN_Mul(result, percentage);
    }
    BIN_Trunc(result, 2);
    // Only the error state is returned; a zero discount is not flagged, unlike the item amounts.
    return BIN_GetError(result);
}

// ----- item configuration byte

void items_set_config_data(uint8_t quantityDecimals, uint8_t priceDecimals, bool round, bool owner, uint8_t* out) {
    *out = static_cast<uint8_t>((quantityDecimals == 3 ? 0x01 : 0) | (priceDecimals == 3 ? 0x02 : 0) |
                                (round ? 0x04 : 0) | (owner ? 0x08 : 0));
}

// Bits above bit 3 are ignored, and a clear bit means 2 decimals; on the set side, any decimals
// other than 3 are stored as 2.
void items_get_config_data(uint8_t* quantityDecimals, uint8_t* priceDecimals, bool* round, bool* owner,
                           uint8_t configuration) {
    *quantityDecimals = configuration & 0x01 ? 3 : 2;
    *priceDecimals = configuration & 0x02 ? 3 : 2;
    *round = (configuration & 0x04) != 0;
    *owner = (configuration & 0x08) != 0;
}

// ----- marked number

void shrink_dword(uint32_t value, uint8_t* out, uint16_t* length, bool plain, EJGeneration generation) {
    // Only the low 24 bits are written, and the first byte has no mark.
    if (generation == EJGeneration::III && !plain && value >= PLAIN_FROM) {
        vPutMarked(value, out, 3, 0);
        *length = 3;
    } else if (value <= MARKED_ONE_BYTE) {
        // Example: 63 gives 0x7F, and 300 gives 0x81 0x2C.
        vPutMarked(value, out, 1, 0x40);
        *length = 1;
    } else if (value <= MARKED_TWO_BYTES) {
        vPutMarked(value, out, 2, 0x80);
        *length = 2;
    } else if (value <= MARKED_THREE_BYTES) {
        vPutMarked(value, out, 3, 0xC0);
        *length = 3;
    } else if (generation == EJGeneration::III) {
        _shrink_microcode_error();
    }
}

// ----- free-text fields

void free_text_reset_compact_column(tCompactColumn* compact) {
    compact->uchWidth = 0;
    compact->uchOn = 0;
}

void free_text_add_compact_column(tCompactColumn* compact, uint8_t width, bool on) {
    // Turning the column off keeps its width, so a later add carries on from it; only a reset
    // brings the width back to zero.
    if (!on) {
        compact->uchOn = 0;
        return;
    }
    compact->uchWidth = static_cast<uint8_t>(compact->uchWidth + width);
    compact->uchOn = 1;
}

bool free_text_lookup_new_lines(const uint8_t* text, uint16_t textSize, uint8_t* count, EJGeneration generation) {
    *count = 0;
    for (uint16_t i = 0; i < textSize && text[i] != 0; ++i) {
        if (text[i] == CR) ++*count;
        if (generation == EJGeneration::III && text[i] == NO_EXAMINE_NEXT) {
            // A 0x1E as the last byte before the NUL or the slot's end stops the scan.
            if (i + 1 >= textSize || text[i + 1] == 0) break;
            ++i;
        }
    }
    return *count > 0;
}

void free_text_add_string_field(uint8_t* line, uint16_t lineSize, const uint8_t* text, uint16_t textSize,
                                uint8_t column, bool* hasCR, uint8_t* count, const tCompactColumn* compact,
                                EJGeneration generation) {
    *hasCR = free_text_lookup_new_lines(text, textSize, count, generation);
    const uint16_t at = wFieldColumn(column, compact);
    const uint16_t length = wBoundedLength(text, textSize);
    // Copies the first length minus count bytes, never fewer than zero.
    const uint16_t copied = static_cast<uint16_t>(length - (*count < length ? *count : length));
    // A column at or past the line's last byte writes no text; the room left excludes the
    // terminator.
    if (at + 1u < lineSize) {
        const uint16_t room = static_cast<uint16_t>(lineSize - 1 - at);
        std::memmove(line + at, text, copied < room ? copied : room);
    }
    // Runs after the copy, so NUL bytes left of the column become blanks, and in the older
    // generation the column byte too if the text left it NUL.
    vBlankBefore(line, lineSize, at, generation);
}

void free_text_add_numeric_field(uint8_t* line, uint16_t lineSize, const uint8_t* packed, uint16_t packedSize,
                                 uint8_t column, bool* hasCR, uint8_t* count, const tCompactColumn* compact,
                                 EJGeneration generation) {
    const uint16_t at = wFieldColumn(column, compact);
    // The CR scan below runs over the packed bytes from byte 0, header included.
    dwPutDigits(line, lineSize, packed, packedSize, at);
    vBlankBefore(line, lineSize, at, generation);
    *hasCR = free_text_lookup_new_lines(packed, packedSize, count, generation);
}

void free_text_add_numeric_sep_field(uint8_t* line, uint16_t lineSize, const uint8_t* packed, uint16_t packedSize,
                                     uint8_t separator, uint8_t column, bool* hasCR, uint8_t* count,
                                     const tCompactColumn* compact, EJGeneration generation) {
    const uint16_t at = wFieldColumn(column, compact);
    // The separator goes directly after the last digit and is dropped if that position is past the
    // line.
    vPutChar(line, lineSize, dwPutDigits(line, lineSize, packed, packedSize, at), separator);
    vBlankBefore(line, lineSize, at, generation);
    *hasCR = free_text_lookup_new_lines(packed, packedSize, count, generation);
}

}  // namespace ejfw
