// The segmented journal download: the file of the day's journal memory kept
// in step with the printer, document by document.
#include "interface/MFDSpreadDownload.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "interface/FirmwareBuilds.h"
#include "interface/FiscalDocumentSteps.h"
#include "interface/SpreadFile.h"
#include "interface/ZavroInterface.h"
#include "link/FileReplacement.h"
#include "link/utils.h"

namespace {

using fiscalsteps::CStatusKeeper;

constexpr char FILE_ENDING[] = ".bin";
constexpr char READING_ENDING[] = ".tmp";
constexpr char SET_ASIDE_ENDING[] = "_ERROR.ERR";
// The part of the printer data that names the file.
constexpr int NAME_CHARS = 20;
// The journal reading that returns its parts to the caller, with the second
// family of options, and the file name it never opens.
constexpr int READING_TO_BUFFER = CZavroInterface::EJ_TO_BUFFER_SECOND_OPTIONS;
constexpr char UNUSED_FILE_NAME[] = "notused";
// A further part begins with a continuation mark, which is not kept.
constexpr unsigned char CONTINUATION_MARK[] = {0xFF, 0xFF};
// A reading ends when the printer says so; one that never does is cut off
// after this many parts.
constexpr int MAX_READING_PARTS = 65536;
// The opening reading of a new file: its header only.
constexpr char OPENING_RANGE[] = "0";
// The last document's type of the X report. The credit/debit slip
// (fiscalsteps::TYPE_SLIP) continues a document that already has its COO.
constexpr char TYPE_REPORT_X[] = "03";
// The journal's state character that forbids a new file.
constexpr char STATE_NO_NEW_FILE = '1';
constexpr size_t JOURNAL_STATE_AT = 64;
// Places in the last-document text: its type, then its date (DDMMYYYY).
constexpr size_t DOCUMENT_DATE_AT = 2;
constexpr size_t DATE_CHARS = 8;

using COOText = char[16];

void vFormatCOO(int coo, COOText& text) { std::snprintf(text, sizeof text, "%6.6d", coo); }

bool bIsDigits(const char* text, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

}  // namespace

C_MFD_SPREAD_DOWNLOAD::C_MFD_SPREAD_DOWNLOAD()
    : bActive(false), iExpectedCOOValue(999999), szFileName(), szReferDate(), pZavro(nullptr) {
    vCheckDownloadAction();
}

void C_MFD_SPREAD_DOWNLOAD::vGetZavroPointer(CZavroInterface* owner) {
    pZavro = owner;
    szFileName[0] = '\0';
}

int C_MFD_SPREAD_DOWNLOAD::iMFDSpreadDownloadActive(bool on) {
    bActive = on;
    return 0;
}

void C_MFD_SPREAD_DOWNLOAD::vCheckDownloadAction() { bActive = false; }

// ---------------------------------------------------------------------------
// The file and the printer's state

int C_MFD_SPREAD_DOWNLOAD::iSetFileName() {
    if (szFileName[0] != '\0') return 0;
    unsigned char data[PRINTER_DATA_SIZE] = "";
    if (pZavro->dwGetPrinterData(data) != 0 || pZavro->dwGetZavroPrinterPath() != 0) return 1;
    char serial[NAME_CHARS + 1];
    std::snprintf(serial, sizeof serial, "%20.20s", reinterpret_cast<const char*>(data));
    if (!CZavroInterface::bIsFolderSafeSerial(serial)) return 1;
    const char* folder = pZavro->szPrinterFolder;
    if (strnlen(folder, FILE_NAME_SIZE) == FILE_NAME_SIZE) return 1;
    iCreatePath(folder);
    const int n = std::snprintf(szFileName, sizeof szFileName, "%s/%s%s", folder, serial, FILE_ENDING);
    if (n > 0 && static_cast<size_t>(n) < sizeof szFileName) return 0;
    szFileName[0] = '\0';
    return 1;
}

bool C_MFD_SPREAD_DOWNLOAD::bFileExist() { return iSetFileName() != 0 || ::access(szFileName, R_OK) == 0; }

int C_MFD_SPREAD_DOWNLOAD::iGetLastCOO(int* coo) {
    fiscalsteps::STCOUNTERS counters;
    if (!fiscalsteps::bReadCounters(*pZavro, counters)) return 1;
    *coo = counters.iCOO;
    return 0;
}

int C_MFD_SPREAD_DOWNLOAD::iGetFirstCOOFile(int* coo) {
    int last = 0;
    return iSetFileName() == 0 && spreadfile::bReadHeaderCOOs(szFileName, coo, &last) ? 0 : 1;
}

int C_MFD_SPREAD_DOWNLOAD::iGetLastCOOFile(int* coo) {
    int first = 0;
    return iSetFileName() == 0 && spreadfile::bReadHeaderCOOs(szFileName, &first, coo) ? 0 : 1;
}

int C_MFD_SPREAD_DOWNLOAD::iLastDoc(char* type) {
    unsigned char lastDocument[LAST_DOCUMENT_SIZE] = "";
    if (pZavro->dwGetLastDocInfo(lastDocument) != 0) return 1;
    std::snprintf(type, DOCUMENT_TYPE_SIZE, "%.2s", reinterpret_cast<const char*>(lastDocument));
    return 0;
}

int C_MFD_SPREAD_DOWNLOAD::iGetJournalStatus(char* state) {
    unsigned char data[JOURNAL_DATA_SIZE] = "";
    if (pZavro->dwGetJournalData(data) != 0 ||
        strnlen(reinterpret_cast<const char*>(data), sizeof data) <= JOURNAL_STATE_AT)
        return 1;
    *state = static_cast<char>(data[JOURNAL_STATE_AT]);
    return 0;
}

bool C_MFD_SPREAD_DOWNLOAD::bCOOOverFlow() {
    if (pZavro->iFirmwareBuild == -1) pZavro->dwGetBuild();
    if (!firmware::bHasCOOOverflowQuery(pZavro->iFirmwareBuild)) return false;
    bool overflow = false;
    if (pZavro->dwIsCOOOverflow(&overflow) != 0 && pZavro->dwIsCOOOverflow(&overflow) != 0) return false;
    return overflow;
}

int C_MFD_SPREAD_DOWNLOAD::iSetReferDate() {
    if (szReferDate[0] != '\0') return 0;
    unsigned char lastDocument[LAST_DOCUMENT_SIZE] = "";
    if (pZavro->dwGetLastDocInfo(lastDocument) != 0) return 1;
    const char* text = reinterpret_cast<const char*>(lastDocument);
    if (std::strlen(text) >= DOCUMENT_DATE_AT)
        std::snprintf(szReferDate, sizeof szReferDate, "%8.8s", text + DOCUMENT_DATE_AT);
    return 0;
}

// The file name without ".bin", "_", the journal's date as YYYYMMDD (from
// its DDMMYYYY) and the ending. A date that is not eight digits names no
// file.
int C_MFD_SPREAD_DOWNLOAD::iDatedName(const char* ending, char (&out)[FILE_NAME_SIZE + 32]) {
    unsigned char data[JOURNAL_DATA_SIZE] = "";
    if (iSetFileName() != 0 || pZavro->dwGetJournalData(data) != 0) return 1;
    const char* date = reinterpret_cast<const char*>(data);
    if (strnlen(date, DATE_CHARS) < DATE_CHARS || !bIsDigits(date, DATE_CHARS)) return 1;
    const int stem = static_cast<int>(std::strlen(szFileName) - (sizeof FILE_ENDING - 1));
    std::snprintf(out, sizeof out, "%.*s_%4.4s%2.2s%2.2s%s", stem, szFileName, date + 4, date + 2, date, ending);
    return 0;
}

// ---------------------------------------------------------------------------
// Readings

int C_MFD_SPREAD_DOWNLOAD::iReadPart(const char* first, const char* last, bool byReferenceDate, bool firstPart,
                                     unsigned char* data, int* length, bool* more) {
    COOText from;
    COOText to;
    std::snprintf(from, sizeof from, "%s", first);
    std::snprintf(to, sizeof to, "%s", last);
    unsigned char name[sizeof UNUSED_FILE_NAME];
    std::memcpy(name, UNUSED_FILE_NAME, sizeof name);
    auto* f = reinterpret_cast<unsigned char*>(from);
    auto* t = reinterpret_cast<unsigned char*>(to);
    if (!byReferenceDate)
        return pZavro->dwPrintEJReport(f, t, READING_TO_BUFFER, firstPart, name, data, READING_BUFFER_SIZE, length,
                                       more);
    char date[REFERENCE_DATE_SIZE];
    std::memcpy(date, szReferDate, sizeof date);
    return pZavro->dwPrintEJReportByCOOAndReferDate(f, t, READING_TO_BUFFER, firstPart, name, data, READING_BUFFER_SIZE,
                                                    length, more, reinterpret_cast<unsigned char*>(date));
}

int C_MFD_SPREAD_DOWNLOAD::iMFDSpreadDownload(const char* first, const char* last) {
    if (iSetFileName() != 0) return 1;
    char reading[FILE_NAME_SIZE + sizeof READING_ENDING];
    std::snprintf(reading, sizeof reading, "%s%s", szFileName, READING_ENDING);
    std::vector<unsigned char> data(READING_BUFFER_SIZE);
    const bool byReferenceDate = fiscalsteps::iNumberOf(first) != 0 && bCOOOverFlow();
    if (byReferenceDate) iSetReferDate();

    int length = 0;
    bool more = false;
    if (iReadPart(first, last, byReferenceDate, true, data.data(), &length, &more) != 0 || length < 0) return 1;
    FILE* file = std::fopen(reading, "wb");
    if (file == nullptr) return 1;
    bool written = std::fwrite(data.data(), 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
    for (int part = 1; written && more; ++part) {
        if (part == MAX_READING_PARTS ||
            iReadPart(first, last, byReferenceDate, false, data.data(), &length, &more) != 0 || length < 0) {
            written = false;
            break;
        }
        const bool marked = length >= 2 && std::memcmp(data.data(), CONTINUATION_MARK, 2) == 0;
        const size_t skip = marked ? sizeof CONTINUATION_MARK : 0;
        const size_t n = static_cast<size_t>(length) - skip;
        written = std::fwrite(data.data() + skip, 1, n, file) == n;
    }
    if (std::fclose(file) != 0 || !written) return 1;
    return iConcatena(reading, szFileName, fiscalsteps::iNumberOf(first), fiscalsteps::iNumberOf(last));
}

int C_MFD_SPREAD_DOWNLOAD::iConcatena(const char* reading, const char* segmented, int first, int last) {
    return spreadfile::bAppendReading(reading, segmented, first, last) ? 0 : 1;
}

// ---------------------------------------------------------------------------
// Starting, continuing and setting aside

int C_MFD_SPREAD_DOWNLOAD::iSetAside() {
    char errorName[FILE_NAME_SIZE + 32];
    if (iDatedName(SET_ASIDE_ENDING, errorName) != 0) return 1;
    return journal::bMoveKeepingEarlier(szFileName, errorName) ? 0 : 1;
}

// A file whose header cannot be read cannot be continued either: it is set
// aside like one that fell behind.
int C_MFD_SPREAD_DOWNLOAD::iContinueOrSetAside(bool* done) {
    *done = false;
    if (bFileExist()) {
        int printer = 0;
        if (iGetLastCOO(&printer) != 0) return 1;
        int last = 0;
        const bool readable = iGetLastCOOFile(&last) == 0;
        if (readable && last != 0 && printer - last <= MAX_COO_GAP) {
            *done = true;
            if (printer <= last) return 0;
            COOText from;
            COOText to;
            vFormatCOO(last + 1, from);
            vFormatCOO(printer, to);
            return iMFDSpreadDownload(from, to);
        }
        if (iSetAside() != 0) return 1;
    }
    char state = '\0';
    return iGetJournalStatus(&state) != 0 || state == STATE_NO_NEW_FILE ? 1 : 0;
}

int C_MFD_SPREAD_DOWNLOAD::iStartFile() {
    if (iSetFileName() != 0) return 1;
    const int created = ::open(szFileName, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (created < 0) return 1;
    ::close(created);
    if (iMFDSpreadDownload(OPENING_RANGE, OPENING_RANGE) != 0) {
        // Nothing was kept of the reading: the empty file goes again.
        std::remove(szFileName);
        return 1;
    }
    int printer = 0;
    if (iGetLastCOO(&printer) != 0) return 1;
    iExpectedCOOValue = printer + 1;
    return 0;
}

int C_MFD_SPREAD_DOWNLOAD::iCreateFile() {
    if (!bActive) return 0;
    bool done = false;
    const int result = iContinueOrSetAside(&done);
    return result != 0 || done ? result : iStartFile();
}

int C_MFD_SPREAD_DOWNLOAD::iCheckAndCreateFile() {
    if (!bActive) return 0;
    bool done = false;
    const int result = iContinueOrSetAside(&done);
    if (result != 0 || done) return result;
    // The X report starts the file and appends itself.
    return pZavro->dwPrintReportX() != 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// After a document, and at the Z report

int C_MFD_SPREAD_DOWNLOAD::iRecordBin() {
    if (!bActive) return 0;
    int printer = 0;
    int last = 0;
    char type[DOCUMENT_TYPE_SIZE] = "";
    if (iGetLastCOO(&printer) != 0 || iGetLastCOOFile(&last) != 0 || iLastDoc(type) != 0) return 1;
    // A started file waits for the X report that opens it.
    if (last == 0 && (std::strcmp(type, TYPE_REPORT_X) != 0 || printer != iExpectedCOOValue)) return 1;
    // Only a credit/debit slip adds to a document the file already holds.
    if (last == printer && std::strcmp(type, fiscalsteps::TYPE_SLIP) != 0) return 1;
    int first = printer;
    if (last != 0) {
        if (printer - last > MAX_COO_GAP) return 1;
        if (last + 1 < printer) first = last + 1;
    }
    COOText from;
    COOText to;
    vFormatCOO(first, from);
    vFormatCOO(printer, to);
    return iMFDSpreadDownload(from, to);
}

int C_MFD_SPREAD_DOWNLOAD::iRenameBinFile() {
    if (!bActive) return 0;
    char closedName[FILE_NAME_SIZE + 32];
    if (iDatedName(FILE_ENDING, closedName) != 0) return 1;
    if (::access(szFileName, F_OK) != 0) return 0;
    unsigned char grandTotal[GRAND_TOTAL_SIZE] = "";
    unsigned char counters[COUNTERS_SIZE] = "";
    unsigned char clock[CLOCK_TEXT_SIZE] = "";
    if (pZavro->dwGetGrandTotal(grandTotal) != 0 || pZavro->dwGetCounters(counters) != 0 ||
        pZavro->dwGetRealTimeClock(clock) != 0)
        return 1;
    auto text = [](const unsigned char* t) { return reinterpret_cast<const char*>(t); };
    if (!spreadfile::bAppendTrailer(szFileName, text(grandTotal), text(counters), text(clock))) return 1;
    if (journal::bMoveKeepingEarlier(szFileName, closedName)) return 0;
    // Left open under its name, the file must not carry a trailer mid-way.
    spreadfile::bRemoveTrailer(szFileName);
    return 1;
}

int C_MFD_SPREAD_DOWNLOAD::iGetSpreadFileData(const char* path, char* grandTotal, char* counters,
                                              char* dateTime) const {
    return spreadfile::bReadTrailer(path, grandTotal, counters, dateTime) ? 0 : 1;
}

int C_MFD_SPREAD_DOWNLOAD::iIsSpreadFile(bool* spread, const char* path) const {
    return spreadfile::bReadMark(path, spread) ? 0 : 1;
}

// ---------------------------------------------------------------------------
// The hooks of the document operations

void C_MFD_SPREAD_DOWNLOAD::vBeforeDocument() {
    if (!bActive) return;
    const CStatusKeeper keep(*pZavro);
    iCheckAndCreateFile();
}

void C_MFD_SPREAD_DOWNLOAD::vAfterDocument() {
    if (!bActive) return;
    const CStatusKeeper keep(*pZavro);
    iRecordBin();
}
