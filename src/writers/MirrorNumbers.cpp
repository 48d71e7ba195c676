// Number, date and time texts of the text mirror.
#include "writers/MirrorNumbers.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "link/utils.h"

namespace mirrortext {

namespace {

// The days from 01/01/1970 to 01/01/2000, which stDate adds to turn a day number counted from 2000
// into one counted from 1970.
constexpr int64_t DAYS_1970_TO_2000 = 10957;
constexpr int64_t SECONDS_PER_DAY = 86400;

// The magnitude of a value, also for the most negative one.
unsigned long long ullMagnitude(long long value) {
    return value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
}

unsigned long long ullTenPower(int n) {
    unsigned long long p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

void vSetLength(ShortText& text, int n) {
    // Clamps a length, such as snprintf's return, which also counts characters a cut output lost,
    // to the SIZE - 1 characters actually stored; a negative length gives 0.
    text.iLen = n < 0 ? 0 : (n < ShortText::SIZE ? n : ShortText::SIZE - 1);
    text.sz[text.iLen] = '\0';
}

// A text written a character at a time; what passes its size is cut, as
// snprintf cuts it.
class TextWriter {
public:
    void vPut(char ch) {
        // Past SIZE - 1 characters, further characters are dropped, keeping room for the
        // terminator that stDone writes.
        if (text.iLen < ShortText::SIZE - 1) text.sz[text.iLen++] = ch;
    }
    void vPut(const char* s) {
        while (*s != '\0') vPut(*s++);
    }
    void vPad(char ch, int n) {
        for (; n > 0; --n) vPut(ch);
    }
    // The decimal digits of the value, zero-filled to at least minDigits.
    void vDigits(unsigned long long value, int minDigits) {
        // The 24 places cover the 20 digits of the largest unsigned long long.
        char reversed[24];
        int n = 0;
        do {
            reversed[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        // When minDigits does not exceed the digit count, nothing is padded, because vPad stops at
        // zero or below.
        vPad('0', minDigits - n);
        while (n > 0) vPut(reversed[--n]);
    }
    ShortText stDone() {
        text.sz[text.iLen] = '\0';
        return text;
    }

private:
    ShortText text;
};

// The count of decimal digits of the value.
int iDigitCount(unsigned long long value) {
    // Zero counts as one digit, matching the single '0' that vDigits writes.
    int n = 1;
    for (; value >= 10; value /= 10) ++n;
    return n;
}

// Sign, units (right-aligned in unitWidth columns), a comma and the decimals.
ShortText stFixed(long long value, int decimals, int unitWidth, const char* prefix, const char* suffix) {
    const unsigned long long magnitude = ullMagnitude(value);
    const unsigned long long scale = ullTenPower(decimals);
    const bool negative = value < 0;
    TextWriter out;
    out.vPut(prefix);
    // Example: -150 cents with unitWidth 5 gives magnitude 150 and one unit digit, so 5 - 1 - 1 =
    // 3 blanks, then "-1,50"; the sign goes in front of the units, so -50 gives "-0,50".
    out.vPad(' ', unitWidth - iDigitCount(magnitude / scale) - (negative ? 1 : 0));
    if (negative) out.vPut('-');
    out.vDigits(magnitude / scale, 1);
    out.vPut(',');
    out.vDigits(magnitude % scale, decimals);
    out.vPut(suffix);
    return out.stDone();
}

void vDropFinalChar(ShortText& text, char ch) {
    if (text.iLen > 0 && text.sz[text.iLen - 1] == ch) vSetLength(text, text.iLen - 1);
}

}  // namespace

ShortText stAmount(long long cents, const char* prefix, const char* suffix) {
    return stFixed(cents, 2, 0, prefix, suffix);
}

ShortText stAmountWide(long long cents) { return stFixed(cents, 2, 5, "", ""); }

ShortText stQuantity(long long quantity, int decimals) {
    ShortText text = stFixed(quantity, decimals == 2 ? 2 : 3, 0, "", "");
    while (text.iLen > 0 && text.sz[text.iLen - 1] == '0') vSetLength(text, text.iLen - 1);
    vDropFinalChar(text, ',');
    return text;
}

ShortText stUnitPrice(long long price, int decimals, bool dropFinalZero) {
    const bool thousandths = decimals == 3;
    ShortText text = stFixed(price, thousandths ? 3 : 2, 0, "", "");
    if (thousandths && dropFinalZero) vDropFinalChar(text, '0');
    return text;
}

ShortText stPercentage(int hundredths, bool twoDigitUnits) {
    // "%s%0*llu,%02llu%%"
    const unsigned long long magnitude = ullMagnitude(hundredths);
    TextWriter text;
    if (hundredths < 0) text.vPut('-');
    // Example: -50 gives the sign, units 0 and "50", so "-0,50%".
    text.vDigits(magnitude / 100, twoDigitUnits ? 2 : 1);
    text.vPut(',');
    text.vDigits(magnitude % 100, 2);
    text.vPut('%');
    return text.stDone();
}

// "%lld"
ShortText stInteger(long long number) {
    TextWriter text;
    if (number < 0) text.vPut('-');
    // ullMagnitude keeps LLONG_MIN printable, where negating it would overflow.
    text.vDigits(ullMagnitude(number), 1);
    return text.stDone();
}

ShortText stModulo(long long number, long long limit) { return stInteger(number % limit); }

ShortText stCounter(long long number, int digits) {
    ShortText text;
    // Example: 1234567 with 6 digits keeps 234567; vSetLength then clamps snprintf's count to what
    // fitted.
    vSetLength(text, std::snprintf(text.sz, sizeof text.sz, "%0*lld", digits,
                                   number % static_cast<long long>(ullTenPower(digits))));
    return text;
}

ShortText stDate(long long dayNumber) {
    // Example: day 0 becomes 10957 days' worth of seconds since 1970, and the division below turns
    // that back into days since 1970 for vCivilFromDays.
    int64_t seconds = static_cast<int64_t>(dayNumber) * SECONDS_PER_DAY + DAYS_1970_TO_2000 * SECONDS_PER_DAY;
    if (seconds < 0) seconds = -seconds;
    int64_t year = 0;
    int month = 0;
    int day = 0;
    vCivilFromDays(seconds / SECONDS_PER_DAY, &year, &month, &day);
    ShortText text;
    // A year past four digits goes through snprintf with its 64-bit value, so the piecewise path
    // below only sees years up to 9999.
    if (year > 9999) {
        vSetLength(text, std::snprintf(text.sz, sizeof text.sz, "%02d/%02d/%04" PRId64, day, month, year));
        return text;
    }
    // "%02d/%02d/%04d"
    char* end = pPutZeroFilled(text.sz, static_cast<unsigned>(day), 2);
    *end++ = '/';
    end = pPutZeroFilled(end, static_cast<unsigned>(month), 2);
    *end++ = '/';
    end = pPutZeroFilled(end, static_cast<unsigned>(year), 4);
    vSetLength(text, static_cast<int>(end - text.sz));
    return text;
}

ShortText stTime(long long seconds) {
    // "%02lld:%02lld:%02lld", every part below 100
    ShortText text;
    // Example: 3725 seconds give 01:02:05, while 360000 seconds (100 hours) give 00:00:00, since
    // the hours are taken modulo 100.
    char* end = pPutZeroFilled(text.sz, static_cast<unsigned>(std::llabs(seconds / 3600 % 100)), 2);
    *end++ = ':';
    end = pPutZeroFilled(end, static_cast<unsigned>(std::llabs(seconds / 60 % 60)), 2);
    *end++ = ':';
    end = pPutZeroFilled(end, static_cast<unsigned>(std::llabs(seconds % 60)), 2);
    vSetLength(text, static_cast<int>(end - text.sz));
    return text;
}

ShortText stDocumentTime(long long seconds, bool summerTime) {
    ShortText text = stTime(seconds);
    // snprintf with size 2 stores "V" and its terminator right after the time and returns 1, so
    // the text grows by one character.
    if (summerTime) vSetLength(text, std::snprintf(text.sz + text.iLen, 2, "V") + text.iLen);
    return text;
}

ShortText stMask(int n) {
    ShortText text;
    // n is clamped to the range 3 through SIZE - 1, so the comma's index n - 3 is never negative
    // and the mask fits; 3 gives ",**".
    if (n < 3) n = 3;
    if (n > ShortText::SIZE - 1) n = ShortText::SIZE - 1;
    std::memset(text.sz, '*', static_cast<size_t>(n));
    text.sz[n - 3] = ',';
    vSetLength(text, n);
    return text;
}

}  // namespace mirrortext
