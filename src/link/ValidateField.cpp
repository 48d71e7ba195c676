/*
 * Checks and rewrites the field values that callers pass, under one of three conventions:
 * CONVENTION_ZAVRO, CONVENTION_AFRAC and CONVENTION_2. CValidateField::iValidateField picks the
 * convention. For CONVENTION_ZAVRO it runs each rule bit of a mask in table order and records the
 * first failure in iErrorCode and iFieldNumber until vPurge clears them. Dates and times are read
 * by matching shapes from small tables, checked, and written back in another form. The tax-rate
 * code turns printer rate rows into text and maps tax fields to row codes through a process-wide
 * table that vSetVatTable must fill before iGetVatPosition can find anything.
 */
#include "link/ValidateField.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "link/TemporaryNames.h"
#include "link/utils.h"

namespace {

const char* pszText(const unsigned char* text) { return reinterpret_cast<const char*>(text); }

size_t uLength(const unsigned char* text) { return std::strlen(pszText(text)); }

// ---- Date and time forms ----

// A date or time written as three numbers: day, month, year or hours,
// minutes, seconds.
struct TextForm {
    // The DATE_ or TIME_ constant a caller names this form by; pFormOfKind finds a form by it.
    int kind;
    const char* shape;   // bMatchesPattern shape
    const char* layout;  // printf layout of the three parts
    // For "##/##/####" the parts start at 0, 3 and 6 with widths 2, 2 and 4, so "25/12/2024" gives
    // "25", "12" and "2024".
    uint8_t at[3];       // where each part starts
    uint8_t width[3];    // its digits
};

// pReadForm takes the first form in this order whose shape matches the text.
constexpr TextForm DATE_FORMS[] = {
    {DATE_DDMMYY, "######", "%.2s%.2s%.2s", {0, 2, 4}, {2, 2, 2}},
    {DATE_DDMMYYYY, "########", "%.2s%.2s%.4s", {0, 2, 4}, {2, 2, 4}},
    {DATE_DD_MM_YY, "##/##/##", "%.2s/%.2s/%.2s", {0, 3, 6}, {2, 2, 2}},
    {DATE_DD_MM_YYYY, "##/##/####", "%.2s/%.2s/%.4s", {0, 3, 6}, {2, 2, 4}},
};
// iConvertTime always writes the other of these two forms when the text is not already of the
// asked kind.
constexpr TextForm TIME_FORMS[] = {
    {TIME_HHMMSS, "######", "%.2s%.2s%.2s", {0, 2, 4}, {2, 2, 2}},
    {TIME_HH_MM_SS, "##:##:##", "%.2s:%.2s:%.2s", {0, 3, 6}, {2, 2, 2}},
};

// Each part holds at most four digits and a terminator; value() reads a part with atoi.
struct Parts {
    char part[3][5];
    int value(int i) const { return std::atoi(part[i]); }
};

// Null when the kind is in no form of the table, which makes bWriteForm fail and the conversion
// return 1.
template <size_t N>
const TextForm* pFormOfKind(const TextForm (&forms)[N], int kind) {
    for (const TextForm& form : forms)
        if (form.kind == kind) return &form;
    return nullptr;
}

// The first form whose shape the text has, with its three parts.
template <size_t N>
const TextForm* pReadForm(const unsigned char* text, const TextForm (&forms)[N], Parts* parts) {
    // parts must not be null; it is only written for the form that is returned.
    if (text == nullptr) return nullptr;
    for (const TextForm& form : forms) {
        if (!bMatchesPattern(text, form.shape)) continue;
        for (int i = 0; i < 3; ++i) {
            // Every width is at most 4, so each part and its terminator fit in the five bytes of
            // its slot.
            std::memcpy(parts->part[i], text + form.at[i], form.width[i]);
            parts->part[i][form.width[i]] = '\0';
        }
        return &form;
    }
    return nullptr;
}

// Writes the parts in the form's layout; a four-digit year goes into a
// two-digit place by its last two digits.
bool bWriteForm(const Parts& parts, const TextForm* form, char* output, size_t size) {
    if (form == nullptr || output == nullptr) return false;
    // pReadDate always leaves a four-digit year, so a two-digit target starts two characters in:
    // "2024" gives "24". A four-digit target or a time part starts at 0.
    const char* last = parts.part[2] + (std::strlen(parts.part[2]) - form->width[2]);
    const int n = std::snprintf(output, size, form->layout, parts.part[0], parts.part[1], last);
    // Output cut short by size counts as a failure.
    return n > 0 && static_cast<size_t>(n) < size;
}

int iDaysOfMonth(int month, int year) {
    // The leap day is added only for February, and only when iAnoBissexto says the year is a leap
    // year.
    const int leapDay = month == 2 && iAnoBissexto(static_cast<unsigned int>(year)) ? 1 : 0;
    return iCommonMonthDays(month) + leapDay;
}

// A valid date's form and its parts, the year always with four digits.
const TextForm* pReadDate(const unsigned char* text, Parts* date) {
    const TextForm* form = pReadForm(text, DATE_FORMS, date);
    if (form == nullptr) return nullptr;
    // A two-digit year is read as 20YY, so "311299" gives the year 2099. The short year is copied
    // out first because snprintf writes into the same part it would read from.
    if (form->width[2] == 2) {
        char shortYear[3];
        std::memcpy(shortYear, date->part[2], sizeof shortYear);
        std::snprintf(date->part[2], sizeof date->part[2], "20%s", shortYear);
    }
    const int day = date->value(0);
    const int month = date->value(1);
    const int year = date->value(2);
    // "29022023" fails: 2023 is no leap year, so February has 28 days. A year of "0000" fails on
    // year > 0.
    const bool valid = month >= 1 && month <= 12 && year > 0 && day >= 1 && day <= iDaysOfMonth(month, year);
    return valid ? form : nullptr;
}

const TextForm* pReadTime(const unsigned char* text, Parts* time) {
    const TextForm* form = pReadForm(text, TIME_FORMS, time);
    if (form == nullptr) return nullptr;
    // "24:00:00" fails on the hour, and "12:60:00" fails on the minutes.
    const bool valid = time->value(0) <= 23 && time->value(1) <= 59 && time->value(2) <= 59;
    return valid ? form : nullptr;
}

bool bCopyText(const unsigned char* text, char* output, size_t size) {
    if (output == nullptr) return false;
    // False when the copy would be cut short by size.
    const int n = std::snprintf(output, size, "%s", pszText(text));
    return n >= 0 && static_cast<size_t>(n) < size;
}

// Puts the new form in the caller's text only where it is not longer than
// what is there, so the caller's storage is never overrun; false, with the
// text as it was, when the form would not fit.
bool bRewriteIfNotLonger(unsigned char* text, const char* form) {
    // "25/12/2024" (10 characters) can become "25122024" (8), but "251224" (6) cannot become
    // "31122024".
    const size_t length = std::strlen(form);
    if (length > uLength(text)) return false;
    std::memcpy(text, form, length + 1);
    return true;
}

using FormReader = const TextForm* (*)(const unsigned char* text, Parts* parts);
using FormConverter = int (*)(const unsigned char* text, int kind, char* output, size_t size);

// Returns 0, and sets *kind when kind is not null, for a text of a valid form; returns 1
// otherwise.
int iCheckForm(FormReader read, const unsigned char* text, int* kind) {
    Parts parts;
    const TextForm* form = read(text, &parts);
    if (form == nullptr) return 1;
    if (kind != nullptr) *kind = form->kind;
    return 0;
}

// A text already of the asked kind is copied; any other is written in the
// form that target chooses from the kind found.
template <typename ChooseTarget>
int iConvertForm(FormReader read, const unsigned char* text, int kind, char* output, size_t size,
                 ChooseTarget target) {
    Parts parts;
    const TextForm* form = read(text, &parts);
    if (form == nullptr) return 1;
    // The asked kind is copied verbatim. For example "311224" asked as DATE_DDMMYY stays as it is
    // and its year is not expanded.
    if (form->kind == kind) return bCopyText(text, output, size) ? 0 : 1;
    // The date conversion always aims at the asked kind. The time conversion aims at the form
    // other than the one found.
    return bWriteForm(parts, target(form->kind), output, size) ? 0 : 1;
}

// 1, with the text as it was, when the converted form is longer than the
// text: the caller's storage is never grown.
int iConvertInPlace(unsigned char* text, int kind, FormConverter convert) {
    char converted[DATE_TEXT_SIZE];
    // The result goes to a local buffer first, so a failed or longer conversion leaves text
    // untouched.
    if (convert(text, kind, converted, sizeof converted) != 0) return 1;
    return bRewriteIfNotLonger(text, converted) ? 0 : 1;
}

// ---- Rules of the library's convention ----

// DDMMYYYY, the longer of the two forms the rules hand back, and its terminator.
constexpr size_t NORMAL_FORM_SIZE = 9;

// Each check receives the value, a buffer of DATE_TEXT_SIZE bytes for the
// date or time form that passed, and whether the caller takes that form
// from the buffer (so that a form longer than the value may pass unwritten).
using RuleCheck = bool (*)(unsigned char* value, char* normalForm, bool handedBack);

bool bIsAbsentOrEmpty(const unsigned char* value) { return value == nullptr || value[0] == '\0'; }

// The form is written in the value, or, longer than the value, only handed back.
bool bTakeNormalForm(unsigned char* value, const char* normalForm, bool handedBack) {
    // With a DATE rule, "311224" converts to "31122024". That is longer than the value, so the
    // value stays as it was, and it passes only when the caller takes the normal form from the
    // buffer.
    return bRewriteIfNotLonger(value, normalForm) || handedBack;
}

bool bAcceptDate(unsigned char* value, char* normalForm, bool handedBack) {
    // A date of any form is normalised to DDMMYYYY, and a time to HHMMSS in bAcceptTime.
    return iConvertDate(value, DATE_DDMMYYYY, normalForm, DATE_TEXT_SIZE) == 0 &&
           bTakeNormalForm(value, normalForm, handedBack);
}

bool bAcceptTime(unsigned char* value, char* normalForm, bool handedBack) {
    return iConvertTime(value, TIME_HHMMSS, normalForm, DATE_TEXT_SIZE) == 0 &&
           bTakeNormalForm(value, normalForm, handedBack);
}

// bPresent only fails on a null value. bNotEmpty also fails on "".
bool bPresent(unsigned char* value, char*, bool) { return value != nullptr; }
bool bNotEmpty(unsigned char* value, char*, bool) { return !bIsAbsentOrEmpty(value); }
// A null or empty value passes and leaves the normal form empty.
bool bOptionalDate(unsigned char* value, char* normalForm, bool handedBack) {
    return bIsAbsentOrEmpty(value) || bAcceptDate(value, normalForm, handedBack);
}
bool bOptionalTime(unsigned char* value, char* normalForm, bool handedBack) {
    return bIsAbsentOrEmpty(value) || bAcceptTime(value, normalForm, handedBack);
}

// The path names a file that can be read or written, or nothing yet and a
// file can be created there. An existing file is never opened for writing.
// The probe is a file of the path's temporary-name form in the same folder,
// never the path itself, so a process killed during the check leaves no
// empty file under the name; this check removes its own probe again, the
// next job the probe of a killed one.
bool bCreatableFile(unsigned char* value, char*, bool) {
    if (value == nullptr) return false;
    const char* path = pszText(value);
    struct stat st;
    // An existing path passes when it is no folder and is readable or writable; stat follows
    // symbolic links.
    if (stat(path, &st) == 0) return !S_ISDIR(st.st_mode) && (access(path, R_OK) == 0 || access(path, W_OK) == 0);
    // Any error other than a missing entry fails, such as a path through a non-folder or a folder
    // that cannot be searched.
    if (errno != ENOENT) return false;
    // Room for the path, the EXTRA_CHARS (16) a temporary name may add, and one byte more:
    // "a/out.txt" (9 characters) gets 26 bytes.
    std::string probePath(std::strlen(path) + tempname::EXTRA_CHARS + 1, '\0');
    // Creating the probe exclusively beside the path shows that a file can be made in that folder.
    const int probe = tempname::iCreate(path, &probePath[0], probePath.size());
    if (probe < 0) return false;
    close(probe);
    unlink(probePath.c_str());
    return true;
}

// A rule bit of the caller's mask, the error code recorded when its check fails, and the check.
struct ZavroRule {
    int bit;
    int failure;
    RuleCheck passes;
};

// Checks run in this order and the first failure is reported. With RULE_PRESENT and RULE_NOT_EMPTY
// on a null value, the result is VALIDATION_MISSING. A date or time check may rewrite the value
// before later rules see it.
constexpr ZavroRule ZAVRO_RULES[] = {
    {RULE_PRESENT, VALIDATION_MISSING, bPresent},
    {RULE_DATE, VALIDATION_BAD_DATE, bAcceptDate},
    {RULE_TIME, VALIDATION_BAD_TIME, bAcceptTime},
    {RULE_OPTIONAL_DATE, VALIDATION_BAD_DATE, bOptionalDate},
    {RULE_OPTIONAL_TIME, VALIDATION_BAD_TIME, bOptionalTime},
    {RULE_NOT_EMPTY, VALIDATION_EMPTY, bNotEmpty},
    {RULE_CREATABLE_FILE, VALIDATION_FILE, bCreatableFile},
};

// ---- Afrac fields ----

enum : uint16_t {
    // The field type is always refused.
    AFRAC_FAILS = 1,
    AFRAC_NO_COMMA = 2,
    AFRAC_EXACT_LENGTH = 4,
    AFRAC_AT_MOST_LENGTH = 8,
    AFRAC_NOT_EMPTY = 16,
    AFRAC_ZERO_OR_ONE = 32,
    AFRAC_TAX_FIELD = 64,
    // The value is cut to the length and always passes; no other check runs.
    AFRAC_CUT = 128,
    // An empty value passes before any other check, so an empty optional flag skips the length
    // test.
    AFRAC_EMPTY_PASSES = 256,
};
constexpr uint16_t AFRAC_FIXED = AFRAC_EXACT_LENGTH | AFRAC_NOT_EMPTY;
// A flag is exactly the asked length, not empty, and a digit-only 0 or 1.
constexpr uint16_t AFRAC_FLAG = AFRAC_FIXED | AFRAC_ZERO_OR_ONE;
constexpr uint16_t AFRAC_OPTIONAL_FLAG = AFRAC_EMPTY_PASSES | AFRAC_EXACT_LENGTH | AFRAC_ZERO_OR_ONE;

// The checks of each Afrac field type 0 to 28.
constexpr uint16_t AFRAC_FIELD_CHECKS[] = {
    AFRAC_FAILS,                                            // 0
    AFRAC_FIXED | AFRAC_NO_COMMA,                           // 1
    AFRAC_FLAG,                                             // 2
    AFRAC_FIXED,                                            // 3
    AFRAC_FLAG,                                             // 4
    AFRAC_FIXED, AFRAC_FIXED, AFRAC_FIXED, AFRAC_FIXED,     // 5 to 8
    AFRAC_FLAG,                                             // 9
    AFRAC_AT_MOST_LENGTH | AFRAC_NOT_EMPTY | AFRAC_TAX_FIELD,  // 10
    AFRAC_CUT, AFRAC_CUT,                                   // 11, 12
    AFRAC_FAILS, AFRAC_FAILS, AFRAC_FAILS, AFRAC_FAILS,     // 13 to 16
    AFRAC_EXACT_LENGTH | AFRAC_NO_COMMA,                    // 17
    AFRAC_OPTIONAL_FLAG,                                    // 18
    AFRAC_EXACT_LENGTH,                                     // 19
    AFRAC_OPTIONAL_FLAG,                                    // 20
    AFRAC_EXACT_LENGTH, AFRAC_EXACT_LENGTH, AFRAC_EXACT_LENGTH, AFRAC_EXACT_LENGTH,  // 21 to 24
    AFRAC_OPTIONAL_FLAG,                                    // 25
    AFRAC_AT_MOST_LENGTH | AFRAC_TAX_FIELD,                 // 26
    AFRAC_CUT, AFRAC_CUT,                                   // 27, 28
};
// The last index of the table: 29 types make 28.
constexpr int AFRAC_LAST_TYPE = static_cast<int>(sizeof AFRAC_FIELD_CHECKS / sizeof AFRAC_FIELD_CHECKS[0]) - 1;

// A number of 0 or 1 written with digits only ("0", "1", "01", ...).
bool bIsZeroOrOne(const unsigned char* value) {
    // An empty value fails. A long run of digits past the range of long reads as LONG_MAX and
    // fails, while "0001" passes.
    if (value[0] == '\0') return false;
    for (const unsigned char* p = value; *p != '\0'; ++p)
        if (!bIsAsciiDigit(*p)) return false;
    return std::strtol(pszText(value), nullptr, 10) <= 1;
}

bool bPassesAfracChecks(const unsigned char* value, uint16_t checks, int length) {
    const size_t size = uLength(value);
    // A negative length never fits, so the exact and at-most checks fail on it.
    const bool fits = length >= 0 && size <= static_cast<size_t>(length);
    if ((checks & AFRAC_EMPTY_PASSES) && size == 0) return true;
    if ((checks & AFRAC_NO_COMMA) && std::strchr(pszText(value), ',') != nullptr) return false;
    if ((checks & AFRAC_NOT_EMPTY) && size == 0) return false;
    if ((checks & AFRAC_EXACT_LENGTH) && (!fits || size != static_cast<size_t>(length))) return false;
    if ((checks & AFRAC_AT_MOST_LENGTH) && !fits) return false;
    if ((checks & AFRAC_ZERO_OR_ONE) && !bIsZeroOrOne(value)) return false;
    // The value must match one of the shapes of the AFRAC_CONVENTION tax field.
    if ((checks & AFRAC_TAX_FIELD) && iValidateAfracVatField(value) != 0) return false;
    return true;
}

// ---- Tax fields ----

constexpr const char* ZAVRO_VAT_SHAPES[] = {"[FIN]", "[FIN][S]", "[ST]@"};
// Each string is a bMatchesPattern shape; a field passes when any one of a list matches.
constexpr const char* AFRAC_VAT_SHAPES[] = {"[MS]####", "[TFIN]##"};
constexpr const char* CONV2_VAT_SHAPES[] = {"#", "??", "####", "##,##"};
// A CONVENTION_2 tax field matching one of these is cut to its first character, upper-cased.
constexpr const char* CONV2_DOUBLED_CODES[] = {"[F][F]", "[I][I]", "[N][N]"};

template <size_t N>
bool bHasAnyShape(const unsigned char* field, const char* const (&shapes)[N]) {
    for (const char* shape : shapes)
        if (bMatchesPattern(field, shape)) return true;
    return false;
}

// ---- Tax-rate rows ----

constexpr size_t VAT_CODE_TEXT = 2;
// 2 code characters, 4 rate digits and these 17 value digits make the 23 characters of a row.
constexpr size_t ZAVRO_VAT_VALUE_DIGITS = 17;
// The letters of rows that iConvertAfracVat writes; each letter's position indexes its counter.
constexpr const char AFRAC_VAT_LETTERS[] = "FINST";

// A slot of the row as a terminated text, whatever the printer left in it.
template <size_t N>
void vSlotText(const char (&slot)[N], char (&text)[N + 1]) {
    // A slot need not be terminated: strnlen stops at its size, so a full four-byte slot "1200"
    // gives "1200".
    const size_t length = strnlen(slot, N);
    std::memcpy(text, slot, length);
    text[length] = '\0';
}

template <size_t N>
long long llSlotNumber(const char (&slot)[N]) {
    char text[N + 1];
    vSlotText(slot, text);
    // strtoll reads leading digits; a slot without them gives 0.
    return std::strtoll(text, nullptr, 10);
}

bool bCodeBeginsWith(const STVATROW& row, const char* letters) {
    // An empty code never matches; the first letter is compared without case.
    if (row.szCode[0] == '\0') return false;
    const unsigned char first = uchAsciiLower(static_cast<unsigned char>(row.szCode[0]));
    for (const char* l = letters; *l != '\0'; ++l)
        if (uchAsciiLower(static_cast<unsigned char>(*l)) == first) return true;
    return false;
}

size_t uRowsUpToEmptyCode(const STVATROW* rows, size_t available) {
    size_t count = 0;
    while (count < available && rows[count].szCode[0] != '\0') ++count;
    return count;
}

// Appends text to the output at *used; false when it has no room.
bool bAppend(char* output, size_t outputSize, size_t* used, const char* text) {
    const size_t length = std::strlen(text);
    // used is the length of the text so far; the copy needs room for the new text and a
    // terminator.
    if (*used + length + 1 > outputSize) return false;
    std::memcpy(output + *used, text, length + 1);
    *used += length;
    return true;
}

// The 23 characters of one row in the library's form; false when the rate
// or the total cannot be written in its width.
bool bZavroVatRow(const STVATROW& row, char (&text)[VAT_TEXT_ROW + 1]) {
    char code[sizeof row.szCode + 1];
    vSlotText(row.szCode, code);
    char value[sizeof row.szValue + 1];
    vSlotText(row.szValue, value);
    const char* digits = value;
    size_t length = std::strlen(digits);
    // Zeros beyond 17 digits are dropped from the front; a value still wider fails.
    while (length > ZAVRO_VAT_VALUE_DIGITS && *digits == '0') {
        ++digits;
        --length;
    }
    if (length > ZAVRO_VAT_VALUE_DIGITS) return false;
    // A rate or a total too wide for its place makes the text longer than a row.
    const int n = std::snprintf(text, sizeof text, "%2.2s%04lld%.*s%s", code, llSlotNumber(row.szRate),
                                static_cast<int>(ZAVRO_VAT_VALUE_DIGITS - length), "00000000000000000", digits);
    return n == static_cast<int>(VAT_TEXT_ROW);
}

// The foreign conventions' look-up table.
constexpr size_t VAT_TABLE_ROWS = 32;
// One table shared by every caller in the process: vSetVatTable fills it, and the position
// look-ups read it.
STVATROW gVatTable[VAT_TABLE_ROWS];
size_t gVatTableRows = 0;

// The index-th row (from 0) whose code begins with one of the letters.
const STVATROW* pNthVatRow(const char* letters, long index) {
    // index counts down at each row that matches. For letters "TS" and index 1, the second row
    // whose code begins with T or S is returned; a negative index finds nothing.
    for (size_t i = 0; i < gVatTableRows && index >= 0; ++i)
        if (bCodeBeginsWith(gVatTable[i], letters) && index-- == 0) return &gVatTable[i];
    return nullptr;
}

const STVATROW* pVatRowWithRate(const char* letter, long rate) {
    // The first row of the letter whose rate slot reads as that number, such as 1800.
    for (size_t i = 0; i < gVatTableRows; ++i)
        if (bCodeBeginsWith(gVatTable[i], letter) && llSlotNumber(gVatTable[i].szRate) == rate) return &gVatTable[i];
    return nullptr;
}

const STVATROW* pVatRowWithCode(const unsigned char* field) {
    for (size_t i = 0; i < gVatTableRows; ++i)
        if (strnicmp(gVatTable[i].szCode, pszText(field), sizeof gVatTable[i].szCode) == 0) return &gVatTable[i];
    return nullptr;
}

int iWriteVatCode(const STVATROW* row, char* code) {
    // A row not found gives 1. code takes at most two characters and a terminator, so it needs
    // three bytes.
    if (row == nullptr || code == nullptr) return 1;
    std::snprintf(code, VAT_CODE_TEXT + 1, "%.2s", row->szCode);
    return 0;
}

// The field's number after its first `skip` characters, without a ",".
long lFieldNumber(const unsigned char* field, size_t skip) {
    // At most seven characters are kept and commas are dropped: "T18,00" with skip 1 gives 1800.
    char digits[8] = {};
    size_t n = 0;
    for (const unsigned char* p = field + skip; *p != '\0' && n + 1 < sizeof digits; ++p)
        if (*p != ',') digits[n++] = static_cast<char>(*p);
    return std::strtol(digits, nullptr, 10);
}

// ---- Convention-2 return codes and states ----

struct Conv2Error {
    int number;
    uint16_t returnCode;
};
// Convention-2 error numbers by printer return code.
constexpr Conv2Error CONV2_ERRORS[] = {
    {0, 0x0000},
};

// When printerStatus has any bit of mask, bit is set in the first state byte.
struct StatusBit {
    uint16_t mask;
    uint8_t bit;
};
constexpr StatusBit CONV2_STATUS_BITS[] = {
    {0x4000, 0x10},
    {0x0001 | 0x0004, 0x40},
    {0x0002 | 0x0008, 0x80},
};

// A return code in low to high, both included, ORs first and second into the two state bytes.
struct ReturnCodeBits {
    uint16_t low;
    uint16_t high;
    uint8_t first;
    uint8_t second;
};
constexpr ReturnCodeBits CONV2_RETURN_CODE_BITS[] = {
    {0x0203, 0x0204, 0x01, 0x00}, {0x0205, 0x0211, 0x00, 0x80}, {0x0520, 0x0521, 0x00, 0x10},
    {0x090F, 0x0910, 0x00, 0x10}, {0x0803, 0x0803, 0x00, 0x40}, {0x0A12, 0x0A12, 0x00, 0x04},
};
// Set in the second byte for any non-zero return code.
constexpr uint8_t CONV2_ANY_ERROR = 0x01;
// Always removed from the first byte at the end.
constexpr uint8_t CONV2_ALWAYS_CLEAR = 0x02;

}  // namespace

// ---- CValidateField ----

void CValidateField::vPurge() {
    // After this, the next failing check records its error and field again.
    iErrorCode = 0;
    iFieldNumber = 0;
}

int CValidateField::iValidateField(int field, unsigned char* value, int convention, int rule, int maxLength) {
    // The cast picks the int* overload.
    return iValidateField(field, value, convention, rule, maxLength, static_cast<int*>(nullptr));
}

int CValidateField::iValidateField(int field, unsigned char* value, int convention, int rule, int maxLength,
                                   int* unused) {
    return convention == CONVENTION_ZAVRO ? iValidateZavroField(field, value, rule, maxLength, unused)
                                          : iValidateField(field, value, convention, rule, maxLength, nullptr, 0);
}

int CValidateField::iValidateField(int field, unsigned char* value, int convention, int rule, int maxLength,
                                   char* normalForm, size_t normalFormSize) {
    // The normal form is cleared first, so a failing call or one of another convention leaves it
    // empty.
    if (normalForm != nullptr && normalFormSize > 0) normalForm[0] = '\0';
    switch (convention) {
    case CONVENTION_ZAVRO: return iCheckZavroRules(field, value, rule, normalForm, normalFormSize);
    case CONVENTION_AFRAC: return iValidateAfracField(value, rule, maxLength);
    case CONVENTION_2: return iValidateConv2Field(value, rule, maxLength);
    // An unknown convention passes.
    default: return 0;
    }
}

// maxLength and the int* are not used.
int CValidateField::iValidateZavroField(int field, unsigned char* value, int rule, int, int*) {
    return iCheckZavroRules(field, value, rule, nullptr, 0);
}

int CValidateField::iCheckZavroRules(int field, unsigned char* value, int rule, char* normalForm,
                                     size_t normalFormSize) {
    char normal[DATE_TEXT_SIZE] = "";
    // The caller takes the normal form only when its buffer holds DDMMYYYY and its terminator.
    const bool handedBack = normalForm != nullptr && normalFormSize >= NORMAL_FORM_SIZE;
    for (const ZavroRule& r : ZAVRO_RULES) {
        if ((rule & r.bit) == 0 || r.passes(value, normal, handedBack)) continue;
        // Only the first failure since vPurge is kept; later ones return 1 without replacing it.
        if (iErrorCode == 0) {
            iErrorCode = r.failure;
            iFieldNumber = field;
        }
        return 1;
    }
    // The normal form reaches the caller only when every asked rule passed, cut to normalFormSize.
    if (normalForm != nullptr && normalFormSize > 0) std::snprintf(normalForm, normalFormSize, "%s", normal);
    return 0;
}

int CValidateField::iValidateAfracField(unsigned char* value, int rule, int length) {
    // A null value or a type outside 0 to AFRAC_LAST_TYPE fails.
    if (value == nullptr || rule < 0 || rule > AFRAC_LAST_TYPE) return 1;
    const uint16_t checks = AFRAC_FIELD_CHECKS[rule];
    if (checks & AFRAC_FAILS) return 1;
    if (checks & AFRAC_CUT) {
        // "ABCDEF" with length 4 becomes "ABCD" in the caller's text; a negative length leaves it
        // whole.
        if (length >= 0 && uLength(value) > static_cast<size_t>(length)) value[length] = '\0';
        return 0;
    }
    return bPassesAfracChecks(value, checks, length) ? 0 : 1;
}

int CValidateField::iValidateConv2Field(unsigned char* value, int rule, int length) {
    constexpr int CONV2_TEXT = 0;
    constexpr int CONV2_TAX = 2;
    // Rule types other than text (0) and tax (2) pass without a check.
    if (rule != CONV2_TEXT && rule != CONV2_TAX) return 0;
    // The length is checked before the tax shape; a value longer than length fails.
    if (value == nullptr || length < 0 || uLength(value) > static_cast<size_t>(length)) return 1;
    return rule == CONV2_TAX ? iValidateConv2VatField(value) : 0;
}

// ---- Dates and times ----

int iCheckDateField(const unsigned char* text, int* kind) { return iCheckForm(pReadDate, text, kind); }

// The same as iCheckDateField, for times.
int iCheckTimeField(const unsigned char* text, int* kind) { return iCheckForm(pReadTime, text, kind); }

int iConvertDate(const unsigned char* text, int kind, char* output, size_t size) {
    // "25/12/24" asked as DATE_DDMMYYYY gives "25122024", its year expanded to 2024; "25122024"
    // asked as DATE_DDMMYY gives "251224".
    return iConvertForm(pReadDate, text, kind, output, size,
                        [kind](int) { return pFormOfKind(DATE_FORMS, kind); });
}

// The rewrite fits only when it is not longer, as in "25/12/2024" to DATE_DDMMYY, which gives
// "251224".
int iConvertDate(unsigned char* text, int kind) { return iConvertInPlace(text, kind, iConvertDate); }

int iConvertTime(const unsigned char* text, int kind, char* output, size_t size) {
    // Any other kind asks for the other form.
    return iConvertForm(pReadTime, text, kind, output, size, [](int found) {
        // "12:30:45" asked as TIME_HHMMSS gives "123045".
        return pFormOfKind(TIME_FORMS, found == TIME_HHMMSS ? TIME_HH_MM_SS : TIME_HHMMSS);
    });
}

int iConvertTime(unsigned char* text, int kind) { return iConvertInPlace(text, kind, iConvertTime); }

// 2024 and 2000 are leap years; 1900 is not.
int iAnoBissexto(unsigned int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0; }

int iMonthDays(const unsigned char* month, const unsigned char* year) {
    if (month == nullptr || year == nullptr) return 0;
    // Both texts are read with atoi.
    return iDaysOfMonth(std::atoi(pszText(month)), std::atoi(pszText(year)));
}

// ---- Tax-rate table ----

int iConvertVat(const void* reply, size_t replySize, char* output, size_t outputSize, int convention, int flag) {
    if (output == nullptr || outputSize == 0) return 1;
    // The output is cleared first so any failure leaves an empty text.
    output[0] = '\0';
    if (reply == nullptr || replySize < VAT_REPLY_HEADER) return 1;
    // Rows start right after the reply's VAT_REPLY_HEADER bytes; only whole rows up to the first
    // empty code are used.
    const STVATROW* rows =
        reinterpret_cast<const STVATROW*>(static_cast<const unsigned char*>(reply) + VAT_REPLY_HEADER);
    const size_t rowCount = uRowsUpToEmptyCode(rows, (replySize - VAT_REPLY_HEADER) / sizeof(STVATROW));
    switch (convention) {
    case CONVENTION_ZAVRO: return iConvertZavroVat(rows, rowCount, output, outputSize);
    case CONVENTION_AFRAC: return iConvertAfracVat(rows, rowCount, output, outputSize, flag);
    case CONVENTION_2: return iConvertConv2Vat(output, outputSize);
    default: return 1;
    }
}

int iConvertZavroVat(const STVATROW* rows, size_t rowCount, char* output, size_t outputSize) {
    size_t used = 0;
    // Rows follow one another with no separator. A row too wide for its width or for the output
    // gives 1 and leaves the rows already written.
    for (size_t i = 0; i < rowCount; ++i) {
        char row[VAT_TEXT_ROW + 1];
        if (!bZavroVatRow(rows[i], row) || !bAppend(output, outputSize, &used, row)) return 1;
    }
    return 0;
}

int iConvertAfracVat(const STVATROW* rows, size_t rowCount, char* output, size_t outputSize, int flag) {
    constexpr int AFRAC_RATES = 0;
    constexpr int AFRAC_TOTALS = 1;
    if (flag != AFRAC_RATES && flag != AFRAC_TOTALS) return 1;
    // One counter per letter, each starting at 0.
    int counters[sizeof AFRAC_VAT_LETTERS] = {};
    size_t used = 0;
    for (size_t i = 0; i < rowCount; ++i) {
        const char* letter = std::strchr(AFRAC_VAT_LETTERS, uchAsciiUpper(static_cast<unsigned char>(rows[i].szCode[0])));
        if (letter == nullptr) continue;
        const int counter = counters[letter - AFRAC_VAT_LETTERS]++;
        char row[48];
        // Rows T 1800 then T 700 give "T001800T010700"; totals take 15 digits in place of 4, and
        // the row's letter keeps its case.
        if (flag == AFRAC_RATES)
            std::snprintf(row, sizeof row, "%c%02d%04lld", rows[i].szCode[0], counter, llSlotNumber(rows[i].szRate));
        else
            std::snprintf(row, sizeof row, "%c%02d%015lld", rows[i].szCode[0], counter, llSlotNumber(rows[i].szValue));
        // Writing stops at the first row that does not fit, and the rows before it stay.
        if (!bAppend(output, outputSize, &used, row)) break;
    }
    return 1;
}

int iConvertConv2Vat(char* output, size_t outputSize) {
    if (output != nullptr && outputSize > 0) output[0] = '\0';
    return 1;
}

// ---- Tax fields ----

int iValidateVatField(unsigned char* field, int convention) {
    // An unknown convention fails.
    switch (convention) {
    case CONVENTION_ZAVRO: return iValidateZavroVatField(field);
    case CONVENTION_AFRAC: return iValidateAfracVatField(field);
    case CONVENTION_2: return iValidateConv2VatField(field);
    default: return 1;
    }
}

int iValidateZavroVatField(const unsigned char* field) { return bHasAnyShape(field, ZAVRO_VAT_SHAPES) ? 0 : 1; }

int iValidateAfracVatField(const unsigned char* field) { return bHasAnyShape(field, AFRAC_VAT_SHAPES) ? 0 : 1; }

int iValidateConv2VatField(unsigned char* field) {
    if (!bHasAnyShape(field, CONV2_VAT_SHAPES)) return 1;
    // A doubled code such as "ff" becomes "F" in the caller's field.
    if (bHasAnyShape(field, CONV2_DOUBLED_CODES)) {
        field[0] = uchAsciiUpper(field[0]);
        field[1] = '\0';
    }
    return 0;
}

void vSetVatTable(const STVATROW* rows, size_t rowCount) {
    // At most VAT_TABLE_ROWS (32) rows are kept and the rest dropped; null rows empty the table.
    // The rows are copied, so the caller's array need not outlive the call.
    gVatTableRows = rows == nullptr ? 0 : (rowCount < VAT_TABLE_ROWS ? rowCount : VAT_TABLE_ROWS);
    if (gVatTableRows > 0) std::memcpy(gVatTable, rows, gVatTableRows * sizeof(STVATROW));
}

int iGetVatPosition(int convention, const unsigned char* field, char* code) {
    // Only the AFRAC_CONVENTION and CONVENTION_2 conventions map a field to a row; the others give
    // 1.
    switch (convention) {
    case CONVENTION_AFRAC: return iGetAfracVatPosition(field, code);
    case CONVENTION_2: return iGetConv2VatPosition(field, code);
    default: return 1;
    }
}

int iGetAfracVatPosition(const unsigned char* field, char* code) {
    if (iValidateAfracVatField(field) != 0) return 1;
    // The letter is upper-cased and the number read after it, with commas dropped.
    const char letter[2] = {static_cast<char>(uchAsciiUpper(field[0])), '\0'};
    const long number = lFieldNumber(field, 1);
    // A field beginning with M looks up a T row by its rate.
    if (letter[0] == 'M') return iWriteVatCode(pVatRowWithRate("T", number), code);
    // A five-character field looks up a row of its letter by rate; a shorter one takes that
    // letter's row at the given index from 0.
    if (uLength(field) == 5) return iWriteVatCode(pVatRowWithRate(letter, number), code);
    return iWriteVatCode(pNthVatRow(letter, number), code);
}

int iGetConv2VatPosition(const unsigned char* field, char* code) {
    // The field is copied because validation may rewrite it; a field of eight or more characters
    // is refused.
    unsigned char normal[8] = {};
    if (field == nullptr || uLength(field) >= sizeof normal) return 1;
    std::memcpy(normal, field, uLength(field));
    if (iValidateConv2VatField(normal) != 0) return 1;
    const size_t length = uLength(normal);
    if (bMatchesPattern(normal, "#") || bMatchesPattern(normal, "##"))
        return iWriteVatCode(pNthVatRow("TS", lFieldNumber(normal, 0) - 1), code);
    // Other fields of up to two characters are looked up by code.
    if (length <= VAT_CODE_TEXT) return iWriteVatCode(pVatRowWithCode(normal), code);
    // A longer field is a T rate with the comma dropped: "18,00" looks for 1800.
    return iWriteVatCode(pVatRowWithRate("T", lFieldNumber(normal, 0)), code);
}

// ---- Return codes of the foreign conventions ----

int iGetErrorCode(int convention, uint16_t returnCode) {
    switch (convention) {
    case CONVENTION_AFRAC: return iGetAfracErrorCode(returnCode);
    case CONVENTION_2: return iGetConv2ErrorCode(returnCode);
    default: return 0;
    }
}

int iGetAfracErrorCode(uint16_t) { return 0; }

int iGetConv2ErrorCode(uint16_t returnCode) {
    // A return code not in the table gives 0.
    for (const Conv2Error& e : CONV2_ERRORS)
        if (e.returnCode == returnCode) return e.number;
    return 0;
}

void vSetConv2State(uint16_t printerStatus, uint16_t returnCode, uint8_t* first, uint8_t* second) {
    uint8_t a = 0;
    // For printerStatus 0x0005 and return code 0x0803, the first byte is 0x40 and the second is
    // 0x01 | 0x40 = 0x41.
    uint8_t b = returnCode != 0 ? CONV2_ANY_ERROR : 0;
    for (const StatusBit& s : CONV2_STATUS_BITS)
        if (printerStatus & s.mask) a |= s.bit;
    for (const ReturnCodeBits& r : CONV2_RETURN_CODE_BITS) {
        if (returnCode < r.low || returnCode > r.high) continue;
        a |= r.first;
        b |= r.second;
    }
    if (first != nullptr) *first = static_cast<uint8_t>(a & ~CONV2_ALWAYS_CLEAR);
    if (second != nullptr) *second = b;
}

void vConvertConv2ToZavroMedia(const char* amount, int kind, char* output, size_t size) {
    if (output == nullptr || size == 0) return;
    output[0] = '\0';
    if (amount == nullptr) return;
    // Kind 2 keeps two decimal places; any other kind keeps three.
    const int places = kind == 2 ? 2 : 3;
    const char* p = amount + std::strspn(amount, " \t");
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    uint64_t value = 0;
    int decimals = -1;  // -1 until the "," is met
    for (; *p != '\0'; ++p) {
        // With kind 2, "1.234,5" reads the digits 12345 with one decimal, and padding to two
        // places gives "123450".
        if (*p == '.') continue;  // thousands separator
        if (*p == ',' && decimals < 0) {
            decimals = 0;
            continue;
        }
        // Reading stops at the first other character, including a second comma: "1,2,3" reads as
        // 1,2.
        if (!bIsAsciiDigit(static_cast<unsigned char>(*p))) break;
        // Extra decimals are cut, not rounded: "-0,0001" with three places reads 0 and is written
        // "0", with no sign.
        if (decimals == places) continue;  // further decimals are cut
        const unsigned digit = static_cast<unsigned>(*p - '0');
        // On overflow the output stays empty.
        if (__builtin_mul_overflow(value, 10u, &value) || __builtin_add_overflow(value, digit, &value)) return;
        if (decimals >= 0) ++decimals;
    }
    for (int d = decimals < 0 ? 0 : decimals; d < places; ++d)
        if (__builtin_mul_overflow(value, 10u, &value)) return;
    const int n = std::snprintf(output, size, "%s%" PRIu64, negative && value != 0 ? "-" : "", value);
    // A number cut short by size is cleared.
    if (n < 0 || static_cast<size_t>(n) >= size) output[0] = '\0';
}
