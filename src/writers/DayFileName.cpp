// The per-day file name and its parts.
#include "writers/DayFileName.h"

#include <cstdio>
#include <cstring>

#include "link/utils.h"

namespace dayname {

namespace {

constexpr int LETTER_OFFSET = 55;  // 10 + 55 is 'A'
constexpr char NAME_PREFIX[] = "ZA0";

// The two digits at text[at] as a number.
int iTwoDigits(const char* text, size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

}  // namespace

// Values 0 to 9 become their digits and larger ones letters: 12 + 55 = 67 is 'C', 31 + 55 = 86 is
// 'V'.
char chDatePart(int value) {
    return static_cast<char>(value < 10 ? '0' + value : value + LETTER_OFFSET);
}

// The n characters are checked without regard to a terminator, so the caller must make sure that n
// bytes can be read.
bool bLettersAndDigits(const char* text, size_t n) {
    if (text == nullptr) return false;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (!bIsAsciiDigit(ch) && !bIsAsciiLetter(ch)) return false;
    }
    return true;
}

bool bEightDigits(const char* text) {
    if (text == nullptr || std::strlen(text) != 8) return false;
    for (size_t i = 0; i < 8; ++i)
        if (!bIsAsciiDigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

// The date is reversed into three characters: day (digits 6 and 7), month (4 and 5), then the last
// two year digits (2 and 3); a day of 15 gives 'F'. On failure out is left empty.
bool bDateCharacters(const char* yyyymmdd, char out[DATE_CHARACTERS + 1]) {
    out[0] = '\0';
    if (!bEightDigits(yyyymmdd)) return false;
    out[0] = chDatePart(iTwoDigits(yyyymmdd, 6));
    out[1] = chDatePart(iTwoDigits(yyyymmdd, 4));
    out[2] = chDatePart(iTwoDigits(yyyymmdd, 2));
    out[3] = '\0';
    return true;
}

bool bSerialTail(const char* serial, char out[SERIAL_TAIL + 1]) {
    out[0] = '\0';
    // Only a serial of exactly SERIAL_LENGTH characters is taken; its last SERIAL_TAIL characters
    // must all be ASCII letters or digits.
    if (serial == nullptr || strnlen(serial, SERIAL_LENGTH) != SERIAL_LENGTH) return false;
    const char* tail = serial + SERIAL_LENGTH - SERIAL_TAIL;
    if (!bLettersAndDigits(tail, SERIAL_TAIL)) return false;
    std::memcpy(out, tail, SERIAL_TAIL);
    out[SERIAL_TAIL] = '\0';
    return true;
}

bool bPerDayName(const char* serial, const char* yyyymmdd, char out[DAY_NAME_LENGTH + 1]) {
    out[0] = '\0';
    char tail[SERIAL_TAIL + 1];
    char date[DATE_CHARACTERS + 1];
    if (!bSerialTail(serial, tail) || !bDateCharacters(yyyymmdd, date)) return false;
    // The name is the prefix, the serial tail, a dot and the date characters; snprintf keeps it
    // within DAY_NAME_LENGTH characters and the terminator.
    std::snprintf(out, DAY_NAME_LENGTH + 1, "%s%s.%s", NAME_PREFIX, tail, date);
    return true;
}

}  // namespace dayname
