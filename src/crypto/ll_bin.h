// Basic arithmetic on unsigned long integers held as arrays of 16-bit words,
// word 0 least significant; every operand travels with its own word count.
// Each operation reads its operands as exact values, computes the exact result
// with the Big Integer Library and stores it cut to the destination's width
// (modulo 2^(16 x words)); a negative difference is stored as its magnitude.
// Nothing here throws: the library's exceptions are caught inside.
#pragma once

#include <cstdint>

class BigInteger;

// Writes the low len bytes of the value's magnitude into buf, least
// significant byte first (exactly len bytes; the sign is dropped).
void easyBIToData(char* buf, short len, const BigInteger& value);

// x <- x + y in nx words; 1 when the exact sum did not fit (carry), else 0.
int ll_binary_add(uint16_t* x, uint16_t nx, const uint16_t* y, uint16_t ny);
// x <- |x - y| in nx words; 1 when y was greater than x (borrow), else 0.
int ll_binary_sub(uint16_t* x, uint16_t nx, const uint16_t* y, uint16_t ny);
// z <- x * y in 2 nx words.
void ll_binary_mul(uint16_t* z, const uint16_t* x, uint16_t nx, const uint16_t* y, uint16_t ny);
// q <- x div y and r <- x mod y, nx words each; q or r may be x. A zero
// divisor gives the quotient 0 and the remainder x. Returns 0.
int ll_binary_div(const uint16_t* x, uint16_t nx, const uint16_t* y, uint16_t ny, uint16_t* q,
                  uint16_t* r);
// r <- x mod y in ny words (x itself when y is zero). Returns 0.
int ll_binary_mod(const uint16_t* x, uint16_t nx, const uint16_t* y, uint16_t ny, uint16_t* r);
// x <- 10^k in n words (1 when k is zero or negative). Returns 0.
int ll_binary_ten_power(uint16_t* x, uint16_t n, int k);
// x <- x div 10^k, truncating. Returns 0.
int ll_binary_div_ten_power(uint16_t* x, uint16_t n, int k);
// 1 when x > y, -1 when x < y, 0 when equal; a null operand counts as zero.
int ll_binary_compare(const uint16_t* x, uint16_t nx, const uint16_t* y, uint16_t ny);
// 1 when all n words are zero, else 0.
int ll_binary_is_zero(const uint16_t* x, uint16_t n);
// Copies n words (the arrays may overlap); a null source copies zeros.
int ll_binary_copy(uint16_t* dst, const uint16_t* src, uint16_t n);
void ll_binary_set_zero(uint16_t* x, uint16_t n);

// Decimal text of x in exactly len bytes of dst (no terminating zero),
// right-aligned and padded on the left with fill. When point and decimals are
// both nonzero, the last decimals digits follow the point character, with at
// least one integer digit. Digits beyond len are cut (the first len are kept).
// radix and thousands are not used: the text is always plain decimal.
int ll_binary_to_ascii(const uint16_t* x, uint16_t n, char* dst, int len, int radix, int fill,
                       int thousands, int point, int decimals);
// x <- the decimal number in the first len characters of text (stopping at a
// zero byte), modulo 2^(16n). An optional leading "-" is accepted and the
// magnitude kept; reading ends at the first character that is not a digit.
// An empty text gives zero. radix is not used. Returns 0.
int ll_binary_from_ascii(uint16_t* x, uint16_t n, const char* text, int len, int radix);

// Entries of the layer that do nothing.
int ll_fix_bin_add(uint16_t* x, const uint16_t* y);
int ll_fix_bin_sub(uint16_t* x, const uint16_t* y);
void ll_binary_two_complement(uint16_t* x, uint16_t n);
void ll_binary_reverse_endian(uint16_t* x, uint16_t n);
void ll_binary_right_shift(uint16_t* x, uint16_t n, int k);
