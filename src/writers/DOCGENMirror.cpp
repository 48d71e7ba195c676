// The output fan-out's text mirror family: the mirror range (or docType 4
// for the fiscal-memory reading sections), then the mirror writer's
// operation, the third-generation one for model 3 where the records differ.
#include "writers/DOCGEN.h"

#include "writers/RecordDispatch.h"

namespace dispatch = recorddispatch;

// Each member in this family works the same way: it calls iESPCheckRange first, and a zero result
// drops the call silently. It reports nothing back to the caller. The date, counter and docType
// arguments are used only for that test and never reach the mirror. The header is not built here:
// dispatch::vHeader receives bThird(), so the choice between the two writer generations is made in
// the dispatch layer.
void DOCGEN::vESPPrintHeader(int date, int counter, int docType, int type, const void* header, const void* customer,
                             const void* counters, int documentDate, int time, bool summerTime,
                             const char* message) {
    // The gate runs before any header, customer or counters pointer is touched, so a rejected
    // document never reads them.
    if (iESPCheckRange(date, counter, docType))
        dispatch::vHeader(mirror, bThird(), type, header, customer, counters, documentDate, time, summerTime,
                          message);
}

// The footer follows the header's path: the same range gate, then dispatch::vFooter with bThird().
// operatorName, authentication and codedGT are forwarded untouched in the order received.
void DOCGEN::vESPPrintFooter(int date, int counter, int docType, int type, const void* footer, const void* customer,
                             int documentDate, int time, bool summerTime, const char* operatorName,
                             const char* authentication, const char* codedGT) {
    if (iESPCheckRange(date, counter, docType))
        dispatch::vFooter(mirror, bThird(), type, footer, customer, documentDate, time, summerTime, operatorName,
                          authentication, codedGT);
}

// returnDate and returnTime are the values that get printed. They are separate from date and
// counter, which serve only the range test, so swapping the pairs would print the wrong moment and
// gate on the wrong one.
void DOCGEN::vESPPrintPowerFail(int date, int counter, int docType, int returnDate, int returnTime) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintPowerFail(returnDate, returnTime);
}

// The started flag goes to the mirror as is. Nothing here tracks whether a matching completion
// call follows.
void DOCGEN::vESPPrintMemoryRecover(int date, int counter, int docType, bool started) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintMemoryRecover(started);
}

// This entry point always calls the plain mirror operation without consulting bThird(). The caller
// picks the generation by choosing between this method and the _III one that follows.
void DOCGEN::vESPPrintHardwareBlock(int date, int counter, int docType, int kind, int code, const char* text,
                                    int number) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintHardwareBlock(kind, code, text, number);
}

// This entry point always reaches vPrintHardwareBlock_III, whatever bThird() returns. It exists
// beside the plain one so callers that already know the generation can address it directly.
void DOCGEN::vESPPrintHardwareBlock_III(int date, int counter, int docType, int kind, int code, const char* text,
                                        int number) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintHardwareBlock_III(kind, code, text, number);
}

// Quantity and unit price travel as integer amounts with their own decimal counts, and nothing is
// scaled here. For example, quantity 1500 with quantityDecimals 3 reaches the mirror as those two
// numbers, not as 1.5.
void DOCGEN::vESPPrintFiscalItem(int date, int counter, int docType, int lineMode, int item, const char* code,
                                 const char* description, long long quantity, int quantityDecimals,
                                 const char* unit, long long unitPrice, int priceDecimals, const char* taxCode,
                                 long long total) {
    if (iESPCheckRange(date, counter, docType))
        mirror.vPrintFiscalItem(lineMode, item, code, description, quantity, quantityDecimals, unit, unitPrice,
                                priceDecimals, taxCode, total);
}

// This is the same as the plain fiscal item, except that a rounding flag sits between taxCode and
// total. The order must match vPrintFiscalItem_III exactly, because the neighbouring types are
// distinct but easy to misplace.
void DOCGEN::vESPPrintFiscalItem_III(int date, int counter, int docType, int lineMode, int item, const char* code,
                                     const char* description, long long quantity, int quantityDecimals,
                                     const char* unit, long long unitPrice, int priceDecimals,
                                     const char* taxCode, bool rounding, long long total) {
    if (iESPCheckRange(date, counter, docType))
        mirror.vPrintFiscalItem_III(lineMode, item, code, description, quantity, quantityDecimals, unit, unitPrice,
                                    priceDecimals, taxCode, rounding, total);
}

// A voided item carries a partial flag and its amount but no description, unlike the sale line it
// cancels.
void DOCGEN::vESPPrintVoidFiscalItem(int date, int counter, int docType, int item, bool partial, const char* code,
                                     long long quantity, int quantityDecimals, const char* unit,
                                     long long unitPrice, int priceDecimals, const char* taxCode,
                                     long long amount) {
    if (iESPCheckRange(date, counter, docType))
        mirror.vPrintVoidFiscalItem(item, partial, code, quantity, quantityDecimals, unit, unitPrice,
                                    priceDecimals, taxCode, amount);
}

// This is the third-generation void. As with the item, rounding is inserted just before the final
// amount.
void DOCGEN::vESPPrintVoidFiscalItem_III(int date, int counter, int docType, int item, bool partial,
                                         const char* code, long long quantity, int quantityDecimals,
                                         const char* unit, long long unitPrice, int priceDecimals,
                                         const char* taxCode, bool rounding, long long amount) {
    if (iESPCheckRange(date, counter, docType))
        mirror.vPrintVoidFiscalItem_III(item, partial, code, quantity, quantityDecimals, unit, unitPrice,
                                        priceDecimals, taxCode, rounding, amount);
}

// Discount and increase share one shape (item, percentage, amount). Both the percentage and the
// amount are forwarded, and neither is derived from the other here.
void DOCGEN::vESPPrintDiscountFiscalItem(int date, int counter, int docType, int item, int percentage,
                                         long long amount) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintDiscountFiscalItem(item, percentage, amount);
}

void DOCGEN::vESPPrintIncreaseFiscalItem(int date, int counter, int docType, int item, int percentage,
                                         long long amount) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintIncreaseFiscalItem(item, percentage, amount);
}

// Voiding a discount or an increase forwards only the item and the amount, with no percentage.
void DOCGEN::vESPPrintVoidDiscountFiscalItem(int date, int counter, int docType, int item, long long amount) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintVoidDiscountFiscalItem(item, amount);
}

void DOCGEN::vESPPrintVoidIncreaseFiscalItem(int date, int counter, int docType, int item, long long amount) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintVoidIncreaseFiscalItem(item, amount);
}

// The ticket void carries no data beyond the range arguments, so everything the mirror prints for
// it must come from its own state.
void DOCGEN::vESPPrintVoidTicket(int date, int counter, int docType) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintVoidTicket();
}

// Like the header and footer, the VAT list goes through the dispatch layer with bThird() rather
// than straight to the mirror.
void DOCGEN::vESPPrintVatList(int date, int counter, int docType, const void* vats) {
    if (iESPCheckRange(date, counter, docType)) dispatch::vVatList(mirror, bThird(), vats);
}

// The additional document bundles header, counters, date, time and footer into one dispatch call,
// so all of them pass the range gate together.
void DOCGEN::vESPPrintAdditional(int date, int counter, int docType, const void* header, const void* counters,
                                 int documentDate, int time, bool summerTime, const void* footer) {
    if (iESPCheckRange(date, counter, docType))
        dispatch::vAdditional(mirror, bThird(), header, counters, documentDate, time, summerTime, footer);
}

// The non-fiscal item family mirrors the fiscal one but names a totalizer instead of a tax code.
// The con value is forwarded without interpretation.
void DOCGEN::vESPPrintNonFiscalItem(int date, int counter, int docType, int item, const char* totalizer, int con,
                                    long long amount) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintNonFiscalItem(item, totalizer, con, amount);
}

void DOCGEN::vESPPrintVoidNonFiscalItem(int date, int counter, int docType, int item, const char* totalizer,
                                        long long amount) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintVoidNonFiscalItem(item, totalizer, amount);
}

void DOCGEN::vESPPrintDiscountNonFiscalItem(int date, int counter, int docType, int item, int percentage,
                                            long long amount) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintDiscountNonFiscalItem(item, percentage, amount);
}

void DOCGEN::vESPPrintIncreaseNonFiscalItem(int date, int counter, int docType, int item, int percentage,
                                            long long amount) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintIncreaseNonFiscalItem(item, percentage, amount);
}

void DOCGEN::vESPPrintVoidDiscountNonFiscalItem(int date, int counter, int docType, int item, long long amount) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintVoidDiscountNonFiscalItem(item, amount);
}

void DOCGEN::vESPPrintVoidIncreaseNonFiscalItem(int date, int counter, int docType, int item, long long amount) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintVoidIncreaseNonFiscalItem(item, amount);
}

// This overload takes no details and calls the mirror directly. The detailed overload below goes
// through dispatch with bThird(), so the two can produce different records for the same void.
void DOCGEN::vESPPrintVoidNonFiscalTicket(int date, int counter, int docType) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintVoidNonFiscalTicket();
}

// coo, gnf, total, discount and cancelledCCD are passed on to dispatch::vVoidNonFiscalTicket in
// this order.
void DOCGEN::vESPPrintVoidNonFiscalTicket(int date, int counter, int docType, int coo, int gnf, long long total,
                                          long long discount, int cancelledCCD) {
    if (iESPCheckRange(date, counter, docType))
        dispatch::vVoidNonFiscalTicket(mirror, bThird(), coo, gnf, total, discount, cancelledCCD);
}

// The total picks its generation inline: an early return when out of range, then bThird() chooses
// vPrintTotal_III or vPrintTotal. Change and sum below have only one mirror operation each.
void DOCGEN::vESPPrintTotal(int date, int counter, int docType, bool fiscal, long long amount) {
    if (!iESPCheckRange(date, counter, docType)) return;
    if (bThird())
        mirror.vPrintTotal_III(fiscal, amount);
    else
        mirror.vPrintTotal(fiscal, amount);
}

// The subtotal uses the same inline choice as the total, with the same early return.
void DOCGEN::vESPPrintSubTotal(int date, int counter, int docType, bool fiscal, long long amount) {
    if (!iESPCheckRange(date, counter, docType)) return;
    if (bThird())
        mirror.vPrintSubTotal_III(fiscal, amount);
    else
        mirror.vPrintSubTotal(fiscal, amount);
}

void DOCGEN::vESPPrintChange(int date, int counter, int docType, bool fiscal, long long amount) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintChange(fiscal, amount);
}

void DOCGEN::vESPPrintSum(int date, int counter, int docType, bool fiscal, long long amount) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintSum(fiscal, amount);
}

// The payment forwards the means name and two free text lines with the amount. The fiscal flag is
// passed through, not tested here.
void DOCGEN::vESPPrintPayment(int date, int counter, int docType, bool fiscal, const char* name, const char* text1,
                              const char* text2, long long amount) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintPayment(fiscal, name, text1, text2, amount);
}

// The eight promotional lines are forwarded by position, so the caller's order is the printed
// order.
void DOCGEN::vESPPrintPromotionalLines(int date, int counter, int docType, const char* text1, const char* text2,
                                       const char* text3, const char* text4, const char* text5, const char* text6,
                                       const char* text7, const char* text8) {
    if (iESPCheckRange(date, counter, docType))
        mirror.vPrintPromotionalLines(text1, text2, text3, text4, text5, text6, text7, text8);
}

void DOCGEN::vESPPrintApplicationLines(int date, int counter, int docType, const char* text1, const char* text2) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintApplicationLines(text1, text2);
}

// The subtotal discount alone carries the icms flag; the increase, void discount and void increase
// members do not.
void DOCGEN::vESPPrintDiscountSubtotal(int date, int counter, int docType, bool fiscal, bool icms, int percentage,
                                       long long amount) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintDiscountSubtotal(fiscal, icms, percentage, amount);
}

void DOCGEN::vESPPrintIncreaseSubtotal(int date, int counter, int docType, bool fiscal, int percentage,
                                       long long amount) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintIncreaseSubtotal(fiscal, percentage, amount);
}

void DOCGEN::vESPPrintVoidDiscountSubtotal(int date, int counter, int docType, bool fiscal, long long amount) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintVoidDiscountSubtotal(fiscal, amount);
}

void DOCGEN::vESPPrintVoidIncreaseSubtotal(int date, int counter, int docType, bool fiscal, long long amount) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintVoidIncreaseSubtotal(fiscal, amount);
}

// The fiscal ticket void calls the mirror directly with ccf, whereas the non-fiscal overload with
// details goes through dispatch and carries gnf.
void DOCGEN::vESPPrintVoidFiscalTicket(int date, int counter, int docType, int coo, int ccf, long long total,
                                       long long discount, int cancelledCCD) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintVoidFiscalTicket(coo, ccf, total, discount, cancelledCCD);
}

void DOCGEN::vESPPrintPaymentVoid(int date, int counter, int docType, int coo, const char* reversedMeans,
                                  long long reversedAmount, const char* effectiveMeans, long long effectiveAmount) {
    if (iESPCheckRange(date, counter, docType))
        mirror.vPrintPaymentVoid(coo, reversedMeans, reversedAmount, effectiveMeans, effectiveAmount);
}

// The credit and debit slip forwards reversal, reprint and copy flags together with coo, amounts
// and instalments, unchanged.
void DOCGEN::vESPPrintCCD(int date, int counter, int docType, bool reversal, bool reprint, int copy, int coo,
                          long long purchase, long long payment, int instalments) {
    if (iESPCheckRange(date, counter, docType))
        mirror.vPrintCCD(reversal, reprint, copy, coo, purchase, payment, instalments);
}

void DOCGEN::vESPPrintText(int date, int counter, int docType, const char* text, bool centred) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintText(text, centred);
}

// LX and RZ share dispatch::vReport. The third argument is the only difference between them: false
// here, true for RZ.
void DOCGEN::vESPPrintLX(int date, int counter, int docType, const void* report) {
    if (iESPCheckRange(date, counter, docType)) dispatch::vReport(mirror, bThird(), false, report);
}

void DOCGEN::vESPPrintRZ(int date, int counter, int docType, const void* report) {
    if (iESPCheckRange(date, counter, docType)) dispatch::vReport(mirror, bThird(), true, report);
}

// Two independent flags report which memories are full, and both are forwarded even when both are
// false.
void DOCGEN::vESPPrintMemoryFull(int date, int counter, int docType, bool fiscalMemory, bool detailMemory) {
    if (iESPCheckRange(date, counter, docType)) mirror.vPrintMemoryFull(fiscalMemory, detailMemory);
}

// ---- Fiscal-memory reading ----

void DOCGEN::vESPPrintLMFinit(int docType, int, int, int gnf, int crz, int cro, int cfd, int option) {
    // The fiscal-memory reading sections test docType against READING_DOCUMENT instead of the
    // range check. This method ignores its two unnamed int parameters and prints the stored
    // rangeFirst, rangeLast and rangeType members, so those must already hold the wanted range.
    if (docType == READING_DOCUMENT)
        mirror.vPrintLMFinit(rangeFirst, rangeLast, gnf, crz, cro, cfd, option, rangeType);
}

void DOCGEN::vESPPrintLMFrestart(int docType, const void* restarts) {
    // Restarts, readings and users each go to their own dispatch function with bThird(), under the
    // same docType gate.
    if (docType == READING_DOCUMENT) dispatch::vRestarts(mirror, bThird(), restarts);
}

void DOCGEN::vESPPrintLMFejreading(int docType, const void* readings) {
    if (docType == READING_DOCUMENT) dispatch::vReadings(mirror, bThird(), readings);
}

void DOCGEN::vESPPrintLMFusers(int docType, const void* users) {
    if (docType == READING_DOCUMENT) dispatch::vUsers(mirror, bThird(), users);
}

void DOCGEN::vESPPrintLMFjournalHeader(int user, bool titlePrinted) {
    // The journal header has no gate at all and prints whenever called, whatever the docType or
    // range. The caller is responsible for calling it only inside a reading.
    mirror.vPrintLMFjournalheader(user, titlePrinted);
}

void DOCGEN::vESPPrintLMFjournalday(int date, int counter, int docType, const void* day) {
    // Journal day and month carry a date and counter, so they use iESPCheckRange like the document
    // members rather than the docType test.
    if (iESPCheckRange(date, counter, docType)) dispatch::vJournalDay(mirror, bThird(), day);
}

void DOCGEN::vESPPrintLMFjournalmonth(int date, int counter, int docType, void* month) {
    if (iESPCheckRange(date, counter, docType)) dispatch::vJournalMonth(mirror, bThird(), month);
}

void DOCGEN::vESPPrintLMFjournaltotal(int docType, void* total) {
    // The journal total and the general information return to the READING_DOCUMENT test used by
    // the other reading sections.
    if (docType == READING_DOCUMENT) dispatch::vJournalTotal(mirror, bThird(), total);
}

void DOCGEN::vESPPrintLMFgeneralinfo(int docType, const void* general) {
    if (docType == READING_DOCUMENT) dispatch::vGeneralData(mirror, bThird(), general);
}
