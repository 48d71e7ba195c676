// The closing lines of a report text that its firmware leaves out.
#include "interface/ReportClosingLines.h"

#include <cstdio>
#include <cstring>

#include "link/utils.h"

namespace closinglines {

namespace {

constexpr size_t CODE_WORD_CHARS = 10;
constexpr char MAKER[] = "ZAVRO";

constexpr char PRINTER_LINES_FORMAT[] =
    "%-20.20s                %20.20s\n"
    "ECF-IF VERS\xC3"
    "O:%8.8s %s%s                   %s%s%s%s\n"
    "%s                   %2.2s/%2.2s/%4.4s %2.2s:%2.2s:%2.2s\n"
    "FAB:%20.20s                              BR";

// Places in the printer data (fields of 20, the firmware version in 8) and
// in the clock (DDMMYYYYHHMMSS), counting from 0.
constexpr size_t SERIAL_AT = 0;
constexpr size_t MODEL_AT = 60;
constexpr size_t VERSION_AT = 100;
constexpr size_t DAY_AT = 0;
constexpr size_t MONTH_AT = 2;
constexpr size_t YEAR_AT = 4;
constexpr size_t HOUR_AT = 8;
constexpr size_t MINUTE_AT = 10;
constexpr size_t SECOND_AT = 12;

const char* pszText(const unsigned char* text) { return reinterpret_cast<const char*>(text); }

// A label shown only before a value that is there.
const char* pszLabelOf(const char* value, const char* label) { return value[0] != '\0' ? label : ""; }

// The grand total with each digit d replaced by character d of the code word
// (a digit the word has no character for, and any other character, stays).
void vCodeGrandTotal(const char* total, const char* code, char* out, size_t size) {
    const size_t codeLength = strnlen(code, CODE_WORD_CHARS);
    size_t i = 0;
    for (; total[i] != '\0' && i + 1 < size; ++i) {
        const bool digit = total[i] >= '0' && total[i] <= '9';
        const size_t d = digit ? static_cast<size_t>(total[i] - '0') : 0;
        out[i] = digit && d < codeLength ? code[d] : total[i];
    }
    out[i] = '\0';
}

// The ECF number and the store number, letters and digits only.
struct STECFSTORE {
    char szECF[4] = "";
    char szStore[5] = "";
};

STECFSTORE stSplitECFStore(const char* numbers) {
    STECFSTORE split;
    const size_t length = std::strlen(numbers);
    std::snprintf(split.szECF, sizeof split.szECF, "%.3s", numbers);
    std::snprintf(split.szStore, sizeof split.szStore, "%.4s", length > 3 ? numbers + 3 : "");
    vTrimNonAlfaNum(split.szECF);
    vTrimNonAlfaNum(split.szStore);
    return split;
}

}  // namespace

const char* pszTextAt(const unsigned char* text, size_t at) {
    const char* s = pszText(text);
    return at <= std::strlen(s) ? s + at : "";
}

bool bReadIdentity(CZavroInterface& z, STIDENTITY& f) {
    return z.dwGetPrinterData(f.szData) == 0 && z.dwGetOperator(f.szOperator) == 0 &&
           z.dwGetRealTimeClock(f.szClock) == 0 && z.dwGetECFStoreNumber(f.szStore) == 0 &&
           z.dwGetGrandTotal(f.szGrandTotal) == 0 && z.dwGetGTCode(f.szCode) == 0;
}

void vFormatIdentityLines(const STIDENTITY& f, char* out, size_t size) {
    char coded[GRAND_TOTAL_SIZE];
    vCodeGrandTotal(pszText(f.szGrandTotal), pszText(f.szCode), coded, sizeof coded);
    const STECFSTORE numbers = stSplitECFStore(pszText(f.szStore));
    const char* op = pszText(f.szOperator);
    std::snprintf(out, size, PRINTER_LINES_FORMAT, MAKER, pszTextAt(f.szData, MODEL_AT),
                  pszTextAt(f.szData, VERSION_AT), pszLabelOf(numbers.szECF, "ECF:"), numbers.szECF,
                  pszLabelOf(numbers.szStore, "LJ:"), numbers.szStore, pszLabelOf(op, "\nOPR:"), op, coded,
                  pszTextAt(f.szClock, DAY_AT), pszTextAt(f.szClock, MONTH_AT), pszTextAt(f.szClock, YEAR_AT),
                  pszTextAt(f.szClock, HOUR_AT), pszTextAt(f.szClock, MINUTE_AT), pszTextAt(f.szClock, SECOND_AT),
                  pszTextAt(f.szData, SERIAL_AT));
}

}  // namespace closinglines
