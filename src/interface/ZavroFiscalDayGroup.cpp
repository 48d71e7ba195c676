// The opening of the fiscal day: the printer opens its journal, and the day
// journal gets the new day's date, the ECF's and the taxpayer's data, the
// CRZ that the closing Z report must carry and the opening's "LX" record.
#include <cstdio>
#include <cstring>

#include "interface/FiscalDocumentSteps.h"
#include "interface/ZavroInterface.h"
#include "link/utils.h"

namespace {

using namespace zavrocmd;
using fiscalsteps::psz;

constexpr char REPORT_X_RECORD[] = "LX";
// The counters the opening takes.
enum : int {
    COUNTER_COO = 1,
    COUNTER_CRZ = 2,
    COUNTER_CRO = 3,
    COUNTER_GNF = 4,
    COUNTER_GRG = 7,
    COUNTER_CCF = 8,
    COUNTER_10 = 10
};
constexpr size_t COUNTER_CHARS = 6;
// The fiscalization table of the current user.
constexpr int CURRENT_USER = 1;
// Without the fiscalization table: no registration date, user 1.
constexpr char NO_REGISTRATION_DATE[] = "00000000";
constexpr char FIRST_USER[] = "01";
constexpr char NO_TIME[] = "000000";
constexpr char NO_COUNTER[] = "000000";
constexpr char NO_TEXT[] = "        ";

// Places in the printer data (fields of 20, the firmware version in 8), the
// cliché (four lines of 40) and the owner data (18, 15, 15).
constexpr size_t DATA_FIELD_CHARS = 20;
constexpr size_t VERSION_AT = 5 * DATA_FIELD_CHARS;
constexpr size_t VERSION_CHARS = 8;
constexpr size_t CLICHE_LINE_CHARS = 40;
constexpr size_t ADDRESS_AT = 2 * CLICHE_LINE_CHARS;
constexpr size_t ADDRESS_CHARS = 2 * CLICHE_LINE_CHARS;
constexpr size_t CNPJ_CHARS = 18;
constexpr size_t IE_AT = CNPJ_CHARS;
constexpr size_t IE_CHARS = 15;
constexpr size_t ECF_NUMBER_CHARS = 3;

// What the day journal's header takes of the printer.
struct STDAYOWNER {
    unsigned char szData[PRINTER_DATA_SIZE] = "";
    unsigned char szCliche[USER_CLICHE_SIZE] = "";
    unsigned char szUser[USER_DATA_SIZE] = "";
    unsigned char szNumbers[ECF_STORE_NUMBER_SIZE] = "";
    char szRegistrationDate[9] = "";
    char szUserNumber[3] = "";
};

// Field n (from 1) of the printer data, without its leading blanks.
template <size_t N>
void vDataField(char (&out)[N], const STDAYOWNER& owner, int n) {
    fiscalsteps::vCopyPiece(out, owner.szData, static_cast<size_t>(n - 1) * DATA_FIELD_CHARS, DATA_FIELD_CHARS);
    vTrimL(out);
}

// The current user's registration date (YYYYMMDD) and number (two digits)
// from the fiscalization table; the defaults when it cannot be read.
void vReadRegistration(CZavroInterface& z, STDAYOWNER& owner) {
    STREPLY_FISCALIZATION_TABLE reply;
    if (z.dwQuery(FISCALIZATION_TABLE, reply, CURRENT_USER) != 0) {
        std::snprintf(owner.szRegistrationDate, sizeof owner.szRegistrationDate, "%s", NO_REGISTRATION_DATE);
        std::snprintf(owner.szUserNumber, sizeof owner.szUserNumber, "%s", FIRST_USER);
        return;
    }
    fiscalsteps::vDateYearFirst(owner.szRegistrationDate, reply.szField16);
    std::snprintf(owner.szUserNumber, sizeof owner.szUserNumber, "%02u",
                  static_cast<unsigned>(fiscalsteps::iNumberOf(reply.szField17)) % 100u);
}

// The printer's and the taxpayer's data.
void vReadDayOwner(CZavroInterface& z, STDAYOWNER& owner) {
    z.dwGetPrinterData(owner.szData);
    z.dwGetUserCliche(owner.szCliche);
    z.dwGetUserData(owner.szUser);
    z.dwGetECFStoreNumber(owner.szNumbers);
    vReadRegistration(z, owner);
}

void vSetInitialData(C_COTEPE_MFD_IND& journal, const STDAYOWNER& owner) {
    char serial[DATA_FIELD_CHARS + 1];
    char type[DATA_FIELD_CHARS + 1];
    char brand[DATA_FIELD_CHARS + 1];
    char model[DATA_FIELD_CHARS + 1];
    char version[VERSION_CHARS + 1];
    char cnpj[CNPJ_CHARS + 1];
    char ie[IE_CHARS + 1];
    char name[CLICHE_LINE_CHARS + 1];
    char address[ADDRESS_CHARS + 1];
    char ecf[ECF_NUMBER_CHARS + 1];
    fiscalsteps::vCopyPiece(serial, owner.szData, 0, DATA_FIELD_CHARS);
    vDataField(type, owner, 5);
    vDataField(brand, owner, 3);
    vDataField(model, owner, 4);
    fiscalsteps::vCopyPiece(version, owner.szData, VERSION_AT, VERSION_CHARS);
    fiscalsteps::vCopyPiece(cnpj, owner.szUser, 0, CNPJ_CHARS);
    fiscalsteps::vCopyPiece(ie, owner.szUser, IE_AT, IE_CHARS);
    vTrimNonNum(cnpj);
    vTrimNonNum(ie);
    fiscalsteps::vCopyPiece(name, owner.szCliche, 0, CLICHE_LINE_CHARS);
    fiscalsteps::vCopyPiece(address, owner.szCliche, ADDRESS_AT, ADDRESS_CHARS);
    fiscalsteps::vCopyPiece(ecf, owner.szNumbers, 0, ECF_NUMBER_CHARS);
    journal.iSetInitialData(serial, 0, type, brand, model, version, NO_TEXT, NO_COUNTER, ecf, cnpj, ie, name, address,
                            owner.szRegistrationDate, NO_TIME, NO_COUNTER, owner.szUserNumber);
}

// Counter n (from 1) of the counters text.
struct CounterText {
    char sz[COUNTER_CHARS + 1];
    CounterText(const unsigned char* counters, int n) {
        fiscalsteps::vCopyPiece(sz, counters, static_cast<size_t>(n - 1) * COUNTER_CHARS, COUNTER_CHARS);
    }
};

}  // namespace

int CZavroInterface::dwOpenDay() {
    if (dwCheckBuild() != 0) return 1;
    clsSpreadDownload.vBeforeDocument();
    STCOMMAND_REPLY reply;
    if (dwQuery(FISCAL_DAY_OPEN, reply) != 0) return 1;
    int started = 0;
    fiscalsteps::vMirror(*this, [this, &started](C_COTEPE_MFD_IND& journal) { started = dwStartDayJournal(journal); });
    if (started != 0) return started;
    clsSpreadDownload.vAfterDocument();
    return dwSetLMFFirmwareBug();
}

// The files of a day the journal still holds, with the counters as the
// previous Z left them; readings that fail leave their fields empty. The
// result is that of the fiscal-memory increment.
int CZavroInterface::dwMakeDueDayFiles() {
    unsigned char counters[COUNTERS_SIZE] = "";
    unsigned char clockDate[DATE_OUTPUT_SIZE] = "";
    unsigned char clockTime[TIME_OUTPUT_SIZE] = "";
    unsigned char gross[LAST_GROSS_SIZE] = "";
    unsigned char grandTotal[GRAND_TOTAL_SIZE] = "";
    dwGetCounters(counters);
    dwGetRealDateTime(clockDate, clockTime);
    dwGetLastBrutAmount(gross);
    dwGetGrandTotal(grandTotal);
    char increment[ZAVRO_PATH_SIZE];
    const int updated = dwUpdateMFIncrement(increment);
    if (updated != 0) return updated;
    const CounterText crz(counters, COUNTER_CRZ);
    const CounterText cro(counters, COUNTER_CRO);
    clsDayJournal.iSetFinalData(psz(grandTotal), cro.sz, psz(gross), crz.sz);
    clsDayJournal.iSetCounterToRegisterE11(crz.sz, cro.sz, CounterText(counters, COUNTER_COO).sz,
                                           CounterText(counters, COUNTER_GNF).sz,
                                           CounterText(counters, COUNTER_CCF).sz, NO_COUNTER, NO_COUNTER,
                                           CounterText(counters, COUNTER_GRG).sz, NO_COUNTER,
                                           CounterText(counters, COUNTER_10).sz, psz(grandTotal), psz(clockDate),
                                           psz(clockTime));
    vGiveFactsToDayJournal();
    vGenerateDayFiles(increment);
    bPathsPending = true;
    return 0;
}

// A journal that still holds another day makes that day's files first; when
// their fiscal-memory increment cannot be made the new day is not started.
// A reading that fails leaves its fields empty; without the counters the
// journal gets no CRZ to expect and no "LX" record.
int CZavroInterface::dwStartDayJournal(C_COTEPE_MFD_IND& journal) {
    unsigned char date[DATE_OUTPUT_SIZE] = "";
    unsigned char time[TIME_OUTPUT_SIZE] = "";
    dwGetDateTimeFromLastDoc(date, time);
    bool due = false;
    journal.iVerifyCotepe(psz(date), false, &due);
    if (due) {
        const int made = dwMakeDueDayFiles();
        if (made != 0) return made;
    }
    journal.iSetJournalDate(psz(date));

    STDAYOWNER owner;
    vReadDayOwner(*this, owner);
    vSetInitialData(journal, owner);

    unsigned char counters[COUNTERS_SIZE];
    if (dwGetCounters(counters) != 0) return 0;
    journal.iSetCRZHeader(fiscalsteps::iCounterAt(psz(counters), COUNTER_CRZ) + 1);
    journal.iSaveOtherDoc(fiscalsteps::iCounterAt(psz(counters), COUNTER_COO), 0, 0, 0, 0, REPORT_X_RECORD,
                          psz(date), psz(time));
    return 0;
}
