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
#include "link/FileReplacement.h"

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

// Places in the texts the report's own lines take their values from
// (counting from 0): the counters (six digits each), the operating times (two
// of 8) and the printer data (fields of 20).
constexpr size_t COUNTER_DIGITS = 6;
constexpr size_t CRZ_AT = 1 * COUNTER_DIGITS;
constexpr size_t COUNTER_12_LAST_FOUR_AT = 11 * COUNTER_DIGITS + 2;
constexpr size_t SECOND_TIME_AT = 8;
constexpr size_t JOURNAL_SERIAL_AT = 20;

// What the closing lines show, read from the printer in this order: the
// counters, the operating times, then what identifies the printer.
struct STREPORTFACTS {
    unsigned char szCounters[COUNTERS_SIZE] = "";
    unsigned char szTimes[OPERATIONAL_TIME_SIZE] = "";
    closinglines::STIDENTITY stIdentity;
};

bool bReadReportFacts(CZavroInterface& z, STREPORTFACTS& f) {
    return z.dwGetCounters(f.szCounters) == 0 && z.dwGetOperationalTime(f.szTimes) == 0 &&
           closinglines::bReadIdentity(z, f.stIdentity);
}

const char* pszText(const unsigned char* text) { return reinterpret_cast<const char*>(text); }

void vFormatClosingLines(const STREPORTFACTS& f, char (&text)[CLOSING_LINES_SIZE]) {
    char crz[COUNTER_DIGITS + 1];
    std::snprintf(crz, sizeof crz, "%.6s", pszTextAt(f.szCounters, CRZ_AT));
    const int head = std::snprintf(text, sizeof text, CLOSING_LINES_FORMAT,
                                   pszTextAt(f.szCounters, COUNTER_12_LAST_FOUR_AT), pszText(f.szTimes),
                                   pszTextAt(f.szTimes, SECOND_TIME_AT), REDUCTIONS_SHOWN - fiscalsteps::iNumberOf(crz),
                                   pszTextAt(f.stIdentity.szData, JOURNAL_SERIAL_AT));
    closinglines::vFormatIdentityLines(f.stIdentity, text + head, sizeof text - static_cast<size_t>(head));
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
