// The journal's fixed-point decimal numbers. The arithmetic runs on three
// 32-bit words on the stack (no heap work per operation); the decimal texts
// go through the multiword-integer text conversions.
#include "journal/binary.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "crypto/ll_bin.h"

namespace ejfw {

namespace {

// The 96-bit raw magnitude is handled as three 32-bit words, built from the first six 16-bit words
// of the record.
constexpr int WORDS32 = 3;
// The largest power of ten below 2^96.
constexpr uint16_t MAX_TEN_POWER = 28;
// Digits the text conversion reads at most.
constexpr uint16_t MAX_TEXT_DIGITS = 32;
// Words the text conversion reads into, so that a value beyond 96 bits shows.
constexpr uint16_t TEXT_WORDS = 8;

// Load and Store copy straight from and to the record's start, so the magnitude must lie at offset
// 0.
static_assert(offsetof(tBinaryRecord, magnitude) == 0, "the raw value opens the record");

// An unsigned 96-bit value, word 0 least significant.
struct U96 {
    uint32_t w[WORDS32];
};

constexpr U96 ZERO96{{0, 0, 0}};

// a := the low 96 bits of a * m; true when the exact product needed more.
constexpr bool bMulSmall(U96& a, uint32_t m) {
    // Each step fits 64 bits: (2^32-1)^2 plus a carry below 2^32 stays under 2^64. The function is
    // constexpr so the power table can be built at compile time.
    uint64_t carry = 0;
    for (uint32_t& word : a.w) {
        const uint64_t product = static_cast<uint64_t>(word) * m + carry;
        word = static_cast<uint32_t>(product);
        carry = product >> 32;
    }
    return carry != 0;
}

// power[n] holds 10^n for n from 0 to 28. The last multiplication in the loop, toward 10^29,
// overflows, but its result is never stored.
struct TenPowers {
    U96 power[MAX_TEN_POWER + 1];
    constexpr TenPowers() : power() {
        U96 p{{1, 0, 0}};
        for (uint16_t n = 0; n <= MAX_TEN_POWER; ++n) {
            power[n] = p;
            bMulSmall(p, 10);
        }
    }
};
constexpr TenPowers TEN_POWERS;

// Word 2i is the low half and word 2i+1 the high half of 32-bit word i. For example, 16-bit words
// 0x5678 and 0x1234 become w[0] = 0x12345678.
U96 Load(const tBin* x) {
    uint16_t words[BIN_WORDS];
    std::memcpy(words, x, sizeof words);
    U96 v{};
    for (int i = 0; i < WORDS32; ++i) v.w[i] = static_cast<uint32_t>(words[2 * i]) | static_cast<uint32_t>(words[2 * i + 1]) << 16;
    return v;
}

// This is the inverse of Load: each 32-bit word is split back into a low and a high 16-bit half.
void Store(tBin* x, const U96& v) {
    uint16_t words[BIN_WORDS];
    for (int i = 0; i < WORDS32; ++i) {
        words[2 * i] = static_cast<uint16_t>(v.w[i]);
        words[2 * i + 1] = static_cast<uint16_t>(v.w[i] >> 16);
    }
    std::memcpy(x, words, sizeof words);
}

bool bIsZero(const U96& a) { return (a.w[0] | a.w[1] | a.w[2]) == 0; }

// Words are compared from the most significant down, giving -1, 0 or 1.
int iCompare(const U96& a, const U96& b) {
    for (int i = WORDS32 - 1; i >= 0; --i)
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    return 0;
}

// a := a + b (low 96 bits); true on a carry out.
bool bAdd(U96& a, const U96& b) {
    // Divide also uses this as a one-bit left shift, by adding r to itself.
    uint64_t carry = 0;
    for (int i = 0; i < WORDS32; ++i) {
        const uint64_t sum = static_cast<uint64_t>(a.w[i]) + b.w[i] + carry;
        a.w[i] = static_cast<uint32_t>(sum);
        carry = sum >> 32;
    }
    return carry != 0;
}

// a := a - b for a >= b.
void vSubtract(U96& a, const U96& b) {
    // The borrow out of the top word is dropped, so for a < b the result wraps modulo 2^96.
    int64_t borrow = 0;
    for (int i = 0; i < WORDS32; ++i) {
        const int64_t difference = static_cast<int64_t>(a.w[i]) - b.w[i] - borrow;
        a.w[i] = static_cast<uint32_t>(difference);
        borrow = difference < 0 ? 1 : 0;
    }
}

// The 192-bit product, six words.
void vMultiply(const U96& a, const U96& b, uint32_t product[2 * WORDS32]) {
    // Schoolbook multiplication. Each partial sum a*b + product + carry stays below 2^64, so no
    // carry is lost before the top three words take it.
    std::fill(product, product + 2 * WORDS32, 0u);
    for (int i = 0; i < WORDS32; ++i) {
        uint64_t carry = 0;
        for (int j = 0; j < WORDS32; ++j) {
            const uint64_t t = static_cast<uint64_t>(a.w[i]) * b.w[j] + product[i + j] + carry;
            product[i + j] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        product[i + WORDS32] = static_cast<uint32_t>(carry);
    }
}

// a := a / d, returning the remainder.
uint32_t dwDivideSmall(U96& a, uint32_t d) {
    // d must not be 0. In the long path, part is below d * 2^32, so each quotient word fits 32
    // bits.
    if (a.w[2] == 0) {  // the usual amounts fit 64 bits: one division
        const uint64_t value = static_cast<uint64_t>(a.w[1]) << 32 | a.w[0];
        const uint64_t quotient = value / d;
        a.w[0] = static_cast<uint32_t>(quotient);
        a.w[1] = static_cast<uint32_t>(quotient >> 32);
        return static_cast<uint32_t>(value - quotient * d);
    }
    uint64_t remainder = 0;
    for (int i = WORDS32 - 1; i >= 0; --i) {
        const uint64_t part = remainder << 32 | a.w[i];
        a.w[i] = static_cast<uint32_t>(part / d);
        remainder = part % d;
    }
    return static_cast<uint32_t>(remainder);
}

// This is the position of the highest set bit plus one, and 0 for a zero value. For example, 5
// gives 3.
int iBitLength(const U96& a) {
    for (int i = WORDS32 - 1; i >= 0; --i)
        for (int bit = 31; bit >= 0; --bit)
            if (a.w[i] >> bit & 1u) return 32 * i + bit + 1;
    return 0;
}

// q := n / d and *remainder := n mod d, for a non-zero d.
U96 Divide(const U96& n, const U96& d, U96* remainder) {
    // A divisor that fits one word goes through dwDivideSmall. Otherwise restoring division runs
    // one bit at a time, starting from n's highest set bit; a zero n gives a quotient and
    // remainder of 0.
    if (d.w[1] == 0 && d.w[2] == 0) {
        U96 q = n;
        *remainder = U96{{dwDivideSmall(q, d.w[0]), 0, 0}};
        return q;
    }
    U96 q = ZERO96, r = ZERO96;
    for (int bit = iBitLength(n) - 1; bit >= 0; --bit) {
        // Doubling r would lose its bit 95. When that bit is set, the true r is at least 2^96 and
        // so above d, so the subtraction is due, and it comes out right modulo 2^96.
        const bool top = (r.w[2] >> 31) != 0;
        bAdd(r, r);
        r.w[0] |= n.w[bit / 32] >> (bit % 32) & 1u;
        if (top || iCompare(r, d) >= 0) {
            vSubtract(r, d);
            q.w[bit / 32] |= 1u << (bit % 32);
        }
    }
    *remainder = r;
    return q;
}

// a := a / 10^n, returning nothing of the remainder.
void vDivideTenPower(U96& a, uint32_t n) {
    // 10^n for n above 28 exceeds every 96-bit value, so the quotient is 0.
    if (n > MAX_TEN_POWER) {
        a = ZERO96;
        return;
    }
    U96 remainder;
    a = Divide(a, TEN_POWERS.power[n], &remainder);
}

// a := the low 96 bits of a * 10^n; true when the exact product needed more.
bool bMultiplyTenPower(U96& a, uint32_t n) {
    bool overflow = false;
    // The loop stops once a is 0, since zero times anything cannot overflow. After an overflow, a
    // keeps the wrapped low bits.
    for (; n > 0 && !bIsZero(a); --n) overflow = bMulSmall(a, 10) || overflow;
    return overflow;
}

// The raw value carries BIN_DECIMALS implied decimals, so the limit is 10^(digits + decimals). For
// example, 2 integer digits with four decimals make the limit 10^6 raw, that is 100.0000. Above
// 10^28 no 96-bit value can reach the limit.
bool bReachesDigits(const U96& r, uint8_t digits) {
    const uint32_t power = static_cast<uint32_t>(digits) + BIN_DECIMALS;
    return power <= MAX_TEN_POWER && iCompare(r, TEN_POWERS.power[power]) >= 0;
}

// The overflow test: code 2 when the value reached 10^integer_digits.
void vOverflowTest(tBin* x) {
    if (_binary_detect_logic_overflow(x)) x->error = BIN_ERR_OVERFLOW;
}

// This scales the raw value by 10^n, adding n decimal places. Overflow is raised either for a
// product beyond 96 bits or for a value reaching the integer digits.
void vAddDecimals(tBin* x, uint32_t n) {
    U96 r = Load(x);
    const bool beyond96 = bMultiplyTenPower(r, n);
    Store(x, r);
    if (beyond96) x->error = BIN_ERR_OVERFLOW;
    vOverflowTest(x);
}

// The remainder is dropped, and the error code is neither read nor changed.
void vTruncDecimals(tBin* x, uint32_t n) {
    U96 r = Load(x);
    vDivideTenPower(r, n);
    Store(x, r);
}

// Half to even: a dropped part above one half of the last kept unit, or
// exactly one half with an odd quotient, rounds up.
void vRoundHalfEven(tBin* x, uint8_t n) {
    // The result is left n decimals shorter; the callers scale it back up. Example with n = 2: raw
    // 12350 gives quotient 123 and dropped part 50, which equals half (10 * 5); 123 is odd, so the
    // result is 124. Raw 12250 stays at 122.
    if (x->error != BIN_OK) return;
    U96 quotient = Load(x), dropped = ZERO96;
    if (n <= MAX_TEN_POWER) {
        quotient = Divide(quotient, TEN_POWERS.power[n], &dropped);
    } else {
        dropped = quotient;
        quotient = ZERO96;
    }
    // One half is 5 * 10^(n-1); when that needs more than 96 bits no dropped part reaches it.
    U96 half = n - 1u <= MAX_TEN_POWER ? TEN_POWERS.power[n - 1] : ZERO96;
    // For n = 0, n - 1u wraps to a huge unsigned value, so halfFits is false and nothing rounds
    // up.
    const bool halfFits = n - 1u <= MAX_TEN_POWER && !bMulSmall(half, 5);
    const int against = halfFits ? iCompare(dropped, half) : -1;
    if (against > 0 || (against == 0 && (quotient.w[0] & 1u) != 0)) bAdd(quotient, U96{{1, 0, 0}});
    Store(x, quotient);
    vOverflowTest(x);
}

// Half up: the first dropped digit decides.
void vRoundHalfUp(tBin* x, uint8_t n) {
    // Example with n = 2: raw 12350 is first cut by one digit to 1235; dividing that by 10 leaves
    // remainder 5, so the result is 123 + 1 = 124. An x already in error when it reaches the check
    // after truncation is left truncated but not rounded.
    if (n >= 2) {
        vTruncDecimals(x, n - 1u);
        if (x->error != BIN_OK) return;
    }
    U96 r = Load(x);
    if (dwDivideSmall(r, 10) >= 5) bAdd(r, U96{{1, 0, 0}});
    Store(x, r);
    if (x->error == BIN_OK) vOverflowTest(x);
}

void vRoundOrTruncate(tBin* x, uint8_t n, bool truncate, EJGeneration generation) {
    if (truncate)
        _binary_trunc_decimals(x, n);
    else
        _binary_round_decimals(x, n, generation);
}

// Brings the number to k decimals: more than four shift the value up (the
// overflow flag it may raise is the caller's to ignore), fewer truncate.
void vToDecimals(tBin* t, uint16_t k) {
    // When k equals BIN_DECIMALS, the value is divided by 10^0 and stays unchanged.
    if (k > BIN_DECIMALS)
        vAddDecimals(t, k - BIN_DECIMALS);
    else
        vTruncDecimals(t, BIN_DECIMALS - k);
}

// This rounds to p decimals and then scales back, so the number keeps its four implied decimals,
// ending in zeros. Example with p = 2: 1.2345 drops 45, which is below 50, so it becomes 1.2300.
void vRound(tBin* x, uint16_t p, EJGeneration generation) {
    if (p >= BIN_DECIMALS) return;
    const uint8_t n = static_cast<uint8_t>(BIN_DECIMALS - p);
    _binary_round_decimals(x, n, generation);
    _binary_add_decimals(x, n);
}

// The work is done on a copy, so x is left unchanged.
tStr* pToString(const tBin* x, tStr* s, uint8_t T, uint8_t S, uint16_t k, uint8_t fill, EJGeneration generation) {
    tBinaryRecord t;
    BIN_Copy(&t, x);
    vToDecimals(&t, k);
    const uint32_t i = x->integer_digits;
    uint32_t width = i + k;
    if (S != 0 && k != 0) ++width;
    // For generation III, i integer digits take (i - 1) / 3 thousands separators; for example, 7
    // digits take 2. The older generation adds a single position whatever the digit count.
    if (T != 0) width += generation == EJGeneration::III ? (i == 0 ? 0 : (i - 1) / 3) : 1;
    // Example for III with i = 7, k = 2 and both separators set: 7 + 2 + 1 + 2 = 12 characters,
    // capped at the string's capacity. A fill of 0 means space.
    width = std::min<uint32_t>(width, s->capacity);
    uint16_t words[BIN_WORDS];
    std::memcpy(words, &t, sizeof words);
    char text[STR_MAX_CAPACITY];
    ll_binary_to_ascii(words, BIN_WORDS, text, static_cast<int>(width), 10, fill == 0 ? ' ' : fill, T, S, k);
    STR_FromBuffer(s, reinterpret_cast<const uint8_t*>(text), static_cast<uint16_t>(width));
    return STR_Trim(s);
}

tStr* pToCurrency(tStr* s, tCurrencyFormat format, uint16_t gap, uint8_t symbol) {
    // Text positions here count from 1, so length + 1 is just past the end.
    const uint16_t after = static_cast<uint16_t>(s->length + 1);
    tStr piece;
    // The piece is gap spaces plus one place for the symbol. For example, with gap 2 and
    // GAP_SYMBOL_AFTER, "12,00" becomes "12,00  $"; with SYMBOL_GAP_BEFORE it becomes "$  12,00".
    STR_Fill(STR_Init(&piece, static_cast<uint16_t>(std::min<uint32_t>(gap + 1u, STR_MAX_CAPACITY))), ' ');
    switch (format) {
        case CURRENCY_SYMBOL_AFTER: return STR_InsertChar(s, symbol, after);
        case CURRENCY_SYMBOL_BEFORE: return STR_InsertChar(s, symbol, 1);
        case CURRENCY_GAP_SYMBOL_AFTER:
            STR_SetChar(&piece, symbol, piece.length);
            return STR_Insert(s, &piece, after);
        case CURRENCY_SYMBOL_GAP_BEFORE:
            STR_SetChar(&piece, symbol, 1);
            return STR_Insert(s, &piece, 1);
    }
    // A format outside the four cases leaves the text as it is.
    return s;
}

// The operand check of the two-operand operations: the target's own code,
// or 1 when the second operand is in error.
bool bOperandsRefused(tBin* x, const tBin* y, uint32_t* code) {
    if (x->error != BIN_OK) {
        *code = x->error;
        return true;
    }
    if (y->error != BIN_OK) {
        // Marking x makes every later operation on it refuse, until BIN_RecoverError clears the
        // code.
        x->error = BIN_ERR_OPERAND;
        *code = BIN_ERR_OPERAND;
        return true;
    }
    return false;
}

// x := y's number plus or minus n, through a full-length operand.
uint32_t dwStepBy(tBin* x, uint16_t n, bool add) {
    // The step has full length, so n itself never overflows. Only the result is checked, against
    // x's own digits by BIN_Add, and by BIN_Sub for a result below zero.
    tBinaryRecord step;
    BIN_InitFullLength(&step);
    BIN_FromWord(&step, n);
    return add ? BIN_Add(x, &step) : BIN_Sub(x, &step);
}

// The integer part into a narrower unsigned type when it fits.
template <class Narrow>
bool bToNarrow(const tBin* x, Narrow* out) {
    uint32_t value = 0;
    // After promotion, ~Narrow{0} is -1 for the small types; casting it back gives the type's
    // maximum, such as 255 for uint8_t. An integer part of 300 therefore fails for a byte. The
    // decimals are dropped.
    if (!BIN_ToDword(x, &value) || value > static_cast<Narrow>(~Narrow{0})) return false;
    *out = static_cast<Narrow>(value);
    return true;
}

}  // namespace

// ----- helpers

bool _binary_detect_logic_overflow(tBin* x) { return bReachesDigits(Load(x), x->integer_digits); }

void _binary_add_decimals(tBin* x, uint8_t n) { vAddDecimals(x, n); }

void _binary_trunc_decimals(tBin* x, uint8_t n) { vTruncDecimals(x, n); }

void _binary_round_decimals(tBin* x, uint8_t n, EJGeneration generation) {
    // Generation III rounds half to even and the others round half up.
    if (n == 0) return;
    if (generation == EJGeneration::III)
        vRoundHalfEven(x, n);
    else
        vRoundHalfUp(x, n);
}

// The raw value becomes 10^n, which means 10^(n - BIN_DECIMALS) as a number. For n above 28 it
// stays 0 with an overflow code.
void _binary_init_ten_power(tBin* x, uint8_t n) {
    BIN_InitFullLength(x);
    if (n > MAX_TEN_POWER) {
        x->error = BIN_ERR_OVERFLOW;
        return;
    }
    Store(x, TEN_POWERS.power[n]);
}

void _binary_set_buffer(tBin* x, const uint16_t words[BIN_WORDS]) { std::memcpy(x, words, BIN_WORDS * sizeof(uint16_t)); }

void _binary_set_integer_digits(tBin* x, uint8_t digits) { x->integer_digits = digits; }

// The raw product carries twice the decimals. When its top three words are non-zero, the low part
// is stored and overflow is returned. Example with four decimals and p = 2: 1.5 × 2.25 gives raw
// 337500000; dropping 6 decimals leaves 337 with exactly one half, so half-even makes it 338, and
// scaling by 100 gives 3.3800.
uint32_t _bin_internal_mul(tBin* x, const tBin* y, bool truncate, uint8_t p, EJGeneration generation) {
    p = std::min<uint8_t>(p, BIN_DECIMALS);
    uint32_t code = BIN_OK;
    if (bOperandsRefused(x, y, &code)) return code;
    uint32_t product[2 * WORDS32];
    vMultiply(Load(x), Load(y), product);
    Store(x, U96{{product[0], product[1], product[2]}});
    if ((product[3] | product[4] | product[5]) != 0) return x->error = BIN_ERR_OVERFLOW;
    vRoundOrTruncate(x, static_cast<uint8_t>(2 * BIN_DECIMALS - p), truncate, generation);
    if (x->error != BIN_OK) return x->error;
    _binary_add_decimals(x, static_cast<uint8_t>(BIN_DECIMALS - p));
    if (x->error != BIN_OK) return x->error;
    vOverflowTest(x);
    return x->error;
}

uint32_t _bin_internal_div(tBin* x, const tBin* y, bool truncate, uint8_t p, EJGeneration generation) {
    p = std::min<uint8_t>(p, BIN_DECIMALS);
    uint32_t code = BIN_OK;
    if (bOperandsRefused(x, y, &code)) return code;
    U96 divisor = Load(y);
    if (bIsZero(divisor)) return x->error = BIN_ERR_DIVISION_BY_ZERO;
    // The dividend carries five more decimals; a dividend beyond 96 bits
    // (a value past its digits that no checked operation let through) is an
    // overflow, and a divisor beyond 96 bits leaves a quotient of 0.
    U96 dividend = Load(x);
    // The dividend is scaled by 10^6 and the divisor by 10, so the quotient carries BIN_DECIMALS +
    // 1 decimals. Example: for 1 / 3, 10^10 / 300000 gives 33333, that is 0.33333. Truncating to
    // four decimals gives 0.3333.
    if (bMultiplyTenPower(dividend, 1 + 5)) return x->error = BIN_ERR_OVERFLOW;
    U96 quotient = ZERO96, remainder;
    if (!bMulSmall(divisor, 10)) quotient = Divide(dividend, divisor, &remainder);
    Store(x, quotient);
    vRoundOrTruncate(x, static_cast<uint8_t>(BIN_DECIMALS + 1 - p), truncate, generation);
    if (x->error != BIN_OK) return x->error;
    _binary_add_decimals(x, static_cast<uint8_t>(BIN_DECIMALS - p));
    return x->error;
}

// ----- set-up and assignment

void BIN_Init(tBin* x, uint8_t digits) {
    // This and BIN_RecoverError are the only places that clear an error code. The digit count is
    // capped at BIN_FULL_LENGTH.
    Store(x, ZERO96);
    x->integer_digits = std::min(digits, BIN_FULL_LENGTH);
    x->error = BIN_OK;
}

void BIN_InitFullLength(tBin* x) { BIN_Init(x, BIN_FULL_LENGTH); }

// memmove allows dst and src to be the same record.
void BIN_Copy(tBin* dst, const tBin* src) { std::memmove(dst, src, sizeof(tBinaryRecord)); }

// An x in error keeps both its value and its code.
uint32_t BIN_AssignZero(tBin* x) {
    if (x->error == BIN_OK) Store(x, ZERO96);
    return x->error;
}

uint32_t BIN_AssignOne(tBin* x) { return BIN_AssignTenPower(x, 0); }
uint32_t BIN_AssignTen(tBin* x) { return BIN_AssignTenPower(x, 1); }
uint32_t BIN_AssignHundred(tBin* x) { return BIN_AssignTenPower(x, 2); }

// n counts whole units, so the raw value is 10^(n + BIN_DECIMALS). For example, n = 25 with four
// decimals needs 10^29 and is refused as overflow.
uint32_t BIN_AssignTenPower(tBin* x, uint16_t n) {
    if (x->error != BIN_OK) return x->error;
    if (n + BIN_DECIMALS > MAX_TEN_POWER) return x->error = BIN_ERR_OVERFLOW;
    Store(x, TEN_POWERS.power[n + BIN_DECIMALS]);
    return BIN_OK;
}

// 10^-n is computed as 1 / 10^n by truncating division. For example, n = 2 gives raw 10000 /
// 1000000, that is 0.0100.
uint32_t BIN_AssignDecimal(tBin* x, uint16_t n) {
    BIN_AssignOne(x);
    // 10^-n truncated to four decimals is 0 from n = 5 on, whatever the size of 10^n.
    if (n + BIN_DECIMALS > MAX_TEN_POWER) return BIN_AssignZero(x);
    tBinaryRecord power;
    BIN_InitFullLength(&power);
    BIN_AssignTenPower(&power, n);
    return BIN_Div(x, &power);
}

uint32_t BIN_Equal(tBin* x, const tBin* y) {
    uint32_t code = BIN_OK;
    if (bOperandsRefused(x, y, &code)) return code;
    // Only the value is copied; x keeps its own integer digits, so a y too large for them flags
    // overflow. BIN_Compress relies on this to fit a value into a field.
    Store(x, Load(y));
    vOverflowTest(x);
    return x->error;
}

uint8_t BIN_GetIntegerDigits(const tBin* x) { return x->integer_digits; }

uint32_t BIN_SetIntegerDigits(tBin* x, uint8_t digits) {
    if (x->error != BIN_OK) return x->error;
    if (digits > BIN_FULL_LENGTH) return x->error = BIN_ERR_OVERFLOW;
    x->integer_digits = digits;
    // Lowering the digit count below what the value holds flags overflow.
    vOverflowTest(x);
    return x->error;
}

bool BIN_IsOnError(const tBin* x) { return x->error != BIN_OK; }

uint32_t BIN_GetError(const tBin* x) { return x->error; }

void BIN_RecoverError(tBin* x) {
    // Overflow, negative and other codes stay.
    if (x->error == BIN_ERR_OPERAND || x->error == BIN_ERR_DIVISION_BY_ZERO) x->error = BIN_OK;
}

// ----- arithmetic

uint32_t BIN_Add(tBin* x, const tBin* y) {
    uint32_t code = BIN_OK;
    if (bOperandsRefused(x, y, &code)) return code;
    U96 sum = Load(x);
    const bool carry = bAdd(sum, Load(y));
    Store(x, sum);
    // The wrapped low 96 bits are stored before overflow is returned.
    if (carry) return x->error = BIN_ERR_OVERFLOW;
    vOverflowTest(x);
    return x->error;
}

uint32_t BIN_Sub(tBin* x, const tBin* y) {
    uint32_t code = BIN_OK;
    if (bOperandsRefused(x, y, &code)) return code;
    U96 a = Load(x), b = Load(y);
    // The magnitude of the difference is stored and marked negative. For example, 2 - 5 leaves 3
    // with BIN_ERR_NEGATIVE.
    const bool negative = iCompare(a, b) < 0;
    if (negative) std::swap(a, b);
    vSubtract(a, b);
    Store(x, a);
    if (negative) x->error = BIN_ERR_NEGATIVE;
    return x->error;
}

uint32_t BIN_Mul(tBin* x, const tBin* y) { return _bin_internal_mul(x, y, true, BIN_DECIMALS, EJGeneration::III); }

uint32_t BIN_Mul_And_Trunc(tBin* x, const tBin* y, uint8_t p) {
    return _bin_internal_mul(x, y, true, p, EJGeneration::III);
}

// The overload picks the rounding by record type: tBinary rounds half to even, tBinary_OLD rounds
// half up.
uint32_t BIN_Mul_And_Round(tBinary* x, const tBin* y, uint8_t p) { return _bin_internal_mul(x, y, false, p, EJGeneration::III); }

uint32_t BIN_Mul_And_Round(tBinary_OLD* x, const tBin* y, uint8_t p) {
    return _bin_internal_mul(x, y, false, p, EJGeneration::Old);
}

uint32_t BIN_Div(tBin* x, const tBin* y) { return _bin_internal_div(x, y, true, BIN_DECIMALS, EJGeneration::III); }

uint32_t BIN_Div_And_Trunc(tBin* x, const tBin* y, uint8_t p) {
    return _bin_internal_div(x, y, true, p, EJGeneration::III);
}

uint32_t BIN_Div_And_Round(tBinary* x, const tBin* y, uint8_t p) { return _bin_internal_div(x, y, false, p, EJGeneration::III); }

uint32_t BIN_Div_And_Round(tBinary_OLD* x, const tBin* y, uint8_t p) {
    return _bin_internal_div(x, y, false, p, EJGeneration::Old);
}

// The raw value shrinks by 10^n, truncated at the implied decimals, and the error code is left
// unchanged.
uint32_t BIN_DivByTenPower(tBin* x, uint16_t n) {
    if (x->error != BIN_OK) return x->error;
    vTruncDecimals(x, n);
    return BIN_OK;
}

uint32_t BIN_IncrementN(tBin* x, uint16_t n) { return dwStepBy(x, n, true); }
uint32_t BIN_DecrementN(tBin* x, uint16_t n) { return dwStepBy(x, n, false); }
uint32_t BIN_Increment(tBin* x) { return BIN_IncrementN(x, 1); }
uint32_t BIN_Decrement(tBin* x) { return BIN_DecrementN(x, 1); }

void BIN_Round(tBinary* x, uint16_t p) { vRound(x, p, EJGeneration::III); }
void BIN_Round(tBinary_OLD* x, uint16_t p) { vRound(x, p, EJGeneration::Old); }

// This works like vRound but truncates. For example, 1.2399 with p = 2 becomes 1.2300.
void BIN_Trunc(tBin* x, uint16_t p) {
    if (p >= BIN_DECIMALS) return;
    const uint8_t n = static_cast<uint8_t>(BIN_DECIMALS - p);
    _binary_trunc_decimals(x, n);
    _binary_add_decimals(x, n);
}

// ----- comparison

bool BIN_IsZero(const tBin* x) { return bIsZero(Load(x)); }

// Only the raw magnitudes are compared; error codes and digit counts are ignored.
int32_t BIN_Compare(const tBin* x, const tBin* y) { return iCompare(Load(x), Load(y)); }

bool BIN_AreEqual(const tBin* x, const tBin* y) { return BIN_Compare(x, y) == 0; }

// ----- integers

bool BIN_FromDword(tBin* x, uint32_t v) {
    // The work record keeps x unchanged on failure. For example, with 2 integer digits, v = 100
    // reaches 10^6 raw and fails. On success x's error code is cleared.
    tBinaryRecord work;
    BIN_Init(&work, x->integer_digits);
    Store(&work, U96{{v, 0, 0}});
    _binary_add_decimals(&work, BIN_DECIMALS);
    if (work.error != BIN_OK) return false;
    BIN_Copy(x, &work);
    return true;
}

bool BIN_FromWord(tBin* x, uint16_t v) { return BIN_FromDword(x, v); }
bool BIN_FromByte(tBin* x, uint8_t v) { return BIN_FromDword(x, v); }

bool BIN_ToDword(const tBin* x, uint32_t* out) {
    U96 integer = Load(x);
    vDivideTenPower(integer, BIN_DECIMALS);
    // The decimals are truncated; an integer part needing more than 32 bits fails.
    if (integer.w[1] != 0 || integer.w[2] != 0) return false;
    *out = integer.w[0];
    return true;
}

bool BIN_ToWord(const tBin* x, uint16_t* out) { return bToNarrow(x, out); }
bool BIN_ToByte(const tBin* x, uint8_t* out) { return bToNarrow(x, out); }

// ----- texts

tString* BIN_ToString(const tBinary* x, tString* s, uint8_t T, uint8_t S, uint16_t k, uint8_t fill) {
    pToString(x, s, T, S, k, fill, EJGeneration::III);
    return s;
}

tString_OLD* BIN_ToString(const tBinary_OLD* x, tString_OLD* s, uint8_t T, uint8_t S, uint16_t k, uint8_t fill) {
    pToString(x, s, T, S, k, fill, EJGeneration::Old);
    return s;
}

tString* BIN_ToCurrency(const tBinary* x, tString* s, uint8_t T, uint8_t S, uint16_t k, uint8_t fill,
                        tCurrencyFormat format, uint16_t gap, uint8_t symbol) {
    pToCurrency(BIN_ToString(x, s, T, S, k, fill), format, gap, symbol);
    return s;
}

tString_OLD* BIN_ToCurrency(const tBinary_OLD* x, tString_OLD* s, uint8_t T, uint8_t S, uint16_t k, uint8_t fill,
                            tCurrencyFormat_OLD format, uint16_t gap, uint8_t symbol) {
    pToCurrency(BIN_ToString(x, s, T, S, k, fill), format, gap, symbol);
    return s;
}

tBin* BIN_FromString(tBin* x, const tStr* s, uint8_t T, uint8_t S, uint16_t k) {
    tStr text;
    _string_duplicate(&text, s, EJGeneration::III);
    STR_Trim(&text);
    if (S != 0) STR_DeleteCharOccurences(&text, S);
    if (T != 0) STR_DeleteCharOccurences(&text, T);
    char digits[STR_MAX_CAPACITY + BIN_DECIMALS];
    uint16_t count = 0;
    // Only the leading digits count, and reading stops at the first other character once the
    // separators are gone.
    while (count < text.length && STR_CharIsDigit(text.chars[count])) {
        digits[count] = static_cast<char>(text.chars[count]);
        ++count;
    }
    // The text holds k decimals and is padded to BIN_DECIMALS. For example, with k = 2, T '.' and
    // S ',', "1.234,56" becomes "12345600", that is 1234.5600.
    for (uint16_t zeros = k < BIN_DECIMALS ? BIN_DECIMALS - k : 0; zeros > 0; --zeros) digits[count++] = '0';
    if (count > MAX_TEXT_DIGITS) {
        x->error = BIN_ERR_OVERFLOW;
        return x;
    }
    uint16_t words[TEXT_WORDS];
    ll_binary_from_ascii(words, TEXT_WORDS, digits, count, 10);
    // Words 6 and 7 are non-zero only for values beyond 96 bits.
    if ((words[6] | words[7]) != 0) {
        x->error = BIN_ERR_OVERFLOW;
        return x;
    }
    // Only the magnitude words are written; x's digit count and error code are left as they were.
    _binary_set_buffer(x, words);
    // Decimals beyond BIN_DECIMALS are truncated.
    if (k > BIN_DECIMALS) vTruncDecimals(x, k - BIN_DECIMALS);
    return x;
}

// ----- packed decimal field

uint16_t BIN_PackedBytes(uint16_t digitsAndDecimals) {
    // Example: 14 digits give 14 * 426 / 1024 = 5, plus 1, so 6 bytes, and 10^14 does fit in 48
    // bits.
    return static_cast<uint16_t>(static_cast<uint32_t>(digitsAndDecimals) * 426 / 1024 + 1);
}

uint32_t BIN_Compress(uint8_t* dst, uint16_t dstLen, const tBin* x, uint16_t digits, uint16_t k) {
    if (x->error != BIN_OK) return x->error;
    const uint32_t size = static_cast<uint32_t>(digits) + k;
    if (digits > BIN_FULL_LENGTH || size > MAX_TEN_POWER) return BIN_ERR_COMPRESS;
    const uint16_t nb = BIN_PackedBytes(static_cast<uint16_t>(size));
    if (dstLen < nb) return BIN_ERR_COMPRESS;
    tBinaryRecord t;
    // The copy takes the field's digit count, so a value too large for the field fails through
    // BIN_Equal.
    BIN_Init(&t, static_cast<uint8_t>(digits));
    if (BIN_Equal(&t, x) != BIN_OK) return BIN_ERR_COMPRESS;
    vToDecimals(&t, k);
    const U96 value = Load(&t);
    std::memset(dst, 0, dstLen);
    // The raw value at k decimals is written least significant byte first, after the whole target
    // is zeroed.
    for (uint16_t i = 0; i < nb; ++i) dst[i] = static_cast<uint8_t>(value.w[i / 4] >> (8 * (i % 4)));
    return BIN_OK;
}

uint32_t BIN_Decompress(tBin* x, const uint8_t* src, uint16_t srcLen, uint16_t digits, uint16_t k) {
    const uint32_t size = static_cast<uint32_t>(digits) + k;
    if (digits > BIN_FULL_LENGTH || size > MAX_TEN_POWER) return BIN_ERR_DECOMPRESS;
    // Example: 5 bytes give 5 * 1230 / 512 = 12, enough for a size of 12 (10 digits and 2
    // decimals), which also needs exactly 5 bytes.
    if (static_cast<uint32_t>(srcLen) * 1230 / 512 < size) return BIN_ERR_DECOMPRESS;
    const uint16_t nb = BIN_PackedBytes(static_cast<uint16_t>(size));
    if (nb > srcLen) return BIN_ERR_DECOMPRESS;
    BIN_Init(x, static_cast<uint8_t>(digits));
    U96 value = ZERO96;
    for (uint16_t i = 0; i < nb; ++i) value.w[i / 4] |= static_cast<uint32_t>(src[i]) << (8 * (i % 4));
    Store(x, value);
    if (k > BIN_DECIMALS)
        vTruncDecimals(x, k - BIN_DECIMALS);
    else
        vAddDecimals(x, BIN_DECIMALS - k);
    // Once the sizes pass, the result is BIN_OK; an overflow from scaling shows only in x's error
    // code.
    return BIN_OK;
}

}  // namespace ejfw
