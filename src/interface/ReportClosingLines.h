// The closing lines the library writes itself after a report text on the
// firmware build that leaves them out (the fiscal-memory reading, the saved X
// report): the grand total coded with the printer's code word, and the lines
// that identify the printer (maker and model, firmware version, ECF and store
// numbers, operator, clock and serial number).
#pragma once

#include <cstddef>

namespace closinglines {

// The printer's text from a place on (counting from 0); empty past its end.
const char* pszTextAt(const unsigned char* text, size_t at);

// The grand total with each digit d replaced by character d of the code word
// (a digit the word has no character for, and any other character, stays).
void vCodeGrandTotal(const char* total, const char* code, char* out, size_t size);

// The ECF number (the first 3 characters of the ECF and store numbers) and
// the store number (the next 4), each without the characters that are not
// letters or digits.
struct STECFSTORE {
    char szECF[4] = "";
    char szStore[5] = "";
};
STECFSTORE stSplitECFStore(const char* numbers);

// What the identifying lines show. The clock fields are texts of which the
// lines take 2 (4 for the year) characters.
struct STPRINTERLINES {
    const char* pszModel;
    const char* pszFirmwareVersion;
    STECFSTORE stNumbers;
    const char* pszOperator;
    const char* pszCodedGrandTotal;
    const char* pszDay;
    const char* pszMonth;
    const char* pszYear;
    const char* pszHour;
    const char* pszMinute;
    const char* pszSecond;
    const char* pszSerial;
};

// The four identifying lines, without a line feed after the last ("BR"),
// into out (size bytes, always terminated).
void vFormatPrinterLines(const STPRINTERLINES& lines, char* out, size_t size);

}  // namespace closinglines
