// The records of the Sintegra file (Convênio ICMS 57/95): one line of 126
// characters and CR LF per record. Texts are left-aligned and blank-padded,
// numbers zero-padded, every field cut to its width; control characters in
// texts are written as blanks so that no text can break a line.
#pragma once

#include <cstddef>

#include "writers/FixedWidthLine.h"

namespace sintegra {

constexpr size_t RECORD_WIDTH = 126;
// Pairs of record type and count that one record 90 holds.
constexpr size_t PAIRS_PER_TOTAL_LINE = 9;

// The printer and its owner, as the fiscal-day opening gives them.
struct EcfIdentity {
    char szSerial[21];
    char szNumber[4];  // the ECF's sequence number in the store
    char szCNPJ[15];
    char szIE[15];
};

// The establishment block of records 10 and 11; dates as DDMMYYYY.
struct Establishment {
    char szName[36];
    char szStreet[35];
    char szNumber[6];
    char szComplement[23];
    char szDistrict[16];
    char szCity[31];
    char szUF[3];
    char szCEP[9];
    char szFax[11];
    char szPhone[13];
    char szContact[29];
    char szFirstDate[9];
    char szLastDate[9];
};

// A record type with the number of its records in the file.
struct TypeCount {
    const char* type;  // two characters: "60", "75" ...
    long long count;
};

void vFormat10(FixedWidthLine& line, const EcfIdentity& ecf, const Establishment& place);
void vFormat11(FixedWidthLine& line, const Establishment& place);
// Dates are YYYYMMDD texts.
void vFormat60M(FixedWidthLine& line, const char* date, const EcfIdentity& ecf, int cooFirst, int cooLast, int crz,
                int cro, long long grossSales, long long grandTotal);
void vFormat60A(FixedWidthLine& line, const char* date, const char* serial, const char* rate, long long value);
void vFormat60D(FixedWidthLine& line, const char* date, const char* serial, const char* code, long long quantity,
                long long value, long long base, const char* rate, long long tax);
void vFormat60I(FixedWidthLine& line, const char* date, const char* serial, int coo, int item, const char* code,
                long long quantity, long long value, long long base, const char* rate, long long tax);
// month: MMYYYY.
void vFormat60R(FixedWidthLine& line, const char* month, const char* code, long long quantity, long long value,
                long long base, const char* rate);
// The ICMS rate is the rate text read as a number (0 for a letter code).
void vFormat75(FixedWidthLine& line, const char* firstDate, const char* lastDate, const char* code,
               const char* description, const char* unit, const char* rate, long long substitutionBase);

// How many 90 lines carry the given number of totalled types and the "99" pair.
int iTotalLineCount(size_t types);
// The 90 lines closing a file that holds `records` records before them: one
// pair per type given (in the order given), then the "99" pair counting every
// record of the file, the 90 lines included; nine pairs a line, each line
// ending with the number of 90 lines. write(line) takes each line.
template <class Write>
void vFormatTotals(const EcfIdentity& ecf, const TypeCount* types, size_t typeCount, long long records, Write write);

// One 90 line of the pairs given (at most nine).
void vFormat90(FixedWidthLine& line, const EcfIdentity& ecf, const TypeCount* pairs, size_t n, int lineCount);

template <class Write>
void vFormatTotals(const EcfIdentity& ecf, const TypeCount* types, size_t typeCount, long long records, Write write) {
    const int lineCount = iTotalLineCount(typeCount);
    const TypeCount all = {"99", records + lineCount};
    TypeCount pairs[PAIRS_PER_TOTAL_LINE];
    size_t n = 0;
    for (size_t i = 0; i <= typeCount; ++i) {
        pairs[n++] = i < typeCount ? types[i] : all;
        if (n == PAIRS_PER_TOTAL_LINE || i == typeCount) {
            FixedWidthLine line;
            vFormat90(line, ecf, pairs, n, lineCount);
            write(line);
            n = 0;
        }
    }
}

}  // namespace sintegra
