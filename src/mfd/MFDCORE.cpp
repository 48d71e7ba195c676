// The MFD analyser's run: opening the image, the walk of the template
// dispatcher with its marks, the derail log, the segmented-file trailer
// check, the end-of-run registers and the serial-number lookup.
#include "mfd/MFDCORE.h"

#include <cinttypes>
#include <cstring>
#include <ctime>

#include "crypto/clock.h"
#include "mfd/MFDReportCodes.h"
#include "mfd/MFDTexts.h"
#include "writers/DOCGEN.h"

namespace {

// Marks: two ASCII characters read as a template code.
constexpr int MARK(char first, char second) { return static_cast<unsigned char>(first) | static_cast<unsigned char>(second) << 8; }
// MARK puts the first character in the low byte, the order in which HexToDecimal reads two image
// bytes, so the bytes "HI" in the image give MARK('H', 'I').
constexpr int MARK_READING = MARK('H', 'I');
constexpr int MARK_SEGMENTED = MARK('S', 'F');
constexpr int MARK_OLDER_READING = MARK('M', 'F');
constexpr int MARK_END = MARK('Z', 'A');
// Only the third generation ends its walk at this code; in the others it goes to pFindReader,
// which has no reader for it.
constexpr int CODE_TABLES = 0xFFFF;
constexpr int CODE_FISCAL_COUPON = 1;
// Each older code is its newer code plus 20, and pFindReader matches older codes only outside the
// third generation.
constexpr int CODE_OLDER_FISCAL_COUPON = 21;
constexpr int CODE_NON_FISCAL_RECEIPT = 2;
constexpr int CODE_OLDER_NON_FISCAL_RECEIPT = 22;
constexpr int CODE_CREDIT_DEBIT_SLIP = 6;
constexpr int CODE_OLDER_CREDIT_DEBIT_SLIP = 26;
constexpr int CODE_MANAGER_REPORT = 7;
constexpr int CODE_OLDER_MANAGER_REPORT = 27;
constexpr int CODE_VOID = 9;
constexpr int CODE_OLDER_VOID = 29;
constexpr int CODE_SERIALIZATION = 12;
constexpr int CODE_FISCALIZATION = 13;
// eDispatch prints the codes from 1902 through 1904 as error messages instead of reading them as
// documents.
constexpr int CODE_POWER_FAIL = 1902;
constexpr int CODE_MEMORY_RECOVER = 1904;
// A template code takes two bytes, so stepping back this many bytes returns to the start of the
// code just read.
constexpr int CODE_BYTES = 2;

// The reading header of a third-generation image: its kind digit and its length.
constexpr int READING_KIND_AT = 107;
constexpr char KIND_3 = '3';
// The text header of the older images: letter, three version digits, kind
// letter, and the bytes skipped from the letter by kind.
constexpr int TEXT_HEADER_FIELDS = 5;
constexpr int SKIP_BY_DATES = 24;
constexpr int SKIP_BY_COO = 21;
constexpr int SKIP_BY_COO_VERSION_1 = 19;
constexpr int SKIP_BY_CRZ = 14;

// The segmented file's trailer: "GT", 18 digits, "COUNTERS", the COO's 6 digits.
constexpr char TRAILER_GT[] = "GT";
constexpr char TRAILER_COUNTERS[] = "COUNTERS";
constexpr int GT_DIGITS = 18;
constexpr int COO_DIGITS = 6;
// The trailer's checked bytes add up to 2 + 18 + 8 + 6 = 34.
constexpr int TRAILER_CHECKED = 2 + GT_DIGITS + 8 + COO_DIGITS;

constexpr char DERAIL_LOG[] = "dump_mfd.txt";
// The dump holds up to 112 bytes from 56 before the derail, 16 a line, for at most 7 lines.
constexpr int DUMP_BEFORE = 56;
constexpr int DUMP_BYTES = 112;
constexpr int DUMP_LINE = 16;

// The decimal number of n digit characters; false when one is not a digit.
bool bDigits(const char* text, int n, long long* value) {
    long long number = 0;
    for (int i = 0; i < n; ++i) {
        // On a non-digit the output is left as it was.
        if (text[i] < '0' || text[i] > '9') return false;
        number = number * 10 + (text[i] - '0');
    }
    *value = number;
    return true;
}

// The local time as the C library's asctime writes it, line feed included.
void vAsctimeLine(char* out, size_t size) {
    static const char* const DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    struct tm local = {};
    // The ranges are checked so that the day and month indexes stay inside their tables; a failed
    // or out-of-range time logs an empty line.
    if (!CLK_Local_Time(CLK_Now(), &local) || local.tm_wday < 0 || local.tm_wday > 6 || local.tm_mon < 0 ||
        local.tm_mon > 11) {
        std::snprintf(out, size, "\n");
        return;
    }
    // The %3d pads a one-digit day with two spaces, as asctime does.
    std::snprintf(out, size, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", DAYS[local.tm_wday], MONTHS[local.tm_mon],
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 1900 + local.tm_year);
}

}  // namespace

template <class G>
MFDAnalyser<G>::MFDAnalyser(DOCGEN* docgen) : pDocGen(docgen) {}

// ---- Numbers ----

template <class G>
int MFDAnalyser<G>::HexToDecimal(const char* data, int n, int* out) {
    uint32_t value = 0;
    // The bytes are read least significant first, and at most four of them: the bytes 01 02 give
    // 0x0201 = 513.
    for (int i = (n < 4 ? n : 4) - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(data[i]);
    *out = static_cast<int>(value);
    // This always returns 1; the value goes through out.
    return 1;
}

template <class G>
int MFDAnalyser<G>::HexToDecimal64(const char* data, int n, long long* out) {
    uint64_t value = 0;
    // This reads the same order as HexToDecimal, but up to eight bytes.
    for (int i = (n < 8 ? n : 8) - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(data[i]);
    *out = static_cast<long long>(value);
    return 1;
}

template <class G>
int MFDAnalyser<G>::iField(cMFDWindow& window, int n) {
    int value = 0;
    HexToDecimal(window.pTake(n), n, &value);
    return value;
}

template <class G>
long long MFDAnalyser<G>::llField(cMFDWindow& window, int n) {
    long long value = 0;
    HexToDecimal64(window.pTake(n), n, &value);
    return value;
}

template <class G>
void MFDAnalyser<G>::vCheckAndResetStatus(int* status) {
    constexpr int BOTH = 4 | 8;
    // Bits 4 and 8 are cleared only when both are set; a single one of them stays.
    if ((*status & BOTH) == BOTH) *status &= ~BOTH;
}

// ---- The run ----

template <class G>
bool MFDAnalyser<G>::bOpenImage(const char* path) {
    // The length check leaves room for the terminator, so the strcpy below fits szImageFolder.
    if (path == nullptr || pDocGen == nullptr || std::strlen(path) >= FOLDER_SIZE) return false;
    std::strcpy(szImageFolder, path);
    char* slash = std::strrchr(szImageFolder, '/');
    // The folder keeps its trailing slash so that vLogDerailInfo can append the log's name; a path
    // with no slash gives an empty folder, so the log is written relative to the current
    // directory.
    if (slash != nullptr)
        slash[1] = '\0';
    else
        szImageFolder[0] = '\0';
    pImage = std::fopen(path, "rb");
    // The loaded tables are emptied on every open, including one whose fopen fails.
    stLoadedItems = STLOADEDTABLE{};
    stLoadedDataBlocks = STLOADEDTABLE{};
    return pImage != nullptr;
}

template <class G>
void MFDAnalyser<G>::vCloseImage() {
    if (pImage != nullptr) std::fclose(pImage);
    pImage = nullptr;
}

template <class G>
int MFDAnalyser<G>::vStartMFDAnalyzer(const char* path, bool rangeByCOO) {
    clsConversion.vSetTables(CCodeConversion::CODE_PRINTER, CCodeConversion::CODE_HOST);
    vReportZEraseData();
    stCounters = Counters{};
    // The CRZ counter and the day's first COO start at 1 before any document is read.
    stCounters.iCRZ = 1;
    riDayFirstCOO() = 1;
    bRangeByCOO = rangeByCOO;
    if (!bOpenImage(path)) return RUN_NOT_OPENED;
    cMFDWindow window(pImage, iWindowLength);
    vParseData(window);
    vCloseImage();
    // A segmented file whose trailer checks out clears bDerailed, so it reports as read.
    return bDerailed ? RUN_DERAILED : RUN_READ;
}

template <class G>
void MFDAnalyser<G>::vSetParseDefaults() {
    bSegmented = false;
    bDerailed = false;
    bSummerTime = false;
    bPrintUserLogo = false;
    stDaily = STMFDDAILY{};
    std::memset(abVatListed, 0, sizeof abVatListed);
    std::memset(astTransactionVat, 0, sizeof astTransactionVat);
    stTaxpayer = Taxpayer{};
    stConsumer = STMFDCONSUMER{};
    stDocPayments = STMFDDOCPAYMENTS{};
    // Every walk starts from these defaults, so nothing from an earlier run carries over.
    vClearPromoLines();
    vClearItems();
    // Latin-1 texts.
    vCopyText(stTaxpayer.szCompanyName, MFD_COMPANY_NOT_DEFINED);
    vCopyText(stTaxpayer.szTradeName, MFD_LINE_NOT_DEFINED);
    vCopyText(stTaxpayer.szAddress1, MFD_LINE_NOT_DEFINED);
    vCopyText(stTaxpayer.szAddress2, MFD_LINE_NOT_DEFINED);
    std::snprintf(stTaxpayer.szEcfNumber, sizeof stTaxpayer.szEcfNumber, "001");
    bDiscountAllItems = G::DISCOUNT_ALL_ITEMS;
    if (G::THIRD) {
        std::snprintf(astPaymentMeans[0].szName, MFD_SETTINGS_NAME_SIZE, "Dinheiro");
        std::snprintf(astNonFiscalTotalizers[0].szName, MFD_SETTINGS_NAME_SIZE, "Sangria");
        std::snprintf(astNonFiscalTotalizers[1].szName, MFD_SETTINGS_NAME_SIZE, "Fundo de Troco");
        // These names are written in Latin-1, like the texts above.
        std::snprintf(astManagerReports[0].szName, MFD_SETTINGS_NAME_SIZE, "Configura\xE7\xE3o");
    }
}

template <class G>
void MFDAnalyser<G>::vParseData(cMFDWindow& window) {
    vSetParseDefaults();
    for (;;) {
        const int code = iGetTemplateType(window);
        // When the data ends inside a code, that code is never dispatched.
        if (window.bCut()) {
            vDerail(window, code);
            break;
        }
        const Step step = eDispatch(window, code);
        // A reader that ran past the data derails even when it asked for the next step.
        if (window.bCut() || step == Step::DERAIL) {
            vDerail(window, code);
            break;
        }
        if (step == Step::END) break;
    }
    // The end registers are written on every way out of the walk, a derail included.
    vWriteEndRegisters();
    if (bSegmented) vCheckSegmentedTrailer(window);
}

template <class G>
void MFDAnalyser<G>::vDerail(cMFDWindow& window, int documentCode) {
    bDerailed = true;
    if (window.bCut()) {
        // The end of the data cut a code or a document short: the entry
        // names the document at the place where the data ran out.
        vLogDerailInfo(window, window.llCutOffset(), documentCode);
        return;
    }
    // Stepping back over the code just read makes the logged address and template those of the
    // code itself.
    window.vStepBack(CODE_BYTES);
    char bytes[CODE_BYTES] = {};
    window.iPeek(bytes, CODE_BYTES);
    int code = 0;
    HexToDecimal(bytes, CODE_BYTES, &code);
    vLogDerailInfo(window, window.llOffset(), code);
}

template <class G>
void MFDAnalyser<G>::vWriteEndRegisters() {
    // The analyser builds E01, E02 and R01 itself; DOCGEN saves the others.
    vGenerateRegisterE01();
    vGenerateRegisterE02();
    pDocGen->vCTPSaveRegisterE14();
    pDocGen->vCTPSaveRegisterE15();
    pDocGen->vCTPSaveRegisterE19();
    pDocGen->vCTPSaveRegisterE20();
    pDocGen->vCTPSaveRegisterE21();
    vGenerateRegisterR01();
    pDocGen->vPAFSaveRegisterR04();
    pDocGen->vPAFSaveRegisterR05();
    pDocGen->vPAFSaveRegisterR07();
}

template <class G>
void MFDAnalyser<G>::vCheckSegmentedTrailer(cMFDWindow& window) {
    char trailer[TRAILER_CHECKED] = {};
    // iPeek's count is checked, so a trailer shorter than 34 bytes fails.
    const int length = window.iPeek(trailer, TRAILER_CHECKED);
    if (!bCheckSpreadFileConsistence(trailer, length)) {
        // A failed trailer check leaves bDerailed set and marks the file as corrupted.
        pDocGen->vSetMFDasCorrupted();
        return;
    }
    // A whole segmented file ends with its trailer, which the walk meets as
    // an unknown code: that derail entry is the file's normal end.
    bDerailed = false;
}

template <class G>
bool MFDAnalyser<G>::bCheckSpreadFileConsistence(const char* text, int length) const {
    if (text == nullptr || length < TRAILER_CHECKED) return false;
    // "GT" must sit at byte 0 and "COUNTERS" at byte 20, after the 18 grand-total digits.
    if (std::memcmp(text, TRAILER_GT, 2) != 0 || std::memcmp(text + 2 + GT_DIGITS, TRAILER_COUNTERS, 8) != 0)
        return false;
    long long grandTotal = 0;
    long long coo = 0;
    if (!bDigits(text + 2, GT_DIGITS, &grandTotal) || !bDigits(text + 2 + GT_DIGITS + 8, COO_DIGITS, &coo))
        return false;
    // The trailer must agree with the run's last COO and the printer's grand total.
    return coo == stCounters.iCOO && grandTotal == stEcf.llGrandTotal;
}

// ---- The dispatcher ----

template <class G>
const typename MFDAnalyser<G>::STREADER* MFDAnalyser<G>::pFindReader(int code) const {
    // The documents whose readers are in place; any other code derails.
    using namespace mfdreport;
    // A reader whose bResultUsed is true derails the walk when it returns 1; for the others the
    // result is ignored.
    static const STREADER READERS[] = {
        {CODE_FISCAL_COUPON, CODE_OLDER_FISCAL_COUPON, &MFDAnalyser::GetFiscalTicketData, true},
        {CODE_NON_FISCAL_RECEIPT, CODE_OLDER_NON_FISCAL_RECEIPT, &MFDAnalyser::GetNonFiscalTicketData, true},
        {CODE_CREDIT_DEBIT_SLIP, CODE_OLDER_CREDIT_DEBIT_SLIP, &MFDAnalyser::GetCCDReportData, true},
        {CODE_MANAGER_REPORT, CODE_OLDER_MANAGER_REPORT, &MFDAnalyser::GetManagerReportData, true},
        {CODE_VOID, CODE_OLDER_VOID, &MFDAnalyser::GetVoidTicketData, false},
        {Z_REDUCTION, OLDER_Z_REDUCTION, &MFDAnalyser::GetReportZData, false},
        {MEMORY_READING, OLDER_MEMORY_READING, &MFDAnalyser::GetMFReportData, false},
        {X_REPORT, OLDER_X_REPORT, &MFDAnalyser::GetReportXData, true},
        {OPEN_DAY, 0, &MFDAnalyser::GetOpenDayData, true},
        {INTERVENTION_START, OLDER_INTERVENTION_START, &MFDAnalyser::GetTechinicalInData, false},
        {INTERVENTION_END, 0, &MFDAnalyser::GetTechinicalOutData, true},
        {CODE_SERIALIZATION, 0, &MFDAnalyser::GetSerializationData, false},
        {CODE_FISCALIZATION, 0, &MFDAnalyser::GetFiscalizationData, false},
    };
    static const STREADER SETTINGS_READER = {SETTINGS, 0, &MFDAnalyser::GetSettingsData, false};
    for (const STREADER& reader : READERS)
        if (reader.iCode == code || (!G::THIRD && reader.iOlderCode != 0 && reader.iOlderCode == code))
            return &reader;
    // The settings block has a reader only in the third generation.
    return G::THIRD && code == SETTINGS ? &SETTINGS_READER : nullptr;
}

template <class G>
bool MFDAnalyser<G>::bIsOpeningMark(int code) const {
    // Both generations share "SF", while the reading mark is "HI" for the third and "MF" for the
    // others.
    return code == MARK_SEGMENTED || code == (G::THIRD ? MARK_READING : MARK_OLDER_READING);
}

template <class G>
typename MFDAnalyser<G>::Step MFDAnalyser<G>::eDispatch(cMFDWindow& window, int code) {
    if (code == 0) return Step::END;
    if (code == MARK_END) {
        // The end mark is stepped back over, which leaves the window at its first byte.
        window.vStepBack(CODE_BYTES);
        return Step::END;
    }
    if (bIsOpeningMark(code)) {
        vReadOpeningMark(window, code);
        return Step::NEXT;
    }
    if (G::THIRD && code == CODE_TABLES) return Step::END;
    if (G::THIRD && code >= CODE_POWER_FAIL && code <= CODE_MEMORY_RECOVER) {
        vPrintErrorMessage(code, window, 0);
        return Step::NEXT;
    }
    const STREADER* reader = pFindReader(code);
    if (reader == nullptr) return Step::DERAIL;
    // The reader is called through its member pointer with the same window and code.
    const int result = (this->*reader->pReader)(window, code);
    // The printer writes the settings block before it replays documents,
    // whose texts the end tables hold: they are loaded again.
    if (G::THIRD && code == mfdreport::SETTINGS) vLoadItemDataBlockTables();
    // For example, an X report whose reader returns 1 derails the walk, while a Z reduction's
    // result never does.
    return reader->bResultUsed && result == 1 ? Step::DERAIL : Step::NEXT;
}

// ---- Marks ----

template <class G>
void MFDAnalyser<G>::vReadOpeningMark(cMFDWindow& window, int code) {
    // The code has already been taken, so the mark starts two bytes before the cursor.
    const long long markOffset = window.llOffset() - CODE_BYTES;
    if (code == MARK_SEGMENTED) {
        bSegmented = true;
        pDocGen->vSetPrintOnlyAfterOpenDay();
    }
    if (G::THIRD)
        vReadReadingHeader(window, markOffset);
    else
        vReadTextHeader(window, markOffset);
}

template <class G>
void MFDAnalyser<G>::vReadReadingHeader(cMFDWindow& window, long long markOffset) {
    // The header's fields are read from the mark on, so that a mark met
    // anywhere but at the image's start never moves the cursor backwards.
    window.vGoTo(markOffset + READING_KIND_AT);
    const char kind = *window.pTake(1);
    // Only a kind '3' reading sets bKind3Reading and loads the tables; a cut or any other kind
    // leaves both as they were.
    if (window.bCut() || kind != KIND_3) return;
    bKind3Reading = true;
    vLoadItemDataBlockTables();
}

template <class G>
void MFDAnalyser<G>::vReadTextHeader(cMFDWindow& window, long long markOffset) {
    const long long letterOffset = markOffset + CODE_BYTES;
    char fields[TEXT_HEADER_FIELDS];
    for (char& field : fields) field = *window.pTake(1);
    if (window.bCut()) return;
    iMFDVersion = 0;
    // The version stops at its first non-digit: "012" gives 12 and "1x" gives 1.
    for (int i = 1; i <= 3 && fields[i] >= '0' && fields[i] <= '9'; ++i) iMFDVersion = iMFDVersion * 10 + (fields[i] - '0');
    // Going back to the letter makes each skip count from it; an unknown kind letter leaves the
    // cursor there.
    window.vGoTo(letterOffset);
    switch (fields[4]) {
    case 'D':
        window.vSkip(SKIP_BY_DATES);
        break;
    case 'C':
        // A version of 0 or 1 skips 19 bytes instead of 21.
        window.vSkip(iMFDVersion <= 1 ? SKIP_BY_COO_VERSION_1 : SKIP_BY_COO);
        break;
    case 'R':
        window.vSkip(SKIP_BY_CRZ);
        break;
    default:
        break;
    }
}

// ---- Derail log ----

template <class G>
void MFDAnalyser<G>::vLogDerailInfo(const cMFDWindow& window, long long offset, int code) {
    // The folder is shorter than FOLDER_SIZE and sizeof counts the name's terminator, so the
    // joined path fits.
    char path[FOLDER_SIZE + sizeof DERAIL_LOG];
    std::snprintf(path, sizeof path, "%s%s", szImageFolder, DERAIL_LOG);
    // Each derail is appended to the log; a log that cannot be opened skips the entry without a
    // word.
    FILE* log = std::fopen(path, "a");
    if (log == nullptr) return;
    char when[64];
    vAsctimeLine(when, sizeof when);
    std::fprintf(log, "Derail information\nDate/Time:%s", when);
    std::fprintf(log, "%s0x%08llX%s", "Address:", static_cast<unsigned long long>(offset), "\n");
    // Only the low 16 bits of the code are logged.
    std::fprintf(log, "%s0x%04X%s", "Template:", static_cast<unsigned>(code & 0xFFFF), "\n");
    std::fprintf(log, "Dump:\n");
    // The window's bytes from 56 before the offset (from the window's first
    // byte when it is nearer), only those the image holds.
    const long long windowStart = window.llWindowStart();
    const long long loadedEnd = windowStart + window.iLoaded();
    long long from = offset - DUMP_BEFORE;
    // Example: for offset 0x1000 and a window starting at 0x0FF0, from is 0x0FC8, which is raised
    // to 0x0FF0, and to is the lesser of from + 112 and the end of the loaded bytes.
    if (from < windowStart) from = windowStart;
    const long long to = from + DUMP_BYTES < loadedEnd ? from + DUMP_BYTES : loadedEnd;
    for (long long line = from; line < to; line += DUMP_LINE) {
        std::fprintf(log, "0x%08llX   ", static_cast<unsigned long long>(line));
        for (long long at = line; at < line + DUMP_LINE && at < to; ++at)
            std::fprintf(log, "%02X ", window.pLoaded()[at - windowStart]);
        std::fprintf(log, "\n");
    }
    std::fprintf(log, "\n\n\n");
    std::fclose(log);
}

// ---- Serial number ----

template <class G>
int MFDAnalyser<G>::iGetECFSerialNumber(const char* path, char* serial) {
    // A non-null serial is emptied first, so every failure leaves it empty.
    if (serial != nullptr) serial[0] = '\0';
    clsConversion.vSetTables(CCodeConversion::CODE_PRINTER, CCodeConversion::CODE_HOST);
    if (serial == nullptr || !bOpenImage(path)) return 1;
    cMFDWindow window(pImage, iWindowLength);
    int result = 1;
    for (;;) {
        const int code = iGetTemplateType(window);
        // A zero code before any serialization record ends the search with result 0 and an empty
        // serial.
        if (!window.bCut() && code == 0) {
            result = 0;
            break;
        }
        if (!window.bCut() && bIsOpeningMark(code)) {
            vReadOpeningMark(window, code);
            // A mark cut short by the end of the data falls through to the derail below.
            if (!window.bCut()) continue;
        } else if (!window.bCut() && code == CODE_SERIALIZATION) {
            GetSerializationData(window, code);
            if (!window.bCut()) {
                // At most SERIAL_SIZE - 1 characters are copied, so serial must hold SERIAL_SIZE
                // bytes.
                const size_t length = strnlen(stEcf.szSerial, SERIAL_SIZE - 1);
                std::memcpy(serial, stEcf.szSerial, length);
                serial[length] = '\0';
                result = 0;
                break;
            }
        }
        // Any other code, or a cut during a read, logs a derail and returns 1.
        vDerail(window, code);
        break;
    }
    vCloseImage();
    return result;
}

// The members defined in the analyser's other parts; the two generations are
// instantiated once, here, for all of them.
#include "mfd/MFDDayEvents.inc"
#include "mfd/MFDEvents.inc"
#include "mfd/MFDFiscalTicket.inc"
#include "mfd/MFDFrame.inc"
#include "mfd/MFDItems.inc"
#include "mfd/MFDReportBody.inc"
#include "mfd/MFDReports.inc"
#include "mfd/MFDTextTables.inc"
#include "mfd/MFDTicketAdjustments.inc"
#include "mfd/MFDTicketVoids.inc"
#include "mfd/MFDVat.inc"
// Non-fiscal receipts, manager reports, credit/debit slips and voids.
#include "mfd/MFDNonFiscalTicket.inc"
#include "mfd/MFDManagerReport.inc"
#include "mfd/MFDCreditDebitSlip.inc"
#include "mfd/MFDVoidTicket.inc"

// Both generations are instantiated explicitly, so the template members need not be visible to
// their callers.
template class MFDAnalyser<STMFDTHIRDGENERATION>;
template class MFDAnalyser<STMFDEARLYGENERATION>;
