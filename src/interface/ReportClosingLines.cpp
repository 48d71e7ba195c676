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

// A label shown only before a value that is there.
const char* pszLabelOf(const char* value, const char* label) { return value[0] != '\0' ? label : ""; }

}  // namespace

const char* pszTextAt(const unsigned char* text, size_t at) {
    const char* s = reinterpret_cast<const char*>(text);
    return at <= std::strlen(s) ? s + at : "";
}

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

STECFSTORE stSplitECFStore(const char* numbers) {
    STECFSTORE split;
    const size_t length = std::strlen(numbers);
    std::snprintf(split.szECF, sizeof split.szECF, "%.3s", numbers);
    std::snprintf(split.szStore, sizeof split.szStore, "%.4s", length > 3 ? numbers + 3 : "");
    vTrimNonAlfaNum(split.szECF);
    vTrimNonAlfaNum(split.szStore);
    return split;
}

void vFormatPrinterLines(const STPRINTERLINES& l, char* out, size_t size) {
    const char* ecf = l.stNumbers.szECF;
    const char* store = l.stNumbers.szStore;
    std::snprintf(out, size, PRINTER_LINES_FORMAT, MAKER, l.pszModel, l.pszFirmwareVersion, pszLabelOf(ecf, "ECF:"),
                  ecf, pszLabelOf(store, "LJ:"), store, pszLabelOf(l.pszOperator, "\nOPR:"), l.pszOperator,
                  l.pszCodedGrandTotal, l.pszDay, l.pszMonth, l.pszYear, l.pszHour, l.pszMinute, l.pszSecond,
                  l.pszSerial);
}

}  // namespace closinglines
