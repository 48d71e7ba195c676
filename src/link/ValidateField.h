// Checks the arguments of the exported functions before they become printer
// commands, with the date and time checks and rewriting the printer commands
// need, the text form of the printer's tax-rate table, and the argument,
// tax-field and error-code rules of the Afrac convention and convention 2 for
// programs written against those.
#pragma once

#include <cstddef>
#include <cstdint>

#include "link/CommandBlocks.h"

// Argument conventions.
enum : int { CONVENTION_ZAVRO = 0, CONVENTION_AFRAC = 1, CONVENTION_2 = 2 };

// Rule bits of the library's own convention, checked from the lowest up.
enum : int {
    RULE_PRESENT = 1,          // not a null pointer
    RULE_DATE = 2,             // a valid date
    RULE_TIME = 4,             // a valid time
    RULE_OPTIONAL_DATE = 8,    // absent, empty or a valid date
    RULE_OPTIONAL_TIME = 16,   // absent, empty or a valid time
    RULE_NOT_EMPTY = 32,       // present and not empty
    RULE_CREATABLE_FILE = 64,  // a file that can be read or created
};

// Failure codes; the error word is code x 256 + argument number.
enum : int {
    VALIDATION_MISSING = 1,
    VALIDATION_BAD_DATE = 2,
    VALIDATION_BAD_TIME = 3,
    VALIDATION_EMPTY = 6,
    VALIDATION_FILE = 8,
};

// Date forms.
enum : int { DATE_DDMMYY = 1, DATE_DDMMYYYY = 2, DATE_DD_MM_YY = 3, DATE_DD_MM_YYYY = 4 };
// Time forms.
enum : int { TIME_HHMMSS = 1, TIME_HH_MM_SS = 2 };
// Room for the longest date form (DD/MM/YYYY) and the longest time form (HH:MM:SS).
constexpr size_t DATE_TEXT_SIZE = 11;
constexpr size_t TIME_TEXT_SIZE = 9;

class CValidateField {
public:
    void vPurge();

    // 0 when the value passes the rule of the convention, 1 when it fails; a
    // failure under the library's convention records its code and the
    // argument number unless an earlier failure is already recorded. The
    // maximum length is not enforced by the library's convention.
    //
    // A date or time that passes is rewritten in the value as DDMMYYYY or
    // HHMMSS. The caller's text is never grown: a DDMMYY date, whose DDMMYYYY
    // form is longer, fails the date rules (code 2) in the five- and
    // six-argument calls. The seven-argument call with a normalForm of at
    // least 9 bytes passes it, leaves the text as the caller wrote it and
    // hands DDMMYYYY back: normalForm receives DDMMYYYY or HHMMSS of the date
    // or time that passed (empty for an absent or empty optional one).
    int iValidateField(int field, unsigned char* value, int convention, int rule, int maxLength);
    int iValidateField(int field, unsigned char* value, int convention, int rule, int maxLength, int* unused);
    int iValidateField(int field, unsigned char* value, int convention, int rule, int maxLength, char* normalForm,
                       size_t normalFormSize);

    int iGetError() const { return iErrorCode * 256 + iFieldNumber; }
    int iGetErrorCode() const { return iErrorCode; }
    int iGetFieldError() const { return iFieldNumber; }

    // The library's convention (the rule bits above).
    int iValidateZavroField(int field, unsigned char* value, int rule, int maxLength, int* unused);
    // Afrac convention: rule is the Afrac field type; records nothing. Types
    // 11, 12, 27 and 28 cut the value to length characters in place.
    int iValidateAfracField(unsigned char* value, int rule, int length);
    // Convention 2: rule 0 present and at most length characters; rule
    // 2 the same and a convention-2 tax field; records nothing.
    int iValidateConv2Field(unsigned char* value, int rule, int length);

private:
    int iCheckZavroRules(int field, unsigned char* value, int rule, char* normalForm, size_t normalFormSize);

    int iErrorCode = 0;
    int iFieldNumber = 0;
};

// ---- Dates and times ----

// 0 when the text is a valid date (DDMMYY, DDMMYYYY, DD/MM/YY or DD/MM/YYYY;
// two-digit years are 20YY) and its kind; else 1.
int iCheckDateField(const unsigned char* text, int* kind);
// 0 when the text is a valid time (HHMMSS or HH:MM:SS) and its kind; else 1.
int iCheckTimeField(const unsigned char* text, int* kind);
// 0 when the text is a valid date, rewritten in place in the asked kind when
// that differs from the text's. 1 for an invalid or absent date, an asked
// kind that is not 1 to 4 (a date already of the asked kind passes), or an
// asked form longer than the text (DDMMYY as DDMMYYYY or DD/MM/YY, ...):
// the caller's text is never grown, and is left as it was.
int iConvertDate(unsigned char* text, int kind);
// The same, writing the date in the asked kind into output (the text stays
// as it was); 1 also when output has fewer than size bytes for it. Callers
// that need a form longer than their text use this one.
int iConvertDate(const unsigned char* text, int kind, char* output, size_t size);
// 0 when the text is a valid time. A kind other than the text's asks for the
// other form (HH:MM:SS for an HHMMSS text, HHMMSS for an HH:MM:SS text),
// written in place. 1 when invalid or when the form is longer than the text
// (HHMMSS as HH:MM:SS), which is then left as it was.
int iConvertTime(unsigned char* text, int kind);
int iConvertTime(const unsigned char* text, int kind, char* output, size_t size);
// 1 for a leap year (divisible by 4, and not by 100 unless by 400), else 0.
int iAnoBissexto(unsigned int year);
// Days of the month (given as decimal text, 1 to 12) in the year (decimal
// text); 0 for another month.
int iMonthDays(const unsigned char* month, const unsigned char* year);

// ---- Tax-rate table ----

constexpr size_t VAT_REPLY_HEADER = 6;
// One row of the library's text form: code (2), rate (4), total (17).
constexpr size_t VAT_TEXT_ROW = 23;

// Writes the rows of a tax-rate reply block of replySize bytes (up to the
// first row with an empty code) as text. Convention 0: per row the code
// ("%2.2s"), the rate ("%04d") and the total left-padded with "0" to 17
// characters; 0, or 1 when a row has no room in the output or does not fit
// its 23 characters. Convention 1: per row of code F, I, N, S or T, that
// letter, a two-digit counter per letter and (flag 0) the rate as four
// digits or (flag 1) the total as fifteen digits; result 1. Convention 2
// writes nothing; result 1.
int iConvertVat(const void* reply, size_t replySize, char* output, size_t outputSize, int convention, int flag);
int iConvertZavroVat(const STVATROW* rows, size_t rowCount, char* output, size_t outputSize);
int iConvertAfracVat(const STVATROW* rows, size_t rowCount, char* output, size_t outputSize, int flag);
int iConvertConv2Vat(char* output, size_t outputSize);

// Tax-field shape of each convention; 0 when the field passes, else 1.
int iValidateVatField(unsigned char* field, int convention);
// F, I or N alone or followed by S; or S or T followed by a letter (either case).
int iValidateZavroVatField(const unsigned char* field);
// M or S and four digits; or T, F, I or N and two digits (either case).
int iValidateAfracVatField(const unsigned char* field);
// One digit; two characters ("FF", "II", "NN" in either case become "F",
// "I", "N" in place); four digits; or "##,##".
int iValidateConv2VatField(unsigned char* field);

// The rows the foreign conventions look tax fields up in; the library's own
// operations never fill it.
void vSetVatTable(const STVATROW* rows, size_t rowCount);
// Turns a tax field of convention 1 or 2 into the two-character code of its
// row in that table: 0 and the code (3 bytes with the terminator), else 1.
//   Afrac: "Tnn", "Fnn", "Inn", "Nnn" the nn-th row (from 00) of that letter;
//          "Mdddd" the first T row, "Sdddd" the first S row, of rate dddd.
//   Convention 2: one or two digits the n-th T or S row (from 01); "FF", "II",
//          "NN" or another two-character code the row of that code; "dddd"
//          or "dd,dd" the first T row of that rate.
int iGetVatPosition(int convention, const unsigned char* field, char* code);
int iGetAfracVatPosition(const unsigned char* field, char* code);
int iGetConv2VatPosition(const unsigned char* field, char* code);

// ---- Return codes of the foreign conventions ----

// Convention 2: the convention-2 error number of a printer return code, 0 when
// unknown; any other convention: 0.
int iGetErrorCode(int convention, uint16_t returnCode);
int iGetAfracErrorCode(uint16_t returnCode);
int iGetConv2ErrorCode(uint16_t returnCode);
// The two convention-2 status bytes of a printer status word and return code.
void vSetConv2State(uint16_t printerStatus, uint16_t returnCode, uint8_t* first, uint8_t* second);
// Turns a convention-2 amount ("1.234,56") into the library's whole number: the
// amount times 100 (kind 2) or 1000 (any other kind), further decimals cut,
// computed in decimal so that no cent is lost to rounding. Text after the
// number is ignored (no number reads as 0); output is left empty when the
// result has no room in size bytes or passes 64 bits.
void vConvertConv2ToZavroMedia(const char* amount, int kind, char* output, size_t size);
