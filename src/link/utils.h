// Helpers shared by the whole library: text trimming and rewriting, numbers
// held as digit strings, the day numbers in which dates travel between the
// library's parts, the attribute tags of printed lines, the barcode print
// sequence, the line rewrite older printer firmware needs, working folders,
// and a few converters kept for programs built on the library.
//
// Texts are zero-terminated ISO 8859-1 byte strings. Character classes are
// those of the "C" locale: bytes from 0x80 up are neither digits nor letters.
// A null text is accepted everywhere and changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>

inline bool bIsAsciiDigit(unsigned char ch) { return ch >= '0' && ch <= '9'; }
inline bool bIsAsciiLetter(unsigned char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
inline unsigned char uchAsciiLower(unsigned char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<unsigned char>(ch + ('a' - 'A')) : ch;
}
inline unsigned char uchAsciiUpper(unsigned char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<unsigned char>(ch - ('a' - 'A')) : ch;
}

// True when the whole text has the shape of the pattern: '#' a digit, '@' a
// letter, '?' any character, "[...]" one of the listed characters in either
// letter case, anything else itself.
bool bMatchesPattern(const unsigned char* text, const char* pattern);

// ---- Waits and folders ----

// Sleeps for the given number of clock ticks (CLOCKS_PER_SEC a second).
void vSleep(long ticks);
// Longest path iCreatePath takes.
constexpr size_t CREATE_PATH_MAX = 1024;
// Creates the folder and every missing parent, one mkdir(2) per component, so
// the path is taken literally whatever characters it holds. A folder that
// already exists is fine. 0 on success; 1 for an empty or too long path or
// when a component cannot be made (the chain may then exist in part).
int iCreatePath(const char* path);

// ---- Text ----

// Compares at most n characters ignoring letter case; the difference of the
// first differing characters (lower-cased when both are present), else 0.
int strnicmp(const char* a, const char* b, unsigned n);
// Removes trailing blanks and line feeds.
void vTrimR(char* text);
// Removes leading blanks.
void vTrimL(char* text);
// Removes leading "0" characters but always keeps the last character.
void vTrimZeroL(char* text);
// Removes every character that is not a letter or a digit.
void vTrimNonAlfaNum(char* text);
// Removes every character that is not a digit.
void vTrimNonNum(char* text);
// Removes every byte equal to c from the first n bytes of the buffer; the
// following bytes move left and the bytes freed at the end become 0.
void vFillData(unsigned char* buffer, char c, int n);
// True when n is 0 or less, or when each of the first n characters is a blank.
bool bIsStringEmpty(const char* text, int n);
// Replaces every byte from by to.
void vReplaceChar(unsigned char* text, unsigned char from, unsigned char to);
// Keeps the first 20 characters, without ".", "," and "-"; the length left.
int iClearCommaDot(unsigned char* text);
// Keeps the digits among the first 20 characters; the length left.
int iClearNonNumeric(unsigned char* text);
// Walks one remembered text: a text starts a new walk, null continues the
// last one. Each call cuts the text at its next separator and returns the
// piece before it; null when no separator is left, so the piece after the
// last separator is never returned.
char* strtokEx(char* text, char separator);

// ---- Numbers held as digit strings ----

// 10 to the power n for n >= 0 (exact up to 9); 0 for a negative n.
int iTenPow(int n);
// Writes value as exactly `digits` decimal digits, zeros in front, and
// returns the end (no terminator): the digits of printf's "%0*u" for a value
// below 10 to the power `digits`, the lowest digits of a larger one.
char* pPutZeroFilled(char* out, unsigned value, int digits);
// The number given as digits with `from` implied decimals, written into
// output with `to` implied decimals: zeros appended, or digits cut from the
// end without rounding (cutting more digits than there are gives an empty
// text). The output may be the digits' own buffer. 1, with the output left
// as it was, when the result and its terminator do not fit in size bytes.
int iConvertDecimalPlaces(const unsigned char* digits, unsigned char* output, int size, int from, int to);
// Exactly n decimal digits into a 16-bit value; 13 and 0 on a non-digit.
int iField_Numeric_Short(const unsigned char* text, int n, unsigned short* value);
// 0 and the count of digits after the separator when the text holds only
// digits and at most one separator that is neither first nor last (none: 0
// places); else 1 and 0 places.
int iGetDecimalPlaces(const unsigned char* number, unsigned char separator, int* places);
// Rewrites a whole number of cents as units with 13 digits, the separator
// and two digits of cents ("%013lld%c%02lld"). False, leaving the text as it
// was, when the result does not fit in size bytes.
bool bStringToFloat(unsigned char* text, size_t size, unsigned char separator);
// The number without its leading zeros, keeping one "0" before a "." or ","
// and keeping the last character.
unsigned char* pszSkipLeadingZeros(unsigned char* number);
// Rewrites the total (read as a 32-bit int) as 18 digits with each digit d
// replaced by symbols[d]; symbols must hold ten characters. The text is left
// as it was when it has no room for the 18 characters in size bytes.
void vCodeGrandTotal(unsigned char* total, size_t size, const unsigned char* symbols);
// Accepts a CPF (11 digits, "#########-##" or "###.###.###-##") or a CNPJ
// (14 digits, "############-##" or "##.###.###/####-##"), rewrites it as its
// bare digits and returns 0; 1 for any other text, which is left as it was.
int iConvertCPFCNPJ(unsigned char* number);
// 0 when the text is an 11-digit CPF or a 14-digit CNPJ whose last two digits
// are its modulo-11 check digits, else 1.
int iCheckCPFCNPJ(const unsigned char* number);

// ---- Dates ----

// Days of the month (1 to 12) in a common year; 0 for another month.
int iCommonMonthDays(int month);
// The proleptic Gregorian calendar date of a count of days since 01/01/1970
// (negative counts reach back before it).
void vCivilFromDays(int64_t days, int64_t* year, int* month, int* day);
// The day number (days since 01/01/2000) of a DDMMYYYY text. The date is not
// checked: each part is read as a decimal number, non-digits reading as 0.
int iStrToJulianDate(const char* date);
// Writes the calendar date of a day number as DDMMYYYY into 9 bytes.
constexpr size_t JULIAN_DATE_TEXT_SIZE = 9;
void vJulianDateToStr(int dayNumber, char* output);
// The same date as DD/MM/YYYY into 11 bytes.
constexpr size_t SLASHED_DATE_TEXT_SIZE = 11;
void vJulianDateToSlashedStr(int dayNumber, char* output);
// Writes "DD/MM/YYYY HH:MM:SS" into 20 bytes from DDMMYYYY and HHMMSS; false
// when any argument is null.
constexpr size_t DATE_HOUR_TEXT_SIZE = 20;
bool bStringToDateHour(unsigned char* output, const unsigned char* date, const unsigned char* time);

// ---- Printed lines ----

constexpr unsigned char PRINT_ESC = 0x1B;
// Replaces the attribute tags of a printed line ("<An>" on, "<Dn>" off, with
// n one of N S L A I T, in either case) by ESC and the attribute byte. The
// line never grows.
void vFormatPrintLine(char* line);
// Writes ESC, 0x80, p1 ("A" for 0), p2, p3, p4 ("0" for 0), p5 + "0", the
// text and its terminator; the length without the terminator (text + 7).
// A null or empty text, or an output of fewer than the text's length + 8
// bytes, writes nothing and gives 0.
int iBuildBarCodeSequence(int p1, int p2, int p3, int p4, int p5, const unsigned char* text,
                          unsigned char* output, size_t outputSize);
// The rewrite older firmware needs on long message lines: inserts one blank
// after the digit where the printer would break the line. 1 when a blank was
// inserted (the line grows by one); 0, leaving the line as it was, otherwise
// or when the line's buffer of size bytes has no room for the blank.
int iConvertTextLine(char* line, size_t size);
template <size_t N>
int iConvertTextLine(char (&line)[N]) {
    return iConvertTextLine(line, N);
}
// Writes the Cupom Mania line for an amount given as whole cents.
constexpr size_t SSER16_MESSAGE_SIZE = 80;
void vGetSSER16Message(unsigned char* output, const unsigned char* amount);

// ---- Files ----

// Writes an RTF copy of a text file: 0, 1 when the text file cannot be read,
// 2 when the RTF file cannot be created.
int iConvertTxtToRtf(const char* textPath, const char* rtfPath);
// The small data file folder + "\" + "memdata.dat" (10,000 zero bytes when
// first made). Writes n bytes at the offset; with formatted 1 and a format,
// the format (one %s or %p conversion, given the data pointer) is printed
// into a cleared buffer of n bytes, which is written instead. 1 when all n
// bytes were written, else 0.
int saveMemData(const void* data, long offset, int n, int formatted, const char* format, const char* folder);
// Reads n bytes at the offset of the same file; 1 when all n were read.
int readMemData(void* buffer, long offset, int n, const char* folder);
