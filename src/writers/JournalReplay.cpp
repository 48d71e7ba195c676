// The day journal's log and totalizers into the day's registers.
#include "writers/JournalReplay.h"

#include <cstdio>
#include <cstdlib>

#include "writers/CotepeMfdInd.h"
#include "writers/DOCGEN.h"
#include "writers/JournalArithmetic.h"
#include "writers/JournalLayout.h"

using namespace journal;

namespace {

// 'S' marks a voided item or ticket; TAX_ISS is also 'S' but is tested against the third tax-code
// character.
constexpr char STATUS_VOIDED = 'S';
constexpr char KIND_VALUE = 'V';
constexpr char TAX_ICMS = 'T';
constexpr char TAX_ISS = 'S';
constexpr char VOIDED_TAX_TEXT[] = "CANC";
constexpr char ISS_TAX_TEXT[] = "ISS";

// A fixed-width field of a record as a terminated text.
class FieldText {
public:
    // Keeps up to 127 characters, and the widest field here is the 100-character description, so
    // no field of these records is cut.
    FieldText(const char* field, size_t width) { vFieldToText(field, width, text, sizeof text); }
    const char* c() const { return text; }

private:
    char text[128];
};

// A number as a text of the given format.
class NumberText {
public:
    // snprintf always terminates the text and cuts it at 31 characters.
    NumberText(const char* format, long long value) { std::snprintf(text, sizeof text, format, value); }
    const char* c() const { return text; }

private:
    char text[32];
};

// A subtotal discount or increase kind, 'V' when none was given.
char chKindOrValue(char kind) { return kind == ' ' || kind == '\0' ? KIND_VALUE : kind; }

// The leading number of a text as the standard conversion reads it.
long long llNumberOf(const char* text) { return std::strtoll(text, nullptr, 10); }

// a x b / divisor; 0 when the product does not fit in 64 bits.
int64_t llProductOver(int64_t a, int64_t b, int64_t divisor) {
    // Returns 0 when the multiplication overflows, so that amount adds nothing. Otherwise the
    // division truncates toward zero: 1500 x 250 / 10000 = 37.
    int64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? 0 : product / divisor;
}

}  // namespace

// Keeps references only, so the journal, the register writer and the day must outlive the replay.
JournalReplay::JournalReplay(C_COTEPE_MFD_IND& journalToReplay, DOCGEN& fanOut, const Day& replayedDay)
    : journal(journalToReplay), docgen(fanOut), day(replayedDay) {}

// computedGross accumulates across every fiscal ticket and coupon item that is replayed.
void JournalReplay::vAddToGross(int64_t amount) {
    // Amounts of a damaged caller's file may not fit: the sum wraps rather
    // than stopping the replay.
    computedGross = static_cast<int64_t>(static_cast<uint64_t>(computedGross) + static_cast<uint64_t>(amount));
}

// Writes an E17 for each non-fiscal totalizer and then an E18 for each payment totalizer, all
// stamped with day.crz. It returns the crz field of the last totalizer record met, or day.crz when
// both regions are empty.
int JournalReplay::iReplayTotalizers() {
    int keyCRZ = day.crz;
    for (int t = journal.iGetFirstNFTotalizerRegister(); t != 0; t = journal.iGetNextNFTotalizerRegister()) {
        const TotalizerRecord& r = journal.nfTotalizer();
        docgen.vCTPSaveRegisterE17(day.day, day.crz, day.serial, day.letter, day.model, day.crzText,
                                   FieldText(r.name, sizeof r.name).c(), NumberText("%.13lld", r.value).c());
        keyCRZ = r.crz;
    }
    for (int t = journal.iGetFirstPayTotalizerRegister(); t != 0; t = journal.iGetNextPayTotalizerRegister()) {
        const TotalizerRecord& r = journal.payTotalizer();
        docgen.vCTPSaveRegisterE18(day.day, day.crz, day.serial, day.letter, day.model, day.crzText,
                                   FieldText(r.name, sizeof r.name).c(), NumberText("%.13lld", r.value).c());
        keyCRZ = r.crz;
    }
    return keyCRZ;
}

void JournalReplay::vReplayLog() {
    // A tag of 0 ends the loop. Items are saved only when an item of another COO arrives, so the
    // final saves close the last coupon's E15/R05 and the last non-fiscal E20.
    for (int t = journal.iGetFirstDataRegister(); t != 0; t = journal.iGetNextDataRegister()) vRecord(t);
    docgen.vCTPSaveRegisterE15();
    docgen.vCTPSaveRegisterE20();
    docgen.vPAFSaveRegisterR05();
}

// The totalizer tags and any unknown byte are skipped here.
void JournalReplay::vRecord(int tag) {
    switch (tag) {
        case TAG_COUPON: return vTicket(true);
        case TAG_NONFISCAL: return vTicket(false);
        case TAG_COUPON_ITEM: return vCouponItem();
        case TAG_NONFISCAL_ITEM: return vNonFiscalItem();
        case TAG_PAYMENT: return vPayment();
        case TAG_OTHER_DOC: return vOtherDocument();
        default: return;
    }
}

// A non-fiscal ticket becomes one E19 that is saved at once. A fiscal ticket restarts item
// numbering and writes E14 and R04 from the same fields, with its increases added to the gross.
void JournalReplay::vTicket(bool fiscal) {
    const TicketRecord& t = journal.ticket();
    const FieldText date(t.date, sizeof t.date);
    const FieldText name(t.customer.name, sizeof t.customer.name);
    // Reprints the document's leading digits as 14 digits: "123" becomes "00000000000123", and a
    // text with no leading digits becomes fourteen zeros.
    const NumberText document("%.14lld", llNumberOf(FieldText(t.customer.document, sizeof t.customer.document).c()));
    const char discountKind = chKindOrValue(t.discountKind);
    const char increaseKind = chKindOrValue(t.increaseKind);
    if (!fiscal) {
        docgen.vCTPAddRegisterE19(day.day, day.crz, day.serial, day.letter, day.model, t.gnf, t.coo, date.c(),
                                  t.grossSubtotal, t.discount, discountKind, t.increase, increaseKind, t.liquidTotal,
                                  t.voided, t.cancelledIncrease, t.adjustmentOrder, name.c(), document.c());
        docgen.vCTPSaveRegisterE19();
        return;
    }
    // itemSequence counts the items of this coupon from 1 and is passed to each SINTEGRA item.
    itemSequence = 1;
    docgen.vCTPAddRegisterE14(day.day, day.crz, day.serial, day.letter, day.model, t.ccf, t.coo, date.c(),
                              t.grossSubtotal, t.discount, discountKind, t.increase, increaseKind, t.liquidTotal,
                              t.voided, t.cancelledIncrease, t.adjustmentOrder, name.c(), document.c());
    docgen.vPAFAddRegisterR04(day.day, day.crz, day.serial, day.letter, day.model, t.ccf, t.coo, date.c(),
                              t.grossSubtotal, t.discount, discountKind, t.increase, increaseKind, t.liquidTotal,
                              t.voided, t.cancelledIncrease, t.adjustmentOrder, name.c(), document.c());
    vAddToGross(t.cancelledIncrease);
    // Tests the raw increase kind: 'V' means an amount, and anything else means hundredths of a
    // percent of the subtotal, so a subtotal of 20000 with 250 adds 500.
    vAddToGross(t.increaseKind == KIND_VALUE ? t.increase : llProductOver(t.grossSubtotal, t.increase, 10000));
    docgen.vCTPSaveRegisterE14();
    docgen.vPAFSaveRegisterR04();
}

void JournalReplay::vCouponItem() {
    const TicketRecord& t = journal.ticket();
    const ItemRecord& i = journal.item();
    // The previous coupon's items are complete once the next coupon's come.
    if (lastCouponItemCOO != 0 && lastCouponItemCOO != t.coo) {
        // Closes the previous coupon's item registers before the first item of the new coupon is
        // added.
        docgen.vCTPSaveRegisterE15();
        docgen.vPAFSaveRegisterR05();
    }
    // COO and CCF are zero-padded to 6 digits and the item number to 3, so 7 becomes "007".
    const NumberText coo("%.6d", t.coo);
    const NumberText ccf("%.6d", t.ccf);
    const NumberText number("%.3d", i.number);
    const FieldText code(i.code, sizeof i.code);
    const FieldText description(i.description, sizeof i.description);
    const FieldText unit(i.unit, sizeof i.unit);
    const FieldText taxCode(i.taxCode, sizeof i.taxCode);
    const NumberText voidedQuantity("%.7d", i.voidedQuantity);
    const NumberText voidedTotal("%.13lld", i.voidedTotal);
    const NumberText cancelledIncrease("%.13lld", i.cancelledIncrease);
    docgen.vCTPAddRegisterE15(day.day, day.crz, day.serial, day.letter, day.model, coo.c(), ccf.c(), number.c(),
                              code.c(), description.c(), i.quantity, unit.c(), i.unitPrice, i.discount, i.increase,
                              i.total, taxCode.c(), i.status, voidedQuantity.c(), voidedTotal.c(),
                              cancelledIncrease.c(), i.rounding == ROUNDING_ROUND, i.quantityDecimals,
                              i.priceDecimals);
    // The PAF-ECF item carries the item's own rounding mark, as E15 does.
    docgen.vPAFAddRegisterR05(day.day, day.crz, day.serial, day.letter, day.model, coo.c(), ccf.c(), number.c(),
                              code.c(), description.c(), i.quantity, unit.c(), i.unitPrice, i.discount, i.increase,
                              i.total, taxCode.c(), i.status, voidedQuantity.c(), voidedTotal.c(), i.rounding,
                              cancelledIncrease.c(), i.quantityDecimals, i.priceDecimals);
    vSintegraItem();
    ++itemSequence;
    // Adds quantity x unit price to the gross, dividing by 1000 when quantityDecimals is '3' and
    // by 100 otherwise: 1500 x 299 / 1000 = 448.
    vAddToGross(llProductOver(i.quantity, i.unitPrice, i.quantityDecimals == '3' ? 1000 : 100));
    vAddToGross(i.increase);
    vAddToGross(i.cancelledIncrease);
    // Lets the next item tell whether it starts another coupon; 0 means no coupon item has been
    // seen yet.
    lastCouponItemCOO = t.coo;
}

void JournalReplay::vSintegraItem() {
    const TicketRecord& t = journal.ticket();
    const ItemRecord& i = journal.item();
    const FieldText taxCode(i.taxCode, sizeof i.taxCode);
    const char* tax = taxCode.c();
    char taxText[8];
    int64_t taxAmount = 0;
    // A voided item or ticket gives "CANC" with no tax. A third character 'T' gives the four rate
    // digits and total x rate / 10000, so "01T1800" on 5000 gives "1800" and 900. A third
    // character 'S' gives "ISS", and any other code gives its first 4 characters.
    if (i.status == STATUS_VOIDED || t.voided == STATUS_VOIDED) {
        std::snprintf(taxText, sizeof taxText, "%s", VOIDED_TAX_TEXT);
    } else if (tax[0] != '\0' && tax[1] != '\0' && tax[2] == TAX_ICMS) {
        // The rate in hundredths of a percent follows the letter.
        taxAmount = llProductOver(i.total, llNumberOf(tax + 3), 10000);
        // Keeps at most four characters of the rate, with blanks on the left when it is shorter.
        std::snprintf(taxText, sizeof taxText, "%4.4s", tax + 3);
    } else if (tax[0] != '\0' && tax[1] != '\0' && tax[2] == TAX_ISS) {
        std::snprintf(taxText, sizeof taxText, "%s", ISS_TAX_TEXT);
    } else {
        std::snprintf(taxText, sizeof taxText, "%.4s", tax);
    }
    // Widens before subtracting the voided quantity, so the int32 difference cannot overflow. The
    // base is the total only when a tax amount was worked out, and 0 otherwise.
    docgen.iSINAddItem(day.day, t.coo, day.crz, itemSequence, FieldText(i.code, sizeof i.code).c(),
                       static_cast<long long>(i.quantity) - i.voidedQuantity,
                       FieldText(i.description, sizeof i.description).c(), FieldText(i.unit, sizeof i.unit).c(),
                       i.total, taxAmount != 0 ? i.total : 0, taxText, taxAmount);
}

void JournalReplay::vNonFiscalItem() {
    const TicketRecord& t = journal.ticket();
    const ItemRecord& i = journal.item();
    // Uses the same closing rule as coupon items, but only E20 is involved.
    if (lastNonFiscalItemCOO != 0 && lastNonFiscalItemCOO != t.coo) docgen.vCTPSaveRegisterE20();
    docgen.vCTPAddRegisterE20(day.day, day.crz, day.serial, day.letter, day.model, NumberText("%.6d", t.coo).c(),
                              NumberText("%.6d", t.gnf).c(), NumberText("%.3d", i.number).c(),
                              FieldText(i.description, sizeof i.description).c(), i.unitPrice, i.discount,
                              i.increase, i.total, i.status, i.cancelledIncrease);
    lastNonFiscalItemCOO = t.coo;
}

void JournalReplay::vPayment() {
    const TicketRecord& t = journal.ticket();
    const PaymentRecord& p = journal.payment();
    const FieldText means(p.name, sizeof p.name);
    docgen.vCTPAddRegisterE21(day.day, day.crz, day.serial, day.letter, day.model, t.coo, t.ccf, t.gnf, means.c(),
                              p.amount, p.status, p.reversed);
    docgen.vCTPSaveRegisterE21();
    // Every payment gives an E21, but an R07 is written only when the ticket's ccf is nonzero.
    if (t.ccf == 0) return;
    docgen.vPAFAddRegisterR07(day.day, day.crz, day.serial, day.letter, day.model, t.coo, t.ccf, t.gnf, means.c(),
                              p.amount, p.status, p.reversed);
    docgen.vPAFSaveRegisterR07();
}

void JournalReplay::vOtherDocument() {
    const OtherDocRecord& d = journal.otherDoc();
    const FieldText type(d.type, sizeof d.type);
    const FieldText date(d.date, sizeof d.date);
    const FieldText time(d.time, sizeof d.time);
    // Each other document is saved at once as an E16 and an R06; the R06 call does not receive the
    // record's crz.
    docgen.vCTPSaveRegisterE16(day.day, day.crz, day.serial, day.letter, day.model, d.coo, d.gnf, d.grg, d.cdc, d.crz,
                               type.c(), date.c(), time.c());
    docgen.vPAFSaveRegisterR06(day.day, day.crz, day.serial, day.letter, day.model, d.coo, d.gnf, d.grg, d.cdc,
                               type.c(), date.c(), time.c());
}
