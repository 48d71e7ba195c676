// The XML writer of one generation job: one element per fiscal coupon of
// the job, with the establishment, the items with their increases, discounts
// and voids, the subtotal with its adjustments, the payments with the change
// and the promotional lines. While the job runs the writer only collects
// (cXMLList, which keeps its older entries in spill files beside the
// output, removed as soon as made); the whole document is written when the
// job ends, under a temporary name beside the output and renamed into place
// (not synced: the output is the job's temporary file, which its placing
// syncs). It begins with an XML declaration naming ISO-8859-1, the encoding
// of its texts, and every value is escaped, so every document is
// well-formed.
//
// Only fiscal coupons reach the file: the operations for other documents,
// reports and readings accept their arguments and do nothing. Operations
// that name a COO the writer has no coupon for (its header was outside the
// job) change nothing.
//
// Failures: an output that cannot be created (tried again for 10 seconds at
// the end, sleeping between tries) or written, a path too long, or an entry
// that cannot get memory: nothing is put under the output name. bFailed()
// tells the job.
#pragma once

#include "link/ReplacingFile.h"
#include "writers/OutputRecords.h"
#include "writers/XmlText.h"
#include "writers/cXMLList.h"

class DOCXML {
public:
    static constexpr int OPEN_RETRY_MILLISECONDS = 10000;

    DOCXML() = default;
    // An output retried for the given time at the end (for tests).
    explicit DOCXML(int openRetryMilliseconds) : retryMilliseconds(openRetryMilliseconds) {}
    DOCXML(const DOCXML&) = delete;
    DOCXML& operator=(const DOCXML&) = delete;

    // Keeps the path (at most 1023 characters) after making sure a file can
    // be created beside it; 1, keeping no path, when it cannot.
    int iCreateNewFile(const char* path);
    // Writes the document of every coupon collected.
    void vFlushBuffer();
    bool bFailed() const { return failed || list.bOutOfMemory(); }

    // ---- Fiscal coupons ----

    // A fiscal coupon (docType 1) begins: its COO and CCF from the counters,
    // its establishment from the header, its movement date and issue time
    // from the day number and the seconds. Other types do nothing.
    void vPrintHeader(int docType, const STHEADERDATA* header, const STCUSTOMERDATA* customer,
                      const STCOUNTERS* counters, int day, int seconds, bool summerTime, const char* text);
    void vPrintHeader_III(int docType, const STHEADERDATA_III* header, const STCUSTOMERDATA_III* customer,
                          const STCOUNTERS_III* counters, int day, int seconds, bool summerTime, const char* text);

    // Quantity and unit price with their decimals (2 or 3); total in cents.
    void vPrintFiscalItem(int key, int itemNo, const char* code, const char* description, long long quantity,
                          int quantityDecimals, const char* unit, long long unitPrice, int priceDecimals,
                          const char* taxCode, long long total);
    // The same; the unit price keeps its own decimals.
    void vPrintFiscalItem_III(int key, int itemNo, const char* code, const char* description, long long quantity,
                              int quantityDecimals, const char* unit, long long unitPrice, int priceDecimals,
                              const char* taxCode, bool rounding, long long total);
    // A whole void, or a partial one of the quantity and amount given.
    void vPrintVoidFiscalItem(int key, int itemNo, bool partial, const char* code, long long quantity,
                              int quantityDecimals, const char* unit, long long unitPrice, int priceDecimals,
                              const char* taxCode, long long amount);
    void vPrintVoidFiscalItem_III(int key, int itemNo, bool partial, const char* code, long long quantity,
                                  int quantityDecimals, const char* unit, long long unitPrice, int priceDecimals,
                                  const char* taxCode, bool rounding, long long amount);
    // percentage in hundredths of a percent (0 for an amount), amount in cents.
    void vPrintDiscountFiscalItem(int key, int itemNo, int percentage, long long amount);
    void vPrintIncreaseFiscalItem(int key, int itemNo, int percentage, long long amount);
    void vPrintVoidDiscountFiscalItem(int key, int itemNo, long long amount);
    void vPrintVoidIncreaseFiscalItem(int key, int itemNo, long long amount);
    void vPrintVoidTicket(int key);
    void vPrintVoidFiscalTicket(int key, int, long long, long long, int);
    // The first of these while the net subtotal is 0 sets gross and net.
    void vPrintTotal(int key, bool, long long value);
    void vPrintTotal_III(int key, bool, long long value);
    void vPrintSubTotal(int key, bool, long long value);
    void vPrintSubTotal_III(int key, bool, long long value);
    void vPrintChange(int key, bool, long long change);
    void vPrintPayment(int key, bool, const char* means, const char*, const char*, long long amount);
    void vPrintPromotionalLines(int key, const char* line1, const char* line2, const char* line3, const char* line4,
                                const char* line5, const char* line6, const char* line7, const char* line8);
    void vPrintDiscountSubtotal(int key, bool, bool, int percentage, long long amount);
    void vPrintIncreaseSubtotal(int key, bool, int percentage, long long amount);
    void vPrintVoidDiscountSubtotal(int key, bool, long long amount);
    void vPrintVoidIncreaseSubtotal(int key, bool, long long amount);

    // ---- Documents the XML does not hold: accepted, nothing done ----

    void vPrintFooter(int, const STFOOTERDATA*, const STCUSTOMERDATA*, int, int, bool, const char*, const char*,
                      const char*, int) {}
    void vPrintFooter_III(int, const STFOOTERDATA_III*, const STCUSTOMERDATA_III*, int, int, bool, const char*,
                          const char*, const char*, int) {}
    void vPrintPowerFail(int, int) {}
    void vPrintMemoryRecover(bool) {}
    void vPrintHardwareBlock(int, int, const char*, int) {}
    void vPrintVatList(const STVATS*) {}
    void vPrintVatList_III(const STVATS_III*) {}
    void vPrintAdditional(const STHEADERDATA*, const STCOUNTERS*, int, int, bool, const STFOOTERDATA*) {}
    void vPrintAdditional_III(const STHEADERDATA_III*, const STCOUNTERS_III*, int, int, bool,
                              const STFOOTERDATA_III*) {}
    void vPrintNonFiscalItem(int, const char*, int, long long) {}
    void vPrintVoidNonFiscalItem(int, const char*, long long) {}
    void vPrintDiscountNonFiscalItem(int, int, long long) {}
    void vPrintIncreaseNonFiscalItem(int, int, long long) {}
    void vPrintVoidDiscountNonFiscalItem(int, long long) {}
    void vPrintVoidIncreaseNonFiscalItem(int, long long) {}
    void vPrintVoidNonFiscalTicket() {}
    void vPrintVoidNonFiscalTicket(int, int, long long, long long, int) {}
    void vPrintVoidNonFiscalTicket_III(int, int, long long, long long, int) {}
    void vPrintSum(bool, long long) {}
    void vPrintApplicationLines(const char*, const char*) {}
    void vPrintPaymentVoid(int, const char*, long long, const char*, long long) {}
    void vPrintCCD(bool, bool, int, int, long long, long long, int) {}
    void vPrintText(const char*, bool) {}
    void vPrintLX(const STREPORTXZ*) {}
    void vPrintLX_III(const STREPORTXZ_III*) {}
    void vPrintRZ(const STREPORTXZ*) {}
    void vPrintRZ_III(const STREPORTXZ_III*) {}
    void vPrintMemoryFull(bool, bool) {}
    void vPrintLMFinit(int, int, int, int, int, int, int, int) {}
    void vPrintLMFrestart(const STRESTARTS*) {}
    void vPrintLMFrestart_III(const STRESTARTS_III*) {}
    void vPrintLMFejreading(const STEJREADING*) {}
    void vPrintLMFejreading_III(const STEJREADING_III*) {}
    void vPrintLMFusers(const STUSERS*) {}
    void vPrintLMFusers_III(const STUSERS_III*) {}
    void vPrintLMFjournalheader(int, bool) {}
    void vPrintLMFjournalday(const STJOURNALDAY*) {}
    void vPrintLMFjournalday_III(const STJOURNALDAY_III*) {}
    void vPrintLMFjournalmonth(const STJOURNALMONTH*) {}
    void vPrintLMFjournalmonth_III(const STJOURNALMONTH_III*) {}
    void vPrintLMFjournaltotal(const STJOURNALTOTAL*) {}
    void vPrintLMFjournaltotal_III(const STJOURNALTOTAL_III*) {}
    void vPrintLMFgeneralinfo(const STGENERALDATA*) {}
    void vPrintLMFgeneralinfo_III(const STGENERALDATA_III*) {}

    // The date of a day number as DD/MM/YYYY and a count of seconds as
    // HH:MM:SS (each part its absolute value modulo 100), into 11 and 9 bytes.
    static void vConvertDate(int day, char* out);
    static void vConvertTime(int seconds, char* out);

private:
    template <class Header, class Counters>
    void vAddCoupon(int docType, const Header* header, const Counters* counters, int day, int seconds,
                    bool summerTime);
    void vAddItem(int key, int itemNo, const char* code, const char* description, long long quantity,
                  int quantityDecimals, const char* unit, const char* unitPriceText, const char* taxCode,
                  long long total);
    void vVoidItem(int key, int itemNo, bool partial, long long quantity, int quantityDecimals, long long amount);
    bool bCreateOutput(ReplacingFile& file) const;
    void vWriteDocument(XmlText& out);
    void vWriteCoupon(XmlText& out, const xmllist::Coupon& coupon);

    cXMLList list;
    char path[ReplacingFile::PATH_LIMIT + 1] = {};
    int retryMilliseconds = OPEN_RETRY_MILLISECONDS;
    bool failed = false;
};
