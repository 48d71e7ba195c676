// The X report (Leitura X): printed and recorded in the day journal, with
// the segmented journal file kept in step; or its text saved into a file,
// to which the library adds its own closing lines on the firmware build
// that leaves them out.
#include <cstdio>
#include <cstring>

#include "interface/FirmwareBuilds.h"
#include "interface/FiscalDocumentSteps.h"
#include "interface/ReportClosingLines.h"
#include "interface/ZavroInterface.h"
#include "writers/FileReplacement.h"

namespace {

using namespace zavrocmd;
using closinglines::pszTextAt;

// Options of 3/1: printed; the text's first piece; each further piece.
constexpr int X_REPORT_PRINTED = 0;
constexpr int X_REPORT_TEXT_FIRST = 1;
constexpr int X_REPORT_TEXT_NEXT = 3;
// The X report's document type in the day journal.
constexpr char REPORT_X_RECORD[] = "LX";
// The piece after which build 269's text ends.
constexpr char PAYMENT_MEANS_HEADING[] = "MEIOS DE PAGAMENTO";
// A report ends when the printer says so; one that never does is cut off
// after this many pieces.
constexpr int MAX_REPORT_PIECES = 65536;
// The file of the report cannot be created or written: code 8, argument 1.
constexpr int UNCREATABLE_REPORT_FILE = VALIDATION_FILE * 256 + 1;

// The closing lines of build 269: documents not issued, the two operating
// times, the Z reports left, the journal's serial number, a rule, then the
// lines that identify the printer.
constexpr char CLOSING_LINES_FORMAT[] =
    "Comprovante N\xE3o Emitido:                            %4.4s\n"
    "Tempo Emitindo Doc. Fiscal:                     %8.8s\n"
    "Tempo Operacional:                              %8.8s\n"
    "Qtd. Redu\xE7\xF5"
    "es Restantes:                            %4.4d\n"
    "N\xFAmero s\xE9rie MFD:                   %20.20s\n"
    "--------------------------------------------------------\n";
// The Z reports a day journal holds; the lines show those left (the figure
// is this one on every board).
constexpr int REDUCTIONS_SHOWN = 3000;
constexpr size_t CLOSING_LINES_SIZE = 2048;

// Places in the texts the closing lines take their values from (counting
// from 0): the counters (six digits each), the operating times (two of 8),
// the printer data (fields of 20, the firmware version in 8) and the clock
// (DDMMYYYYHHMMSS).
constexpr size_t COUNTER_DIGITS = 6;
constexpr size_t CRZ_AT = 1 * COUNTER_DIGITS;
constexpr size_t COUNTER_12_LAST_FOUR_AT = 11 * COUNTER_DIGITS + 2;
constexpr size_t SECOND_TIME_AT = 8;
constexpr size_t SERIAL_AT = 0;
constexpr size_t JOURNAL_SERIAL_AT = 20;
constexpr size_t MODEL_AT = 60;
constexpr size_t VERSION_AT = 100;
constexpr size_t DAY_AT = 0;
constexpr size_t MONTH_AT = 2;
constexpr size_t YEAR_AT = 4;
constexpr size_t HOUR_AT = 8;
constexpr size_t MINUTE_AT = 10;
constexpr size_t SECOND_AT = 12;

// What the closing lines show, read from the printer in this order.
struct STREPORTFACTS {
    unsigned char szCounters[COUNTERS_SIZE] = "";
    unsigned char szTimes[OPERATIONAL_TIME_SIZE] = "";
    unsigned char szData[PRINTER_DATA_SIZE] = "";
    unsigned char szOperator[OPERATOR_SIZE] = "";
    unsigned char szClock[CLOCK_TEXT_SIZE] = "";
    unsigned char szStore[ECF_STORE_NUMBER_SIZE] = "";
    unsigned char szGrandTotal[GRAND_TOTAL_SIZE] = "";
    unsigned char szCode[GT_CODE_SIZE] = "";
};

bool bReadReportFacts(CZavroInterface& z, STREPORTFACTS& f) {
    return z.dwGetCounters(f.szCounters) == 0 && z.dwGetOperationalTime(f.szTimes) == 0 &&
           z.dwGetPrinterData(f.szData) == 0 && z.dwGetOperator(f.szOperator) == 0 &&
           z.dwGetRealTimeClock(f.szClock) == 0 && z.dwGetECFStoreNumber(f.szStore) == 0 &&
           z.dwGetGrandTotal(f.szGrandTotal) == 0 && z.dwGetGTCode(f.szCode) == 0;
}

const char* pszText(const unsigned char* text) { return reinterpret_cast<const char*>(text); }

void vFormatClosingLines(const STREPORTFACTS& f, char (&text)[CLOSING_LINES_SIZE]) {
    char crz[COUNTER_DIGITS + 1];
    std::snprintf(crz, sizeof crz, "%.6s", pszTextAt(f.szCounters, CRZ_AT));
    const int head =
        std::snprintf(text, sizeof text, CLOSING_LINES_FORMAT, pszTextAt(f.szCounters, COUNTER_12_LAST_FOUR_AT),
                      pszText(f.szTimes), pszTextAt(f.szTimes, SECOND_TIME_AT),
                      REDUCTIONS_SHOWN - fiscalsteps::iNumberOf(crz), pszTextAt(f.szData, JOURNAL_SERIAL_AT));
    char coded[GRAND_TOTAL_SIZE];
    closinglines::vCodeGrandTotal(pszText(f.szGrandTotal), pszText(f.szCode), coded, sizeof coded);
    const closinglines::STPRINTERLINES lines = {
        pszTextAt(f.szData, MODEL_AT),
        pszTextAt(f.szData, VERSION_AT),
        closinglines::stSplitECFStore(pszText(f.szStore)),
        pszText(f.szOperator),
        coded,
        pszTextAt(f.szClock, DAY_AT),
        pszTextAt(f.szClock, MONTH_AT),
        pszTextAt(f.szClock, YEAR_AT),
        pszTextAt(f.szClock, HOUR_AT),
        pszTextAt(f.szClock, MINUTE_AT),
        pszTextAt(f.szClock, SECOND_AT),
        pszTextAt(f.szData, SERIAL_AT),
    };
    closinglines::vFormatPrinterLines(lines, text + head, sizeof text - static_cast<size_t>(head));
}

// One piece of the report's text: the exchange recorded; the transport
// code decides (the printer's return code stays in the status record).
int iRunReportPiece(CZavroInterface& z, int option, STREPLY_X_REPORT& reply) {
    const int transport = z.iExchange(X_REPORT, reply, option);
    z.dwRecordOutcome(transport, &reply);
    return transport;
}

// The report file could not be written: 1, with the refusal recorded.
int dwRefuseReportFile(CZavroInterface& z) {
    z.vSetInternalState(UNCREATABLE_REPORT_FILE, 0, 0, 0, 0);
    return 1;
}

}  // namespace

int CZavroInterface::dwPrintReportX() {
    clsSpreadDownload.iCreateFile();
    STREPLY_X_REPORT reply;
    if (dwQuery(X_REPORT, reply, X_REPORT_PRINTED) != 0) return 1;
    fiscalsteps::vSaveReport(*this, REPORT_X_RECORD);
    clsSpreadDownload.vAfterDocument();
    return 0;
}

int CZavroInterface::dwSaveReportX(unsigned char* path) {
    if (dwCheckArguments({{1, path, RULE_NOT_EMPTY | RULE_CREATABLE_FILE}}) != 0 || dwCheckPathFits(path, 1) != 0 ||
        dwCheckBuild() != 0)
        return 1;
    STREPLY_X_REPORT reply;
    if (iRunReportPiece(*this, X_REPORT_TEXT_FIRST, reply) != 0) return 1;

    journal::FileReplacement file(pszText(path));
    const bool endsAtPaymentMeans = firmware::bEndsReportXTextAtPaymentMeans(iFirmwareBuild);
    for (int piece = 1;; ++piece) {
        vConvertFromPrinter(reply.szText);
        if (!file.bWrite(reply.szText, std::strlen(reply.szText))) return dwRefuseReportFile(*this);
        if (endsAtPaymentMeans && std::strstr(reply.szText, PAYMENT_MEANS_HEADING) != nullptr) break;
        if (reply.uchMore == 0 || piece == MAX_REPORT_PIECES) break;
        if (iRunReportPiece(*this, X_REPORT_TEXT_NEXT, reply) != 0) return 1;
    }
    if (endsAtPaymentMeans) {
        STREPORTFACTS facts;
        if (!bReadReportFacts(*this, facts)) return 1;
        char lines[CLOSING_LINES_SIZE];
        vFormatClosingLines(facts, lines);
        if (!file.bWrite(lines, std::strlen(lines))) return dwRefuseReportFile(*this);
    }
    return file.bReplace() ? 0 : dwRefuseReportFile(*this);
}
