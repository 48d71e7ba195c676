// Long integers of 16-bit words over the Big Integer Library. The library
// throws texts on a zero divisor of / and %, on a negative BigUnsigned
// difference and on a bad decimal digit; this layer avoids all three (it
// divides with divideWithRemainder, subtracts signed values and reads digits
// itself) and catches whatever else could leave the library (memory).
#include "crypto/ll_bin.h"

#include <BigIntegerLibrary.hh>
#include <cstring>
#include <string>

namespace {

constexpr unsigned BITS_PER_WORD = 16;
constexpr unsigned BYTES_PER_BLOCK = sizeof(BigUnsigned::Blk);

// Runs an operation of this layer so that no exception leaves it; a failed
// operation (out of memory) reports 0 and leaves its outputs as they were.
template <class Body>
int Guarded(Body body) noexcept {
    try {
        return body();
    } catch (...) {
        return 0;
    }
}

BigUnsigned LoadWords(const uint16_t* words, uint16_t n) {
    if (words == nullptr || n == 0) return BigUnsigned();
    return dataToBigInteger<uint16_t>(words, n, BigInteger::positive).getMagnitude();
}

// Byte i of the magnitude, counted from the least significant; bytes beyond
// the magnitude read as zero, whatever the library's block size.
uint8_t MagnitudeByte(const BigUnsigned& value, size_t i) {
    const BigUnsigned::Blk block = value.getBlock(static_cast<BigUnsigned::Index>(i / BYTES_PER_BLOCK));
    return static_cast<uint8_t>(block >> (8 * (i % BYTES_PER_BLOCK)));
}

// The low count words of the value into dst (the value modulo 2^(16 count)).
void StoreWords(uint16_t* dst, size_t count, const BigUnsigned& value) {
    if (dst == nullptr) return;
    for (size_t i = 0; i < count; ++i)
        dst[i] = static_cast<uint16_t>(MagnitudeByte(value, 2 * i) | (MagnitudeByte(value, 2 * i + 1) << 8));
}

// 10^k by repeated multiplication by 10, stopping early once the power is
// above ceiling (when a ceiling is given) since the callers only need to know
// that much.
BigUnsigned TenPower(int k, const BigUnsigned* ceiling) {
    BigUnsigned power(1u);
    const BigUnsigned ten(10u);
    for (int i = 0; i < k; ++i) {
        if (ceiling != nullptr && power > *ceiling) break;
        power = power * ten;
    }
    return power;
}

// The digits of the text (first len characters) after an optional leading
// "-", up to the first character that is not a digit; a zero byte ends the
// text, being no digit.
BigUnsigned ReadDecimal(const char* text, int len) {
    BigUnsigned value;
    if (text == nullptr) return value;
    int at = 0;
    if (at < len && text[at] == '-') ++at;
    const BigUnsigned ten(10u);
    for (; at < len && text[at] >= '0' && text[at] <= '9'; ++at)
        value = value * ten + BigUnsigned(static_cast<unsigned>(text[at] - '0'));
    return value;
}

// The decimal text laid out as ll_binary_to_ascii describes, before padding.
std::string PlaceDecimalPoint(const std::string& digits, int len, char point, int decimals) {
    std::string text = digits.substr(0, static_cast<size_t>(len));
    if (point == 0 || decimals <= 0) return text;
    const size_t fraction = static_cast<size_t>(decimals);
    if (text.size() <= fraction) text = std::string(fraction + 1 - text.size(), '0') + digits;
    return text.substr(0, text.size() - fraction) + point + text.substr(text.size() - fraction);
}

}  // namespace

void easyBIToData(char* buf, short len, const BigInteger& value) {
    if (buf == nullptr) return;
    for (short i = 0; i < len; ++i) buf[i] = static_cast<char>(MagnitudeByte(value.getMagnitude(), i));
}

int ll_binary_add(uint16_t* x, uint16_t nx, const uint16_t* y, uint16_t ny) {
    return Guarded([&] {
        const BigUnsigned sum = LoadWords(x, nx) + LoadWords(y, ny);
        StoreWords(x, nx, sum);
        return sum.bitLength() > BITS_PER_WORD * nx ? 1 : 0;
    });
}

int ll_binary_sub(uint16_t* x, uint16_t nx, const uint16_t* y, uint16_t ny) {
    return Guarded([&] {
        const BigInteger difference = BigInteger(LoadWords(x, nx)) - BigInteger(LoadWords(y, ny));
        StoreWords(x, nx, difference.getMagnitude());
        return difference.getSign() == BigInteger::negative ? 1 : 0;
    });
}

void ll_binary_mul(uint16_t* z, const uint16_t* x, uint16_t nx, const uint16_t* y, uint16_t ny) {
    Guarded([&] {
        StoreWords(z, 2u * nx, LoadWords(x, nx) * LoadWords(y, ny));
        return 0;
    });
}

int ll_binary_div(const uint16_t* x, uint16_t nx, const uint16_t* y, uint16_t ny, uint16_t* q, uint16_t* r) {
    return Guarded([&] {
        BigUnsigned remainder = LoadWords(x, nx);
        BigUnsigned quotient;
        remainder.divideWithRemainder(LoadWords(y, ny), quotient);
        StoreWords(q, nx, quotient);
        StoreWords(r, nx, remainder);
        return 0;
    });
}

int ll_binary_mod(const uint16_t* x, uint16_t nx, const uint16_t* y, uint16_t ny, uint16_t* r) {
    return Guarded([&] {
        BigUnsigned remainder = LoadWords(x, nx);
        BigUnsigned quotient;
        remainder.divideWithRemainder(LoadWords(y, ny), quotient);
        StoreWords(r, ny, remainder);
        return 0;
    });
}

int ll_binary_ten_power(uint16_t* x, uint16_t n, int k) {
    return Guarded([&] {
        // 10^k is a multiple of 2^k, so from k = 16n on its low n words are zero.
        const long widthBits = static_cast<long>(BITS_PER_WORD) * n;
        StoreWords(x, n, k >= widthBits ? BigUnsigned() : TenPower(k, nullptr));
        return 0;
    });
}

int ll_binary_div_ten_power(uint16_t* x, uint16_t n, int k) {
    return Guarded([&] {
        BigUnsigned remainder = LoadWords(x, n);
        BigUnsigned quotient;
        remainder.divideWithRemainder(TenPower(k, &remainder), quotient);
        StoreWords(x, n, quotient);
        return 0;
    });
}

int ll_binary_compare(const uint16_t* x, uint16_t nx, const uint16_t* y, uint16_t ny) {
    return Guarded([&] { return static_cast<int>(LoadWords(x, nx).compareTo(LoadWords(y, ny))); });
}

int ll_binary_is_zero(const uint16_t* x, uint16_t n) {
    if (x == nullptr) return 1;
    for (uint16_t i = 0; i < n; ++i)
        if (x[i] != 0) return 0;
    return 1;
}

int ll_binary_copy(uint16_t* dst, const uint16_t* src, uint16_t n) {
    if (src == nullptr)
        ll_binary_set_zero(dst, n);
    else if (dst != nullptr && n > 0)
        std::memmove(dst, src, n * sizeof(uint16_t));
    return 0;
}

void ll_binary_set_zero(uint16_t* x, uint16_t n) {
    if (x != nullptr && n > 0) std::memset(x, 0, n * sizeof(uint16_t));
}

int ll_binary_to_ascii(const uint16_t* x, uint16_t n, char* dst, int len, int /*radix*/, int fill,
                       int /*thousands*/, int point, int decimals) {
    if (dst == nullptr || len <= 0) return 0;
    return Guarded([&] {
        const std::string digits = bigUnsignedToString(LoadWords(x, n));
        const std::string text = PlaceDecimalPoint(digits, len, static_cast<char>(point), decimals);
        const size_t width = static_cast<size_t>(len);
        const size_t padding = text.size() < width ? width - text.size() : 0;
        std::memset(dst, static_cast<unsigned char>(fill), padding);
        std::memcpy(dst + padding, text.data(), width - padding);
        return 0;
    });
}

int ll_binary_from_ascii(uint16_t* x, uint16_t n, const char* text, int len, int /*radix*/) {
    return Guarded([&] {
        StoreWords(x, n, ReadDecimal(text, len));
        return 0;
    });
}

int ll_fix_bin_add(uint16_t* /*x*/, const uint16_t* /*y*/) { return 0; }
int ll_fix_bin_sub(uint16_t* /*x*/, const uint16_t* /*y*/) { return 0; }
void ll_binary_two_complement(uint16_t* /*x*/, uint16_t /*n*/) {}
void ll_binary_reverse_endian(uint16_t* /*x*/, uint16_t /*n*/) {}
void ll_binary_right_shift(uint16_t* /*x*/, uint16_t /*n*/, int /*k*/) {}
