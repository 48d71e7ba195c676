// The records in which the readers hand document headers, footers, reports
// and fiscal-memory reading sections to the mirror and XML writers; each is
// filled by its reader, passed by address and read only during the call.
//
// Every record has a twin for third-generation printers (suffix _III). Where
// the twin has the same fields it is the same type under the twin's name.
// Texts are zero-terminated Latin-1 (the width is the whole array, the
// terminator included; an empty text means absent); dates are day numbers
// since 01/01/2000, times seconds since midnight, amounts cents, rates
// hundredths of a percent. Lists end at their first empty entry or at their
// capacity, whichever comes first.
#pragma once

#include <cstdint>

// Document header: the establishment and the COO range of the job.
struct STHEADERDATA {
    char szCompanyName[41];
    char szLine2[41];  // optional
    char szAddress[41];
    char szLine4[41];  // optional
    char szCNPJ[21];
    char szIE[21];
    char szIM[21];  // empty when the establishment has none
    char szECFNumber[5];
    char szStoreNumber[8];
    int32_t iReserved1;  // zero, not read by the writers
    int32_t iReserved2;  // zero, not read by the writers
    int32_t iFirstCOO;   // the range start of a COO range, else 1
    int32_t iLastCOO;    // the range end of a COO range, else 999999
};

// The third-generation header: wider establishment lines and the
// separate-lines flag (CNPJ and IE on lines of their own even without IM).
struct STHEADERDATA_III {
    char szCompanyName[57];
    char szLine2[57];
    char szAddress[57];
    char szLine4[57];
    char szCNPJ[21];
    char szIE[21];
    char szIM[21];
    char szECFNumber[5];
    char szStoreNumber[8];
    int32_t iReserved1;
    int32_t iReserved2;
    int32_t iFirstCOO;
    int32_t iLastCOO;
    int32_t iSeparateLines;
};

// Consumer identification of a coupon or receipt; all empty when none.
struct STCUSTOMERDATA {
    char szDocument[21];  // CPF or CNPJ
    char szName[31];
    char szAddress1[41];
    char szAddress2[40];
};
using STCUSTOMERDATA_III = STCUSTOMERDATA;

// The analyser's 34 running counters; the writers read the named ones.
struct STCOUNTERS {
    int32_t iReserved;
    int32_t iCOO;
    int32_t iCRZ;
    int32_t iCRO;
    int32_t iGNF;
    int32_t iCDC;
    int32_t iNFC;
    int32_t iGRG;
    int32_t iCCF;
    int32_t iCFC;
    int32_t iCFD;
    int32_t iCER;
    int32_t aiFurther[22];  // the analyser's own
};

// The third-generation counter set: 33 words in another order.
struct STCOUNTERS_III {
    int32_t iCOO;
    int32_t iCRZ;
    int32_t iCRO;
    int32_t iGNF;
    int32_t iCCF;
    int32_t iGRG;
    int32_t iCFD;
    int32_t iCDC;
    int32_t iNFC;
    int32_t iCFC;
    int32_t iCER;
    int32_t aiFurther[22];  // the analyser's own
};

// The printer's identification in a document footer.
struct STFOOTERDATA {
    char szModel[32];
    char szBrand[32];
    char szType[32];
    char szECFNumber[5];    // empty when the document carries none
    char szStoreNumber[5];  // empty when the document carries none
    char szSerial[32];
    int8_t chFirmware1;
    int8_t chFirmware2;
    int8_t chFirmware3;
};
using STFOOTERDATA_III = STFOOTERDATA;

// Tax rates used in a document, as "T1=18,00%", in the order of first use.
constexpr int VAT_LIST_SIZE = 18;
struct STVATS {
    char aszVat[VAT_LIST_SIZE][10];
};
using STVATS_III = STVATS;

constexpr int REPORT_TOTALIZERS = 18;
constexpr int REPORT_LIST_SIZE = 20;
constexpr int REPORT_NAME_SIZE = 16;
constexpr int REPORT_MFD_SERIALS = 15;

// Contents of one X report or Z reduction; the two twins differ only in the
// counter set.
template <class Counters>
struct ReportXZ {
    Counters stCounters;  // after the report, the CRZ one lower than the running one
    uint32_t uiMovementDay;
    int64_t llGrandTotal;
    int64_t llGrossSale;
    int64_t llICMSCancellations;
    int64_t llICMSDiscounts;
    int64_t llISSQNTotal;
    int64_t llISSQNCancellations;
    int64_t llISSQNDiscounts;
    uint8_t uchISSQNDiscountFlag;  // non-zero prints the ISSQN discount line
    uint8_t uchISSQNFlag;          // non-zero prints the ISSQN cancellation line and section
    int64_t llNetSale;
    int64_t llICMSIncreases;
    int64_t llISSQNIncreases;
    int32_t aiICMSRates[REPORT_TOTALIZERS];  // 0 marks a totalizer not in use
    int64_t allICMSBase[REPORT_TOTALIZERS];
    int64_t allICMSTax[REPORT_TOTALIZERS];
    int64_t llF1;
    int64_t llI1;
    int64_t llN1;
    int32_t aiISSQNRates[REPORT_TOTALIZERS];
    int64_t allISSQNBase[REPORT_TOTALIZERS];
    int64_t allISSQNTax[REPORT_TOTALIZERS];
    int64_t llFS1;
    int64_t llIS1;
    int64_t llNS1;
    int32_t aiNonFiscalNumbers[REPORT_LIST_SIZE];  // compacted: entries in use first
    char aszNonFiscalNames[REPORT_LIST_SIZE][REPORT_NAME_SIZE];
    int32_t aiNonFiscalCON[REPORT_LIST_SIZE];
    int64_t allNonFiscalAmounts[REPORT_LIST_SIZE];
    int64_t llNonFiscalIncreases;
    int64_t llNonFiscalDiscounts;
    int64_t llNonFiscalCancellations;
    int32_t aiReportNumbers[REPORT_LIST_SIZE];
    char aszReportNames[REPORT_LIST_SIZE][REPORT_NAME_SIZE];
    int32_t aiReportCER[REPORT_LIST_SIZE];
    int32_t aiPaymentNumbers[REPORT_LIST_SIZE];
    char aszPaymentNames[REPORT_LIST_SIZE][REPORT_NAME_SIZE];
    int32_t aiPaymentLinkedSlip[REPORT_LIST_SIZE];  // 1 when a credit/debit slip may be linked
    int64_t allPaymentAmounts[REPORT_LIST_SIZE];
    int64_t llChange;
    int32_t iNotIssued;
    int32_t iIssuingSeconds;
    int32_t iOperationalSeconds;
    int32_t iRemainingZ;
    char aszMFDSerials[REPORT_MFD_SERIALS][32];
};
using STREPORTXZ = ReportXZ<STCOUNTERS>;
using STREPORTXZ_III = ReportXZ<STCOUNTERS_III>;

// Restarts of a fiscal-memory reading; the list ends at the first CRO 0.
constexpr int RESTARTS_SIZE = 999;
struct STRESTARTS {
    int32_t aiCRO[RESTARTS_SIZE];
    uint32_t auiDate[RESTARTS_SIZE];
    int32_t aiTime[RESTARTS_SIZE];
    char achSummerTime[RESTARTS_SIZE];
    char achMark[RESTARTS_SIZE];  // '#' when the restart record's flag is set, else a blank
};
using STRESTARTS_III = STRESTARTS;

// Detail-memory readings recorded in the fiscal memory; ends at the first CFD 0.
constexpr int EJ_READINGS_SIZE = 200;
struct STEJREADING {
    int32_t aiCFD[EJ_READINGS_SIZE];
    uint32_t auiDate[EJ_READINGS_SIZE];
    int32_t aiTime[EJ_READINGS_SIZE];
    char achSummerTime[EJ_READINGS_SIZE];
    int32_t aiFirstCOO[EJ_READINGS_SIZE];
    int32_t aiLastCOO[EJ_READINGS_SIZE];
    char aszCNPJ[EJ_READINGS_SIZE][21];
};
using STEJREADING_III = STEJREADING;

// The users (taxpayers) of a fiscal memory in order of registration; the
// list ends at the first entry whose CRO is 0.
constexpr int USERS_SIZE = 10;
struct STUSER {
    int32_t iCRO;
    uint32_t uiDate;
    int32_t iTime;
    char chSummerTime;
    char szCNPJ[21];
    char szIE[21];
    char szIM[21];
    int64_t llGrandTotal;  // sum of the gross daily sales of the user's reductions
};
struct STUSERS {
    STUSER astUsers[USERS_SIZE];
};
using STUSERS_III = STUSERS;

// Totalizer slots of the journal records: 0 "DT", 1 "DS", 2 "AT", 3 "AS",
// 4 "CT", 5 "CS", 6-23 the ICMS rates ("T18,00%"), 24 "F1", 25 "I1", 26 "N1",
// 27-44 the ISSQN rates ("S05,00%"), 45 "FS1", 46 "IS1", 47 "NS1", 48 not
// used, 49 "ON".
constexpr int JOURNAL_SLOTS = 50;
constexpr int JOURNAL_LABEL_SIZE = 8;

// One Z reduction of a reading's daily list.
struct STJOURNALDAY {
    int32_t iCRZ;
    int32_t iCRO;
    int32_t iCOO;
    uint32_t uiDate;
    int32_t iTime;
    char achUnused[200];
    char chSummerTime;
    char aszLabels[JOURNAL_SLOTS][JOURNAL_LABEL_SIZE];
    int64_t llGrossSale;
    int64_t allAmounts[JOURNAL_SLOTS];
};
using STJOURNALDAY_III = STJOURNALDAY;

// The totals of one calendar month of the daily list.
struct STJOURNALMONTH {
    int32_t iYear;
    int32_t aiRates[JOURNAL_SLOTS];  // 0 for the fixed slots
    int64_t llGrossSale;
    int64_t allAmounts[JOURNAL_SLOTS];
    char szMonthName[20];  // "JANEIRO" ... "DEZEMBRO"
    char aszLabels[JOURNAL_SLOTS][JOURNAL_LABEL_SIZE];
};
using STJOURNALMONTH_III = STJOURNALMONTH;

// The totals of the whole reading period.
struct STJOURNALTOTAL {
    int32_t aiRates[JOURNAL_SLOTS];
    int64_t llGrossSale;
    int64_t allAmounts[JOURNAL_SLOTS];
    char aszLabels[JOURNAL_SLOTS][JOURNAL_LABEL_SIZE];
};
using STJOURNALTOTAL_III = STJOURNALTOTAL;

// The general-data section of a reading. Each list holds 10 entries and ends
// at the first entry whose date and time are both 0 (the detail-memory list
// at its first empty serial).
constexpr int GENERAL_LIST_SIZE = 10;
struct STGENERALDATA {
    int32_t iRemainingZ;  // 3000 (3500 on third-generation printers) less those recorded
    char aszSoftwareVersions[GENERAL_LIST_SIZE][9];  // "%02d.%02d.%02d"
    uint32_t auiSoftwareDates[GENERAL_LIST_SIZE];
    int32_t aiSoftwareTimes[GENERAL_LIST_SIZE];
    char achSoftwareSummerTime[GENERAL_LIST_SIZE];
    char aszCurrencySymbols[GENERAL_LIST_SIZE][10];
    uint32_t auiCurrencyDates[GENERAL_LIST_SIZE];
    int32_t aiCurrencyTimes[GENERAL_LIST_SIZE];
    char achCurrencyMarks[GENERAL_LIST_SIZE];  // blanks
    int32_t aiQuantityDecimals[GENERAL_LIST_SIZE];
    uint32_t auiQuantityDates[GENERAL_LIST_SIZE];
    int32_t aiQuantityTimes[GENERAL_LIST_SIZE];
    char achQuantitySummerTime[GENERAL_LIST_SIZE];
    int32_t aiPriceDecimals[GENERAL_LIST_SIZE];
    uint32_t auiPriceDates[GENERAL_LIST_SIZE];
    int32_t aiPriceTimes[GENERAL_LIST_SIZE];
    char achPriceSummerTime[GENERAL_LIST_SIZE];
    char aszMFDSerials[GENERAL_LIST_SIZE][21];
    char achMFDStates[GENERAL_LIST_SIZE];  // 'E', 'B' or a blank; the first always a blank
    char aszGTCodings[GENERAL_LIST_SIZE][10];  // the letters standing for the digits 0 to 9
    uint32_t auiGTCodingDates[GENERAL_LIST_SIZE];
    int32_t aiGTCodingTimes[GENERAL_LIST_SIZE];
    char achGTCodingSummerTime[GENERAL_LIST_SIZE];
};
using STGENERALDATA_III = STGENERALDATA;
