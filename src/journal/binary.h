// The journal's fixed-point decimal numbers: an unsigned count of
// ten-thousandths in 96 bits (six 16-bit words, word 0 least significant),
// bounded by a number of integer digits (0..17), with a sticky error code;
// their arithmetic, comparison, integer and text conversions and the packed
// little-endian field in which journal and MFD records store them.
//
// Error codes: 0 valid; 1 the second operand was in error; 2 overflow (the
// number reached 10^integer_digits, a product, power of ten or text needed
// more than 96 bits, or more than 17 integer digits were asked for); 3 a
// subtraction went negative; 4 division by zero. BIN_Compress refuses with 5
// and BIN_Decompress with 6 (returned only). An operation that checks its
// target returns the target's code and changes nothing while it is not 0.
// The value computed when an error arose stays in the record.
//
// tBinary and tBinary_OLD are the same record for the two generations; the
// rounding operations and the text conversions take each generation's own
// type (half-even and half-up rounding), every other operation takes either.
// Records are packed (17 bytes) so that they sit in the register tables'
// fixed-size records.
#pragma once

#include <cstdint>

#include "journal/ejgeneration.h"
#include "journal/fstring.h"

namespace ejfw {

constexpr uint16_t BIN_WORDS = 6;
constexpr uint8_t BIN_FULL_LENGTH = 17;
constexpr uint16_t BIN_DECIMALS = 4;

constexpr uint32_t BIN_OK = 0;
constexpr uint32_t BIN_ERR_OPERAND = 1;
constexpr uint32_t BIN_ERR_OVERFLOW = 2;
constexpr uint32_t BIN_ERR_NEGATIVE = 3;
constexpr uint32_t BIN_ERR_DIVISION_BY_ZERO = 4;
constexpr uint32_t BIN_ERR_COMPRESS = 5;
constexpr uint32_t BIN_ERR_DECOMPRESS = 6;

#pragma pack(push, 1)
struct tBinaryRecord {
    uint16_t magnitude[BIN_WORDS];
    uint8_t integer_digits;
    uint32_t error;
};
struct tBinary : tBinaryRecord {};
struct tBinary_OLD : tBinaryRecord {};
#pragma pack(pop)
static_assert(sizeof(tBinary) == 17, "a tBinary takes 17 bytes in the register records");

using tBin = tBinaryRecord;

enum tCurrencyFormat : int32_t {
    CURRENCY_SYMBOL_AFTER = 1,
    CURRENCY_SYMBOL_BEFORE = 2,
    CURRENCY_GAP_SYMBOL_AFTER = 3,
    CURRENCY_SYMBOL_GAP_BEFORE = 4,
};
using tCurrencyFormat_OLD = tCurrencyFormat;

// ----- set-up and assignment
void BIN_Init(tBin* x, uint8_t digits);
void BIN_InitFullLength(tBin* x);
void BIN_Copy(tBin* dst, const tBin* src);
uint32_t BIN_AssignZero(tBin* x);
uint32_t BIN_AssignOne(tBin* x);
uint32_t BIN_AssignTen(tBin* x);
uint32_t BIN_AssignHundred(tBin* x);
// 10^n; code 2 (value unchanged) when 10^(n+4) needs more than 96 bits.
uint32_t BIN_AssignTenPower(tBin* x, uint16_t n);
uint32_t BIN_AssignDecimal(tBin* x, uint16_t n);
uint32_t BIN_Equal(tBin* x, const tBin* y);
uint8_t BIN_GetIntegerDigits(const tBin* x);
// Counts above 17 give code 2 and leave the count as it was.
uint32_t BIN_SetIntegerDigits(tBin* x, uint8_t digits);
bool BIN_IsOnError(const tBin* x);
uint32_t BIN_GetError(const tBin* x);
void BIN_RecoverError(tBin* x);

// ----- arithmetic
uint32_t BIN_Add(tBin* x, const tBin* y);
uint32_t BIN_Sub(tBin* x, const tBin* y);
uint32_t BIN_Mul(tBin* x, const tBin* y);
uint32_t BIN_Mul_And_Trunc(tBin* x, const tBin* y, uint8_t p);
uint32_t BIN_Mul_And_Round(tBinary* x, const tBin* y, uint8_t p);
uint32_t BIN_Mul_And_Round(tBinary_OLD* x, const tBin* y, uint8_t p);
uint32_t BIN_Div(tBin* x, const tBin* y);
uint32_t BIN_Div_And_Trunc(tBin* x, const tBin* y, uint8_t p);
uint32_t BIN_Div_And_Round(tBinary* x, const tBin* y, uint8_t p);
uint32_t BIN_Div_And_Round(tBinary_OLD* x, const tBin* y, uint8_t p);
uint32_t BIN_DivByTenPower(tBin* x, uint16_t n);
uint32_t BIN_IncrementN(tBin* x, uint16_t n);
uint32_t BIN_DecrementN(tBin* x, uint16_t n);
uint32_t BIN_Increment(tBin* x);
uint32_t BIN_Decrement(tBin* x);
void BIN_Round(tBinary* x, uint16_t p);
void BIN_Round(tBinary_OLD* x, uint16_t p);
void BIN_Trunc(tBin* x, uint16_t p);

// ----- comparison
bool BIN_IsZero(const tBin* x);
int32_t BIN_Compare(const tBin* x, const tBin* y);
bool BIN_AreEqual(const tBin* x, const tBin* y);

// ----- integers
bool BIN_FromDword(tBin* x, uint32_t v);
bool BIN_FromWord(tBin* x, uint16_t v);
bool BIN_FromByte(tBin* x, uint8_t v);
bool BIN_ToDword(const tBin* x, uint32_t* out);
bool BIN_ToWord(const tBin* x, uint16_t* out);
bool BIN_ToByte(const tBin* x, uint8_t* out);

// ----- texts (T thousands separator, S decimal separator, 0 none; k decimals)
tString* BIN_ToString(const tBinary* x, tString* s, uint8_t T, uint8_t S, uint16_t k, uint8_t fill);
tString_OLD* BIN_ToString(const tBinary_OLD* x, tString_OLD* s, uint8_t T, uint8_t S, uint16_t k, uint8_t fill);
tString* BIN_ToCurrency(const tBinary* x, tString* s, uint8_t T, uint8_t S, uint16_t k, uint8_t fill,
                        tCurrencyFormat format, uint16_t gap, uint8_t symbol);
tString_OLD* BIN_ToCurrency(const tBinary_OLD* x, tString_OLD* s, uint8_t T, uint8_t S, uint16_t k, uint8_t fill,
                            tCurrencyFormat_OLD format, uint16_t gap, uint8_t symbol);
// Reads the leading decimal digits of the trimmed text without its
// separators; more than 32 digits (the appended decimals counted) or a value
// beyond 96 bits give code 2 with the value unchanged.
tBin* BIN_FromString(tBin* x, const tStr* s, uint8_t T, uint8_t S, uint16_t k);

// ----- packed decimal field
// Bytes that hold digits + k decimal digits.
uint16_t BIN_PackedBytes(uint16_t digitsAndDecimals);
uint32_t BIN_Compress(uint8_t* dst, uint16_t dstLen, const tBin* x, uint16_t digits, uint16_t k);
uint32_t BIN_Decompress(tBin* x, const uint8_t* src, uint16_t srcLen, uint16_t digits, uint16_t k);

// ----- helpers of this component
bool _binary_detect_logic_overflow(tBin* x);
void _binary_add_decimals(tBin* x, uint8_t n);
void _binary_trunc_decimals(tBin* x, uint8_t n);
void _binary_round_decimals(tBin* x, uint8_t n, EJGeneration generation);
void _binary_init_ten_power(tBin* x, uint8_t n);
void _binary_set_buffer(tBin* x, const uint16_t words[BIN_WORDS]);
void _binary_set_integer_digits(tBin* x, uint8_t digits);
uint32_t _bin_internal_mul(tBin* x, const tBin* y, bool truncate, uint8_t p, EJGeneration generation);
uint32_t _bin_internal_div(tBin* x, const tBin* y, bool truncate, uint8_t p, EJGeneration generation);

}  // namespace ejfw
