// Formats of the Sintegra records 10, 11, 60M, 60A, 60D, 60I, 60R, 75 and 90.
#include "writers/SintegraLines.h"

#include <cstring>

#include "writers/RegisterText.h"

using regtext::llReadNumber;

namespace sintegra {

namespace {

constexpr char MODEL_CODE[] = "2D";  // the fiscal coupon of an ECF
constexpr char STRUCTURE_NATURE_PURPOSE[] = "331";
constexpr size_t LONGEST_TEXT = RECORD_WIDTH;

bool bIsControl(unsigned char ch) { return ch < 0x20 || ch == 0x7F; }

// A text field; a control character is written as a blank.
void vText(FixedWidthLine& line, const char* text, size_t width) {
    char printable[LONGEST_TEXT + 1];
    const size_t n = text == nullptr ? 0 : strnlen(text, width < LONGEST_TEXT ? width : LONGEST_TEXT);
    for (size_t i = 0; i < n; ++i) printable[i] = bIsControl(static_cast<unsigned char>(text[i])) ? ' ' : text[i];
    printable[n] = '\0';
    line.vText(printable, width);
}

// A number given as text, read the way atoll reads it.
void vNumberText(FixedWidthLine& line, const char* text, size_t width) { line.vNumber(llReadNumber(text), width); }

// The part [from, from + n) of a text, or what of it there is.
void vAppendPart(char* out, const char* text, size_t from, size_t n) {
    const size_t length = strnlen(text, from + n);
    if (length > from) std::strncat(out, text + from, length - from);
}

// A date stored as DDMMYYYY, written as the number YYYYMMDD.
void vDayMonthYearDate(FixedWidthLine& line, const char* date) {
    char yearFirst[9] = {};
    vAppendPart(yearFirst, date, 4, 4);
    vAppendPart(yearFirst, date, 2, 2);
    vAppendPart(yearFirst, date, 0, 2);
    vNumberText(line, yearFirst, 8);
}

void vStart60(FixedWidthLine& line, const char* subtype, const char* date, const char* serial) {
    line.vStart(subtype);
    vText(line, date, 8);
    vText(line, serial, 20);
}

}  // namespace

void vFormat10(FixedWidthLine& line, const EcfIdentity& ecf, const Establishment& place) {
    line.vStart("10");
    vNumberText(line, ecf.szCNPJ, 14);
    vText(line, ecf.szIE, 14);
    vText(line, place.szName, 35);
    vText(line, place.szCity, 30);
    vText(line, place.szUF, 2);
    vNumberText(line, place.szFax, 10);
    vDayMonthYearDate(line, place.szFirstDate);
    vDayMonthYearDate(line, place.szLastDate);
    line.vText(STRUCTURE_NATURE_PURPOSE, 3);
    line.vEnd();
}

void vFormat11(FixedWidthLine& line, const Establishment& place) {
    line.vStart("11");
    vText(line, place.szStreet, 34);
    vNumberText(line, place.szNumber, 5);
    vText(line, place.szComplement, 22);
    vText(line, place.szDistrict, 15);
    vNumberText(line, place.szCEP, 8);
    vText(line, place.szContact, 28);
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
    vText(line, rate, 4);
    line.vNumber(value, 12);
    line.vBlanks(79);
    line.vEnd();
}

void vFormat60D(FixedWidthLine& line, const char* date, const char* serial, const char* code, long long quantity,
                long long value, long long base, const char* rate, long long tax) {
    vStart60(line, "60D", date, serial);
    vText(line, code, 14);
    line.vNumber(quantity, 13);
    line.vNumber(value, 16);
    line.vNumber(base, 16);
    vText(line, rate, 4);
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
    vText(line, code, 14);
    line.vNumber(quantity, 13);
    line.vNumber(value, 13);
    line.vNumber(base, 12);
    vText(line, rate, 4);
    line.vNumber(tax, 12);
    line.vBlanks(16);
    line.vEnd();
}

void vFormat60R(FixedWidthLine& line, const char* month, const char* code, long long quantity, long long value,
                long long base, const char* rate) {
    line.vStart("60R");
    vText(line, month, 6);
    vText(line, code, 14);
    line.vNumber(quantity, 13);
    line.vNumber(value, 16);
    line.vNumber(base, 16);
    vText(line, rate, 4);
    line.vBlanks(54);
    line.vEnd();
}

void vFormat75(FixedWidthLine& line, const char* firstDate, const char* lastDate, const char* code,
               const char* description, const char* unit, const char* rate, long long substitutionBase) {
    line.vStart("75");
    vText(line, firstDate, 8);
    vText(line, lastDate, 8);
    vText(line, code, 14);
    line.vBlanks(8);  // no NCM code
    while (description != nullptr && *description == ' ') ++description;
    vText(line, description, 53);
    vText(line, unit, 6);
    line.vNumber(0, 5);  // IPI rate
    vNumberText(line, rate, 4);
    line.vNumber(0, 5);  // base reduction
    line.vNumber(substitutionBase, 13);
    line.vEnd();
}

int iTotalLineCount(size_t types) {
    return static_cast<int>((types + 1 + PAIRS_PER_TOTAL_LINE - 1) / PAIRS_PER_TOTAL_LINE);
}

void vFormat90(FixedWidthLine& line, const EcfIdentity& ecf, const TypeCount* pairs, size_t n, int lineCount) {
    line.vStart("90");
    vNumberText(line, ecf.szCNPJ, 14);
    vText(line, ecf.szIE, 14);
    for (size_t i = 0; i < n && i < PAIRS_PER_TOTAL_LINE; ++i) {
        line.vText(pairs[i].type, 2);
        line.vNumber(pairs[i].count, 8);
    }
    line.vBlanks(RECORD_WIDTH - 1 - line.uSize());
    line.vNumber(lineCount, 1);
    line.vEnd();
}

}  // namespace sintegra
