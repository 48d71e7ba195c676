// Formats of the Sintegra records 10, 11, 60M, 60A, 60D, 60I, 60R, 75 and 90.
#include "writers/SintegraLines.h"

#include <cstring>

#include "writers/RegisterText.h"

using regtext::llReadNumber;

namespace sintegra {

namespace {

constexpr char MODEL_CODE[] = "2D";  // the fiscal coupon of an ECF
// Written verbatim as the last field of record 10.
constexpr char STRUCTURE_NATURE_PURPOSE[] = "331";

// A number given as text, read the way atoll reads it.
void vNumberText(FixedWidthLine& line, const char* text, size_t width) { line.vNumber(llReadNumber(text), width); }

// The part [from, from + n) of a text, or what of it there is.
void vAppendPart(char* out, const char* text, size_t from, size_t n) {
    // strnlen stops at from + n, so no more of the text is read than the part needs; a text
    // shorter than from appends nothing.
    const size_t length = strnlen(text, from + n);
    if (length > from) std::strncat(out, text + from, length - from);
}

// A date stored as DDMMYYYY, written as the number YYYYMMDD.
void vDayMonthYearDate(FixedWidthLine& line, const char* date) {
    // Zeroed so strncat starts on an empty string; the three parts fill at most 8 characters plus
    // the terminator. A text "abcdefgh" becomes "efghcdab"; a shorter text gives only the parts it
    // reaches.
    char yearFirst[9] = {};
    vAppendPart(yearFirst, date, 4, 4);
    vAppendPart(yearFirst, date, 2, 2);
    vAppendPart(yearFirst, date, 0, 2);
    // The text is read like atoll, so an empty date is written as 00000000 and any non-digit ends
    // the number.
    vNumberText(line, yearFirst, 8);
}

// Type, date and 20-character serial open each 60M, 60A, 60D and 60I line; the remaining fields
// and blanks of each bring it to 126 characters (60M: 31 + 3 + 2 + 3 × 6 + 3 + 2 × 16 + 37).
void vStart60(FixedWidthLine& line, const char* subtype, const char* date, const char* serial) {
    line.vStart(subtype);
    line.vText(date, 8);
    line.vText(serial, 20);
}

}  // namespace

void vFormat10(FixedWidthLine& line, const EcfIdentity& ecf, const Establishment& place) {
    line.vStart("10");
    // Read as a number, so a CNPJ holding punctuation is cut at its first non-digit ("12.345"
    // reads as 12).
    vNumberText(line, ecf.szCNPJ, 14);
    line.vText(ecf.szIE, 14);
    line.vText(place.szName, 35);
    line.vText(place.szCity, 30);
    line.vText(place.szUF, 2);
    vNumberText(line, place.szFax, 10);
    vDayMonthYearDate(line, place.szFirstDate);
    vDayMonthYearDate(line, place.szLastDate);
    line.vText(STRUCTURE_NATURE_PURPOSE, 3);
    line.vEnd();
}

void vFormat11(FixedWidthLine& line, const Establishment& place) {
    line.vStart("11");
    line.vText(place.szStreet, 34);
    vNumberText(line, place.szNumber, 5);
    line.vText(place.szComplement, 22);
    line.vText(place.szDistrict, 15);
    vNumberText(line, place.szCEP, 8);
    line.vText(place.szContact, 28);
    vNumberText(line, place.szPhone, 12);
    line.vEnd();
}

void vFormat60M(FixedWidthLine& line, const char* date, const EcfIdentity& ecf, int cooFirst, int cooLast, int crz,
                int cro, long long grossSales, long long grandTotal) {
    vStart60(line, "60M", date, ecf.szSerial);
    vNumberText(line, ecf.szNumber, 3);
    line.vText(MODEL_CODE, 2);
    line.vNumber(cooFirst, 6);
    line.vNumber(cooLast, 6);
    line.vNumber(crz, 6);
    line.vNumber(cro, 3);
    line.vNumber(grossSales, 16);
    line.vNumber(grandTotal, 16);
    line.vBlanks(37);
    line.vEnd();
}

void vFormat60A(FixedWidthLine& line, const char* date, const char* serial, const char* rate, long long value) {
    vStart60(line, "60A", date, serial);
    line.vText(rate, 4);
    line.vNumber(value, 12);
    line.vBlanks(79);
    line.vEnd();
}

void vFormat60D(FixedWidthLine& line, const char* date, const char* serial, const char* code, long long quantity,
                long long value, long long base, const char* rate, long long tax) {
    vStart60(line, "60D", date, serial);
    line.vText(code, 14);
    line.vNumber(quantity, 13);
    line.vNumber(value, 16);
    line.vNumber(base, 16);
    line.vText(rate, 4);
    line.vNumber(tax, 13);
    line.vBlanks(19);
    line.vEnd();
}

void vFormat60I(FixedWidthLine& line, const char* date, const char* serial, int coo, int item, const char* code,
                long long quantity, long long value, long long base, const char* rate, long long tax) {
    vStart60(line, "60I", date, serial);
    line.vText(MODEL_CODE, 2);
    line.vNumber(coo, 6);
    line.vNumber(item, 3);
    line.vText(code, 14);
    line.vNumber(quantity, 13);
    line.vNumber(value, 13);
    line.vNumber(base, 12);
    line.vText(rate, 4);
    line.vNumber(tax, 12);
    line.vBlanks(16);
    line.vEnd();
}

void vFormat60R(FixedWidthLine& line, const char* month, const char* code, long long quantity, long long value,
                long long base, const char* rate) {
    line.vStart("60R");
    line.vText(month, 6);
    line.vText(code, 14);
    line.vNumber(quantity, 13);
    line.vNumber(value, 16);
    line.vNumber(base, 16);
    line.vText(rate, 4);
    line.vBlanks(54);
    line.vEnd();
}

void vFormat75(FixedWidthLine& line, const char* firstDate, const char* lastDate, const char* code,
               const char* description, const char* unit, const char* rate, long long substitutionBase) {
    line.vStart("75");
    line.vText(firstDate, 8);
    line.vText(lastDate, 8);
    line.vText(code, 14);
    line.vBlanks(8);  // no NCM code
    while (description != nullptr && *description == ' ') ++description;
    line.vText(description, 53);
    line.vText(unit, 6);
    line.vNumber(0, 5);  // IPI rate
    // Only the digits at the rate's start count: a letter code such as "F" is written as 0000.
    vNumberText(line, rate, 4);
    line.vNumber(0, 5);  // base reduction
    line.vNumber(substitutionBase, 13);
    line.vEnd();
}

int iTotalLineCount(size_t types) {
    // Ceiling of (types + 1) / 9, the +1 being the "99" pair: 8 types give 1 line, 9 types give 2.
    return static_cast<int>((types + 1 + PAIRS_PER_TOTAL_LINE - 1) / PAIRS_PER_TOTAL_LINE);
}

void vFormat90(FixedWidthLine& line, const EcfIdentity& ecf, const TypeCount* pairs, size_t n, int lineCount) {
    line.vStart("90");
    vNumberText(line, ecf.szCNPJ, 14);
    line.vText(ecf.szIE, 14);
    // After 2 + 14 + 14 = 30 characters, each pair takes 10, so nine pairs reach 120.
    for (size_t i = 0; i < n && i < PAIRS_PER_TOTAL_LINE; ++i) {
        line.vText(pairs[i].type, 2);
        line.vNumber(pairs[i].count, 8);
    }
    // Pads to column 125 whatever the pair count: with 3 pairs, 60 characters are followed by 65
    // blanks, and the count takes column 126.
    line.vBlanks(RECORD_WIDTH - 1 - line.uSize());
    line.vNumber(lineCount, 1);
    line.vEnd();
}

}  // namespace sintegra
