// Names of the files of one fiscal day, shared by the Ato COTEPE splitter and
// the day journal's generation: the per-day Ato COTEPE name ("ZA", "0", the
// last five characters of the fabrication number, ".", one character each
// for the day, the month and the two-digit year) and the day-month-year
// characters of the journal archives. Every part of a name that is read from
// a file's contents must be letters and digits, so that no name can reach
// outside its folder or take a form the caller did not expect.
#pragma once

#include <cstddef>

namespace dayname {

// Characters of the per-day name without its same-day suffix, and of the
// day-month-year part.
constexpr size_t DAY_NAME_LENGTH = 12;
constexpr size_t DATE_CHARACTERS = 3;
// Characters of a fabrication (serial) number, and of it in the name.
constexpr size_t SERIAL_LENGTH = 20;
constexpr size_t SERIAL_TAIL = 5;

// One value of a date as one character: 0 to 9 as its digit, 10 and above as
// the character whose code is the value + 55 (10 'A', 35 'Z').
char chDatePart(int value);
// True when each of the n characters is an ASCII letter or digit.
bool bLettersAndDigits(const char* text, size_t n);
// True when the text is exactly eight digits.
bool bEightDigits(const char* text);
// The day, month and two-digit-year characters of a YYYYMMDD date and a
// terminator into out; false (out empty) unless the date is eight digits.
bool bDateCharacters(const char* yyyymmdd, char out[DATE_CHARACTERS + 1]);
// The last five characters of a 20-character serial into out, terminated;
// false (out empty) unless the serial holds 20 characters whose last five are
// letters and digits.
bool bSerialTail(const char* serial, char out[SERIAL_TAIL + 1]);
// The 12-character per-day name of a fabrication number and a YYYYMMDD date,
// terminated; false (out empty) when either part is missing or unfit.
bool bPerDayName(const char* serial, const char* yyyymmdd, char out[DAY_NAME_LENGTH + 1]);

}  // namespace dayname
