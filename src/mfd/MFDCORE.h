// The detail memory analyser: reads one MFD image (the template-coded
// stream of every document a printer printed, from a journal reading, a
// segmented journal file or the journal reader's output) from its first
// byte to its end and regenerates each document through the caller's
// DOCGEN, then writes the end-of-run registers E01, E02, the pending E14,
// E15, E19, E20, E21, R01 and the pending R04, R05, R07.
//
// MFDCORE_III reads images of third-generation printers, MFDCORE those of
// the first and second generations; both are MFDAnalyser, one code with the
// generation's rules (mfd/MFDGeneration.h).
//
// Contract:
// - An analyser serves one run: construct it on the heap with a DOCGEN (not
//   owned, never null), call vStartMFDAnalyzer once, delete it. The caller
//   ends the generation afterwards.
// - vStartMFDAnalyzer returns RUN_READ (0) when the image was read to its
//   end, RUN_NOT_OPENED (1) when nothing was read or written (the image
//   cannot be opened, or its path does not fit in FOLDER_SIZE characters)
//   and RUN_DERAILED (2) when the walk met something that is not a template
//   code or a document cut short by the end of the data; the registers are
//   written in cases 0 and 2. A segmented journal file whose walk stops at
//   its matching trailer was read to its end (0), though the trailer's
//   first bytes, read as a code, leave their derail entry.
// - The image is opened read-only. The one file written is the derail log
//   "dump_mfd.txt" in the image's folder (the current folder for a path
//   without '/'), to which every derail appends one entry.
// - Every read of the image is bounded by the bytes it holds (mfd/MFDWindow.h);
//   texts are cut to their fields while read whole.
// - Runs on its caller's thread; holds no global state.
#pragma once

#include <cstdint>
#include <cstdio>

#include "link/CodeConversion.h"
#include "mfd/MFDGeneration.h"
#include "mfd/MFDList.h"
#include "mfd/MFDState.h"
#include "mfd/MFDWindow.h"
#include "writers/OutputRecords.h"

class DOCGEN;

template <class Generation>
class MFDAnalyser {
public:
    using Counters = typename Generation::Counters;
    using Header = typename Generation::Header;
    using Taxpayer = typename Generation::Taxpayer;

    // Results of vStartMFDAnalyzer.
    enum RunResult { RUN_READ = 0, RUN_NOT_OPENED = 1, RUN_DERAILED = 2 };
    // The image's folder is kept in this many bytes, terminator included.
    static constexpr int FOLDER_SIZE = 1024;
    // Buffers the caller gives iGetECFSerialNumber: 20 characters and a terminator.
    static constexpr int SERIAL_SIZE = 21;
    // Text sizes of the date and time helpers, terminator included.
    static constexpr int DATE_TEXT_SIZE = 11;
    static constexpr int TIME_TEXT_SIZE = 9;
    static constexpr int COTEPE_DATE_SIZE = 9;
    static constexpr int COTEPE_TIME_SIZE = 7;
    static constexpr int CODED_GT_SIZE = 19;
    // Header and footer document types.
    enum DocumentType {
        DOC_X_REPORT = 0,
        DOC_FISCAL_COUPON = 1,
        DOC_NON_FISCAL_RECEIPT = 2,
        DOC_MANAGER_REPORT = 3,
        DOC_CREDIT_DEBIT_SLIP = 4,
        DOC_Z_REDUCTION = 5,
        DOC_COUPON_CANCELLATION = 6,
        DOC_NON_FISCAL_CANCELLATION = 7,
        DOC_MEMORY_READING = 8,
    };

    explicit MFDAnalyser(DOCGEN* docgen);
    MFDAnalyser(const MFDAnalyser&) = delete;
    MFDAnalyser& operator=(const MFDAnalyser&) = delete;

    // ---- The run (mfd/MFDCORE.cpp) ----

    int vStartMFDAnalyzer(const char* path, bool rangeByCOO);
    // The printer's serial number, read up to the serialization template:
    // at most 20 characters, always terminated (empty when the image has no
    // serialization); 0, or 1 when the image cannot be opened or a code
    // that is not a template comes first (a derail entry is then written).
    int iGetECFSerialNumber(const char* path, char* serial);
    // The next template code; 0 at the end of the data.
    int iGetTemplateType(cMFDWindow& window) { return window.iReadCode(); }
    // The n bytes at data as an unsigned little-endian number (n up to 4,
    // or up to 8 for the 64-bit form); 1.
    static int HexToDecimal(const char* data, int n, int* out);
    static int HexToDecimal64(const char* data, int n, long long* out);
    // Appends one entry for the code at the file offset to "dump_mfd.txt".
    void vLogDerailInfo(const cMFDWindow& window, long long offset, int code);
    // Whether the bytes at the stop cursor are the trailer of a segmented
    // journal file that matches the COO and the grand total read.
    bool bCheckSpreadFileConsistence(const char* text, int length) const;
    // Clears bits 4 and 8 of a document's status byte when both are set.
    static void vCheckAndResetStatus(int* status);

    // ---- Service events (mfd/MFDEvents.cpp) ----

    int GetSerializationData(cMFDWindow& window, int code);
    int GetFiscalizationData(cMFDWindow& window, int code);
    // Reads and prints one error event (1902 power failure, 1903 hardware
    // block, 1904 work-memory recovery) inside a document of the given
    // document-type bit (0 between documents); other codes are ignored.
    void vPrintErrorMessage(int code, cMFDWindow& window, int documentBit);

    // ---- Text tables (mfd/MFDTextTables.cpp) ----

    // (Re)loads the end text tables of the open image into clsTextTables.
    void vLoadItemDataBlockTables();
    // Expands the data-block references (0x1E and a u16 id) of the text in
    // place, cut to the text's buffer of `size` bytes, and converts it to
    // Latin-1.
    void vRecoveryDataBlockText(char* text, size_t size);

    // ---- Document frame (mfd/MFDFrame.cpp) ----

    void vPrintHeader(int type, int date, int time, const char* title, int layout);
    void vPrintFooter(int type, int docDate, int docTime, int footerDate, int footerTime, bool withConsumer);
    static void vIncrementCounter(int32_t* counter, int max);
    void vIncrementCounters(int type);
    // Keeps the counter modulo 1,000,000; returns the millions.
    static int vConvertSixDigitCounter(int32_t* counter);
    // The memory-exhaustion notice of the X and Z reports, with the range
    // key of the report's type.
    void vPrintMemoryFullMessage(int type = DOC_X_REPORT);
    static void vDwordToStringTime(int seconds, char* out);
    static void vDwordToStringDate(int day, char* out);
    static void vDwordToCotepeTime(int seconds, char* out);
    static void vDwordToCotepeDate(int day, char* out);
    // The text the third generation's authentication code is made from: the
    // CNPJ, the COO and the document's date.
    void vAuthenticationText(const char* dateText, char* out) const;
    // The grand total as 18 letters of the GT code word.
    void vCodeGT(char* out) const;
    // 10 to the power n, 0 for n outside 0 to 18.
    static long long iTenPow(int n);
    void vGenerateRegisterE01();
    void vGenerateRegisterE02();
    void vGenerateRegisterR01();
    void vGenerateAuthCode_III(char* text, long long amount, const char* serial, bool zReduction);
    void vGenerateAuthCode(char* text, const char* alphabet);
    // Reverses the first n bytes (at most 1,024).
    static void FlipString(char* buffer, int n);
    // The range key of the print calls and the document-type bit of a header type.
    int iRangeKey(int type) const;
    static int iDocumentBit(int type);
    // The taxpayer's CNPJ as 14 digits, '0' in front (CNPJ_TEXT_SIZE bytes).
    static constexpr int CNPJ_TEXT_SIZE = 15;
    void vCnpjDigits(char* out) const;

    // ---- VAT accounting (mfd/MFDVat.cpp) ----

    void vUpdateVatTable(char op, const char* code, long long a, long long b, long long c);
    // The same on the VAT entry found for the code (none for -1).
    void vUpdateVatEntry(int entry, char op, long long a, long long b, long long c);
    void vUpdateVatModifiers(const char* code, int kind, long long amount);
    void vVatTransactionToDaily();
    void vEmptyTransactionTotalizers();
    void vReportZEraseData();
    static bool bIsISS(const char* code);
    void vPrintVatsUsed();
    // Lists VAT entry 0 to 19 among the rates used, the first time only.
    void vAddVatUsed(int entry);
    static void vRateText(const STMFDVAT& vat, char* text, size_t size);
    void vClearVatsUsed();
    // The first VAT entry with the code, or -1 (an empty code has none).
    int iFindVat(const char* code) const;

    // ---- Item tables and the pro-rata split (mfd/MFDItems.inc) ----

    // Spreads a subtotal discount (kind 0) or increase (kind 1) of a fiscal
    // coupon over the VAT table; base is the coupon's total before it,
    // percent the percentage in hundredths of a percent or 0 for a value.
    void vRateAmount(long long adjust, long long base, int kind, long long percent);
    // The same for a non-fiscal receipt over its items and totalizers.
    void vRateNonFiscalAmount(long long adjust, long long base, int kind, long long percent);
    // Merges the non-fiscal items of one totalizer and packs the items to
    // the front of the table.
    void vCompressNonFiscalTable();
    // Whether item entry n holds a sold item of the current coupon.
    bool bItemSold(int n) const { return n >= 1 && n < Generation::ITEM_ENTRIES && astItems[n].bInUse; }
    // Empties the item entries written since the last clearing.
    void vClearItems();

    // ---- Fiscal coupon (mfd/MFDFiscalTicket.inc, MFDTicketAdjustments.inc, MFDTicketVoids.inc) ----

    int GetFiscalTicketData(cMFDWindow& window, int code);
    // Field widths of a record from its code (see the record layouts); 1.
    static int GetItemTemplateLimits(int code, int* priceWidth, int* quantityWidth, int* quantity, int quantityScale);
    static int GetPaymentTemplateLimits(int code, int* width);
    static int GetIncreaseDiscountTemplateLimits(int code, int* width);

    // ---- Non-fiscal receipts, manager reports, slips and voids (mfd/MFDNonFiscalTicket.inc,
    // MFDManagerReport.inc, MFDCreditDebitSlip.inc, MFDVoidTicket.inc) ----

    int GetNonFiscalTicketData(cMFDWindow& window, int code);
    int GetManagerReportData(cMFDWindow& window, int code);
    int GetCCDReportData(cMFDWindow& window, int code);
    int GetVoidTicketData(cMFDWindow& window, int code);
    // The byte width of a non-fiscal item's amount from its code; 1.
    static int GetNonFiscalItemTemplateLimits(int code, int* width);

    // ---- Reports (mfd/MFDReportBody.inc, mfd/MFDReports.inc) ----

    using Report = ReportXZ<Counters>;
    // Reads the report body up to an end template and returns 0 with the
    // cursor back on it; 1, with the cursor just after the code, at a code
    // it does not know or at a sub-template whose count or index does not
    // fit the analyser's tables.
    int GetGeneralReportXData(cMFDWindow& window);
    int GetReportXData(cMFDWindow& window, int code);
    int GetReportZData(cMFDWindow& window, int code);
    int GetMFReportData(cMFDWindow& window, int code);
    // Fills the report record from the analyser's state and the closing
    // figures; the movement date and the ISS flag are the caller's.
    void vPrepareRzRxData(Report* record, int ccdNotIssued, int operationalTime, int fiscalDocTime,
                          int remainingZ);

    // ---- Day and service events with a report (mfd/MFDDayEvents.inc) ----

    int GetTechinicalInData(cMFDWindow& window, int code);
    int GetTechinicalOutData(cMFDWindow& window, int code);
    int GetOpenDayData(cMFDWindow& window, int code);
    // Until the first day opening, the Sintegra writer is told the identity
    // known so far (the serial, the user's CNPJ and IE, and the ECF number
    // given, "" for none): the records 10 and 11 it writes ahead of a day
    // whose opening the image does not hold, and that day's 60 records, name
    // the printer and its user.
    void vGiveSintegraIdentity(const char* ecfNumber);
    // Third generation only.
    int GetSettingsData(cMFDWindow& window, int code);

    // ---- Counters with no name in the output record ----

    int32_t& riDayFirstCOO() { return stCounters.aiFurther[DAY_FIRST_COO]; }
    int32_t& riLastDocCOO() { return stCounters.aiFurther[LAST_DOC_COO]; }

    // ---- State of the run, shared by the template readers ----

    CCodeConversion clsConversion;
    DOCGEN* pDocGen;
    FILE* pImage = nullptr;
    char szImageFolder[FOLDER_SIZE] = {};
    // The window's length: the default, or a smaller one in tests that show
    // that results do not depend on it.
    int iWindowLength = cMFDWindow::WINDOW_SIZE;

    bool bSegmented = false;
    bool bRangeByCOO = true;
    bool bKind3Reading = false;
    int iKeysId = 0;
    int iMFDVersion = 0;  // generations 1 and 2: the text header's format version
    bool bDerailed = false;

    cMFDList clsTextTables;
    // The stretch of the open image each text table was last loaded from
    // whole: loading it again would add nothing, since a table keeps the
    // first text of an id.
    struct STLOADEDTABLE {
        long long llFrom = -1;
        long long llBytes = 0;
    };
    STLOADEDTABLE stLoadedItems{};
    STLOADEDTABLE stLoadedDataBlocks{};

    Counters stCounters{};
    STMFDECF stEcf{};
    Taxpayer stTaxpayer{};
    int iJournalDate = 0;
    STMFDCONSUMER stConsumer{};
    int bConsumerData = 1;

    STMFDVAT astVat[MFD_VAT_ENTRIES]{};
    STMFDTRANSACTIONVAT astTransactionVat[MFD_VAT_ENTRIES]{};
    bool abVatListed[MFD_VAT_ENTRIES]{};
    int iVatsListed = 0;
    STVATS szVatsUsed{};

    STMFDPAYMENTMEANS astPaymentMeans[MFD_SETTINGS_ENTRIES]{};
    STMFDNONFISCALTOTALIZER astNonFiscalTotalizers[MFD_SETTINGS_ENTRIES]{};
    STMFDMANAGERREPORT astManagerReports[MFD_SETTINGS_ENTRIES]{};
    STMFDDAILY stDaily{};

    bool bSummerTime = false;
    bool bPrintUserLogo = false;
    bool bJournalMemoryLow = false;
    bool bDiscountAllItems = Generation::DISCOUNT_ALL_ITEMS;
    bool bSintegraIdWritten = false;
    int iHeaderLayout = 0;
    int iItemsCOO = 0;
    STMFDDOCTOTALS stDocTotals{0, 0, 0, 100, 1000};
    long long llNonFiscalTotal = 0;

    STMFDITEM astItems[Generation::ITEM_ENTRIES]{};
    STMFDNONFISCALITEM astNonFiscalItems[MFD_NON_FISCAL_ITEM_ENTRIES]{};
    STMFDDOCPAYMENTS stDocPayments{};
    char astPromoLines[MFD_PROMO_LINES][MFD_PROMO_LINE_SIZE]{};
    int iPromoLines = 0;
    // The highest item entry written since the item table was last cleared.
    int iItemsHighWater = 0;

    // The non-fiscal receipt's next item number.
    int iNonFiscalItems = 1;
    char astCcdLines[MFD_CCD_LINES][MFD_CCD_LINE_SIZE]{};
    int iCcdLines = 0;
    STMFDCCDWORK stCcdWork{};
    // Generations 1 and 2: the start of the last slip printed, and whether
    // a slip of kind 1 with the same start has been printed since.
    int iLastSlipDate = -1;
    int iLastSlipTime = -1;
    bool bSlipRepeatDone = false;

private:
    // Words of the counter block past CER: first COO of the day, COO of the last document.
    static constexpr int DAY_FIRST_COO = 20;
    static constexpr int LAST_DOC_COO = 21;

    enum class Step { NEXT, END, DERAIL };
    using Reader = int (MFDAnalyser::*)(cMFDWindow&, int);
    struct STREADER {
        int iCode;
        int iOlderCode;  // the same document's second code in generations 1 and 2, 0 for none
        Reader pReader;
        bool bResultUsed;
    };

    bool bOpenImage(const char* path);
    void vCloseImage();
    void vParseData(cMFDWindow& window);
    void vSetParseDefaults();
    void vWriteEndRegisters();
    void vCheckSegmentedTrailer(cMFDWindow& window);
    Step eDispatch(cMFDWindow& window, int code);
    const STREADER* pFindReader(int code) const;
    bool bIsOpeningMark(int code) const;
    void vReadOpeningMark(cMFDWindow& window, int code);
    void vReadReadingHeader(cMFDWindow& window, long long markOffset);
    void vReadTextHeader(cMFDWindow& window, long long markOffset);
    void vDerail(cMFDWindow& window, int documentCode);

public:
    // Field readers of the templates: a number of n bytes, a text cut to its
    // field (converted to Latin-1 when asked), an older end template.
    int iField(cMFDWindow& window, int n);
    long long llField(cMFDWindow& window, int n);
    template <size_t N>
    void vTextField(cMFDWindow& window, char (&out)[N], bool convert);

private:
    void vSkipEndTemplate(cMFDWindow& window);
    void vResynchronise(cMFDWindow& window);
    void vCompleteSerial();

    void vFillCustomer(STCUSTOMERDATA& customer, bool carried) const;
    // The firmware version, date and time and the CNPJ as E01 and R01 give them.
    static constexpr int NUMBER_TEXT_SIZE = 24;
    struct STIDENTIFICATIONTEXTS {
        char szVersion[NUMBER_TEXT_SIZE];
        char szDate[COTEPE_DATE_SIZE];
        char szTime[COTEPE_TIME_SIZE];
        char szCnpj[CNPJ_TEXT_SIZE];
    };
    STIDENTIFICATIONTEXTS stIdentificationTexts() const;
    void vLoadEntries(long long from, long long count, bool items);
    // The first and last COO of the requested range, for the header records.
    void vSetHeaderRange(Header& header) const;

    // ---- Report body ----

    // A sub-template's reader: false when its count or index does not fit.
    using BodyReader = bool (MFDAnalyser::*)(cMFDWindow&);
    struct STBODYRECORD {
        int iCode;
        BodyReader pReader;
        bool bOlder;  // the older generations know it too
    };
    bool bIsBodyEnd(int code) const;
    const STBODYRECORD* pFindBodyRecord(int code) const;
    // An amount or a count that a reading of kind 3 skips.
    void vReadAmount(cMFDWindow& window, int n, long long& into);
    void vReadCount(cMFDWindow& window, int n, int& into);
    int iReadListCount(cMFDWindow& window);
    int iBigEndianField(cMFDWindow& window, int n, bool widthBits);
    void vNameFixedTotalizers();
    bool bReadPaymentMeans(cMFDWindow& window);
    bool bReadSummerTime(cMFDWindow& window);
    bool bReadNonFiscalTotalizers(cMFDWindow& window);
    bool bReadManagerReports(cMFDWindow& window);
    bool bReadGrandTotal(cMFDWindow& window);
    bool bReadCounters(cMFDWindow& window);
    bool bReadVatTable(cMFDWindow& window);
    bool bReadFirmware(cMFDWindow& window);
    bool bSkipFixedText(cMFDWindow& window);
    bool bReadMfdSerial(cMFDWindow& window);
    bool bReadEstablishment(cMFDWindow& window);
    bool bReadBodyOperator(cMFDWindow& window);
    bool bReadMfLetter(cMFDWindow& window);
    bool bSkipUnusedByte(cMFDWindow& window);
    bool bReadMemoryFlags(cMFDWindow& window);
    bool bReadHeaderLayout(cMFDWindow& window);
    bool bReadDailyTotals(cMFDWindow& window);
    bool bReadMeansAmounts(cMFDWindow& window);
    bool bReadTotalizerAmounts(cMFDWindow& window);
    bool bReadReportCounts(cMFDWindow& window);
    bool bReadDecimals(cMFDWindow& window);
    bool bReadMunicipalRegistration(cMFDWindow& window);
    bool bReadJournalDate(cMFDWindow& window);
    bool bReadKeysId(cMFDWindow& window);

    // ---- Report documents ----

    // The dates and times of a report's opening and closing fields and its
    // closing figures.
    struct STREPORTFRAME {
        int iStartDate = 0;
        int iStartTime = 0;
        int iEndDate = 0;
        int iEndTime = 0;
        int iOperationalTime = 0;
        int iFiscalDocTime = 0;
        int iCcdNotIssued = 0;
        int iRemainingZ = 0;
    };
    // withDate: an older document's long form, whose opening carries its date.
    void vReadOpeningFields(cMFDWindow& window, bool withDate, STREPORTFRAME& f);
    void vReadDatedOpening(cMFDWindow& window, STREPORTFRAME& f);
    // An older end template equal to longEndCode is followed by its date.
    void vReadClosingFields(cMFDWindow& window, int endCode, int longEndCode, STREPORTFRAME& f);
    void vReadShortClosingFields(cMFDWindow& window, int endCode, int longEndCode, STREPORTFRAME& f);
    int iOlderDate(cMFDWindow& window, bool withDate, int status);
    int iOlderTime(cMFDWindow& window, int status);
    int iReadOperatorAndFlags(cMFDWindow& window);
    void vEndTexts(const STREPORTFRAME& f, char (&date)[COTEPE_DATE_SIZE], char (&time)[COTEPE_TIME_SIZE]);
    void vSaveE16(const char* type, const char* date, const char* time, int key, int crz);
    void vSaveR06(const char* type, const char* date, const char* time, int key);
    // E16 and R06 of a report of the current day.
    void vSaveReportRegisters(const char* type, const STREPORTFRAME& f);
    int iRatesInUse() const;
    void vFillReportRates(Report& r) const;
    void vFillReportLists(Report& r) const;
    void vPrintReportRecord(int type, Report& r);
    void vPrintXLikeReport(const STREPORTFRAME& f, const char* title, bool countersBeforeHeader);
    void vSaveDayTotalizers();
    void vCloseDay(const STREPORTFRAME& f);
    void vSave60A(int crz);
    int iReadIntervention(cMFDWindow& window, const char* title);

    // ---- The split's bookings ----

    // The day's discount, increase and cancellation of an amount on a rate
    // of ICMS or, by the ISS rule, of ISS (whose day total moves with them).
    void vBookDayDiscount(const char* vat, long long amount);
    void vBookDayIncrease(const char* vat, long long amount);
    void vBookDayCancel(const char* vat, long long amount);
    // One VAT entry's share of a subtotal discount (kind 0) or increase (kind 1).
    void vBookRateShare(int entry, int kind, long long share);
    bool bOneCentCase(long long adjust, long long base, int kind) const;
    void vDiscountAllButOneCent();
    void vBookNonFiscalShare(int entry, int kind, long long share);

    // ---- The fiscal coupon being read ----

    // The decimals, rounding, layout, quantity and unit price of the last
    // item sold, which its repeats take over.
    struct STSALE {
        int iQuantityDecimals;
        int iPriceDecimals;
        bool bRounded;
        int iLayout;
        long long llQuantity;
        long long llUnitPrice;
    };
    // The state of one call of GetFiscalTicketData.
    struct STTICKET {
        int iNextItem = 1;
        int iPaymentRecords = 0;
        long long llPaidSum = 0;
        bool bTotalPending = true;
        bool bSubtotalPending = true;
        bool bTicketVoided = false;
        bool bHeaderPrinted = false;
        bool bConsumerInFooter = false;
        bool bItemVoidSeen = false;
        bool bItemOperationSeen = false;
        bool bVatListPrinted = false;
        bool bAdjustmentVoidDone = false;
        int iOperationItem = 0;
        char cDiscountKind = 'V';
        char cIncreaseKind = 'V';
        long long llDiscountPercent = 0;
        long long llIncreasePercent = 0;
        char cAdjustmentOrder = '\0';
        int32_t iVoidedIncrease = 0;
        int iStartDate = 0;
        int iStartTime = 0;
        int iEndDate = 0;
        int iEndTime = 0;
        bool bAdditional = false;
        // The code the handlers of a round see; NO_CODE once a sale item
        // has stepped back over the code after it.
        int iCode = 0;
        STSALE stSale{};
    };
    // What a handler of the record loop did.
    enum class Round { NOT_MINE, TAKEN, FAILED, CLOSE };
    using TicketHandler = Round (MFDAnalyser::*)(cMFDWindow&, STTICKET&);
    struct STTICKETRECORD {
        int iFirst;
        int iLast;
        TicketHandler pHandler;
    };
    static constexpr int NO_CODE = -1;

    // Opening, loop and closing (mfd/MFDFiscalTicket.inc).
    void vOpenFiscalTicket(cMFDWindow& window, int code, STTICKET& t);
    // The items of the last coupon as Sintegra lines, with the CRZ key given.
    void vWriteItemsToSintegra(int key);
    void vReadOlderDateTime(cMFDWindow& window, bool withDate, int* date, int* time, int* status);
    // The same after a status byte already read: the date from the status
    // or its field, the time of 2 bytes with the afternoon bit.
    void vReadOlderDateTimeOf(cMFDWindow& window, int status, bool withDate, int* date, int* time);
    Round eTicketRound(cMFDWindow& window, STTICKET& t);
    const STTICKETRECORD* pTicketRecords(int* count) const;
    void vPrintTicketHeader(STTICKET& t);
    Round eConsumer(cMFDWindow& window, STTICKET& t);
    Round eOperator(cMFDWindow& window, STTICKET& t);
    Round eSaleItem(cMFDWindow& window, STTICKET& t);
    bool bReadItemText(cMFDWindow& window, STMFDITEM& item, int* layout);
    void vApplyItemDecimals(cMFDWindow& window, STSALE& sale, bool rescaleQuantity, long long units);
    void vSetItemScales(const STSALE& sale);
    STSALE stDefaultSale() const;
    Round eSell(cMFDWindow& window, STTICKET& t, long long recordStart);
    Round eAfterSale(cMFDWindow& window, STTICKET& t);
    // The item's mirror, XML and register records; entry is its VAT entry
    // when one of entries 0 to 19 has its code, else -1.
    void vPrintItem(int n, const STSALE& sale, int entry);
    void vItemRegisters(int n, const STSALE& sale, int entry);
    Round eTextLine(cMFDWindow& window, STTICKET& t);
    Round eErrorMessage(cMFDWindow& window, STTICKET& t);
    void vPrintPromoLines();
    void vClearPromoLines();
    int iCloseFiscalTicket(cMFDWindow& window, STTICKET& t);
    void vVoidClosing(STTICKET& t);
    void vPrintAdditional(const STTICKET& t);
    int iTicketKey() const { return iRangeKey(DOC_FISCAL_COUPON); }
    // Peeks at the next code without moving on.
    int iPeekCode(cMFDWindow& window);
    // Puts the cursor just after the code of the record that cannot be read.
    Round eFailAt(cMFDWindow& window, long long afterCode);

    // Discounts, increases and payments (mfd/MFDTicketAdjustments.inc).
    Round eAdjustment(cMFDWindow& window, STTICKET& t);
    Round eItemAdjustment(cMFDWindow& window, STTICKET& t, int kind, bool percent, long long a, long long recordStart);
    void vSubtotalAdjustment(STTICKET& t, int kind, bool percent, long long a);
    long long llIcmsItemsTotal(const STTICKET& t) const;
    Round ePayment(cMFDWindow& window, STTICKET& t);
    void vRecordPayment(int means, long long amount);

    // Voids (mfd/MFDTicketVoids.inc).
    Round eItemOperation(cMFDWindow& window, STTICKET& t);
    Round eReadOperationItem(cMFDWindow& window, STTICKET& t, int kind, long long recordStart);
    Round eAdjustmentVoid(cMFDWindow& window, STTICKET& t);
    Round eItemVoid(cMFDWindow& window, STTICKET& t);
    Round ePartialVoid(cMFDWindow& window, STTICKET& t);
    void vVoidItemDiscount(int n);
    void vVoidItemIncrease(int n);
    void vVoidSubtotalDiscount(STTICKET& t);
    void vVoidSubtotalIncrease(STTICKET& t);
    void vVoidItem(int n);
    void vVoidTicketItems(STTICKET& t);
    // What a partial void takes off an item: the quantity, in the decimals
    // given, at the unit price given.
    struct STPARTIALVOID {
        int iItem;
        int iQuantityDecimals;
        int iPriceDecimals;
        bool bRounded;
        long long llQuantity;
        long long llUnitPrice;
    };
    void vVoidPartOfItem(const STPARTIALVOID& v, bool afterSale);

    // ---- The non-fiscal receipt being read (mfd/MFDNonFiscalTicket.inc) ----

    struct STRECEIPT {
        bool bHeaderPrinted = false;
        bool bConsumerInFooter = false;
        bool bTotalPending = true;
        bool bSubtotalPending = true;
        bool bTicketVoided = false;
        bool bAdjustmentVoidDone = false;
        int iPaymentRecords = 0;
        long long llPaidSum = 0;
        char cDiscountKind = 'V';
        char cIncreaseKind = 'V';
        long long llDiscountPercent = 0;
        long long llIncreasePercent = 0;
        char cAdjustmentOrder = '\0';
        int iOperationItem = 0;
        int32_t iVoidedIncrease = 0;
        int iStartDate = 0;
        int iStartTime = 0;
        int iCode = 0;
    };
    void vOpenNonFiscalTicket(cMFDWindow& window, int code, STRECEIPT& r);
    void vPrintReceiptHeader(STRECEIPT& r);
    Round eReceiptRecord(cMFDWindow& window, STRECEIPT& r);
    Round eReceiptConsumer(cMFDWindow& window, STRECEIPT& r);
    Round eNonFiscalItem(cMFDWindow& window, STRECEIPT& r);
    Round eReceiptAdjustment(cMFDWindow& window, STRECEIPT& r);
    void vReceiptSubtotalAdjustment(STRECEIPT& r, int kind, bool isPercent, long long percent, long long a);
    void vReceiptItemAdjustment(int n, int kind, long long percent, long long a);
    Round eReceiptPayment(cMFDWindow& window, STRECEIPT& r);
    Round eReceiptItemVoid(cMFDWindow& window, STRECEIPT& r);
    Round eReceiptVoidBlock(cMFDWindow& window, STRECEIPT& r);
    Round eReceiptAdjustmentReference(cMFDWindow& window, STRECEIPT& r);
    // The item number of an item reference record (the code just read);
    // 0 when the window ran out.
    int iReadItemReference(cMFDWindow& window, int code, int first);
    void vVoidNonFiscalDiscount(int n);
    void vVoidNonFiscalIncrease(int n);
    void vVoidNonFiscalSubtotalDiscount(STRECEIPT& r);
    void vVoidNonFiscalSubtotalIncrease(STRECEIPT& r);
    void vVoidNonFiscalItem(int n, bool older);
    void vVoidNonFiscalItemByNumber(int n);
    int iCloseNonFiscalTicket(cMFDWindow& window, STRECEIPT& r);
    void vReceiptClosingLines(const STRECEIPT& r);
    void vVoidedReceiptClosing();
    void vReceiptRegisters(const STRECEIPT& r);
    int iReceiptKey() const { return iRangeKey(DOC_NON_FISCAL_RECEIPT); }
    // The non-fiscal totalizer of item n (a scratch entry for an item of
    // no totalizer, which no report reads).
    STMFDNONFISCALTOTALIZER& rItemTotalizer(int n);
    STMFDNONFISCALTOTALIZER stNoTotalizer{};
    // A payment into the last document's record, its means' day amount and
    // the slip-eligible payments.
    void vKeepPayment(int means, long long amount);
    // Keeps a text line of a document for its payments and closing lines.
    void vKeepTextLine(cMFDWindow& window);
    // Prints the kept promotional and application lines in a document of the type.
    void vPrintPromoLinesOf(int type);

    // ---- Manager reports (mfd/MFDManagerReport.inc) ----

    struct STREPORTTEXT {
        int iStatus = 0;
        int iLineCounter = 2;
    };
    void vPrintTextLine(int type, const char* text, bool centred = false);
    // Handles a header record of a manager report; false when the code is none.
    bool bManagerHeaderRecord(cMFDWindow& window, int code, const STREPORTTEXT& report);
    void vMeansInclusion(cMFDWindow& window);
    void vVatInclusion(cMFDWindow& window);
    void vSummerTimeRecord(cMFDWindow& window);
    void vTotalizerInclusion(cMFDWindow& window);
    void vReportTitleInclusion(cMFDWindow& window);
    void vUserLogoRecord(cMFDWindow& window);
    void vReportTextLine(cMFDWindow& window, STREPORTTEXT& report);
    void vPrintNumberLine(const char* label, int n);
    void vPrintNameLine(const char* label, const char* name);
    bool bManagerReportEnd(int code) const;
    // Looks for the end code within the next positions after an unknown code.
    bool bResynchroniseReport(cMFDWindow& window);

    // ---- Credit/debit slips (mfd/MFDCreditDebitSlip.inc) ----

    struct STSLIP {
        int iStartDate = 0;
        int iStartTime = 0;
        int iEndDate = 0;
        int iEndTime = 0;
        int iKind = 0;
        int iOrder = 0;  // the payment order n, from 1
        int iMeans = -1;  // the payment means index k; -1 for none
        int iCopy = 1;
        int iInstallments = 0;
        int iReversedCOO = 0;
        int iCooDistance = 0;
        bool bReversal = false;
        bool bPrinted = false;
        int iPlace = 0;  // generations 1 and 2: the next place of the means' COO list
        int iCode = 0;   // the code being read
    };
    const char* pszSlipMeansName(const STSLIP& s) const;
    long long llSlipPayment(const STSLIP& s) const;
    bool bSlipOrderKnown(const STSLIP& s) const;
    int iSlipMeans(const STSLIP& s) const;
    void vPrintSlip(const STSLIP& s, bool reversal, bool reprint, int coo);
    void vPrintKeptSlipLines();
    void vClearSlipLines();
    void vKeepSlipLine(const char* text, bool print);
    void vSlipRegisters(int endDate, int endTime);
    int iReadSlipOperatorAndConsumer(cMFDWindow& window);
    Round eSlipBody(cMFDWindow& window, STSLIP& s, bool print);
    int iThirdSlip(cMFDWindow& window, STSLIP& s);
    int iOlderSlip(cMFDWindow& window, int code, STSLIP& s);
    bool bSlipGate(int date, int time, int kind);
    void vRecordSlipCOO(STSLIP& s);
    int iReversedSlipCOO(const STSLIP& s);
    void vOlderSlipCopy(cMFDWindow& window, STSLIP& s);

    // ---- Voids (mfd/MFDVoidTicket.inc) ----

    struct STREVERSAL {
        int iFrom = 0;  // means numbers, from 1
        int iTo = 0;
        long long llAmount = 0;
        bool bAmountGiven = false;
    };
    void vReadPaymentReversal(cMFDWindow& window, STREVERSAL& v);
    void vReversePayment(const STREVERSAL& v);
    void vReverseSlipPayments(const STREVERSAL& v);
    void vUndoCouponAmounts();
    void vUndoReceiptAmounts();
    void vUndoPayments();
};

template <class Generation>
template <size_t N>
void MFDAnalyser<Generation>::vTextField(cMFDWindow& window, char (&out)[N], bool convert) {
    window.iTakeText(out, static_cast<int>(N));
    if (convert) clsConversion.vConvertString(reinterpret_cast<unsigned char*>(out));
}

using MFDCORE_III = MFDAnalyser<STMFDTHIRDGENERATION>;
using MFDCORE = MFDAnalyser<STMFDEARLYGENERATION>;
