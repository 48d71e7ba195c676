// Argument validation: every rule of the library's convention with its
// validation word, the first-failure rule, date and time conversion, the
// tax-rate table text and the Afrac convention and convention 2.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "library_test.h"
#include "link/ValidateField.h"

namespace {

using zavrotest::fileExists;
using zavrotest::listDir;
using zavrotest::readFile;
using zavrotest::writeFile;

// The caller's text in storage of exactly its size, so that the sanitizer
// sees any write past it; null stays null.
class CallerText {
public:
    // Copies the text and its terminator into a heap block of exactly that many bytes. For null it
    // returns at once, so bytes_ stays empty, get() hands the callee null and size_ stays 0.
    explicit CallerText(const char* text) {
        if (text == nullptr) return;
        size_ = std::strlen(text) + 1;
        bytes_.reset(new unsigned char[size_]);
        std::memcpy(bytes_.get(), text, size_);
    }
    unsigned char* get() { return bytes_.get(); }
    // Reads the bytes back up to their first terminator, so a callee that shortens the text in
    // place shows as the shorter string. A null text reads as the marker "(null)", which the
    // tables below compare against.
    std::string str() const { return bytes_ ? reinterpret_cast<const char*>(bytes_.get()) : "(null)"; }

private:
    std::unique_ptr<unsigned char[]> bytes_;
    size_t size_ = 0;
};

// Views a string literal as the unsigned char text that the library's free functions take.
const unsigned char* u(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

// Each row gives one rule word and value with the full outcome: the result, the recorded code, the
// caller's text after any in-place rewrite and the normal form. Slashed dates and times are
// rewritten in place to their digit forms. A six-digit date keeps its text but hands back the
// eight-digit form, so "310124" gives "31012024".
TEST(ZavroRules, EachRuleWithItsFailureCodeAndRewriting) {
    struct Case {
        int rule;
        const char* value;
        int result;
        int code;           // recorded failure code
        const char* after;  // the caller's text afterwards
        const char* normal; // the DDMMYYYY / HHMMSS form handed back
    } const cases[] = {
        {RULE_PRESENT, nullptr, 1, VALIDATION_MISSING, nullptr, ""},
        {RULE_PRESENT, "", 0, 0, "", ""},
        {RULE_PRESENT | RULE_DATE, "31/12/2024", 0, 0, "31122024", "31122024"},
        {RULE_PRESENT | RULE_DATE, "31/12/24", 0, 0, "31122024", "31122024"},
        {RULE_PRESENT | RULE_DATE, "31122024", 0, 0, "31122024", "31122024"},
        // DDMMYY is used as DDMMYYYY but the caller's six characters stay.
        {RULE_PRESENT | RULE_DATE, "310124", 0, 0, "310124", "31012024"},
        {RULE_PRESENT | RULE_DATE, "29022023", 1, VALIDATION_BAD_DATE, "29022023", ""},
        {RULE_PRESENT | RULE_DATE, "29022024", 0, 0, "29022024", "29022024"},
        {RULE_PRESENT | RULE_DATE, "29022000", 0, 0, "29022000", "29022000"},
        {RULE_PRESENT | RULE_DATE, "00012024", 1, VALIDATION_BAD_DATE, "00012024", ""},
        {RULE_PRESENT | RULE_DATE, "01132024", 1, VALIDATION_BAD_DATE, "01132024", ""},
        {RULE_PRESENT | RULE_DATE, "01/01/0000", 1, VALIDATION_BAD_DATE, "01/01/0000", ""},
        {RULE_PRESENT | RULE_DATE, "31042024", 1, VALIDATION_BAD_DATE, "31042024", ""},
        {RULE_PRESENT | RULE_DATE, "", 1, VALIDATION_BAD_DATE, "", ""},
        {RULE_PRESENT | RULE_DATE, nullptr, 1, VALIDATION_MISSING, nullptr, ""},
        {RULE_DATE, nullptr, 1, VALIDATION_BAD_DATE, nullptr, ""},
        {RULE_OPTIONAL_DATE, "", 0, 0, "", ""},
        {RULE_OPTIONAL_DATE, nullptr, 0, 0, nullptr, ""},
        {RULE_OPTIONAL_DATE, "1/1/2024", 1, VALIDATION_BAD_DATE, "1/1/2024", ""},
        {RULE_OPTIONAL_DATE, "01/02/2024", 0, 0, "01022024", "01022024"},
        {RULE_TIME, "23:59:59", 0, 0, "235959", "235959"},
        {RULE_TIME, "000000", 0, 0, "000000", "000000"},
        {RULE_TIME, "235960", 1, VALIDATION_BAD_TIME, "235960", ""},
        {RULE_TIME, "2359", 1, VALIDATION_BAD_TIME, "2359", ""},
        {RULE_OPTIONAL_TIME, "23:59:59", 0, 0, "235959", "235959"},
        {RULE_OPTIONAL_TIME, "240000", 1, VALIDATION_BAD_TIME, "240000", ""},
        {RULE_OPTIONAL_TIME, "", 0, 0, "", ""},
        {RULE_NOT_EMPTY, "", 1, VALIDATION_EMPTY, "", ""},
        {RULE_NOT_EMPTY, nullptr, 1, VALIDATION_EMPTY, nullptr, ""},
        {RULE_NOT_EMPTY, " ", 0, 0, " ", ""},
        // Bits are checked from the lowest: a missing value fails rule 1 first.
        {RULE_PRESENT | RULE_NOT_EMPTY, nullptr, 1, VALIDATION_MISSING, nullptr, ""},
        // Bits above 64 are ignored.
        {128, nullptr, 0, 0, nullptr, ""},
    };
    // Each case gets a fresh validator, because a validator records only its first failure, and a
    // fresh exact-size copy of the text.
    for (const Case& c : cases) {
        CallerText value(c.value);
        CValidateField validator;
        // Pre-filled with "junk" so each row shows the buffer is written every time. It gets the
        // normal form for a date or time, and an empty string on failure or for rules with no
        // form, such as RULE_NOT_EMPTY on " ".
        char normal[DATE_TEXT_SIZE] = "junk";
        // The arguments are the field number 3, the text, the convention, the rule word, the
        // length argument 10, and the buffer with its size.
        const int result =
            validator.iValidateField(3, value.get(), CONVENTION_ZAVRO, c.rule, 10, normal, sizeof normal);
        const std::string where = "rule " + std::to_string(c.rule) + " on " + (c.value ? c.value : "(null)");
        EXPECT_EQ(result, c.result) << where;
        EXPECT_EQ(validator.iGetErrorCode(), c.code) << where;
        // The field number is kept only on failure. The error word packs code and field as code *
        // 256 + field, so 0x0103 below is code 1 on field 3.
        EXPECT_EQ(validator.iGetFieldError(), c.code != 0 ? 3 : 0) << where;
        EXPECT_EQ(validator.iGetError(), c.code != 0 ? c.code * 256 + 3 : 0) << where;
        EXPECT_EQ(value.str(), c.after ? c.after : "(null)") << where;
        EXPECT_STREQ(normal, c.normal) << where;
    }
}

// The five-argument call still rewrites a slashed date in place, "31/12/2024" to "31122024". The
// six-argument call passes an int pointer where the buffer would go. Neither call hands back a
// normal form.
TEST(ZavroRules, ShorterCallsGiveTheSameResultWithoutTheNormalForm) {
    CValidateField validator;
    CallerText date("31/12/2024");
    EXPECT_EQ(validator.iValidateField(1, date.get(), CONVENTION_ZAVRO, 3, 10), 0);
    EXPECT_EQ(date.str(), "31122024");
    int unused = 0;
    EXPECT_EQ(validator.iValidateField(3, nullptr, CONVENTION_ZAVRO, 1, 10, &unused), 1);
    EXPECT_EQ(validator.iGetError(), 0x0103);
    // vPurge clears the recorded failure. Without it, the 0x0103 from field 3 would stay and hide
    // the next failure.
    validator.vPurge();
    // iValidateZavroField with rule 32 on null records code 6 on field 2, giving 0x0602. This is
    // the same word that RULE_NOT_EMPTY gives on an empty text in a later test.
    EXPECT_EQ(validator.iValidateZavroField(2, nullptr, 32, 0, nullptr), 1);
    EXPECT_EQ(validator.iGetError(), 0x0602);
}

// The caller's text is never grown: without a buffer for the normal form, a
// date whose DDMMYYYY form is longer than the text fails the date rules.
TEST(ZavroRules, ADateThatWouldGrowPassesOnlyWithItsNormalFormHandedBack) {
    // normalSize 8 is one byte short, since "31122024" needs 9 with its terminator. That row fails
    // with code 2 on field 3 (0x0203), the buffer stays empty and the text is unchanged, while a
    // size of 9 passes.
    struct Case {
        int rule;
        const char* value;
        size_t normalSize;  // 0: the five-argument call
        int result;
        int error;
        const char* normal;  // handed back
        const char* after;   // the caller's text afterwards
    } const cases[] = {
        {RULE_DATE, "311224", 0, 1, 0x0203, "", "311224"},
        {RULE_OPTIONAL_DATE, "311224", 0, 1, 0x0203, "", "311224"},
        {RULE_DATE, "311224", 8, 1, 0x0203, "", "311224"},
        {RULE_DATE, "311224", 9, 0, 0, "31122024", "311224"},
        {RULE_OPTIONAL_DATE, "311224", 9, 0, 0, "31122024", "311224"},
        // Forms that shrink or keep their length are rewritten either way.
        {RULE_DATE, "31/12/24", 0, 0, 0, "", "31122024"},
        {RULE_TIME, "23:59:59", 0, 0, 0, "", "235959"},
    };
    // "311224" is never changed in place because its eight-digit form is longer. The slashed forms
    // shrink, so they are rewritten even without a buffer.
    for (const Case& c : cases) {
        const std::string where = std::string(c.value) + " rule " + std::to_string(c.rule) + " buffer " +
                                  std::to_string(c.normalSize);
        CallerText value(c.value);
        CValidateField validator;
        char normal[DATE_TEXT_SIZE] = "";
        // normalSize 0 selects the five-argument call, which has no buffer, so the short date
        // fails both date rules there.
        const int result = c.normalSize == 0
                               ? validator.iValidateField(3, value.get(), CONVENTION_ZAVRO, c.rule, 10)
                               : validator.iValidateField(3, value.get(), CONVENTION_ZAVRO, c.rule, 10, normal,
                                                          c.normalSize);
        EXPECT_EQ(result, c.result) << where;
        EXPECT_EQ(validator.iGetError(), c.error) << where;
        EXPECT_STREQ(normal, c.normal) << where;
        EXPECT_EQ(value.str(), c.after) << where;
    }
}

// The validator keeps the first failure and ignores later calls, failing or passing, until vPurge.
// Each call still returns its own result.
TEST(ZavroRules, OnlyTheFirstFailureIsRecordedUntilPurged) {
    CValidateField validator;
    CallerText empty("");
    CallerText good("x");
    // Null under RULE_PRESENT on field 1 records 0x0101. The empty text on field 2 then returns 1
    // but records nothing.
    EXPECT_EQ(validator.iValidateField(1, nullptr, CONVENTION_ZAVRO, RULE_PRESENT, 0), 1);
    EXPECT_EQ(validator.iValidateField(2, empty.get(), CONVENTION_ZAVRO, RULE_NOT_EMPTY, 0), 1);
    EXPECT_EQ(validator.iGetError(), 0x0101);
    EXPECT_EQ(validator.iValidateField(3, good.get(), CONVENTION_ZAVRO, RULE_NOT_EMPTY, 0), 0);
    EXPECT_EQ(validator.iGetError(), 0x0101);
    // After the purge the word reads 0, and the same empty-text failure on field 2 becomes the one
    // recorded, 0x0602.
    validator.vPurge();
    EXPECT_EQ(validator.iGetError(), 0);
    EXPECT_EQ(validator.iValidateField(2, empty.get(), CONVENTION_ZAVRO, RULE_NOT_EMPTY, 0), 1);
    EXPECT_EQ(validator.iGetError(), 0x0602);
}

using CreatableFile = zavrotest::LibraryTest;

// The rule passes for a path that does not exist yet, and the work directory is still empty
// afterwards.
TEST_F(CreatableFile, NewPathPassesAndLeavesNothingBehind) {
    CValidateField validator;
    CallerText path("new.txt");
    EXPECT_EQ(validator.iValidateField(5, path.get(), CONVENTION_ZAVRO, RULE_CREATABLE_FILE, 0), 0);
    EXPECT_TRUE(listDir(workDir()).empty());
}

// An existing file also passes the creatable rule and keeps its contents byte for byte.
TEST_F(CreatableFile, ExistingFileIsNeverTouched) {
    writeFile("keep.txt", "contents");
    CValidateField validator;
    CallerText path("keep.txt");
    EXPECT_EQ(validator.iValidateField(5, path.get(), CONVENTION_ZAVRO, RULE_CREATABLE_FILE, 0), 0);
    EXPECT_EQ(readFile("keep.txt"), "contents");
}

// Each of these fails with code 8, reading 0x0804 on field 4: a missing folder, a folder name that
// is a plain file, the current directory, an empty path and null.
TEST_F(CreatableFile, PathsThatCannotHoldAFileFailWithCode8) {
    writeFile("plain", "x");
    const char* const paths[] = {"nofolder/x.txt", "plain/x.txt", ".", "", nullptr};
    for (const char* p : paths) {
        CValidateField validator;
        CallerText path(p);
        EXPECT_EQ(validator.iValidateField(4, path.get(), CONVENTION_ZAVRO, RULE_CREATABLE_FILE, 0), 1)
            << (p ? p : "(null)");
        EXPECT_EQ(validator.iGetError(), 0x0804) << (p ? p : "(null)");
    }
    // Only the "plain" file written above remains, so no failing check leaves anything behind.
    EXPECT_EQ(listDir(workDir()), std::vector<std::string>{"plain"});
}

// The same date, 31/12/2024, in each of the four forms.
const char* const DATE_IN_FORM[] = {nullptr, "311224", "31122024", "31/12/24", "31/12/2024"};

// DATE_IN_FORM is indexed by kind, from DATE_DDMMYY up to DATE_DD_MM_YYYY, with slot 0 unused.
// Each pair is converted twice: into a buffer, which succeeds for every pair, and in place, which
// succeeds only when the target is no longer than the source.
TEST(Dates, EveryFormConvertsToEveryOtherAndALongerFormInPlaceFails) {
    for (int from = DATE_DDMMYY; from <= DATE_DD_MM_YYYY; ++from) {
        for (int to = DATE_DDMMYY; to <= DATE_DD_MM_YYYY; ++to) {
            const std::string where = std::string(DATE_IN_FORM[from]) + " as kind " + std::to_string(to);
            char out[DATE_TEXT_SIZE] = {};
            EXPECT_EQ(iConvertDate(u(DATE_IN_FORM[from]), to, out, sizeof out), 0) << where;
            EXPECT_STREQ(out, DATE_IN_FORM[to]) << where;

            CallerText text(DATE_IN_FORM[from]);
            // Example: "311224" to "31/12/2024" grows from 6 to 10 characters, so the in-place
            // call returns 1 and the text stays "311224". The reverse shrinks and is rewritten.
            const bool fits = std::strlen(DATE_IN_FORM[to]) <= std::strlen(DATE_IN_FORM[from]);
            EXPECT_EQ(iConvertDate(text.get(), to), fits ? 0 : 1) << where;
            EXPECT_EQ(text.str(), fits ? DATE_IN_FORM[to] : DATE_IN_FORM[from]) << where;
        }
    }
}

// Kinds 5 and 0 are outside the four forms, "32122024" has day 32 and "3112202" has seven digits,
// so each of these fails and leaves the text untouched. Converting "311224" to its own kind 1
// succeeds and changes nothing.
TEST(Dates, InvalidDatesAndUnknownKindsFailAndChangeNothing) {
    const struct {
        const char* text;
        int kind;
        int result;
    } cases[] = {
        {"31/12/2024", 5, 1}, {"31122024", 0, 1}, {"32122024", 2, 1}, {"31-12-24", 2, 1},
        {"3112202", 2, 1},    {"", 2, 1},         {"311224", 1, 0},
    };
    for (const auto& c : cases) {
        CallerText text(c.text);
        EXPECT_EQ(iConvertDate(text.get(), c.kind), c.result) << c.text << " as " << c.kind;
        EXPECT_EQ(text.str(), c.text);
    }
    EXPECT_EQ(iConvertDate(nullptr, 2), 1);
    // Eight bytes cannot hold "31122024" and its terminator, so the buffered conversion fails.
    char small[8];
    EXPECT_EQ(iConvertDate(u("311224"), DATE_DDMMYYYY, small, sizeof small), 1);
}

// iCheckDateField reports kinds 1 to 4 in the order of DATE_IN_FORM, and kind reads 0 after a
// failure. A one-digit month and mixed layouts fail, as does 29 February 9999, while 29 February
// 2096 passes.
TEST(Dates, CheckGivesTheKind) {
    const struct {
        const char* text;
        int result;
        int kind;
    } cases[] = {
        {"311224", 0, 1},   {"31122024", 0, 2}, {"31/12/24", 0, 3}, {"31/12/2024", 0, 4},
        {"31/1/2024", 1, 0}, {"3112/2024", 1, 0}, {"29029999", 1, 0}, {"29022096", 0, 2},
    };
    for (const auto& c : cases) {
        int kind = 0;
        EXPECT_EQ(iCheckDateField(u(c.text), &kind), c.result) << c.text;
        EXPECT_EQ(kind, c.kind) << c.text;
    }
}

// Leap years follow the Gregorian rule: 2000 and 2400 are leap years, 1900 and 2100 are not.
TEST(Dates, LeapYearsAndMonthLengths) {
    const struct {
        unsigned year;
        int leap;
    } years[] = {{2000, 1}, {1900, 0}, {2024, 1}, {2023, 0}, {2100, 0}, {2400, 1}};
    for (const auto& y : years) EXPECT_EQ(iAnoBissexto(y.year), y.leap) << y.year;

    // iMonthDays takes month and year as text and accepts a one-digit month such as "2". It gives
    // 0 for months 00 and 13.
    const struct {
        const char* month;
        const char* year;
        int days;
    } months[] = {
        {"02", "2024", 29}, {"02", "2023", 28}, {"2", "2000", 29}, {"02", "1900", 28}, {"01", "2023", 31},
        {"04", "2024", 30}, {"12", "2024", 31}, {"13", "2024", 0}, {"00", "2024", 0},
    };
    for (const auto& m : months) EXPECT_EQ(iMonthDays(u(m.month), u(m.year)), m.days) << m.month << "/" << m.year;
}

// Each time is converted into a buffer, converted in place and then checked. Kind 7 switches to
// the other form in both directions. In place, "235959" to "23:59:59" would grow by two
// characters, so that call returns 1 and leaves the text unchanged.
TEST(Times, ConvertToTheOtherFormWhereAskedAndCheckRanges) {
    struct Case {
        const char* text;
        int kind;
        int result;
        const char* out;    // the converted form
        int inPlace;        // the result in place: 1 where the form would grow the text
        const char* after;  // the caller's text afterwards
        int checkedKind;
    } const cases[] = {
        {"235959", TIME_HH_MM_SS, 0, "23:59:59", 1, "235959", 1},
        {"23:59:59", TIME_HHMMSS, 0, "235959", 0, "235959", 2},
        {"23:59:59", 7, 0, "235959", 0, "235959", 2},
        {"235959", 7, 0, "23:59:59", 1, "235959", 1},
        {"235959", TIME_HHMMSS, 0, "235959", 0, "235959", 1},
        {"24:00:00", TIME_HHMMSS, 1, "", 1, "24:00:00", 0},
        {"12:60:00", TIME_HHMMSS, 1, "", 1, "12:60:00", 0},
        {"12.00.00", TIME_HHMMSS, 1, "", 1, "12.00.00", 0},
    };
    for (const Case& c : cases) {
        char out[TIME_TEXT_SIZE] = {};
        // Hour 24, minute 60 and dot separators fail all three calls and leave the buffer empty,
        // after which iCheckTimeField reads kind 0. Valid times read kind 1 for HHMMSS and 2 for
        // HH:MM:SS.
        EXPECT_EQ(iConvertTime(u(c.text), c.kind, out, sizeof out), c.result) << c.text;
        EXPECT_STREQ(out, c.out) << c.text;
        CallerText text(c.text);
        EXPECT_EQ(iConvertTime(text.get(), c.kind), c.inPlace) << c.text;
        EXPECT_EQ(text.str(), c.after) << c.text;
        int kind = 0;
        EXPECT_EQ(iCheckTimeField(u(c.text), &kind), c.result) << c.text;
        EXPECT_EQ(kind, c.checkedKind) << c.text;
    }
}

// A reply block of the tax-rate query with the given rows (code, rate,
// total) and room for one more, empty, row.
std::vector<unsigned char> vatReply(const std::vector<std::vector<std::string>>& rows, bool emptyRowAfter = true) {
    // The header bytes stay zero, as does the optional extra row, whose empty code ends the table.
    std::vector<unsigned char> block(VAT_REPLY_HEADER + sizeof(STVATROW) * (rows.size() + (emptyRowAfter ? 1 : 0)));
    for (size_t i = 0; i < rows.size(); ++i) {
        // Zeroed first, so strncpy, which copies at most one byte less than each field's size,
        // leaves a terminator in every field. The row is then copied to offset i after the header.
        STVATROW row = {};
        std::strncpy(row.szCode, rows[i][0].c_str(), sizeof row.szCode - 1);
        std::strncpy(row.szRate, rows[i][1].c_str(), sizeof row.szRate - 1);
        std::strncpy(row.szValue, rows[i][2].c_str(), sizeof row.szValue - 1);
        std::memcpy(block.data() + VAT_REPLY_HEADER + i * sizeof row, &row, sizeof row);
    }
    return block;
}

std::string convertVat(const std::vector<unsigned char>& block, int convention, int flag, int* result,
                       size_t outputSize = 1000) {
    // The output is filled with '#' before the call, and the returned string runs up to the first
    // terminator the converter writes.
    std::vector<char> out(outputSize, '#');
    *result = iConvertVat(block.data(), block.size(), out.data(), out.size(), convention, flag);
    return std::string(out.data());
}

// Each row becomes 23 characters: the code right-aligned in two (" F"), the rate zero-padded to
// four ("0000") and the total to seventeen. Two rows therefore make 46.
TEST(VatTable, LibraryFormIsCodeRateAndZeroPaddedTotal) {
    int result = -1;
    const auto block = vatReply({{"T1", "1800", "1234"}, {"F", "0", "0"}});
    const std::string text = convertVat(block, CONVENTION_ZAVRO, 0, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(text, "T11800" + std::string(13, '0') + "1234" + " F0000" + std::string(17, '0'));
    EXPECT_EQ(text.size(), 46u);
}

// An empty code stops the table even when rows follow it, so T2 is never written. With no empty
// row, conversion stops at the block's end, here after two rows of VAT_TEXT_ROW characters.
TEST(VatTable, RowsEndAtTheFirstEmptyCodeOrAtTheEndOfTheBlock) {
    int result = -1;
    auto block = vatReply({{"T1", "1800", "1"}, {"", "", ""}, {"T2", "700", "2"}}, false);
    EXPECT_EQ(convertVat(block, CONVENTION_ZAVRO, 0, &result), "T11800" + std::string(16, '0') + "1");
    block = vatReply({{"T1", "1800", "1"}, {"S1", "500", "2"}}, false);
    EXPECT_EQ(convertVat(block, CONVENTION_ZAVRO, 0, &result).size(), 2 * VAT_TEXT_ROW);
    EXPECT_EQ(result, 0);
}

// A total with leading zeros is trimmed to fit seventeen places, but eighteen nines or a
// five-digit rate fail with 1. With only 2 * VAT_TEXT_ROW bytes of room, two rows plus a
// terminator do not fit, so only the first row is kept and the result is 1.
TEST(VatTable, RowsThatDoNotFitAreRefused) {
    int result = -1;
    const std::string longTotal = "000" + std::string(17, '9');
    EXPECT_EQ(convertVat(vatReply({{"T1", "1800", longTotal}}), CONVENTION_ZAVRO, 0, &result),
              "T11800" + std::string(17, '9'));
    EXPECT_EQ(result, 0);
    convertVat(vatReply({{"T1", "1800", std::string(18, '9')}}), CONVENTION_ZAVRO, 0, &result);
    EXPECT_EQ(result, 1);
    convertVat(vatReply({{"T1", "10000", "1"}}), CONVENTION_ZAVRO, 0, &result);
    EXPECT_EQ(result, 1);
    const auto twoRows = vatReply({{"T1", "1800", "1"}, {"T2", "700", "2"}});
    EXPECT_EQ(convertVat(twoRows, CONVENTION_ZAVRO, 0, &result, 2 * VAT_TEXT_ROW), "T11800" + std::string(16, '0') + "1");
    EXPECT_EQ(result, 1);
}

// Under flag 0, each row is its letter, a two-digit count of earlier rows with that letter and the
// four-digit rate, so the second T row is "T01" + "0700". Flag 1 puts a fifteen-digit total in
// place of the rate. The X1 row appears in neither form and the result is 1. Flag 2, and
// convention 2 under flag 0, write an empty string.
TEST(VatTable, AfracFormCountsEachLetterAndConvention2WritesNothing) {
    const auto block = vatReply(
        {{"T1", "1800", "1234"}, {"T2", "700", "55"}, {"S1", "500", "10"}, {"F", "0", "99"}, {"X1", "100", "1"}});
    int result = -1;
    EXPECT_EQ(convertVat(block, CONVENTION_AFRAC, 0, &result), "T001800T010700S000500F000000");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(convertVat(block, CONVENTION_AFRAC, 1, &result),
              "T00000000000001234T01000000000000055S00000000000000010F00000000000000099");
    EXPECT_EQ(convertVat(block, CONVENTION_AFRAC, 2, &result), "");
    EXPECT_EQ(convertVat(block, CONVENTION_2, 0, &result), "");
    EXPECT_EQ(result, 1);
}

// Type 1 refuses a comma, text longer than its length and empty text, while type 3 takes "a,".
// Type 11 cuts "abcdef" in place to its length 3. Types 0, 13, 16, 29 and -1 fail whatever the
// text.
TEST(AfracRules, EachFieldType) {
    struct Case {
        int type;
        const char* value;
        int length;
        int result;
        const char* after;
    } const cases[] = {
        {1, "ab", 2, 0, "ab"},     {1, "a,", 2, 1, "a,"},       {1, "abc", 2, 1, "abc"},   {1, "", 0, 1, ""},
        {3, "a,", 2, 0, "a,"},     {2, "1", 1, 0, "1"},         {2, "2", 1, 1, "2"},       {4, "01", 2, 0, "01"},
        {9, "a", 1, 1, "a"},       {10, "T01", 5, 0, "T01"},    {10, "M1800", 5, 0, "M1800"},
        {10, "X01", 5, 1, "X01"},  {10, "T01", 2, 1, "T01"},    {10, "", 5, 1, ""},
        {11, "abcdef", 3, 0, "abc"}, {28, "ab", 3, 0, "ab"},    {17, "", 0, 0, ""},        {17, "a,", 2, 1, "a,"},
        {19, "abc", 2, 1, "abc"},  {18, "", 3, 0, ""},          {18, "001", 3, 0, "001"},  {25, "002", 3, 1, "002"},
        {20, "01", 3, 1, "01"},    {26, "", 3, 1, ""},          {26, "N01", 3, 0, "N01"},  {0, "x", 1, 1, "x"},
        {13, "x", 1, 1, "x"},      {16, "x", 1, 1, "x"},        {29, "x", 1, 1, "x"},      {-1, "x", 1, 1, "x"},
        {3, nullptr, 1, 1, nullptr},
    };
    for (const Case& c : cases) {
        CValidateField validator;
        CallerText value(c.value);
        EXPECT_EQ(validator.iValidateField(1, value.get(), CONVENTION_AFRAC, c.type, c.length), c.result)
            << "type " << c.type << " on " << (c.value ? c.value : "(null)");
        EXPECT_EQ(value.str(), c.after ? c.after : "(null)") << "type " << c.type;
        // A failure under this convention returns 1 but leaves the error word at 0.
        EXPECT_EQ(validator.iGetError(), 0) << "foreign conventions record nothing";
    }
}

// Rule 0 limits the text to its length and refuses null. Rule 2 rewrites "ff" to "F" in place but
// refuses "123" and "1800" at length 3. Rule 5 passes null.
TEST(Convention2Rules, TextAndTaxFields) {
    struct Case {
        int rule;
        const char* value;
        int length;
        int result;
        const char* after;
    } const cases[] = {
        {0, "abc", 3, 0, "abc"},   {0, "abcd", 3, 1, "abcd"}, {0, nullptr, 3, 1, nullptr}, {2, "ff", 2, 0, "F"},
        {2, "12,50", 5, 0, "12,50"}, {2, "123", 3, 1, "123"}, {2, "1800", 3, 1, "1800"},   {5, nullptr, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        CValidateField validator;
        CallerText value(c.value);
        EXPECT_EQ(validator.iValidateField(1, value.get(), CONVENTION_2, c.rule, c.length), c.result)
            << "rule " << c.rule << " on " << (c.value ? c.value : "(null)");
        EXPECT_EQ(value.str(), c.after ? c.after : "(null)");
    }
    CValidateField validator;
    // Convention 9, which this function does not handle, passes even a null text under
    // RULE_PRESENT.
    EXPECT_EQ(validator.iValidateField(1, nullptr, 9, RULE_PRESENT, 0), 0) << "other conventions pass";
}

// The library convention accepts "F", "fs", "Ns", "TA" and "sb" but refuses "X", "FT", "T1", "TAB"
// and an empty field. Afrac takes M or s with four digits, and T or f with two. Convention 2 folds
// "ff" to "F" and "Nn" to "N" in place and refuses "18.00". Unlike iValidateField, an unknown
// convention, here 7, fails.
TEST(TaxFields, ShapeOfEachConvention) {
    struct Case {
        int convention;
        const char* field;
        int result;
        const char* after;
    } const cases[] = {
        {CONVENTION_ZAVRO, "F", 0, "F"},     {CONVENTION_ZAVRO, "fs", 0, "fs"},  {CONVENTION_ZAVRO, "Ns", 0, "Ns"},
        {CONVENTION_ZAVRO, "TA", 0, "TA"},   {CONVENTION_ZAVRO, "sb", 0, "sb"},  {CONVENTION_ZAVRO, "X", 1, "X"},
        {CONVENTION_ZAVRO, "FT", 1, "FT"},   {CONVENTION_ZAVRO, "T1", 1, "T1"},  {CONVENTION_ZAVRO, "TAB", 1, "TAB"},
        {CONVENTION_ZAVRO, "", 1, ""},       {CONVENTION_AFRAC, "M1800", 0, "M1800"},
        {CONVENTION_AFRAC, "s0700", 0, "s0700"}, {CONVENTION_AFRAC, "T01", 0, "T01"},
        {CONVENTION_AFRAC, "f99", 0, "f99"}, {CONVENTION_AFRAC, "M18", 1, "M18"}, {CONVENTION_AFRAC, "T1", 1, "T1"},
        {CONVENTION_AFRAC, "X01", 1, "X01"}, {CONVENTION_2, "1", 0, "1"}, {CONVENTION_2, "ab", 0, "ab"},
        {CONVENTION_2, "ff", 0, "F"}, {CONVENTION_2, "Nn", 0, "N"},
        {CONVENTION_2, "1800", 0, "1800"}, {CONVENTION_2, "18,00", 0, "18,00"},
        {CONVENTION_2, "18.00", 1, "18.00"}, {CONVENTION_2, "123", 1, "123"},
        {CONVENTION_2, "", 1, ""},    {7, "F", 1, "F"},
    };
    for (const Case& c : cases) {
        CallerText field(c.field);
        EXPECT_EQ(iValidateVatField(field.get(), c.convention), c.result) << c.convention << ": " << c.field;
        EXPECT_EQ(field.str(), c.after) << c.convention << ": " << c.field;
    }
}

// vSetVatTable installs a table shared by later lookups, so the test clears it with null and 0 at
// the end, after which an Afrac lookup fails. Afrac "T00" and "t01" pick the first and second T
// rows, "M0700" finds T2 by its rate 700, and "S0700" finds nothing. Convention 2 takes a
// one-based position, "01" for T1 and "3" for S1, or a rate such as "07,00".
TEST(TaxFields, PositionsLookedUpInTheForeignConventionsTable) {
    const STVATROW rows[] = {
        {"T1", "1800", "0"}, {"T2", "700", "0"}, {"S1", "500", "0"}, {"F", "0", "0"}, {"I", "0", "0"}, {"N", "0", "0"},
    };
    vSetVatTable(rows, sizeof rows / sizeof rows[0]);
    const struct {
        int convention;
        const char* field;
        int result;
        const char* code;
    } cases[] = {
        {CONVENTION_AFRAC, "T00", 0, "T1"},   {CONVENTION_AFRAC, "t01", 0, "T2"},   {CONVENTION_AFRAC, "T02", 1, ""},
        {CONVENTION_AFRAC, "M0700", 0, "T2"}, {CONVENTION_AFRAC, "S0500", 0, "S1"}, {CONVENTION_AFRAC, "S0700", 1, ""},
        {CONVENTION_AFRAC, "F00", 0, "F"},    {CONVENTION_AFRAC, "X00", 1, ""},     {CONVENTION_2, "01", 0, "T1"},
        {CONVENTION_2, "3", 0, "S1"},  {CONVENTION_2, "ff", 0, "F"},  {CONVENTION_2, "ii", 0, "I"},
        {CONVENTION_2, "0700", 0, "T2"}, {CONVENTION_2, "07,00", 0, "T2"},
        {CONVENTION_2, "00", 1, ""},   {CONVENTION_2, "99", 1, ""},   {CONVENTION_ZAVRO, "F", 1, ""},
    };
    for (const auto& c : cases) {
        // Three bytes hold a two-character code and its terminator, and the code reads empty after
        // a failure.
        char code[3] = {};
        EXPECT_EQ(iGetVatPosition(c.convention, u(c.field), code), c.result) << c.convention << ": " << c.field;
        EXPECT_STREQ(code, c.code) << c.convention << ": " << c.field;
    }
    vSetVatTable(nullptr, 0);
    char code[3] = {};
    EXPECT_EQ(iGetVatPosition(CONVENTION_AFRAC, u("T00"), code), 1);
}

// Status bits go to the first byte: 0x4000 to 0x10, 0x0001 or 0x0004 to 0x40, and 0x0002 or 0x0008
// to 0x80. Return codes such as 0x0203 add 0x01 there, so 0xFFFF with 0x0203 gives 0x10 | 0x40 |
// 0x80 | 0x01 = 0xD1. The return code sets the second byte.
TEST(Convention2State, StatusBitsAndReturnCodes) {
    const struct {
        uint16_t status;
        uint16_t returnCode;
        uint8_t first;
        uint8_t second;
    } cases[] = {
        {0x0000, 0x0000, 0x00, 0x00}, {0x4000, 0x0000, 0x10, 0x00}, {0x0001, 0x0000, 0x40, 0x00},
        {0x0004, 0x0000, 0x40, 0x00}, {0x0008, 0x0000, 0x80, 0x00}, {0x4005, 0x0000, 0x50, 0x00},
        {0x0000, 0x0203, 0x01, 0x01}, {0x0000, 0x0204, 0x01, 0x01}, {0x0000, 0x0207, 0x00, 0x81},
        {0x0000, 0x0211, 0x00, 0x81}, {0x0000, 0x0521, 0x00, 0x11}, {0x0000, 0x0910, 0x00, 0x11},
        {0x0000, 0x0803, 0x00, 0x41}, {0x0000, 0x0A12, 0x00, 0x05}, {0x0000, 0x0101, 0x00, 0x01},
        {0x0002, 0x0212, 0x80, 0x01}, {0xFFFF, 0x0203, 0xD1, 0x01},
    };
    for (const auto& c : cases) {
        // Both bytes start as 0xEE, so each case shows that the call writes both, even when the
        // value is zero.
        uint8_t first = 0xEE;
        uint8_t second = 0xEE;
        vSetConv2State(c.status, c.returnCode, &first, &second);
        EXPECT_EQ(first, c.first) << std::hex << c.status << " " << c.returnCode;
        EXPECT_EQ(second, c.second) << std::hex << c.status << " " << c.returnCode;
    }
}

// Dots are dropped and the comma marks decimals. Kind 2 gives "1.234,56" as "123456" and "1" as
// "100", and extra places are cut rather than rounded, so "1,999" gives "199". Text with no number
// gives "0", " 2,5x" still reads 2,5, and an amount too large gives "".
TEST(Convention2Amounts, BecomeWholeNumbersWithoutRoundingLoss) {
    const struct {
        const char* amount;
        int kind;
        const char* out;
    } cases[] = {
        {"1.234,56", 2, "123456"}, {"1.234,56", 3, "1234560"}, {"0,29", 2, "29"},       {"1", 2, "100"},
        {"1,999", 2, "199"},       {"abc", 2, "0"},            {"-1,5", 2, "-150"},     {" 2,5x", 1, "2500"},
        {"99999999999999999999,00", 2, ""},
    };
    for (const auto& c : cases) {
        char out[32] = "junk";
        vConvertConv2ToZavroMedia(c.amount, c.kind, out, sizeof out);
        EXPECT_STREQ(out, c.out) << c.amount << " kind " << c.kind;
    }
    // "100" needs four bytes with its terminator, so the three-byte buffer ends up empty.
    char small[3] = "xx";
    vConvertConv2ToZavroMedia("1", 2, small, sizeof small);
    EXPECT_STREQ(small, "");
}

}  // namespace
