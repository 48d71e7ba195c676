// The last Z report's data: the record filled around the Z report, the file
// "LReductionData.dat" of the printer folder that keeps it until the next
// one, and the same fixed-width text rebuilt from the printer's journal
// totals when that file is not this Z report's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zavrofiscal.h"

namespace lastreduction {

// The file in the printer folder.
constexpr char FILE_NAME[] = "LReductionData.dat";
// The data as the caller gets it, and the file: the data followed by the
// printer's serial number (20 characters).
constexpr size_t DATA_CHARS = ZAVRO_LAST_REDUCTION_WIDTH;
constexpr size_t SERIAL_CHARS = 20;
constexpr size_t FILE_CHARS = DATA_CHARS + SERIAL_CHARS;
// Places in the text (counting from 0): the CRZ and the serial number.
constexpr size_t CRZ_AT = 26;
constexpr size_t COUNTER_CHARS = 6;
constexpr size_t SERIAL_AT = DATA_CHARS;

// Rows of the tax rates: the rates of the table, then the six pseudo rates
// (F, I, N, FS, IS, NS); the non-fiscal totalizers.
constexpr int RATE_ROWS = 24;
constexpr int PSEUDO_RATE_ROWS = 6;
constexpr int NONFISCAL_ROWS = 20;

struct STRATEROW {
    char szName[6];
    char szAmount[18];
};

struct STNONFISCALROW {
    uint8_t uchUsed;
    char szCounter[5];
    char szName[16];
    char szAmount[14];
};

// The record: zero-filled before use; every text keeps its last byte zero.
struct ST_LAST_REDUCTION {
    char szJournalDate[9];    // DDMMYYYY of the journal data
    char szZDate[9];          // DDMMYYYY of the Z report
    char szZTime[7];          // HHMMSS
    char szJournalNumber[7];
    char szCOO[7];            // the counters read before the Z report, plus 1
    char szCRZ[7];
    char szCRO[7];
    char szGNF[7];
    char szCDC[7];
    char szCounter6[7];
    char szGRG[7];
    char szCCF[7];
    char szCounter9[7];
    char szCounter10[7];
    char szCounter12[7];
    char szGrandTotal[19];
    char aszVoids[3][18];
    char aszDiscounts[3][18];
    char aszIncreases[3][18];
    int32_t iRateCount;       // rows of the tax-rate text minus the six pseudo rates
    STRATEROW astRates[RATE_ROWS];
    STNONFISCALROW astNonFiscal[NONFISCAL_ROWS];
};

// The record's counters from the counters text (fourteen of 6 digits): COO
// and CRZ plus one, the others as they are.
void vSetCounters(ST_LAST_REDUCTION& record, const char* counters);

// The rate rows from the tax-rate text (rows of 23 characters: code, rate
// of 4 digits, total of 17 digits). A row begins at a T, S, F, I or N; T and
// S rows are named by their letter and rate, the others by their first five
// characters. Every other character blanks the next row and is skipped. The
// rows after those found are blanked. An empty text blanks every row.
void vSetRates(ST_LAST_REDUCTION& record, const char* vatText);

// The non-fiscal totalizers from their table text (entries of 34
// characters: index 2, name 15, amount 13, counter 4); an entry that is
// missing or whose name begins with a blank is kept unused.
void vSetNonFiscalTotalizers(ST_LAST_REDUCTION& record, const char* table);

// The file's text (FILE_CHARS characters and a terminator) of a complete
// record and the printer's serial number. Each field takes its width: cut,
// or filled with blanks after a shorter text.
void vFormatFile(const ST_LAST_REDUCTION& record, const char* serial, char (&out)[FILE_CHARS + 1]);

// What a file's text (length characters) is worth for the printer whose
// serial number (20 characters) and current CRZ are given: a text longer
// than the data whose serial number differs belongs to another printer; a
// text whose CRZ field is six digits of the current CRZ is this Z report's.
bool bIsCurrentFile(const char* text, size_t length, const char* serial, int currentCRZ);

// The data rebuilt from the printer's journal totals of the current CRZ
// (DATA_CHARS characters and a terminator): the answers of the totals by
// 'T' and by 'S' as the journal-total query writes them (the 'S' answer null
// when it could not be read) and the current CRZ (6 digits). Fields the
// totals do not carry are question marks.
void vFormatRebuilt(const char* totalsT, const char* totalsS, const char* currentCRZ, char (&out)[DATA_CHARS + 1]);

}  // namespace lastreduction
