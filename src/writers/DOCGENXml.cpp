// The output fan-out's XML family: the XML range (or docType 4 for the
// fiscal-memory reading sections), then the XML writer's operation with the
// coupon's key first where the member has one. Only the fiscal-coupon
// operations of the writer write anything; the others are forwarded alike.
#include "writers/DOCGEN.h"

#include "writers/RecordDispatch.h"

namespace dispatch = recorddispatch;

void DOCGEN::vXMLPrintHeader(int date, int counter, int docType, int type, const void* header, const void* customer,
                             const void* counters, int documentDate, int time, bool summerTime,
                             const char* message) {
    // Each method here calls iXMLCheckRange with its own date, counter and docType first, and the
    // XML writer is reached only when that check is non-zero. A method with a bare int parameter
    // in its list ignores that value.
    if (iXMLCheckRange(date, counter, docType))
        dispatch::vHeader(xml, bThird(), type, header, customer, counters, documentDate, time, summerTime,
                          message);
}

void DOCGEN::vXMLPrintFooter(int date, int counter, int docType, int type, const void* footer, const void* customer,
                             int documentDate, int time, bool summerTime, const char* operatorName,
                             const char* authentication, const char* codedGT) {
    if (iXMLCheckRange(date, counter, docType))
        dispatch::vFooter(xml, bThird(), type, footer, customer, documentDate, time, summerTime, operatorName,
                          authentication, codedGT, printerModel);
}

void DOCGEN::vXMLPrintPowerFail(int date, int counter, int docType, int returnDate, int returnTime) {
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintPowerFail(returnDate, returnTime);
}

void DOCGEN::vXMLPrintMemoryRecover(int date, int counter, int docType, bool started) {
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintMemoryRecover(started);
}

void DOCGEN::vXMLPrintHardwareBlock(int date, int counter, int docType, int kind, int code, const char* text,
                                    int number) {
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintHardwareBlock(kind, code, text, number);
}

// Parameter order differs between methods: here date comes before key, but the void, discount and
// increase item methods take key first. Callers must match each signature, because both are plain
// ints and a swap still compiles.
void DOCGEN::vXMLPrintFiscalItem(int date, int key, int counter, int docType, int, int item, const char* code,
                                 const char* description, long long quantity, int quantityDecimals,
                                 const char* unit, long long unitPrice, int priceDecimals, const char* taxCode,
                                 long long total) {
    // The key is forwarded, but date, counter and docType are consumed by the range check and
    // never reach the writer. The unnamed int after docType is dropped.
    if (iXMLCheckRange(date, counter, docType))
        xml.vPrintFiscalItem(key, item, code, description, quantity, quantityDecimals, unit, unitPrice,
                             priceDecimals, taxCode, total);
}

void DOCGEN::vXMLPrintFiscalItem_III(int date, int key, int counter, int docType, int, int item, const char* code,
                                     const char* description, long long quantity, int quantityDecimals,
                                     const char* unit, long long unitPrice, int priceDecimals,
                                     const char* taxCode, bool rounding, long long total) {
    // The caller chooses between this and the plain fiscal item; nothing here consults bThird().
    // The extra rounding flag goes to the writer just before total.
    if (iXMLCheckRange(date, counter, docType))
        xml.vPrintFiscalItem_III(key, item, code, description, quantity, quantityDecimals, unit, unitPrice,
                                 priceDecimals, taxCode, rounding, total);
}

void DOCGEN::vXMLPrintVoidFiscalItem(int key, int date, int counter, int docType, int item, bool partial,
                                     const char* code, long long quantity, int quantityDecimals, const char* unit,
                                     long long unitPrice, int priceDecimals, const char* taxCode,
                                     long long amount) {
    // The partial flag tells a partial void from a full one. Quantity, price and the amount pass
    // through unchanged.
    if (iXMLCheckRange(date, counter, docType))
        xml.vPrintVoidFiscalItem(key, item, partial, code, quantity, quantityDecimals, unit, unitPrice,
                                 priceDecimals, taxCode, amount);
}

void DOCGEN::vXMLPrintVoidFiscalItem_III(int key, int date, int counter, int docType, int item, bool partial,
                                         const char* code, long long quantity, int quantityDecimals,
                                         const char* unit, long long unitPrice, int priceDecimals,
                                         const char* taxCode, bool rounding, long long amount) {
    // This is the same as the plain void above, with the rounding flag placed before amount.
    if (iXMLCheckRange(date, counter, docType))
        xml.vPrintVoidFiscalItem_III(key, item, partial, code, quantity, quantityDecimals, unit, unitPrice,
                                     priceDecimals, taxCode, rounding, amount);
}

void DOCGEN::vXMLPrintDiscountFiscalItem(int key, int date, int counter, int docType, int item, int percentage,
                                         long long amount) {
    // Percentage and amount are both forwarded; the writer decides which one it uses.
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintDiscountFiscalItem(key, item, percentage, amount);
}

void DOCGEN::vXMLPrintIncreaseFiscalItem(int key, int date, int counter, int docType, int item, int percentage,
                                         long long amount) {
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintIncreaseFiscalItem(key, item, percentage, amount);
}

void DOCGEN::vXMLPrintVoidDiscountFiscalItem(int key, int date, int counter, int docType, int item,
                                             long long amount) {
    // Voiding a discount takes no percentage, only the item and the amount.
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintVoidDiscountFiscalItem(key, item, amount);
}

void DOCGEN::vXMLPrintVoidIncreaseFiscalItem(int key, int date, int counter, int docType, int item,
                                             long long amount) {
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintVoidIncreaseFiscalItem(key, item, amount);
}

void DOCGEN::vXMLPrintVoidTicket(int key, int date, int counter, int docType) {
    // Only the coupon key reaches the writer, so the ticket to void is identified by key alone.
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintVoidTicket(key);
}

void DOCGEN::vXMLPrintVatList(int date, int counter, int docType, const void* vats) {
    // The VAT list is an opaque pointer, passed on with bThird() so the dispatcher can read it.
    if (iXMLCheckRange(date, counter, docType)) dispatch::vVatList(xml, bThird(), vats);
}

void DOCGEN::vXMLPrintAdditional(int date, int counter, int docType, const void* header, const void* counters,
                                 int documentDate, int time, bool summerTime, const void* footer) {
    // The additional document reuses the header, counters and footer pointers in one call.
    if (iXMLCheckRange(date, counter, docType))
        dispatch::vAdditional(xml, bThird(), header, counters, documentDate, time, summerTime, footer);
}

void DOCGEN::vXMLPrintNonFiscalItem(int date, int counter, int docType, int item, const char* totalizer, int con,
                                    long long amount) {
    // Non-fiscal items carry no coupon key; they are addressed by item number and totalizer name.
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintNonFiscalItem(item, totalizer, con, amount);
}

void DOCGEN::vXMLPrintVoidNonFiscalItem(int date, int counter, int docType, int item, const char* totalizer,
                                        long long amount) {
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintVoidNonFiscalItem(item, totalizer, amount);
}

void DOCGEN::vXMLPrintDiscountNonFiscalItem(int date, int counter, int docType, int item, int percentage,
                                            long long amount) {
    // This is the same forwarding pattern as the fiscal discount, but without a key.
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintDiscountNonFiscalItem(item, percentage, amount);
}

void DOCGEN::vXMLPrintIncreaseNonFiscalItem(int date, int counter, int docType, int item, int percentage,
                                            long long amount) {
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintIncreaseNonFiscalItem(item, percentage, amount);
}

void DOCGEN::vXMLPrintVoidDiscountNonFiscalItem(int date, int counter, int docType, int item, long long amount) {
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintVoidDiscountNonFiscalItem(item, amount);
}

void DOCGEN::vXMLPrintVoidIncreaseNonFiscalItem(int date, int counter, int docType, int item, long long amount) {
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintVoidIncreaseNonFiscalItem(item, amount);
}

void DOCGEN::vXMLPrintVoidNonFiscalTicket(int date, int counter, int docType) {
    // This overload sends an empty void to the writer. The longer overload below carries the COO,
    // GNF, totals and CCD count through recorddispatch instead.
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintVoidNonFiscalTicket();
}

void DOCGEN::vXMLPrintVoidNonFiscalTicket(int date, int counter, int docType, int coo, int gnf, long long total,
                                          long long discount, int cancelledCCD) {
    // This overload and the three-argument one share a name, so argument count alone selects which
    // one runs.
    if (iXMLCheckRange(date, counter, docType))
        dispatch::vVoidNonFiscalTicket(xml, bThird(), coo, gnf, total, discount, cancelledCCD);
}

void DOCGEN::vXMLPrintTotal(int key, int date, int counter, int docType, bool fiscal, long long amount) {
    // The early return keeps the bThird() branch below from running for out-of-range calls.
    if (!iXMLCheckRange(date, counter, docType)) return;
    // Totals choose their variant here. With bThird() true, vPrintTotal_III receives the same key,
    // fiscal flag and amount as the plain vPrintTotal.
    if (bThird())
        xml.vPrintTotal_III(key, fiscal, amount);
    else
        xml.vPrintTotal(key, fiscal, amount);
}

void DOCGEN::vXMLPrintSubTotal(int key, int date, int counter, int docType, bool fiscal, long long amount) {
    if (!iXMLCheckRange(date, counter, docType)) return;
    // Subtotal follows the same bThird() split as the total.
    if (bThird())
        xml.vPrintSubTotal_III(key, fiscal, amount);
    else
        xml.vPrintSubTotal(key, fiscal, amount);
}

void DOCGEN::vXMLPrintChange(int key, int date, int counter, int docType, bool fiscal, long long amount) {
    // Change has no _III form, so the same call runs whatever bThird() returns.
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintChange(key, fiscal, amount);
}

void DOCGEN::vXMLPrintSum(int date, int counter, int docType, bool fiscal, long long amount) {
    // Sum is the only totals-family call without a key.
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintSum(fiscal, amount);
}

void DOCGEN::vXMLPrintPayment(int key, int date, int counter, int docType, bool fiscal, const char* name,
                              const char* text1, const char* text2, long long amount) {
    // The two free-text lines go to the writer beside the means name; the writer receives all
    // three strings as given.
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintPayment(key, fiscal, name, text1, text2, amount);
}

void DOCGEN::vXMLPrintPromotionalLines(int key, int date, int counter, int docType, const char* text1,
                                       const char* text2, const char* text3, const char* text4, const char* text5,
                                       const char* text6, const char* text7, const char* text8) {
    // All eight promotional lines are forwarded in order under the coupon key.
    if (iXMLCheckRange(date, counter, docType))
        xml.vPrintPromotionalLines(key, text1, text2, text3, text4, text5, text6, text7, text8);
}

void DOCGEN::vXMLPrintApplicationLines(int date, int counter, int docType, const char* text1, const char* text2) {
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintApplicationLines(text1, text2);
}

void DOCGEN::vXMLPrintDiscountSubtotal(int key, int date, int counter, int docType, bool fiscal, bool icms,
                                       int percentage, long long amount) {
    // Only the subtotal discount carries the icms flag; the subtotal increase has none.
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintDiscountSubtotal(key, fiscal, icms, percentage, amount);
}

void DOCGEN::vXMLPrintIncreaseSubtotal(int key, int date, int counter, int docType, bool fiscal, int percentage,
                                       long long amount) {
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintIncreaseSubtotal(key, fiscal, percentage, amount);
}

void DOCGEN::vXMLPrintVoidDiscountSubtotal(int key, int date, int counter, int docType, bool fiscal,
                                           long long amount) {
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintVoidDiscountSubtotal(key, fiscal, amount);
}

void DOCGEN::vXMLPrintVoidIncreaseSubtotal(int key, int date, int counter, int docType, bool fiscal,
                                           long long amount) {
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintVoidIncreaseSubtotal(key, fiscal, amount);
}

void DOCGEN::vXMLPrintVoidFiscalTicket(int date, int counter, int docType, int coo, int ccf, long long total,
                                       long long discount, int cancelledCCD) {
    // A voided fiscal ticket is described by COO, CCF, total, discount and the cancelled-CCD
    // count, not by a coupon key.
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintVoidFiscalTicket(coo, ccf, total, discount, cancelledCCD);
}

void DOCGEN::vXMLPrintPaymentVoid(int date, int counter, int docType, int coo, const char* reversedMeans,
                                  long long reversedAmount, const char* effectiveMeans, long long effectiveAmount) {
    // A payment void carries the reversed means and amount followed by the effective means and
    // amount.
    if (iXMLCheckRange(date, counter, docType))
        xml.vPrintPaymentVoid(coo, reversedMeans, reversedAmount, effectiveMeans, effectiveAmount);
}

void DOCGEN::vXMLPrintCCD(int date, int counter, int docType, bool reversal, bool reprint, int copy, int coo,
                          long long purchase, long long payment, int instalments) {
    // The CCD's reversal, reprint and copy flags come before its COO and amounts.
    if (iXMLCheckRange(date, counter, docType))
        xml.vPrintCCD(reversal, reprint, copy, coo, purchase, payment, instalments);
}

void DOCGEN::vXMLPrintText(int date, int counter, int docType, const char* text, bool centred) {
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintText(text, centred);
}

void DOCGEN::vXMLPrintLX(int date, int counter, int docType, const void* report) {
    // LX and RZ share dispatch::vReport. The bool after bThird() is false here and true in
    // vXMLPrintRZ, and that flag alone tells the two reports apart.
    if (iXMLCheckRange(date, counter, docType)) dispatch::vReport(xml, bThird(), false, report);
}

void DOCGEN::vXMLPrintRZ(int date, int counter, int docType, const void* report) {
    if (iXMLCheckRange(date, counter, docType)) dispatch::vReport(xml, bThird(), true, report);
}

void DOCGEN::vXMLPrintMemoryFull(int date, int counter, int docType, bool fiscalMemory, bool detailMemory) {
    // The two flags say which memory is full, fiscal or detail; both may be set.
    if (iXMLCheckRange(date, counter, docType)) xml.vPrintMemoryFull(fiscalMemory, detailMemory);
}

// ---- Fiscal-memory reading ----

void DOCGEN::vXMLPrintLMFinit(int docType, int, int, int gnf, int crz, int cro, int cfd, int option) {
    // Reading sections filter on docType == READING_DOCUMENT, not on the range. The two unnamed
    // ints are ignored: the range written comes from the rangeFirst, rangeLast and rangeType
    // members, so those must hold the reading's range before this runs.
    if (docType == READING_DOCUMENT) xml.vPrintLMFinit(rangeFirst, rangeLast, gnf, crz, cro, cfd, option, rangeType);
}

void DOCGEN::vXMLPrintLMFrestart(int docType, const void* restarts) {
    // Restarts, EJ readings and users are passed on as opaque lists, with no date or counter
    // filter.
    if (docType == READING_DOCUMENT) dispatch::vRestarts(xml, bThird(), restarts);
}

void DOCGEN::vXMLPrintLMFejreading(int docType, const void* readings) {
    if (docType == READING_DOCUMENT) dispatch::vReadings(xml, bThird(), readings);
}

void DOCGEN::vXMLPrintLMFusers(int docType, const void* users) {
    if (docType == READING_DOCUMENT) dispatch::vUsers(xml, bThird(), users);
}

void DOCGEN::vXMLPrintLMFjournalHeader(int user, bool titlePrinted) {
    // The journal header has no check of any kind, so it reaches the writer on every call.
    xml.vPrintLMFjournalheader(user, titlePrinted);
}

void DOCGEN::vXMLPrintLMFjournalday(int date, int counter, int docType, const void* day) {
    // Journal days and months, unlike the journal total, go through the range check, so
    // out-of-range days are skipped inside an otherwise written reading.
    if (iXMLCheckRange(date, counter, docType)) dispatch::vJournalDay(xml, bThird(), day);
}

void DOCGEN::vXMLPrintLMFjournalmonth(int date, int counter, int docType, void* month) {
    if (iXMLCheckRange(date, counter, docType)) dispatch::vJournalMonth(xml, bThird(), month);
}

void DOCGEN::vXMLPrintLMFjournaltotal(int docType, void* total) {
    // The journal total and general info take the docType test like the other reading sections.
    if (docType == READING_DOCUMENT) dispatch::vJournalTotal(xml, bThird(), total);
}

void DOCGEN::vXMLPrintLMFgeneralinfo(int docType, const void* general) {
    if (docType == READING_DOCUMENT) dispatch::vGeneralData(xml, bThird(), general);
}
