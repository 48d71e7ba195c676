// The Z report (Redução Z) that closes the fiscal day: its date and time
// (the caller's, or the printer's clock brought into step with the host),
// the record of the day's totals taken around it, which goes into the day
// journal and into "LReductionData.dat", the closing of the segmented
// journal file, and the last Z report's data read back.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "crypto/clock.h"
#include "interface/FiscalDocumentSteps.h"
#include "interface/LastReduction.h"
#include "interface/OutputText.h"
#include "interface/ZavroInterface.h"
#include "link/FileReplacement.h"

namespace {

using namespace zavrocmd;
using fiscalsteps::CStatusKeeper;
using fiscalsteps::iCounterAt;
using fiscalsteps::iNumberOf;
using fiscalsteps::llAmountOf;
using fiscalsteps::psz;
using fiscalsteps::uch;
using fiscalsteps::vCopyPiece;
using lastreduction::ST_LAST_REDUCTION;

// Options of the Z report: the date and time are sent; the mode letters.
constexpr int Z_WITH_DATE_TIME = 1;
constexpr int Z_MODE_E = 2;
constexpr int Z_MODE_S = 4;

// The counters: fourteen of 6 digits; the CRZ is counter 2, its last four
// digits are the new Z counter the caller gets.
constexpr int COUNTER_CRZ = 2;
constexpr size_t COUNTER_CHARS = 6;
constexpr size_t CRZ_LAST_FOUR_AT = 8;
constexpr size_t CRZ_LAST_FOUR_CHARS = 4;

// The clock adjustment: the printer's clock is sent 5 seconds on, or, when it
// is ahead of the host's, after the host has waited 5 seconds.
constexpr long CLOCK_STEP_SECONDS = 5;
constexpr long CLOCK_STEP_MS = CLOCK_STEP_SECONDS * 1000;
constexpr long DAYLIGHT_SAVING_SECONDS = 3600;
constexpr size_t CLOCK_DIGITS = 14;  // DDMMYYYYHHMMSS

// The day journal's records of the Z report.
constexpr char REPORT_Z_RECORD[] = "RZ";
constexpr char CHANGE_TOTALIZER[] = "TROCO          ";
constexpr char NO_COUNTER[] = "000000";
// The fiscal memory's records the day's files are made with.
constexpr char MF_INCREMENT_FILE[] = "temp_mf_inc.bin";

// Table entries: the payment means (index 2, name 15, amounts of 13) and
// their number.
constexpr size_t PAYMENT_ENTRY_CHARS = 44;
constexpr size_t PAYMENT_NAME_AT = 2;
constexpr size_t PAYMENT_AMOUNT_AT = 17;
constexpr int TABLE_ENTRIES = 20;

// Places in the journal data: its date (DDMMYYYY) and its first counter.
constexpr size_t JOURNAL_NUMBER_AT = 28;
// Widths of the record's texts.
constexpr size_t DATE_CHARS = 8;
constexpr size_t TIME_CHARS = 6;
constexpr size_t TOTAL_CHARS = 17;
constexpr size_t GRAND_TOTAL_CHARS = 18;

// Appends to the clock line, never past its size.
__attribute__((format(printf, 3, 4))) void vAppend(char* line, size_t size, const char* format, ...) {
    if (line == nullptr) return;
    const size_t used = strnlen(line, size);
    if (used + 1 >= size) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(line + used, size - used, format, args);
    va_end(args);
}

// The printer's clock (DDMMYYYYHHMMSS) as a local date and time; false when
// it is not fourteen digits.
bool bClockFields(const char* clock, struct tm& local) {
    if (strnlen(clock, CLOCK_DIGITS + 1) != CLOCK_DIGITS) return false;
    for (size_t i = 0; i < CLOCK_DIGITS; ++i)
        if (clock[i] < '0' || clock[i] > '9') return false;
    auto number = [clock](size_t at, size_t digits) {
        int value = 0;
        for (size_t i = at; i < at + digits; ++i) value = value * 10 + (clock[i] - '0');
        return value;
    };
    local = {};
    local.tm_mday = number(0, 2);
    local.tm_mon = number(2, 2) - 1;
    local.tm_year = number(4, 4) - 1900;
    local.tm_hour = number(8, 2);
    local.tm_min = number(10, 2);
    local.tm_sec = number(12, 2);
    local.tm_isdst = 0;
    return true;
}

// The three amounts of 17 digits of a totals text into a record's fields.
void vCopyTotals(char (&fields)[3][18], const unsigned char* totals) {
    for (size_t i = 0; i < 3; ++i) vCopyPiece(fields[i], totals, i * TOTAL_CHARS, TOTAL_CHARS);
}

}  // namespace

// ---------------------------------------------------------------------------
// The Z report

int CZavroInterface::dwPrintReportZ(unsigned char* date, unsigned char* time, char mode, unsigned char* crzOut,
                                    char* clockLine, size_t clockLineSize) {
    // A date or time that passes goes out in its full form (DDMMYYYY,
    // HHMMSS), whatever form the caller wrote; an absent one stays empty.
    char localDate[DATE_OUTPUT_SIZE] = "";
    char localTime[DATE_OUTPUT_SIZE] = "";
    clsValidator.vPurge();
    if (clsValidator.iValidateField(1, date, CONVENTION_ZAVRO, RULE_OPTIONAL_DATE, 0, localDate, sizeof localDate) !=
            0 ||
        clsValidator.iValidateField(2, time, CONVENTION_ZAVRO, RULE_OPTIONAL_TIME, 0, localTime, sizeof localTime) !=
            0 ||
        clsValidator.iValidateField(3, crzOut, CONVENTION_ZAVRO, RULE_PRESENT, 0) != 0) {
        vSetInternalState(clsValidator.iGetError(), 0, 0, 0, 0);
        return 1;
    }

    ST_LAST_REDUCTION record = {};
    const bool recordStarted = dwFillLastReductionInitial(record) == 0;
    vRTCclockAjust(localDate, localTime, clockLine, clockLineSize);

    STCOMMAND_INPUT input = {};
    input.iOption = localDate[0] != '\0' && localTime[0] != '\0' ? Z_WITH_DATE_TIME : 0;
    if (mode == 'e' || mode == 'E') input.iOption += Z_MODE_E;
    if (mode == 's' || mode == 'S') input.iOption += Z_MODE_S;
    input.pszText[0] = localDate;
    input.pszText[1] = localTime;
    STREPLY_TEXT reply;
    if (dwRunQuery(Z_REPORT, input, &reply, sizeof reply) != 0) return 1;

    // The printer has made the Z report: whatever fails from here on, the
    // host-side work runs to its end, and the status record keeps the
    // outcome of the report and of the counter read.
    unsigned char counters[COUNTERS_SIZE];
    const int counted = dwGetCounters(counters);
    if (counted == 0)
        std::snprintf(psz(crzOut), REDUCTION_COUNTER_SIZE, "%.4s", psz(counters) + CRZ_LAST_FOUR_AT);
    {
        const CStatusKeeper keep(*this);
        if (recordStarted && dwFillLastReductionFinal(record, 0) == 0 && dwGenerateMFDINDCotepeFile(record) == 0)
            dwGenerateLastReductionFile(record);
        if (clsSpreadDownload.iRecordBin() == 0) clsSpreadDownload.iRenameBinFile();
    }
    const int workAround = dwSetLMFFirmwareBug();
    return counted != 0 ? 1 : workAround;
}

void CZavroInterface::vRTCclockAjust(char* date, char* time, char* clockLine, size_t clockLineSize) {
    if (date != nullptr && time != nullptr && date[0] != '\0' && time[0] != '\0') return;
    const time_t host = CLK_Now();
    vAppend(clockLine, clockLineSize, "PcT %ld", static_cast<long>(host));

    unsigned char clock[CLOCK_TEXT_SIZE];
    struct tm local;
    time_t printer = 0;
    if (dwGetRealTimeClock(clock) != 0 || !bClockFields(psz(clock), local) || !CLK_Calendar_Time(&local, &printer))
        return;
    // The fields were taken as standard time; under daylight saving the
    // printer's clock shows the hour ahead.
    if (local.tm_isdst > 0) {
        printer -= DAYLIGHT_SAVING_SECONDS;
        vAppend(clockLine, clockLineSize, "\t\tisdst_deactivated");
    }
    vAppend(clockLine, clockLineSize, "\t\tRtcT %ld", static_cast<long>(printer));

    time_t next = printer + CLOCK_STEP_SECONDS;
    if (printer > host) {
        CLK_Sleep_Ms(CLOCK_STEP_MS);
        next = printer;
    }
    vAppend(clockLine, clockLineSize, "\t\tNewRtcT %ld", static_cast<long>(next));

    struct tm sent;
    if (!CLK_Local_Time(next, &sent)) return;
    auto field = [](int value, unsigned modulus) { return static_cast<unsigned>(value) % modulus; };
    std::snprintf(date, DATE_OUTPUT_SIZE, "%02u%02u%04u", field(sent.tm_mday, 100), field(sent.tm_mon + 1, 100),
                  field(sent.tm_year + 1900, 10000));
    std::snprintf(time, TIME_OUTPUT_SIZE, "%02u%02u%02u", field(sent.tm_hour, 100), field(sent.tm_min, 100),
                  field(sent.tm_sec, 100));
}

// ---------------------------------------------------------------------------
// The record of the Z report

int CZavroInterface::dwFillLastReductionInitial(ST_LAST_REDUCTION& record) {
    unsigned char counters[COUNTERS_SIZE];
    if (dwGetZavroPrinterPath() != 0 || dwGetCounters(counters) != 0) return 1;
    lastreduction::vSetCounters(record, psz(counters));

    unsigned char vatTable[VAT_TABLE_TEXT_SIZE] = "";
    const int rated = dwGetVatTable(vatTable);
    lastreduction::vSetRates(record, psz(vatTable));
    if (rated != 0) return 1;

    unsigned char nonFiscal[NONFISCAL_TABLE_SIZE];
    if (dwGetNonFiscalTable(nonFiscal) != 0) return 1;
    lastreduction::vSetNonFiscalTotalizers(record, psz(nonFiscal));

    unsigned char voids[THREE_TOTALS_SIZE];
    unsigned char discounts[THREE_TOTALS_SIZE];
    unsigned char increases[THREE_TOTALS_SIZE];
    if (dwGetVoidTotal(voids) != 0 || dwGetDiscountTotal(discounts) != 0 || dwGetIncreaseTotal(increases) != 0)
        return 1;
    vCopyTotals(record.aszVoids, voids);
    vCopyTotals(record.aszDiscounts, discounts);
    vCopyTotals(record.aszIncreases, increases);

    unsigned char journal[JOURNAL_DATA_SIZE];
    if (dwGetJournalData(journal) != 0) return 1;
    vCopyPiece(record.szJournalDate, journal, 0, DATE_CHARS);
    vCopyPiece(record.szJournalNumber, journal, JOURNAL_NUMBER_AT, COUNTER_CHARS);
    return bAutoFileMode() ? dwRecordComingReportZ(record) : 0;
}

// The day journal before the Z report: the non-fiscal and payment totalizers
// and the change of the day under the coming CRZ, and the coming report with
// the printer's clock.
int CZavroInterface::dwRecordComingReportZ(const ST_LAST_REDUCTION& record) {
    const int crz = iNumberOf(record.szCRZ);
    for (const lastreduction::STNONFISCALROW& row : record.astNonFiscal)
        if (row.uchUsed != 0) clsDayJournal.iSaveNFTotalizer(crz, row.szName, llAmountOf(row.szAmount));

    unsigned char payments[PAYMENT_TABLE_SIZE];
    if (dwGetPaymentTable(payments) != 0) return 1;
    const size_t length = std::strlen(psz(payments));
    for (int entry = 0; entry < TABLE_ENTRIES; ++entry) {
        const size_t at = static_cast<size_t>(entry) * PAYMENT_ENTRY_CHARS;
        if (length < at + PAYMENT_ENTRY_CHARS || payments[at + PAYMENT_NAME_AT] == ' ') continue;
        char name[PAYMENT_NAME_CHARS + 1];
        char amount[14];
        std::snprintf(name, sizeof name, "%15.15s", psz(payments) + at + PAYMENT_NAME_AT);
        std::snprintf(amount, sizeof amount, "%13.13s", psz(payments) + at + PAYMENT_AMOUNT_AT);
        clsDayJournal.iSavePayTotalizer(crz, name, llAmountOf(amount));
    }

    unsigned char change[CHANGE_SIZE];
    if (dwGetChange(change) != 0) return 1;
    clsDayJournal.iSavePayTotalizer(crz, CHANGE_TOTALIZER, llAmountOf(psz(change)));

    unsigned char clockDate[DATE_OUTPUT_SIZE];
    unsigned char clockTime[TIME_OUTPUT_SIZE];
    if (dwGetRealDateTime(clockDate, clockTime) != 0) return 1;
    clsDayJournal.iSaveOtherDoc(iNumberOf(record.szCOO), 0, 0, 0, crz, REPORT_Z_RECORD, psz(clockDate),
                                psz(clockTime));
    return 0;
}

int CZavroInterface::dwFillLastReductionFinal(ST_LAST_REDUCTION& record, int skip) {
    if (skip != 0) return 0;
    unsigned char date[DATE_OUTPUT_SIZE];
    unsigned char time[TIME_OUTPUT_SIZE];
    unsigned char grandTotal[GRAND_TOTAL_SIZE];
    if (dwGetDateTimeFromLastDoc(date, time) != 0 || dwGetGrandTotal(grandTotal) != 0) return 1;
    fiscalsteps::vDateDayFirst(record.szZDate, psz(date));
    vCopyPiece(record.szZTime, time, 0, TIME_CHARS);
    vCopyPiece(record.szGrandTotal, grandTotal, 0, GRAND_TOTAL_CHARS);
    return 0;
}

// The day journal after the Z report: the counters of register E11, the
// report's own record in place of the one written before it, the day's final
// data and the printer's facts of the day's files.
int CZavroInterface::dwGenerateMFDINDCotepeFile(const ST_LAST_REDUCTION& r) {
    if (!bAutoFileMode()) return 0;
    unsigned char clockDate[DATE_OUTPUT_SIZE];
    unsigned char clockTime[TIME_OUTPUT_SIZE];
    unsigned char gross[LAST_GROSS_SIZE];
    if (dwGetRealDateTime(clockDate, clockTime) != 0 || dwGetLastBrutAmount(gross) != 0) return 1;
    clsDayJournal.iSetCounterToRegisterE11(r.szCRZ, r.szCRO, r.szCOO, r.szGNF, r.szCCF, NO_COUNTER, NO_COUNTER,
                                           r.szGRG, NO_COUNTER, r.szCounter10, r.szGrandTotal, psz(clockDate),
                                           psz(clockTime));
    fiscalsteps::DateText zDate;
    fiscalsteps::vDateYearFirst(zDate, r.szZDate);
    clsDayJournal.iSaveOtherDoc(iNumberOf(r.szCOO), 0, 0, 0, iNumberOf(r.szCRZ), REPORT_Z_RECORD, zDate, r.szZTime);
    clsDayJournal.iSetFinalData(r.szGrandTotal, r.szCRO, psz(gross), r.szCRZ);
    char increment[ZAVRO_PATH_SIZE];
    const int updated = dwUpdateMFIncrement(increment);
    if (updated != 0) return updated;
    vGiveFactsToDayJournal();
    vGenerateDayFiles(increment);
    return 0;
}

int CZavroInterface::dwUpdateMFIncrement(char (&path)[ZAVRO_PATH_SIZE], STZAVROPATHS* pathsOut) {
    STZAVROPATHS own;
    STZAVROPATHS& paths = pathsOut != nullptr ? *pathsOut : own;
    const int located = dwGetZavroPathsStructureFromPrinter(&paths);
    if (located != 0) return located;
    const int length = std::snprintf(path, sizeof path, "%s%s", paths.szPrinterTemp, MF_INCREMENT_FILE);
    if (length < 0 || static_cast<size_t>(length) >= sizeof path) return 1;
    return dwGenerateMFbinFileInc(path);
}

// With RJSSER16 and PAF-ECF or Sintegra on, the journal-only COTEPE file is
// made first, without archiving the journal, and signed when the journal
// was found intact (complete, before it gets its day name: a signature that
// fails leaves no such day file); then the other files, which archive it.
// Otherwise one run makes every file. A failed generation is in the day
// journal's log.
void CZavroInterface::vGenerateDayFiles(const char* mfIncrement) {
    if (bRJSSER16Auto && (bPAFECFAuto || bSintegraAuto)) {
        clsDayJournal.vSetCotepeSigner([this](const char* path) { return dwInsertDS(EAD_SIGN, path) == 0; });
        clsDayJournal.iGenerateCotepe(mfIncrement, 0, 0, false, 1, 0);
        clsDayJournal.vSetCotepeSigner(nullptr);
        clsDayJournal.iGenerateCotepe(mfIncrement, 0, bPAFECFAuto, bSintegraAuto, 0, 1);
        return;
    }
    clsDayJournal.iGenerateCotepe(mfIncrement, bCAT52Auto, bPAFECFAuto, bSintegraAuto, bRJSSER16Auto, 1);
}

// The national ECF code, the firmware's date and time and the current user's
// registration, for the day's files; a fact that cannot be read stays empty.
void CZavroInterface::vGiveFactsToDayJournal() {
    unsigned char code[NATIONAL_CODE_SIZE] = "";
    if (dwGetNationalECFCode(code, nullptr) == 0) clsDayJournal.iSetNationalECFCode(psz(code));
    unsigned char version[SB_VERSION_SIZE] = "";
    unsigned char firmwareDate[SB_DATE_SIZE] = "";
    unsigned char firmwareTime[SB_TIME_SIZE] = "";
    dwGetBasicSWVesionAndDateFromMem(version, firmwareDate, firmwareTime);
    clsDayJournal.vSetFirmwareDateTime(psz(firmwareDate), psz(firmwareTime));
    unsigned char userDate[DATE_OUTPUT_SIZE] = "";
    unsigned char userTime[TIME_OUTPUT_SIZE] = "";
    unsigned char user[USER_REGISTRATION_SIZE] = "";
    dwGetUserDateTime(userDate, userTime, user);
    clsDayJournal.vSetUserDateTime(psz(userDate), psz(userTime), psz(user));
}

int CZavroInterface::dwGenerateLastReductionFile(const ST_LAST_REDUCTION& record) {
    dwGetZavroPrinterPath();
    char path[ZAVRO_PATH_SIZE + sizeof lastreduction::FILE_NAME];
    unsigned char data[PRINTER_DATA_SIZE];
    if (!bPrinterFolderFile(path, sizeof path, lastreduction::FILE_NAME) || dwGetPrinterData(data) != 0) return 1;
    char text[lastreduction::FILE_CHARS + 1];
    lastreduction::vFormatFile(record, psz(data), text);
    return journal::bReplaceFileWith(path, text, std::strlen(text)) ? 0 : 1;
}

// ---------------------------------------------------------------------------
// The last Z report's data

int CZavroInterface::dwGetDataLastReportZ(unsigned char* out) {
    if (dwCheckOutputs({out}) != 0) return 1;
    const int located = dwGetZavroPrinterPath();
    if (located != 0) return located;
    unsigned char data[PRINTER_DATA_SIZE] = "";
    dwGetPrinterData(data);
    char serial[lastreduction::SERIAL_CHARS + 1];
    std::snprintf(serial, sizeof serial, "%.20s", psz(data));
    unsigned char counters[COUNTERS_SIZE];
    if (dwGetCounters(counters) != 0) return 1;
    const int crz = iCounterAt(psz(counters), COUNTER_CRZ);

    char path[ZAVRO_PATH_SIZE + sizeof lastreduction::FILE_NAME];
    char text[lastreduction::FILE_CHARS + 1] = "";
    size_t length = 0;
    FILE* file = bPrinterFolderFile(path, sizeof path, lastreduction::FILE_NAME) ? std::fopen(path, "rb") : nullptr;
    if (file != nullptr) {
        // One line of the file, at most as long as a whole file.
        length = std::fread(text, 1, lastreduction::FILE_CHARS, file);
        std::fclose(file);
        text[length] = '\0';
        length = std::strcspn(text, "\n");
        text[length] = '\0';
        if (lastreduction::bIsCurrentFile(text, length, serial, crz)) {
            COutputText(out, LAST_REDUCTION_SIZE).vAdd("%.*s", static_cast<int>(lastreduction::DATA_CHARS), text);
            return 0;
        }
    }
    return dwRebuildLastReportZ(psz(counters) + (COUNTER_CRZ - 1) * COUNTER_CHARS, out);
}

// The last Z report's data from the journal totals of the current CRZ, by
// 'T' and then by 'S'; the result is the second query's.
int CZavroInterface::dwRebuildLastReportZ(const char* currentCRZ, unsigned char* out) {
    char crz[COUNTER_CHARS + 1];
    char lastFour[CRZ_LAST_FOUR_CHARS + 1];
    std::snprintf(crz, sizeof crz, "%.6s", currentCRZ);
    std::snprintf(lastFour, sizeof lastFour, "%.4s", crz + (COUNTER_CHARS - CRZ_LAST_FOUR_CHARS));
    unsigned char totalsT[JOURNAL_TOTAL_SIZE] = "";
    unsigned char totalsS[JOURNAL_TOTAL_SIZE] = "";
    const int byT = dwGetJournalTotal('T', uch(lastFour), totalsT);
    if (byT != 0) return byT;
    const int byS = dwGetJournalTotal('S', uch(lastFour), totalsS);
    char text[lastreduction::DATA_CHARS + 1];
    lastreduction::vFormatRebuilt(psz(totalsT), byS == 0 ? psz(totalsS) : nullptr, crz, text);
    COutputText(out, LAST_REDUCTION_SIZE).vAdd("%s", text);
    return byS;
}
