// Texts of the MFD analysers: a text copied into a field of fixed size, cut
// to the field and always terminated, VAT codes compared, and whole numbers
// written as digits.
#pragma once

#include <cstring>

template <size_t N>
void vCopyText(char (&out)[N], const char* text) {
    const size_t length = strnlen(text, N - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}

// Whether two VAT codes (a few characters each) are the same text; most
// codes differ in their first two characters, which are compared in place.
inline bool bSameVatCode(const char* a, const char* b) {
    if (a[0] != b[0]) return false;
    if (a[0] == '\0') return true;
    if (a[1] != b[1]) return false;
    return a[1] == '\0' || std::strcmp(a + 2, b + 2) == 0;
}

// The printer's texts of an establishment whose user it does not know (a
// journal without an establishment record, or one that carries these): the
// company name (Latin-1) and each other line.
constexpr char MFD_COMPANY_NOT_DEFINED[] = "RAZ\xC3O SOCIAL N\xC3O DEFINIDA";
constexpr char MFD_LINE_NOT_DEFINED[] = "NAO DEFINIDO";

// The six digits of a COO, CCF or GNF in the registers.
constexpr int MFD_COUNTER_DIGITS = 6;

// The number in decimal digits with zeros in front up to `width` characters,
// the sign included, as "%0*lld" writes it (-5 in 6 is "-00005"); out holds
// the wider of width and 20 characters, and the terminator.
inline void vPaddedNumber(long long value, int width, char* out) {
    char digits[20];
    unsigned long long magnitude = static_cast<unsigned long long>(value);
    if (value < 0) magnitude = 0ULL - magnitude;
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    char* at = out;
    if (value < 0) *at++ = '-';
    for (int zeros = width - count - (value < 0 ? 1 : 0); zeros > 0; --zeros) *at++ = '0';
    while (count > 0) *at++ = digits[--count];
    *at = '\0';
}
