/*
 * Gathers the library's helper routines: text clean-up and character patterns, numbers held as
 * digit strings, taxpayer number layouts and check digits, day counts from the first day of 2000,
 * print-line tags and barcode headers, a text-to-RTF export and a data file written at fixed
 * offsets. bMatchesPattern takes one pattern token per text character and backs iConvertCPFCNPJ,
 * whose digits iCheckCPFCNPJ then checks. iStrToJulianDate and vJulianDateToStr convert both ways
 * around the same day count, the latter through vCivilFromDays. strtokEx keeps its walk in the
 * file-wide gTokenWalk, so a new non-null text drops the walk before it. saveMemData and
 * readMemData share one file named from a folder.
 */
#include "link/utils.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "crypto/clock.h"
#include "link/checksum.h"

namespace {

// ---- Pattern shapes ----

bool bMatchesSet(unsigned char ch, const char* set, size_t setLength) {
    // Case-insensitive membership for a "[...]" token: "[aB]" accepts 'a', 'A', 'b' and 'B', and
    // "[]" accepts nothing.
    for (size_t i = 0; i < setLength; ++i)
        if (uchAsciiLower(ch) == uchAsciiLower(static_cast<unsigned char>(set[i]))) return true;
    return false;
}

// Checks one character against the pattern token at *pattern and moves the
// pattern past that token.
bool bMatchesToken(unsigned char ch, const char** pattern) {
    // Unlike a set, a literal token is compared case-sensitively. A '[' with no later ']' fails
    // the match.
    const char* p = *pattern;
    if (*p == '[') {
        const char* close = std::strchr(p, ']');
        if (close == nullptr) return false;
        *pattern = close + 1;
        return bMatchesSet(ch, p + 1, static_cast<size_t>(close - p - 1));
    }
    *pattern = p + 1;
    switch (*p) {
    case '#': return bIsAsciiDigit(ch);
    case '@': return bIsAsciiLetter(ch);
    case '?': return true;
    default: return ch == static_cast<unsigned char>(*p);
    }
}

// ---- Text ----

bool bIsBlankOrLineFeed(unsigned char ch) { return ch == ' ' || ch == '\n'; }
bool bIsAlphaNumeric(unsigned char ch) { return bIsAsciiDigit(ch) || bIsAsciiLetter(ch); }
bool bIsNotCommaDotOrMinus(unsigned char ch) { return ch != '.' && ch != ',' && ch != '-'; }

// Keeps, in order, the characters among the first `limit` that pass the test
// and terminates the text after them; the length left.
template <typename Keep>
size_t uKeepCharacters(unsigned char* text, size_t limit, Keep keep) {
    // The loop stops at the limit or the terminator, and the new terminator after the kept
    // characters cuts off anything past the limit.
    size_t kept = 0;
    for (size_t i = 0; i < limit && text[i] != '\0'; ++i)
        if (keep(text[i])) text[kept++] = text[i];
    text[kept] = '\0';
    return kept;
}

unsigned char* uchText(char* text) { return reinterpret_cast<unsigned char*>(text); }

// Number of leading "0" characters to drop: never the last character, and
// with keepBeforeSeparator never the "0" just before a "." or ",".
size_t uLeadingZeros(const unsigned char* text, bool keepBeforeSeparator) {
    size_t n = 0;
    // Example: "000" drops two zeros and leaves "0"; "00,50" becomes ",50" without
    // keepBeforeSeparator and "0,50" with it.
    while (text[n] == '0' && text[n + 1] != '\0') {
        if (keepBeforeSeparator && (text[n + 1] == '.' || text[n + 1] == ',')) break;
        ++n;
    }
    return n;
}

void vDropPrefix(char* text, size_t count) {
    if (count > 0) std::memmove(text, text + count, std::strlen(text + count) + 1);
}

// ---- Dates ----

constexpr int LEAP_CYCLE = 4;
constexpr int BASE_YEAR = 2000;
constexpr int MONTHS = 12;
constexpr int COMMON_MONTH_DAYS[MONTHS] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The decimal number of the characters [from, from + count) of the text, read
// as atoi reads them; characters past the terminator count as absent.
int iNumberAt(const char* text, size_t from, size_t count) {
    char part[8] = {};
    // strnlen stops the copy at a terminator before from + count, and part holds at most seven
    // digits plus its terminator. Example: "01032000" at 4 for 4 gives 2000; a from past the end
    // gives 0.
    const size_t length = strnlen(text, from + count);
    for (size_t i = from; i < length && i - from < sizeof part - 1; ++i) part[i - from] = text[i];
    return static_cast<int>(std::strtol(part, nullptr, 10));
}

// Days from the first day of 1970 to the first day of 2000, so that day 0 of this file's count
// lands on the first day of 2000 in vCivilFromDays.
constexpr int64_t DAYS_1970_TO_2000 = 10957;

// Copies at most `count` characters of the text into a zero-filled buffer of
// count + 1 bytes, so that fixed-width reads of it never pass its end.
void vCopyPadded(char* buffer, size_t count, const unsigned char* text) {
    std::memset(buffer, 0, count + 1);
    std::memcpy(buffer, text, strnlen(reinterpret_cast<const char*>(text), count));
}

// ---- Printed lines ----

struct PrintAttribute {
    char letter;
    unsigned char bits;
};
constexpr unsigned char PRINT_ATTRIBUTE_BASE = 0x20;
constexpr PrintAttribute PRINT_ATTRIBUTES[] = {
    {'N', 0x01}, {'S', 0x02}, {'L', 0x04}, {'A', 0x08}, {'I', 0x10}, {'T', 0x1F},
};

// Reads a four-character tag "<Xy>" (X: A on, D off; y: an attribute letter)
// and applies it to the attribute byte; false when the text is no such tag.
bool bApplyPrintTag(const char* tag, unsigned char* attribute) {
    // The caller must supply four readable characters. Example: from 0x20, "<AN>" gives 0x21,
    // "<AS>" then gives 0x23, and "<DT>" clears all five low bits back to 0x20; the 0x20 base is
    // never cleared, so the byte is never zero.
    if (tag[0] != '<' || tag[3] != '>') return false;
    const unsigned char action = uchAsciiLower(static_cast<unsigned char>(tag[1]));
    if (action != 'a' && action != 'd') return false;
    const unsigned char letter = uchAsciiLower(static_cast<unsigned char>(tag[2]));
    for (const PrintAttribute& a : PRINT_ATTRIBUTES) {
        if (uchAsciiLower(static_cast<unsigned char>(a.letter)) != letter) continue;
        *attribute = action == 'a' ? (*attribute | a.bits) : (*attribute & ~a.bits);
        return true;
    }
    return false;
}

constexpr unsigned char BARCODE_MARK = 0x80;
constexpr unsigned char BARCODE_DEFAULT_TYPE = 'A';
constexpr unsigned char BARCODE_DEFAULT_P4 = '0';
constexpr int BARCODE_HEADER = 7;

constexpr size_t FIRMWARE_LINE_WORK = 60;
constexpr size_t FIRMWARE_LINE_SHORT = 32;
constexpr int FIRMWARE_LINE_RUN = 30;

bool bIsVisible(unsigned char ch) { return ch >= 0x21 && ch <= 0x7F; }

// Walks the first `length` characters from the end and finds where older
// firmware needs a blank: after a digit followed by a visible character with
// more than 30 counted characters to its right, when a visible non-digit
// stands somewhere before it. The digit's place, or -1.
long lFirmwareBreakDigit(const char* line, size_t length) {
    // At each digit, count holds the non-digit characters to its right up to the last visible one
    // before the next digit or the end. Example: "x1" followed by 31 letters gives 31 at the '1',
    // so place 1 is chosen, and the 'x' before it returns 1.
    int count = 0;
    bool visibleSinceReset = false;
    long chosen = -1;
    for (size_t i = length; i-- > 0;) {
        const unsigned char ch = static_cast<unsigned char>(line[i]);
        if (bIsAsciiDigit(ch)) {
            if (chosen < 0 && count > FIRMWARE_LINE_RUN && i + 1 < length &&
                bIsVisible(static_cast<unsigned char>(line[i + 1])))
                chosen = static_cast<long>(i);
            count = 0;
            visibleSinceReset = false;
            continue;
        }
        // A choice is returned only once a visible non-digit shows up to its left; digits in
        // between reset the count but keep the choice.
        if (chosen >= 0 && bIsVisible(ch)) return chosen;
        if (bIsVisible(ch)) visibleSinceReset = true;
        if (visibleSinceReset) ++count;
    }
    return -1;
}

// ---- Taxpayer numbers ----

constexpr const char* TAXPAYER_FORMS[] = {
    "###########", "#########-##", "###.###.###-##",           // CPF
    "##############", "############-##", "##.###.###/####-##",  // CNPJ
};
constexpr size_t CPF_DIGITS = 11;
constexpr size_t CNPJ_DIGITS = 14;
constexpr int CPF_MAX_WEIGHT = 11;
constexpr int CNPJ_MAX_WEIGHT = 9;

// Modulo-11 check digit of the first `count` digits: weights 2, 3, ... from
// the right, back to 2 after maxWeight.
int iCheckDigit(const unsigned char* digits, size_t count, int maxWeight) {
    // Example with "123": weights 2, 3, 4 from the right give 6 + 6 + 4 = 16, rest 5, check digit
    // 6; a rest of 0 or 1 gives 0.
    int sum = 0;
    int weight = 2;
    for (size_t i = count; i-- > 0;) {
        sum += (digits[i] - '0') * weight;
        weight = weight == maxWeight ? 2 : weight + 1;
    }
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
}

// ---- Files ----

constexpr char RTF_HEADER[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}"
    "{\\f1\\fswiss\\fcharset0 Arial;}}\n\\viewkind4\\uc1\\pard\\f0\\fs20 ";
constexpr size_t RTF_PIECE = 1500;

// Braces and backslashes are RTF control characters, so each gets a backslash before it; every
// other byte goes out unchanged.
void vWriteRtfText(FILE* out, const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '{' || text[i] == '}' || text[i] == '\\') std::fputc('\\', out);
        std::fputc(text[i], out);
    }
}

constexpr char MEMDATA_NAME[] = "\\memdata.dat";
constexpr long MEMDATA_INITIAL_SIZE = 10000;
constexpr size_t MEMDATA_PATH_SIZE = 1100;

// Fails on a null folder or when folder plus name would not fit in 1100 bytes, so a cut path is
// never opened.
bool bMemDataPath(char* path, const char* folder) {
    if (folder == nullptr) return false;
    const int n = std::snprintf(path, MEMDATA_PATH_SIZE, "%s%s", folder, MEMDATA_NAME);
    return n > 0 && static_cast<size_t>(n) < MEMDATA_PATH_SIZE;
}

bool bWriteZeros(FILE* file, long count) {
    static const unsigned char zeros[1000] = {};
    for (long left = count; left > 0;) {
        const size_t piece = left < static_cast<long>(sizeof zeros) ? static_cast<size_t>(left) : sizeof zeros;
        if (std::fwrite(zeros, 1, piece, file) != piece) return false;
        left -= static_cast<long>(piece);
    }
    return true;
}

// True for a format with at most one conversion, which takes a pointer (%s
// or %p, with flags, width and precision but no "*"); the data pointer is its
// only argument.
bool bTakesOnePointer(const char* format) {
    // saveMemData hands snprintf only the data pointer, so any other conversion, a length modifier
    // or a "*" would need an argument that is not there. Examples: "%-10s" and "id=%p" pass, "%d"
    // and "%s%s" fail, "%%" is skipped; a '%' at the very end meets the terminator and fails.
    int conversions = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        p += std::strspn(p, "-+ #0123456789.");
        if (*p != 's' && *p != 'p') return false;
        ++conversions;
    }
    return conversions <= 1;
}

FILE* pOpenMemData(const char* path) {
    // An existing file is opened for update so other offsets keep their data; a new one is first
    // filled with 10000 zero bytes, and is closed and not returned when that fill fails.
    if (FILE* file = std::fopen(path, "r+b")) return file;
    FILE* file = std::fopen(path, "w+b");
    if (file != nullptr && !bWriteZeros(file, MEMDATA_INITIAL_SIZE)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

struct TokenWalk {
    char* text;
    size_t length;
    size_t next;
};
// Walk state shared by all strtokEx calls: the text, its length when the walk began, and where the
// next piece starts.
TokenWalk gTokenWalk = {nullptr, 0, 0};

bool bMakeFolder(const char* path) {
    // Succeeds when the folder is made or a directory already stands there; a file of that name
    // fails.
    if (mkdir(path, 0777) == 0) return true;
    if (errno != EEXIST) return false;
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void vCivilFromDays(int64_t days, int64_t* year, int* month, int* day) {
    // Counts in years that start on the first of March, so a leap day falls last: 719468 moves day
    // 0 to that start in year 0, and each era of 146097 days is 400 years. Example: days 0 gives
    // era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306, shiftedMonth 10, so day 1, month 1,
    // year 1970.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // shiftedMonth counts March as 0; 10 and 11 are January and February, which belong to the next
    // year, hence the +1 below.
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    *day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    *month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    *year = yearOfEra + era * 400 + (*month <= 2 ? 1 : 0);
}

bool bMatchesPattern(const unsigned char* text, const char* pattern) {
    // Each text character takes one token and both must end together: "12-AB" matches "##-@@",
    // while "12" fails "###" and "123" fails "##". An empty text matches only an empty pattern.
    if (text == nullptr || pattern == nullptr) return false;
    for (; *text != '\0'; ++text)
        if (*pattern == '\0' || !bMatchesToken(*text, &pattern)) return false;
    return *pattern == '\0';
}

// ---- Waits and folders ----

void vSleep(long ticks) {
    // The wait is split into whole seconds and a remainder so that ticks times 10^9 cannot
    // overflow: with CLOCKS_PER_SEC at 1000000, 1500000 ticks become 1000000000 + 500000 ns.
    if (ticks <= 0) return;
    constexpr long long NANOS_PER_SECOND = 1000000000LL;
    const long long perSecond = static_cast<long long>(CLOCKS_PER_SEC);
    CLK_Sleep_Ns(ticks / perSecond * NANOS_PER_SECOND + ticks % perSecond * NANOS_PER_SECOND / perSecond);
}

int iCreatePath(const char* path) {
    // Returns 0 on success and 1 on a null, empty or too-long path or on any folder that cannot be
    // made; folders made before a failure stay.
    if (path == nullptr || path[0] == '\0') return 1;
    const size_t length = strnlen(path, CREATE_PATH_MAX + 1);
    if (length > CREATE_PATH_MAX) return 1;
    char folder[CREATE_PATH_MAX + 1];
    std::memcpy(folder, path, length + 1);
    // Make each prefix that ends a component: at every "/" and at the end.
    for (size_t i = 1; i <= length; ++i) {
        // Example "a//b/": "a" is made at the first "/", the second "/" is skipped, "a//b" is made
        // at the third, and the end after a "/" is skipped. Starting at 1 leaves a leading "/"
        // alone.
        if (folder[i] != '/' && folder[i] != '\0') continue;
        if (folder[i - 1] == '/') continue;  // the root or a doubled "/"
        const char end = folder[i];
        // The component end is swapped for a terminator only while the prefix is made, then put
        // back so the scan goes on.
        folder[i] = '\0';
        const bool made = bMakeFolder(folder);
        folder[i] = end;
        if (!made) return 1;
    }
    return 0;
}

// ---- Text ----

int strnicmp(const char* a, const char* b, unsigned n) {
    // A null text sorts before any non-null one, and two nulls are equal.
    if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
    for (unsigned i = 0; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        // At a terminator the raw bytes are compared, so "ab" against "ABC" is negative.
        if (ca == '\0' || cb == '\0') return ca - cb;
        if (uchAsciiLower(ca) != uchAsciiLower(cb)) return uchAsciiLower(ca) - uchAsciiLower(cb);
    }
    return 0;
}

void vTrimR(char* text) {
    if (text == nullptr) return;
    size_t length = std::strlen(text);
    while (length > 0 && bIsBlankOrLineFeed(static_cast<unsigned char>(text[length - 1]))) --length;
    text[length] = '\0';
}

void vTrimL(char* text) {
    if (text == nullptr) return;
    vDropPrefix(text, std::strspn(text, " "));
}

void vTrimZeroL(char* text) {
    if (text == nullptr) return;
    vDropPrefix(text, uLeadingZeros(uchText(text), false));
}

void vTrimNonAlfaNum(char* text) {
    if (text != nullptr) uKeepCharacters(uchText(text), SIZE_MAX, bIsAlphaNumeric);
}

void vTrimNonNum(char* text) {
    if (text != nullptr) uKeepCharacters(uchText(text), SIZE_MAX, bIsAsciiDigit);
}

void vFillData(unsigned char* buffer, char c, int n) {
    if (buffer == nullptr) return;
    // Removes every byte equal to c among the first n, moving the rest down, and zero-fills the
    // freed tail: "a-b-" with '-' and n 4 becomes "ab" and two zero bytes.
    int kept = 0;
    for (int i = 0; i < n; ++i)
        if (buffer[i] != static_cast<unsigned char>(c)) buffer[kept++] = buffer[i];
    for (; kept < n; ++kept) buffer[kept] = 0;
}

bool bIsStringEmpty(const char* text, int n) {
    if (n <= 0 || text == nullptr) return true;
    // Reads up to n bytes; an empty text with n above 0 gives false, because its terminator is not
    // a blank.
    for (int i = 0; i < n; ++i)
        if (text[i] != ' ') return false;  // the terminator ends the check too
    return true;
}

void vReplaceChar(unsigned char* text, unsigned char from, unsigned char to) {
    if (text == nullptr) return;
    for (; *text != '\0'; ++text)
        if (*text == from) *text = to;
}

constexpr size_t CLEARED_TEXT_LIMIT = 20;

int iClearCommaDot(unsigned char* text) {
    if (text == nullptr) return 0;
    // Example: "-1.234,56" becomes "123456" and 6 is returned.
    return static_cast<int>(uKeepCharacters(text, CLEARED_TEXT_LIMIT, bIsNotCommaDotOrMinus));
}

int iClearNonNumeric(unsigned char* text) {
    if (text == nullptr) return 0;
    // Example: "R$ 12,50" becomes "1250", returning 4.
    return static_cast<int>(uKeepCharacters(text, CLEARED_TEXT_LIMIT, bIsAsciiDigit));
}

char* strtokEx(char* text, char separator) {
    if (text != nullptr) gTokenWalk = {text, std::strlen(text), 0};
    if (gTokenWalk.text == nullptr) return nullptr;
    // Only pieces ended by a separator are handed out, empty ones included: "a;;b" with ';' yields
    // "a", then "", then null, and the text after the last separator is not returned.
    for (size_t i = gTokenWalk.next; i < gTokenWalk.length; ++i) {
        if (gTokenWalk.text[i] != separator) continue;
        gTokenWalk.text[i] = '\0';
        char* piece = gTokenWalk.text + gTokenWalk.next;
        gTokenWalk.next = i + 1;
        return piece;
    }
    return nullptr;
}

// ---- Numbers held as digit strings ----

int iTenPow(int n) {
    // Example: n 10 gives 10^10 modulo 2^32, that is 1410065408.
    if (n < 0) return 0;
    uint32_t power = 1;  // wraps past 10^9 rather than overflow
    for (int i = 0; i < n; ++i) power *= 10u;
    return static_cast<int>(power);
}

int iConvertDecimalPlaces(const unsigned char* digits, unsigned char* output, int size, int from, int to) {
    if (digits == nullptr || output == nullptr || size <= 0) return 1;
    const size_t length = std::strlen(reinterpret_cast<const char*>(digits));
    // to minus from is the count of digits to add when positive or drop when negative: "12345"
    // from 2 to 0 gives "123", from 2 to 3 gives "123450", and dropping more digits than there are
    // gives an empty text.
    const long long shift = static_cast<long long>(to) - from;
    size_t kept = length;
    size_t zeros = 0;
    if (shift < 0)
        kept = static_cast<unsigned long long>(-shift) >= length ? 0 : length - static_cast<size_t>(-shift);
    else if (static_cast<unsigned long long>(shift) >= static_cast<unsigned long long>(size))
        return 1;
    else
        zeros = static_cast<size_t>(shift);
    // Returns 1 when the result and its terminator would not fit in size; memmove lets output be
    // the same buffer as digits.
    if (kept + zeros + 1 > static_cast<size_t>(size)) return 1;
    std::memmove(output, digits, kept);
    std::memset(output + kept, '0', zeros);
    output[kept + zeros] = '\0';
    return 0;
}

int iField_Numeric_Short(const unsigned char* text, int n, unsigned short* value) {
    int number = 0;
    const int code = iField_Numeric_Value(text, n, &number);
    // The value is narrowed to 16 bits and stored whatever code comes back: 70000 becomes 4464.
    if (value != nullptr) *value = static_cast<unsigned short>(number);
    return code;
}

int iGetDecimalPlaces(const unsigned char* number, unsigned char separator, int* places) {
    if (places != nullptr) *places = 0;
    if (number == nullptr || number[0] == '\0') return 1;
    const size_t length = std::strlen(reinterpret_cast<const char*>(number));
    size_t separatorAt = 0;
    for (size_t i = 0; i < length; ++i) {
        if (bIsAsciiDigit(number[i])) continue;
        // Accepts digits with at most one separator, never first or last: "12,345" gives 3 places
        // and "123" gives 0, while ",5", "5," and "1,2,3" return 1, as does a sign.
        if (number[i] != separator || separatorAt != 0 || i == 0 || i + 1 == length) return 1;
        separatorAt = i;
    }
    if (places != nullptr && separatorAt != 0) *places = static_cast<int>(length - separatorAt - 1);
    return 0;
}

bool bStringToFloat(unsigned char* text, size_t size, unsigned char separator) {
    if (text == nullptr) return false;
    // The text is read as whole cents and rewritten as 13 zero-padded units, the separator and two
    // cent digits: "12345" with ',' gives "0000000000123,45", needing a size of at least 17; on a
    // short buffer the text is left as it was.
    const long long cents = std::strtoll(reinterpret_cast<const char*>(text), nullptr, 10);
    char formatted[48];
    const int n = std::snprintf(formatted, sizeof formatted, "%013lld%c%02lld", cents / 100, separator,
                                std::llabs(cents % 100));
    if (n < 0 || static_cast<size_t>(n) + 1 > size) return false;
    std::memcpy(text, formatted, static_cast<size_t>(n) + 1);
    return true;
}

unsigned char* pszSkipLeadingZeros(unsigned char* number) {
    if (number == nullptr) return nullptr;
    return number + uLeadingZeros(number, true);
}

void vCodeGrandTotal(unsigned char* total, size_t size, const unsigned char* symbols) {
    constexpr size_t GRAND_TOTAL_DIGITS = 18;
    // Needs room for 18 digits and a terminator and at least ten symbols, one per decimal digit.
    // Example with symbols "ABCDEFGHIJ": "305" becomes fifteen 'A' then "DAF"; a minus sign is
    // kept as it is.
    if (total == nullptr || symbols == nullptr || size < GRAND_TOTAL_DIGITS + 1) return;
    if (strnlen(reinterpret_cast<const char*>(symbols), 10) < 10) return;
    const int32_t value = static_cast<int32_t>(std::strtol(reinterpret_cast<const char*>(total), nullptr, 10));
    char digits[32];
    const int n = std::snprintf(digits, sizeof digits, "%018" PRId32, value);
    for (int i = 0; i < n; ++i)
        total[i] = bIsAsciiDigit(static_cast<unsigned char>(digits[i])) ? symbols[digits[i] - '0']
                                                                          : static_cast<unsigned char>(digits[i]);
    total[n] = '\0';
}

int iConvertCPFCNPJ(unsigned char* number) {
    for (const char* form : TAXPAYER_FORMS) {
        // Example: "123.456.789-09" matches a layout and becomes "12345678909"; a text matching no
        // layout returns 1 unchanged.
        if (!bMatchesPattern(number, form)) continue;
        vTrimNonNum(reinterpret_cast<char*>(number));
        return 0;
    }
    return 1;
}

int iCheckCPFCNPJ(const unsigned char* number) {
    if (number == nullptr) return 1;
    const size_t length = std::strlen(reinterpret_cast<const char*>(number));
    if (length != CPF_DIGITS && length != CNPJ_DIGITS) return 1;
    for (size_t i = 0; i < length; ++i)
        if (!bIsAsciiDigit(number[i])) return 1;
    // Eleven digits use weights 2 to 11; fourteen digits cycle through 2 to 9.
    const int maxWeight = length == CPF_DIGITS ? CPF_MAX_WEIGHT : CNPJ_MAX_WEIGHT;
    // The first check digit covers all but the last two digits, the second all but the last, so
    // the first check digit feeds the second.
    const bool first = iCheckDigit(number, length - 2, maxWeight) == number[length - 2] - '0';
    const bool second = iCheckDigit(number, length - 1, maxWeight) == number[length - 1] - '0';
    return first && second ? 0 : 1;
}

// ---- Dates ----

int iCommonMonthDays(int month) { return month >= 1 && month <= MONTHS ? COMMON_MONTH_DAYS[month - 1] : 0; }

int iStrToJulianDate(const char* date) {
    if (date == nullptr) return 0;
    // Reads the text as DDMMYYYY. Example: day 1, month 3, year 2000 has no whole years, one leap
    // day since 2000 counts from March, and 31 + 28 for the earlier months, giving 60.
    const int day = iNumberAt(date, 0, 2);
    const int month = iNumberAt(date, 2, 2);
    const int year = iNumberAt(date, 4, 4) - BASE_YEAR;
    int days = 365 * year;
    // One leap day for every fourth year from 2000, the year itself only from March.
    for (int leapYears = month <= 2 ? year - 1 : year; leapYears >= 0; leapYears -= LEAP_CYCLE) ++days;
    for (int m = 1; m < month && m <= MONTHS; ++m) days += iCommonMonthDays(m);
    return days + day - 1;
}

char* pPutZeroFilled(char* out, unsigned value, int digits) {
    // Writes the lowest `digits` decimal digits, right-aligned and zero-filled, with no
    // terminator: 12345 with 4 gives "2345"; the returned end lets writes chain.
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return out + (digits > 0 ? digits : 0);
}

void vJulianDateToStr(int dayNumber, char* output) {
    if (output == nullptr) return;
    int64_t year = 0;
    int month = 0;
    int day = 0;
    // Example: day 60 becomes 11017 days from 1970, that is day 1, month 3, year 2000, written
    // "01032000", the text iStrToJulianDate turns into 60.
    vCivilFromDays(DAYS_1970_TO_2000 + dayNumber, &year, &month, &day);
    // A four-digit year goes through the fixed-width writer; any other year falls to snprintf and
    // is cut to fit JULIAN_DATE_TEXT_SIZE.
    if (year >= 0 && year <= 9999) {
        char* end = pPutZeroFilled(output, static_cast<unsigned>(day), 2);
        end = pPutZeroFilled(end, static_cast<unsigned>(month), 2);
        *pPutZeroFilled(end, static_cast<unsigned>(year), 4) = '\0';
        return;
    }
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%02d%02d%04" PRId64, day, month, year);
    const size_t length = n < 0 ? 0 : std::min(static_cast<size_t>(n), JULIAN_DATE_TEXT_SIZE - 1);
    std::memcpy(output, text, length);
    output[length] = '\0';
}

void vJulianDateToSlashedStr(int dayNumber, char* output) {
    if (output == nullptr) return;
    char dayMonthYear[JULIAN_DATE_TEXT_SIZE];
    vJulianDateToStr(dayNumber, dayMonthYear);
    // An eight-character text is split as DD/MM/YYYY, the last copy bringing the terminator;
    // anything else is laid out by snprintf with the same widths.
    if (std::strlen(dayMonthYear) != 8) {
        std::snprintf(output, SLASHED_DATE_TEXT_SIZE, "%.2s/%.2s/%.4s", dayMonthYear, dayMonthYear + 2,
                      dayMonthYear + 4);
        return;
    }
    std::memcpy(output, dayMonthYear, 2);
    output[2] = '/';
    std::memcpy(output + 3, dayMonthYear + 2, 2);
    output[5] = '/';
    std::memcpy(output + 6, dayMonthYear + 4, 5);
}

bool bStringToDateHour(unsigned char* output, const unsigned char* date, const unsigned char* time) {
    if (output == nullptr || date == nullptr || time == nullptr) return false;
    char d[9];
    char t[7];
    // Example: "01032000" and "143000" give "01/03/2000 14:30:00"; short inputs give short fields,
    // since the padding zeros end each %.Ns early.
    vCopyPadded(d, 8, date);
    vCopyPadded(t, 6, time);
    std::snprintf(reinterpret_cast<char*>(output), DATE_HOUR_TEXT_SIZE, "%.2s/%.2s/%.4s %.2s:%.2s:%.2s", d, d + 2,
                  d + 4, t, t + 2, t + 4);
    return true;
}

// ---- Printed lines ----

void vFormatPrintLine(char* line) {
    if (line == nullptr) return;
    const size_t length = std::strlen(line);
    // Tags are rewritten in place, four characters becoming ESC and the running attribute, so the
    // line never grows: "<AN>x<AS>y" becomes ESC, 0x21, 'x', ESC, 0x23, 'y'. Text that is no known
    // tag is copied as it stands.
    unsigned char attribute = PRINT_ATTRIBUTE_BASE;
    size_t out = 0;
    for (size_t in = 0; in < length;) {
        if (in + 4 <= length && bApplyPrintTag(line + in, &attribute)) {
            line[out++] = static_cast<char>(PRINT_ESC);
            line[out++] = static_cast<char>(attribute);
            in += 4;
        } else {
            line[out++] = line[in++];
        }
    }
    line[out] = '\0';
}

int iBuildBarCodeSequence(int p1, int p2, int p3, int p4, int p5, const unsigned char* text,
                          unsigned char* output, size_t outputSize) {
    // Returns 0 for a null or empty text or when header, text and terminator would not fit.
    // Example: "123" with p5 2 ends the header in '2' and returns 10, needing at least 11 bytes.
    if (text == nullptr || text[0] == '\0' || output == nullptr) return 0;
    const size_t length = std::strlen(reinterpret_cast<const char*>(text));
    if (length + BARCODE_HEADER + 1 > outputSize) return 0;
    const unsigned char header[BARCODE_HEADER] = {
        PRINT_ESC,
        BARCODE_MARK,
        p1 == 0 ? BARCODE_DEFAULT_TYPE : static_cast<unsigned char>(p1),
        static_cast<unsigned char>(p2),
        static_cast<unsigned char>(p3),
        p4 == 0 ? BARCODE_DEFAULT_P4 : static_cast<unsigned char>(p4),
        static_cast<unsigned char>(p5 + '0'),
    };
    std::memcpy(output, header, sizeof header);
    std::memcpy(output + sizeof header, text, length + 1);
    return static_cast<int>(length) + BARCODE_HEADER;
}

int iConvertTextLine(char* line, size_t size) {
    if (line == nullptr) return 0;
    // Only the first 60 characters are examined and lines under 32 are left alone. Example: "x1"
    // plus 31 letters gets a blank after the '1' and returns 1; otherwise 0 with the line
    // unchanged.
    const size_t length = strnlen(line, FIRMWARE_LINE_WORK);
    if (length < FIRMWARE_LINE_SHORT) return 0;
    const long digit = lFirmwareBreakDigit(line, length);
    if (digit < 0 || length + 2 > size) return 0;
    // The first 60 characters with a blank after the chosen digit.
    const size_t after = static_cast<size_t>(digit) + 1;
    // Moves everything after the digit one place right, then writes the blank and a terminator at
    // length + 1, which is why size must exceed length + 1.
    std::memmove(line + after + 1, line + after, length - after);
    line[after] = ' ';
    line[length + 1] = '\0';
    return 1;
}

void vGetSSER16Message(unsigned char* output, const unsigned char* amount) {
    if (output == nullptr) return;
    // The amount is read as whole cents, "1234" printing as 12 and 34; a null amount prints as
    // zero.
    const long long cents = amount != nullptr ? std::strtoll(reinterpret_cast<const char*>(amount), nullptr, 10) : 0;
    std::snprintf(reinterpret_cast<char*>(output), SSER16_MESSAGE_SIZE,
                  "Total ICMS: R$%lld,%02lld V\xC1"
                  "LIDO PARA O CUPOM MANIA",
                  cents / 100, cents % 100);
}

// ---- Files ----

int iConvertTxtToRtf(const char* textPath, const char* rtfPath) {
    // Returns 0 on success, 1 when an argument is null or the input cannot be opened, and 2 when
    // the output cannot be opened or closing it fails.
    if (textPath == nullptr || rtfPath == nullptr) return 1;
    FILE* in = std::fopen(textPath, "rb");
    if (in == nullptr) return 1;
    FILE* out = std::fopen(rtfPath, "wb");
    if (out == nullptr) {
        std::fclose(in);
        return 2;
    }
    std::fputs(RTF_HEADER, out);
    char piece[RTF_PIECE];
    bool lineOpen = false;
    // Lines come in pieces of up to 1499 characters; a longer line spans several reads and gets
    // its \par only at its newline, and lineOpen gives a last line without a newline its \par too.
    while (std::fgets(piece, sizeof piece, in) != nullptr) {
        size_t length = std::strlen(piece);
        const bool lineEnds = length > 0 && piece[length - 1] == '\n';
        if (lineEnds) --length;
        vWriteRtfText(out, piece, length);
        if (lineEnds) std::fputs("\\par\n", out);
        lineOpen = !lineEnds;
    }
    if (lineOpen) std::fputs("\\par\n", out);
    std::fputs("}\n", out);
    std::fclose(in);
    // The result of fclose catches buffered writes that fail on flush.
    return std::fclose(out) == 0 ? 0 : 2;
}

int saveMemData(const void* data, long offset, int n, int formatted, const char* format, const char* folder) {
    char path[MEMDATA_PATH_SIZE];
    if (data == nullptr || offset < 0 || n < 0 || !bMemDataPath(path, folder)) return 0;
    // Only formatted 1 with a non-empty format prints data through it; otherwise n raw bytes from
    // data are written. Returns 1 on success, 0 otherwise.
    const bool useFormat = formatted == 1 && format != nullptr && format[0] != '\0';
    if (useFormat && !bTakesOnePointer(format)) return 0;
    std::unique_ptr<char[]> printed;
    const void* bytes = data;
    if (useFormat && n > 0) {
        // The zero-filled buffer holds at most n - 1 printed characters, and all n bytes are
        // written, so the whole slot is overwritten.
        printed.reset(new (std::nothrow) char[static_cast<size_t>(n)]());
        if (!printed) return 0;
        std::snprintf(printed.get(), static_cast<size_t>(n), format, data);
        bytes = printed.get();
    }
    FILE* file = pOpenMemData(path);
    if (file == nullptr) return 0;
    const bool written = fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 &&
                         std::fwrite(bytes, 1, static_cast<size_t>(n), file) == static_cast<size_t>(n);
    return std::fclose(file) == 0 && written ? 1 : 0;
}

int readMemData(void* buffer, long offset, int n, const char* folder) {
    char path[MEMDATA_PATH_SIZE];
    // Returns 1 only when all n bytes were read; the file is never created here, so a missing file
    // returns 0.
    if (buffer == nullptr || offset < 0 || n < 0 || !bMemDataPath(path, folder)) return 0;
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return 0;
    const bool read = fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 &&
                      std::fread(buffer, 1, static_cast<size_t>(n), file) == static_cast<size_t>(n);
    std::fclose(file);
    return read ? 1 : 0;
}
