// Long integers of one common width (n words of 16 bits, word 0 least
// significant), built on the ll_binary_* layer: byte-string conversion, small
// constants, modular arithmetic, a probable-prime test and fit checks.
// Results may be the same arrays as the operands unless noted otherwise.
//
// Operands are copied into fixed work areas: operations that copy (add,
// subtract, the divisor of divide and remainder, ten-power comparison, gcd)
// take at most MTH_WORK_WORDS words, and the multiplication and everything
// built on it (modular multiplication, exponentiation, inverse, prime test) at
// most MTH_MUL_MAX_WORDS. A call with a larger word count does nothing.
#pragma once

#include <cstdint>

constexpr uint16_t MTH_WORK_WORDS = 128;
constexpr uint16_t MTH_MUL_MAX_WORDS = MTH_WORK_WORDS / 2;
constexpr int MTH_DIGITS_FIELD = 100;  // MTH_LongintGetDigitsNumber counts at most this many

// x <- the big-endian byte string of len bytes (bytes beyond 2n at its front
// are ignored, words beyond it cleared). Returns n.
uint16_t MTH_LongintToInteger(uint16_t* x, uint16_t n, const uint8_t* bytes, uint16_t len);
// x as a big-endian byte string of exactly len bytes (zeros in front; words
// that do not fit are dropped).
void MTH_LongintToArray(uint8_t* bytes, uint16_t len, const uint16_t* x, uint16_t n);

int MTH_LongintAssign(uint16_t* dst, const uint16_t* src, uint16_t n);
void MTH_LongintAssignZero(uint16_t* x, uint16_t n);
// x <- 2^k; zero when k is 16n or more.
void MTH_LongintAssign2Exp(uint16_t* x, uint16_t k, uint16_t n);
// x <- 10^k (its low n words). Returns 0.
int MTH_LongintAssign10Exp(uint16_t* x, uint16_t k, uint16_t n);
void MTH_LongintAssignDigit(uint16_t* x, uint16_t n, uint16_t d);
void MTH_LongintAssignByte(uint16_t* x, uint16_t n, uint8_t b);
void MTH_LongintAssignWord(uint16_t* x, uint16_t n, uint16_t w);
void MTH_LongintAssignDword(uint16_t* x, uint16_t n, uint32_t d);

// z <- x + y; 1 on a carry out of n words.
int MTH_LongintAdd(uint16_t* z, const uint16_t* x, const uint16_t* y, uint16_t n);
// z <- |x - y|; 1 when y was greater than x.
int MTH_LongintSub(uint16_t* z, const uint16_t* x, const uint16_t* y, uint16_t n);
// z <- x * y in 2n words.
void MTH_LongintMul(uint16_t* z, const uint16_t* x, const uint16_t* y, uint16_t n);
// q <- x div y, r <- x mod y, both nx words; y has ny words. Returns 0.
int MTH_LongintDiv(uint16_t* q, uint16_t* r, const uint16_t* x, const uint16_t* y, uint16_t nx, uint16_t ny);
// r <- x mod y in ny words. Returns 0.
int MTH_LongintMod(uint16_t* r, const uint16_t* x, const uint16_t* y, uint16_t nx, uint16_t ny);
// x <- x div 10^k. Returns 1.
int MTH_LongintTenPowerDiv(uint16_t* x, uint16_t n, uint16_t k);
// Compares x with 10^k taken in n words: 1, 0 or -1 as MTH_LongintCmp.
int MTH_LongintTenPowerCmp(const uint16_t* x, uint16_t n, uint16_t k);

// z <- x * y mod m.
void MTH_LongintModMul(uint16_t* z, const uint16_t* x, const uint16_t* y, const uint16_t* m, uint16_t n);
// z <- b^e mod m; e has ne words, b, m and z have n words (1 when e is zero).
void MTH_LongintModExp(uint16_t* z, const uint16_t* b, const uint16_t* e, const uint16_t* m, uint16_t ne,
                       uint16_t n);
// z <- a^-1 mod m (meaningful when gcd(a, m) = 1).
void MTH_LongintModInv(uint16_t* z, const uint16_t* a, const uint16_t* m, uint16_t n);
// z <- gcd(x, y), with gcd(x, 0) = x.
void MTH_LongintGcd(uint16_t* z, const uint16_t* x, const uint16_t* y, uint16_t n);

int MTH_LongintIsZero(const uint16_t* x, uint16_t n);
int MTH_LongintAreEqual(const uint16_t* x, const uint16_t* y, uint16_t n);
// 1 when n is 0 or x is even.
int MTH_LongintIsEven(const uint16_t* x, uint16_t n);
int MTH_LongintCmp(const uint16_t* x, const uint16_t* y, uint16_t n);
// Probable prime: odd, no factor among 2, 3, 5, 7 and 11, and 2^x mod x = 2.
int MTH_LongintIsPrime(const uint16_t* x, uint16_t n);

// Changes x's width in place: widening clears the new high words.
void MTH_LongintCast(uint16_t* x, uint16_t oldWords, uint16_t newWords);
// Clears MTH_WORK_WORDS words.
void MTH_LongintDestroy(uint16_t* x);
// Decimal digits of x (1 for zero), at most MTH_DIGITS_FIELD.
int MTH_LongintGetDigitsNumber(const uint16_t* x, uint16_t n);
// As ll_binary_to_ascii.
int MTH_LongintToAscii(const uint16_t* x, uint16_t n, char* dst, int len, uint16_t radix, uint8_t fill,
                       uint8_t thousands, uint8_t point, uint16_t decimals);

// Fit checks: 1 and the value when x fits, else 0 with the output untouched.
int MTH_LongintToByte(const uint16_t* x, uint16_t n, uint8_t* b);
int MTH_LongintToWord(const uint16_t* x, uint16_t n, uint16_t* w);
int MTH_LongintToDword(const uint16_t* x, uint16_t n, uint32_t* d);
