// Helpers of the journal reader's tests: texts and numbers made from plain
// values and read back as plain values.
#pragma once

#include <cstdint>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <string>
#include <vector>

#include "crypto/clock.h"
#include "journal/binary.h"
#include "journal/fstring.h"

namespace ejtest {

// One unit in ten-thousandths, the scale of the journal's amounts and quantities.
constexpr unsigned long long E4 = 10000;

// A plain text of the given capacity holding the characters.
template <class Text = ejfw::tString>
Text Text_(const std::string& chars, uint16_t capacity = ejfw::STR_MAX_CAPACITY) {
    Text text;
    ejfw::STR_Init(&text, capacity);
    ejfw::STR_FromBuffer(&text, reinterpret_cast<const uint8_t*>(chars.data()), static_cast<uint16_t>(chars.size()));
    return text;
}

inline std::string Chars(const ejfw::tStr& text) {
    return std::string(reinterpret_cast<const char*>(text.chars), text.length);
}

// A number with the given integer digits and raw value (ten-thousandths).
template <class Number = ejfw::tBinary>
Number Raw(unsigned long long raw, uint8_t digits = ejfw::BIN_FULL_LENGTH) {
    Number x;
    ejfw::BIN_Init(&x, digits);
    const uint16_t words[ejfw::BIN_WORDS] = {static_cast<uint16_t>(raw), static_cast<uint16_t>(raw >> 16),
                                             static_cast<uint16_t>(raw >> 32), static_cast<uint16_t>(raw >> 48), 0,
                                             0};
    ejfw::_binary_set_buffer(&x, words);
    return x;
}

// The raw value of a number that fits 64 bits (the test asserts the upper words are zero).
inline unsigned long long RawOf(const ejfw::tBin& x) {
    uint16_t words[ejfw::BIN_WORDS];
    std::memcpy(words, &x, sizeof words);
    unsigned long long raw = 0;
    for (int i = 3; i >= 0; --i) raw = raw << 16 | words[i];
    return (words[4] | words[5]) == 0 ? raw : ~0ull;
}

inline std::vector<uint8_t> Bytes(std::initializer_list<int> bytes) {
    std::vector<uint8_t> out;
    for (int b : bytes) out.push_back(static_cast<uint8_t>(b));
    return out;
}

// Pins the library clock to a moment given as local time (CLK_Reset undoes it).
inline void PinLocalClock(int year, int month, int day, int hour, int minute, int second) {
    static time_t pinned;
    struct tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    pinned = mktime(&local);
    CLK_Set_Now([] { return pinned; });
}

}  // namespace ejtest
