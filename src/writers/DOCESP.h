// The text mirror writer of one generation job ("_ESP.txt"): the 56-column
// Latin-1 reproduction of the detail tape of every document the readers
// rebuild (headers and footers, coupon, receipt and slip lines, X and Z
// reports) and of the fiscal-memory reading, one line feed after each line.
//
// Lines follow the tape's formats: most fill exactly 56 columns; a line whose
// fields exceed their widths grows past them (MirrorLine), free text wraps at
// 56. Caller texts are taken up to MIRROR_TEXT_LIMIT characters, record text
// fields up to their width; lists stop at their first empty entry or at their
// record's capacity. A null record or text prints as absent or empty.
//
// Output: MirrorOutput (a buffer of 20480 bytes appended to the file the job
// gives; the data-loss banner when the file cannot be opened). bFailed() is
// the failure query: the file could not be created or lines did not reach it.
#pragma once

#include <ctime>

#include "writers/MirrorLine.h"
#include "writers/MirrorNumbers.h"
#include "writers/MirrorOutput.h"
#include "writers/OutputRecords.h"

// Line forms and report styles of the writer's own files.
namespace mirrorform {
struct AmountLine;
struct ClosingLine;
struct ReportStyle;
struct TaxSection;
}  // namespace mirrorform

class DOCESP {
public:
    // Document types of the header and footer.
    enum DocumentType {
        X_REPORT = 0,
        FISCAL_COUPON = 1,
        NON_FISCAL_RECEIPT = 2,
        MANAGERIAL_REPORT = 3,
        CREDIT_DEBIT_SLIP = 4,
        Z_REDUCTION = 5,
        COUPON_CANCELLATION = 6,
        NON_FISCAL_CANCELLATION = 7,
        FISCAL_MEMORY_READING = 8,
    };

    DOCESP() = default;
    DOCESP(const DOCESP&) = delete;
    DOCESP& operator=(const DOCESP&) = delete;

    // ---- File and buffer ----

    // Creates (or empties) the file; 0, or 1 keeping the previous name.
    int iCreateNewFile(const char* path);
    void vPutIntheBuffer(const char* line);
    void vFlushBuffer();
    // The failure query: the file could not be created or lines were lost.
    bool bFailed() const { return output.bFailed(); }
    // Test seams: how long a flush retries an unopenable file, and the clock
    // of the issue line (null: the system's local time).
    void vSetOpenRetry(int windowMilliseconds, int pauseMilliseconds) {
        output.vSetOpenRetry(windowMilliseconds, pauseMilliseconds);
    }
    // Bytes waiting in the output buffer.
    size_t uHeldBytes() const { return output.uHeld(); }

    // ---- Document frame ----

    void vCustomerData(const STCUSTOMERDATA* customer);
    void vCustomerData_III(const STCUSTOMERDATA_III* customer);
    void vPrintHeader(int type, const STHEADERDATA* header, const STCUSTOMERDATA* customer,
                      const STCOUNTERS* counters, int date, int time, bool summerTime, const char* message);
    void vPrintHeader_III(int type, const STHEADERDATA_III* header, const STCUSTOMERDATA_III* customer,
                          const STCOUNTERS_III* counters, int date, int time, bool summerTime, const char* message);
    void vPrintFooter(int type, const STFOOTERDATA* footer, const STCUSTOMERDATA* customer, int date, int time,
                      bool summerTime, const char* operatorName, const char* authentication, const char* codedGT);
    void vPrintFooter_III(int type, const STFOOTERDATA_III* footer, const STCUSTOMERDATA_III* customer, int date,
                          int time, bool summerTime, const char* operatorName, const char* authentication,
                          const char* codedGT);
    void vPrintAdditional(const STHEADERDATA* header, const STCOUNTERS* counters, int date, int time,
                          bool summerTime, const STFOOTERDATA* footer);
    void vPrintAdditional_III(const STHEADERDATA_III* header, const STCOUNTERS_III* counters, int date, int time,
                              bool summerTime, const STFOOTERDATA_III* footer);

    // ---- Fixed messages and free text ----

    void vPrintPowerFail(int date, int time);
    void vPrintMemoryRecover(bool started);
    void vPrintHardwareBlock(int kind, int code, const char* text, int number);
    // Kind 11 of third-generation printers: code halves as byte-swapped hex,
    // the first four characters of the text decoded.
    void vPrintHardwareBlock_new(int kind, int code, const char* text, int number);
    void vPrintHardwareBlock_III(int kind, int code, const char* text, int number);
    void vPrintMemoryFull(bool fiscalMemory, bool detailMemory);
    void vPrintVoidTicket();
    void vPrintVoidNonFiscalTicket();
    void vPrintText(const char* text, bool centred);

    // ---- Coupon, receipt and slip lines ----

    // lineMode 2 always takes the long form.
    void vPrintFiscalItem(int lineMode, int item, const char* code, const char* description, long long quantity,
                          int quantityDecimals, const char* unit, long long unitPrice, int priceDecimals,
                          const char* taxCode, long long total);
    void vPrintFiscalItem_III(int lineMode, int item, const char* code, const char* description,
                              long long quantity, int quantityDecimals, const char* unit, long long unitPrice,
                              int priceDecimals, const char* taxCode, bool rounding, long long total);
    void vPrintVoidFiscalItem(int item, bool partial, const char* code, long long quantity, int quantityDecimals,
                              const char* unit, long long unitPrice, int priceDecimals, const char* taxCode,
                              long long amount);
    void vPrintVoidFiscalItem_III(int item, bool partial, const char* code, long long quantity,
                                  int quantityDecimals, const char* unit, long long unitPrice, int priceDecimals,
                                  const char* taxCode, bool rounding, long long amount);
    // percentage in hundredths; 0 for a value.
    void vPrintDiscountFiscalItem(int item, int percentage, long long amount);
    void vPrintIncreaseFiscalItem(int item, int percentage, long long amount);
    void vPrintVoidDiscountFiscalItem(int item, long long amount);
    void vPrintVoidIncreaseFiscalItem(int item, long long amount);
    void vPrintNonFiscalItem(int item, const char* totalizer, int con, long long amount);
    void vPrintVoidNonFiscalItem(int item, const char* totalizer, long long amount);
    void vPrintDiscountNonFiscalItem(int item, int percentage, long long amount);
    void vPrintIncreaseNonFiscalItem(int item, int percentage, long long amount);
    void vPrintVoidDiscountNonFiscalItem(int item, long long amount);
    void vPrintVoidIncreaseNonFiscalItem(int item, long long amount);
    void vPrintTotal(bool fiscal, long long amount);
    void vPrintTotal_III(bool fiscal, long long amount);
    void vPrintSubTotal(bool fiscal, long long amount);
    void vPrintSubTotal_III(bool fiscal, long long amount);
    void vPrintChange(bool fiscal, long long amount);
    void vPrintSum(bool fiscal, long long amount);
    void vPrintPayment(bool fiscal, const char* name, const char* text1, const char* text2, long long amount);
    void vPrintDiscountSubtotal(bool fiscal, bool icms, int percentage, long long amount);
    void vPrintIncreaseSubtotal(bool fiscal, int percentage, long long amount);
    void vPrintVoidDiscountSubtotal(bool fiscal, long long amount);
    void vPrintVoidIncreaseSubtotal(bool fiscal, long long amount);
    void vPrintPromotionalLines(const char* text1, const char* text2, const char* text3, const char* text4,
                                const char* text5, const char* text6, const char* text7, const char* text8);
    void vPrintApplicationLines(const char* text1, const char* text2);
    void vPrintVatList(const STVATS* vats);
    void vPrintVatList_III(const STVATS_III* vats);
    void vPrintVoidFiscalTicket(int coo, int ccf, long long total, long long discount, int cancelledCCD);
    void vPrintVoidNonFiscalTicket(int coo, int gnf, long long total, long long discount, int unused);
    void vPrintVoidNonFiscalTicket_III(int coo, int gnf, long long total, long long discount, int cancelledCCD);
    void vPrintPaymentVoid(int coo, const char* reversedMeans, long long reversedAmount, const char* effectiveMeans,
                           long long effectiveAmount);
    void vPrintCCD(bool reversal, bool reprint, int copy, int coo, long long purchase, long long payment,
                   int instalments);

    // ---- X and Z reports ----

    void vPrintLX(const STREPORTXZ* report);
    void vPrintRZ(const STREPORTXZ* report);
    void vPrintLXandRZ(const STREPORTXZ* report, bool z);
    void vPrintLX_III(const STREPORTXZ_III* report);
    void vPrintRZ_III(const STREPORTXZ_III* report);
    void vPrintLXandRZ_III(const STREPORTXZ_III* report, bool z);

    // ---- Fiscal-memory reading ----

    void vPrintLMFinit(int first, int last, int gnf, int crz, int cro, int cfd, int option, int rangeType);
    void vPrintLMFrestart(const STRESTARTS* restarts);
    void vPrintLMFrestart_III(const STRESTARTS_III* restarts);
    void vPrintLMFejreading(const STEJREADING* readings);
    void vPrintLMFejreading_III(const STEJREADING_III* readings);
    void vPrintLMFusers(const STUSERS* users);
    void vPrintLMFusers_III(const STUSERS_III* users);
    void vPrintLMFjournalheader(int user, bool titlePrinted);
    void vPrintLMFjournalday(const STJOURNALDAY* day);
    void vPrintLMFjournalday_III(const STJOURNALDAY_III* day);
    // The month and period totals put the rate slots in order in place.
    void vPrintLMFjournalmonth(STJOURNALMONTH* month);
    void vPrintLMFjournalmonth_III(STJOURNALMONTH_III* month);
    void vPrintLMFjournaltotal(STJOURNALTOTAL* total);
    void vPrintLMFjournaltotal_III(STJOURNALTOTAL_III* total);
    void vPrintLMFgeneralinfo(const STGENERALDATA* general);
    void vPrintLMFgeneralinfo_III(const STGENERALDATA_III* general);

private:
    // Views of the base and third-generation records the frame reads.
    struct HeaderView;
    struct CounterView;

    // ---- Lines ----

    void vPut() { output.vPutLine(line.psz(), static_cast<size_t>(line.iLen())); }
    void vPutCentred(const char* text, char pad = ' ');
    // 56 blanks.
    void vPutBlank();
    // A line with nothing on it.
    void vPutEmpty();
    void vPutRepeated(char ch, int n = MIRROR_COLUMNS);
    void vPutSeparator() { vPutRepeated('-'); }
    // Blanks, then dashes to column 56.
    void vPutRule(int blanks);
    // "%s%*s%s": the label and the value right-aligned in the width after
    // it (|width - value| blanks before the value); a blank after it when asked.
    void vPutLabelled(const char* label, int width, const mirrortext::ShortText& value, bool blankAfter = false);
    void vAppendEndingAt56(const mirrortext::ShortText& value);

    // ---- Document frame ----

    void vPrintCustomer(const STCUSTOMERDATA* customer);
    void vPrintHeaderOf(int type, const HeaderView& header, const STCUSTOMERDATA* customer,
                        const CounterView& counters, int date, int time, bool summerTime, const char* message,
                        bool third);
    void vPrintRegistrations(const HeaderView& header, bool third);
    void vPrintIssueLine(const HeaderView& header, bool third);
    void vPrintCounterLine(const char* dateTime, const char* counter, int coo, bool third);
    void vPrintDocumentTitle(int type, const STCUSTOMERDATA* customer, const CounterView& counters,
                             const char* message, bool third);
    void vPrintAuthentication(const char* code);
    void vPrintAuthentication_III(const char* code);
    void vPrintIdentification(const STFOOTERDATA& footer);
    void vPrintIdentification_III(const STFOOTERDATA& footer, const char* operatorName, const char* codedGT,
                                  const char* dateTime);
    void vPrintFabrication(int type, const STFOOTERDATA& footer);
    void vPrintAdditionalBody(const CounterView& counters, const STFOOTERDATA* footer, int date, int time,
                              bool summerTime);

    // ---- Coupon lines ----

    void vPrintLongItem(int item, const MirrorText& code, const char* description);
    void vPrintItemVoid(int item, bool partial, const char* code, long long quantity, int quantityDecimals,
                        const char* unit, long long unitPrice, int priceDecimals, const char* taxCode, char mark,
                        long long amount, bool third);
    void vPrintAmountLine(const mirrorform::AmountLine& form, const char* labelText, const char* percentage,
                          long long amount);
    void vPrintItemAmount(const mirrorform::AmountLine& form, int item, int percentage, long long amount);
    void vPrintSubtotalAmount(const mirrorform::AmountLine& form, int percentage, long long amount);
    void vPrintClosing(const mirrorform::ClosingLine& form, bool fiscal, long long amount);
    void vPrintVatEntries(const STVATS* vats);
    void vPrintVoidReceipt(int coo, int gnf, long long total, long long discount);
    void vPrintVoidAmounts(long long total, long long discount);
    void vPrintCancelledCCD(int count);

    // ---- Reports ----

    template <class Report>
    void vReportBody(const Report& report, bool z, const mirrorform::ReportStyle& style);
    void vPrintMovementDay(uint32_t day);
    void vPrintTaxSection(const mirrorform::TaxSection& section, bool shown, const mirrorform::ReportStyle& style);

    // ---- Fiscal-memory reading ----

    void vPrintRestarts(const STRESTARTS* restarts);
    void vPrintReadings(const STEJREADING* readings);
    void vPrintUsers(const STUSERS* users);
    void vPrintDayLine(const STJOURNALDAY* day, bool third);
    void vPrintSlotEntries(const char (*labels)[JOURNAL_LABEL_SIZE], const int64_t* amounts);
    void vPrintSlotTotals(char (*labels)[JOURNAL_LABEL_SIZE], int32_t* rates, int64_t* amounts,
                          long long grossSale);
    void vPrintGeneralInfo(const STGENERALDATA* general, bool third);

    MirrorOutput output;
    MirrorLine line;
};
