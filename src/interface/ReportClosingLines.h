// The closing lines the library writes itself after a report text on the
// firmware build that leaves them out (the fiscal-memory reading, the saved X
// report): the lines that identify the printer (maker and model, firmware
// version, ECF and store numbers, operator, the grand total coded with the
// printer's code word, clock and serial number), from facts read from the
// printer.
#pragma once

#include <cstddef>

#include "interface/ZavroInterface.h"

namespace closinglines {

// The printer's text from a place on (counting from 0); empty past its end.
const char* pszTextAt(const unsigned char* text, size_t at);

// What the identifying lines show, read from the printer in this order: the
// printer data, the operator, the clock (DDMMYYYYHHMMSS), the ECF and store
// numbers, the grand total and its code word.
struct STIDENTITY {
    unsigned char szData[PRINTER_DATA_SIZE] = "";
    unsigned char szOperator[OPERATOR_SIZE] = "";
    unsigned char szClock[CLOCK_TEXT_SIZE] = "";
    unsigned char szStore[ECF_STORE_NUMBER_SIZE] = "";
    unsigned char szGrandTotal[GRAND_TOTAL_SIZE] = "";
    unsigned char szCode[GT_CODE_SIZE] = "";
};
// False at the first query that fails.
bool bReadIdentity(CZavroInterface& zavro, STIDENTITY& identity);

// The four identifying lines, without a line feed after the last ("BR"),
// into out (size bytes, always terminated): the grand total with each digit
// d replaced by character d of the code word, and the ECF number (the first
// 3 characters of the ECF and store numbers) and the store number (the next
// 4) without the characters that are not letters or digits.
void vFormatIdentityLines(const STIDENTITY& identity, char* out, size_t size);

}  // namespace closinglines
