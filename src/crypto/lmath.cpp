// Long integers of one common width over the ll_binary_* layer. Operands are
// copied into fixed work areas on the stack, so results may overwrite them.
#include "crypto/lmath.h"

#include <cstring>

#include "crypto/ll_bin.h"

namespace {

// Divisors for the trial division in MTH_LongintIsPrime, run before the base-2 test.
constexpr uint16_t SMALL_PRIMES[] = {2, 3, 5, 7, 11};
constexpr int WINDOW_BITS = 2;
// Selects the next 2-bit window of the exponent once it has been shifted to the top of the word.
constexpr uint16_t WINDOW_TOP_MASK = 0xC000;  // the two high bits of a word

// Operands wider than the stack work areas make the callers return without writing any output.
bool FitsWorkArea(uint16_t n) { return n <= MTH_WORK_WORDS; }
bool FitsProduct(uint16_t n) { return n <= MTH_MUL_MAX_WORDS; }

// Clears x and stores a value of up to 32 bits in its words 0 and 1.
void AssignSmall(uint16_t* x, uint16_t n, uint32_t value) {
    // Cleared first so that the words above word 1 end up zero; with n of 1 only the low 16 bits
    // of value are kept.
    ll_binary_set_zero(x, n);
    if (x == nullptr || n == 0) return;
    x[0] = static_cast<uint16_t>(value);
    if (n > 1) x[1] = static_cast<uint16_t>(value >> 16);
}

// True also when from >= n, as an empty range counts as zero; the MTH_LongintTo* readers use it to
// check that the high words are clear.
bool WordsZeroFrom(const uint16_t* x, uint16_t from, uint16_t n) {
    return from >= n || ll_binary_is_zero(x + from, static_cast<uint16_t>(n - from)) == 1;
}

// z <- x op y through a copy of x, so that z may be x or y.
int ThroughCopyOfX(uint16_t* z, const uint16_t* x, const uint16_t* y, uint16_t n,
                   int (*op)(uint16_t*, uint16_t, const uint16_t*, uint16_t)) {
    // Returns 0 and leaves z untouched when n is too wide; otherwise the flag is op's carry or
    // borrow.
    if (!FitsWorkArea(n)) return 0;
    uint16_t work[MTH_WORK_WORDS];
    ll_binary_copy(work, x, n);
    const int flag = op(work, n, y, n);
    ll_binary_copy(z, work, n);
    return flag;
}

// Number of words of e up to its highest nonzero word.
uint16_t SignificantWords(const uint16_t* e, uint16_t n) {
    while (n > 0 && e[n - 1] == 0) --n;
    return n;
}

}  // namespace

// Big-endian bytes: the last byte is the least significant. For example, {0x12, 0x34, 0x56} with n
// = 2 gives x[0] = 0x3456 and x[1] = 0x0012. When len > 2n, only the last 2n bytes are read. The
// return is n in every case.
uint16_t MTH_LongintToInteger(uint16_t* x, uint16_t n, const uint8_t* bytes, uint16_t len) {
    ll_binary_set_zero(x, n);
    if (x == nullptr || bytes == nullptr) return n;
    const uint32_t used = len < 2u * n ? len : 2u * n;
    for (uint32_t i = 0; i < used; ++i)
        x[i / 2] = static_cast<uint16_t>(x[i / 2] | (bytes[len - 1 - i] << (8 * (i % 2))));
    return n;
}

// Writes exactly len big-endian bytes: zero-padded in front when len > 2n, and high words dropped
// when len < 2n. A null x writes zeros.
void MTH_LongintToArray(uint8_t* bytes, uint16_t len, const uint16_t* x, uint16_t n) {
    if (bytes == nullptr) return;
    for (uint32_t i = 0; i < len; ++i) {
        const bool inNumber = x != nullptr && i < 2u * n;
        bytes[len - 1 - i] = inNumber ? static_cast<uint8_t>(x[i / 2] >> (8 * (i % 2))) : 0;
    }
}

int MTH_LongintAssign(uint16_t* dst, const uint16_t* src, uint16_t n) { return ll_binary_copy(dst, src, n); }

void MTH_LongintAssignZero(uint16_t* x, uint16_t n) { ll_binary_set_zero(x, n); }

void MTH_LongintAssign2Exp(uint16_t* x, uint16_t k, uint16_t n) {
    ll_binary_set_zero(x, n);
    // For example, k = 17 sets x[1] = 2. When k >= 16n the value stays zero.
    if (x != nullptr && k < 16u * n) x[k / 16] = static_cast<uint16_t>(1u << (k % 16));
}

int MTH_LongintAssign10Exp(uint16_t* x, uint16_t k, uint16_t n) {
    ll_binary_ten_power(x, n, k);
    return 0;
}

void MTH_LongintAssignDigit(uint16_t* x, uint16_t n, uint16_t d) {
    ll_binary_set_zero(x, n);
    if (x != nullptr && n > 0) x[0] = d;
}

void MTH_LongintAssignByte(uint16_t* x, uint16_t n, uint8_t b) { AssignSmall(x, n, b); }
void MTH_LongintAssignWord(uint16_t* x, uint16_t n, uint16_t w) { AssignSmall(x, n, w); }
void MTH_LongintAssignDword(uint16_t* x, uint16_t n, uint32_t d) { AssignSmall(x, n, d); }

int MTH_LongintAdd(uint16_t* z, const uint16_t* x, const uint16_t* y, uint16_t n) {
    return ThroughCopyOfX(z, x, y, n, ll_binary_add);
}

int MTH_LongintSub(uint16_t* z, const uint16_t* x, const uint16_t* y, uint16_t n) {
    return ThroughCopyOfX(z, x, y, n, ll_binary_sub);
}

// The product fills 2n words of z. Because it is built in a separate area, z may be x or y.
void MTH_LongintMul(uint16_t* z, const uint16_t* x, const uint16_t* y, uint16_t n) {
    if (!FitsProduct(n)) return;
    uint16_t product[MTH_WORK_WORDS];
    ll_binary_mul(product, x, n, y, n);
    ll_binary_copy(z, product, static_cast<uint16_t>(2 * n));
}

// Only the divisor is copied, so q or r may be y. A zero divisor gives quotient 0 and remainder x.
int MTH_LongintDiv(uint16_t* q, uint16_t* r, const uint16_t* x, const uint16_t* y, uint16_t nx, uint16_t ny) {
    if (!FitsWorkArea(ny)) return 0;
    uint16_t divisor[MTH_WORK_WORDS];
    ll_binary_copy(divisor, y, ny);
    return ll_binary_div(x, nx, divisor, ny, q, r);
}

int MTH_LongintMod(uint16_t* r, const uint16_t* x, const uint16_t* y, uint16_t nx, uint16_t ny) {
    if (!FitsWorkArea(ny)) return 0;
    uint16_t divisor[MTH_WORK_WORDS];
    ll_binary_copy(divisor, y, ny);
    return ll_binary_mod(x, nx, divisor, ny, r);
}

int MTH_LongintTenPowerDiv(uint16_t* x, uint16_t n, uint16_t k) {
    ll_binary_div_ten_power(x, n, k);
    return 1;
}

// The power is cut to n words, so for k >= 16n x is compared with zero.
int MTH_LongintTenPowerCmp(const uint16_t* x, uint16_t n, uint16_t k) {
    if (!FitsWorkArea(n)) return 0;
    uint16_t power[MTH_WORK_WORDS];
    ll_binary_ten_power(power, n, k);
    return MTH_LongintCmp(x, power, n);
}

// The 2n-word product is reduced into n words of z, so z may alias x or y.
void MTH_LongintModMul(uint16_t* z, const uint16_t* x, const uint16_t* y, const uint16_t* m, uint16_t n) {
    if (!FitsProduct(n)) return;
    uint16_t product[2 * MTH_WORK_WORDS];
    ll_binary_mul(product, x, n, y, n);
    ll_binary_mod(product, static_cast<uint16_t>(2 * n), m, n, z);
}

// Left-to-right exponentiation by 2-bit windows: for each window, acc is squared twice, then
// multiplied by b^window. For example, with e = 13 (windows 11, 01): acc = b^3, then b^12 · b =
// b^13.
void MTH_LongintModExp(uint16_t* z, const uint16_t* b, const uint16_t* e, const uint16_t* m, uint16_t ne,
                       uint16_t n) {
    if (!FitsProduct(n) || e == nullptr) return;
    // table[c] holds b^c for the 2-bit window values c = 1..3 (b itself unreduced).
    uint16_t table[4][MTH_WORK_WORDS];
    ll_binary_copy(table[1], b, n);
    MTH_LongintModMul(table[2], table[1], b, m, n);
    MTH_LongintModMul(table[3], table[2], b, m, n);

    uint16_t acc[MTH_WORK_WORDS];
    MTH_LongintAssignDigit(acc, n, 1);
    const uint16_t words = SignificantWords(e, ne);
    for (int i = words - 1; i >= 0; --i) {
        uint16_t w = e[i];
        int bits = 16;
        if (i == words - 1) {
            // Skips the leading zero windows of the top word. The loop ends because
            // SignificantWords makes that word nonzero.
            for (; (w & WINDOW_TOP_MASK) == 0; bits -= WINDOW_BITS) w = static_cast<uint16_t>(w << WINDOW_BITS);
        }
        for (; bits > 0; bits -= WINDOW_BITS) {
            MTH_LongintModMul(acc, acc, acc, m, n);
            MTH_LongintModMul(acc, acc, acc, m, n);
            const int window = w >> 14;
            if (window != 0) MTH_LongintModMul(acc, acc, table[window], m, n);
            w = static_cast<uint16_t>(w << WINDOW_BITS);
        }
    }
    ll_binary_copy(z, acc, n);
}

// Extended Euclid keeps only the magnitude of a's coefficient; its sign flips each step and is
// tracked in negative. For example, a = 3 and m = 7 end with x1 = 2 and negative set, giving 7 − 2
// = 5, and 3 · 5 ≡ 1 (mod 7). u ends at gcd(a, m), so the result is an inverse only when that gcd
// is 1.
void MTH_LongintModInv(uint16_t* z, const uint16_t* a, const uint16_t* m, uint16_t n) {
    if (!FitsProduct(n)) return;
    uint16_t x1[MTH_WORK_WORDS], x0[MTH_WORK_WORDS], u[MTH_WORK_WORDS], v[MTH_WORK_WORDS];
    uint16_t quotient[MTH_WORK_WORDS], remainder[MTH_WORK_WORDS], next[MTH_WORK_WORDS];
    MTH_LongintAssignDigit(x1, n, 1);
    MTH_LongintAssignZero(x0, n);
    ll_binary_copy(u, a, n);
    ll_binary_copy(v, m, n);
    bool negative = false;
    while (!MTH_LongintIsZero(v, n)) {
        ll_binary_div(u, n, v, n, quotient, remainder);
        MTH_LongintMul(next, quotient, x0, n);  // only the low n words are kept
        ll_binary_add(next, n, x1, n);
        ll_binary_copy(x1, x0, n);
        ll_binary_copy(x0, next, n);
        ll_binary_copy(u, v, n);
        ll_binary_copy(v, remainder, n);
        negative = !negative;
    }
    if (negative)
        MTH_LongintSub(z, m, x1, n);
    else
        ll_binary_copy(z, x1, n);
}

// Euclid by repeated remainders; gcd(x, 0) = x.
void MTH_LongintGcd(uint16_t* z, const uint16_t* x, const uint16_t* y, uint16_t n) {
    if (!FitsWorkArea(n)) return;
    uint16_t first[MTH_WORK_WORDS], second[MTH_WORK_WORDS], remainder[MTH_WORK_WORDS];
    ll_binary_copy(first, x, n);
    ll_binary_copy(second, y, n);
    while (!MTH_LongintIsZero(second, n)) {
        ll_binary_mod(first, n, second, n, remainder);
        ll_binary_copy(first, second, n);
        ll_binary_copy(second, remainder, n);
    }
    ll_binary_copy(z, first, n);
}

int MTH_LongintIsZero(const uint16_t* x, uint16_t n) { return ll_binary_is_zero(x, n); }

int MTH_LongintAreEqual(const uint16_t* x, const uint16_t* y, uint16_t n) {
    return MTH_LongintCmp(x, y, n) == 0 ? 1 : 0;
}

int MTH_LongintIsEven(const uint16_t* x, uint16_t n) {
    // A null or empty number counts as even.
    return n == 0 || x == nullptr || (x[0] & 1u) == 0 ? 1 : 0;
}

int MTH_LongintCmp(const uint16_t* x, const uint16_t* y, uint16_t n) { return ll_binary_compare(x, n, y, n); }

int MTH_LongintIsPrime(const uint16_t* x, uint16_t n) {
    // Rejects 2 and every other even number. The loop below also rejects 3, 5, 7 and 11
    // themselves.
    if (!FitsProduct(n) || MTH_LongintIsEven(x, n)) return 0;
    for (uint16_t prime : SMALL_PRIMES) {
        uint16_t remainder = 0;
        // Each small prime is passed as a one-word divisor through its address.
        ll_binary_mod(x, n, &prime, 1, &remainder);
        if (remainder == 0) return 0;
    }
    uint16_t two[MTH_MUL_MAX_WORDS], power[MTH_MUL_MAX_WORDS];
    MTH_LongintAssignDigit(two, n, 2);
    // Fermat test base 2: 2^x mod x must equal 2. A 1 therefore means only "probable prime".
    MTH_LongintModExp(power, two, x, x, n, n);
    return MTH_LongintAreEqual(power, two, n);
}

// Widens in place by zeroing words oldWords to newWords − 1; a narrowing cast changes nothing.
void MTH_LongintCast(uint16_t* x, uint16_t oldWords, uint16_t newWords) {
    if (x != nullptr && newWords > oldWords) ll_binary_set_zero(x + oldWords, static_cast<uint16_t>(newWords - oldWords));
}

// Always clears MTH_WORK_WORDS words, so x must be at least that long.
void MTH_LongintDestroy(uint16_t* x) { ll_binary_set_zero(x, MTH_WORK_WORDS); }

// Counts the digits by rendering right-aligned into a blank field and skipping the leading blanks.
// Zero renders as "0" and counts 1; a longer number is cut to the field and counts
// MTH_DIGITS_FIELD.
int MTH_LongintGetDigitsNumber(const uint16_t* x, uint16_t n) {
    char field[MTH_DIGITS_FIELD];
    std::memset(field, ' ', sizeof field);
    ll_binary_to_ascii(x, n, field, MTH_DIGITS_FIELD, 10, ' ', 0, 0, 0);
    int blanks = 0;
    while (blanks < MTH_DIGITS_FIELD && field[blanks] == ' ') ++blanks;
    return MTH_DIGITS_FIELD - blanks;
}

int MTH_LongintToAscii(const uint16_t* x, uint16_t n, char* dst, int len, uint16_t radix, uint8_t fill,
                       uint8_t thousands, uint8_t point, uint16_t decimals) {
    // ll_binary_to_ascii ignores radix and thousands, so the text is always plain decimal.
    return ll_binary_to_ascii(x, n, dst, len, radix, fill, thousands, point, decimals);
}

int MTH_LongintToByte(const uint16_t* x, uint16_t n, uint8_t* b) {
    // Stores and returns 1 only when the value fits in 8 bits; otherwise it returns 0 and *b is
    // untouched.
    if (x == nullptr || b == nullptr || n == 0 || x[0] > 0xFF || !WordsZeroFrom(x, 1, n)) return 0;
    *b = static_cast<uint8_t>(x[0]);
    return 1;
}

int MTH_LongintToWord(const uint16_t* x, uint16_t n, uint16_t* w) {
    if (x == nullptr || w == nullptr || n == 0 || !WordsZeroFrom(x, 1, n)) return 0;
    *w = x[0];
    return 1;
}

int MTH_LongintToDword(const uint16_t* x, uint16_t n, uint32_t* d) {
    if (x == nullptr || d == nullptr || n == 0 || !WordsZeroFrom(x, 2, n)) return 0;
    *d = x[0] + 65536u * (n > 1 ? x[1] : 0u);
    return 1;
}
