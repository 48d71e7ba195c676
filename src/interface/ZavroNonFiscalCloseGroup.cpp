// The close of a non-fiscal document (receipt, credit/debit slip or
// managerial report), the void of a credit/debit slip and the subtotals of a
// non-fiscal receipt. The void of the last fiscal coupon runs the first two
// for the slips that were printed after the coupon.
#include <cstdio>
#include <cstring>

#include "interface/FiscalDocumentSteps.h"
#include "interface/ZavroCommands.h"
#include "interface/ZavroInterface.h"

namespace {

using namespace fiscalsteps;

// Commands of type 2, the non-fiscal documents.
constexpr STZAVROCOMMAND CLOSE_DOCUMENT = {2, 3};
constexpr STZAVROCOMMAND CREDIT_DEBIT_SLIP = {2, 10};
constexpr STZAVROCOMMAND NONFISCAL_SUBTOTAL = {2, 17};

// Options of the close: with the flag, the second form.
constexpr int CLOSE_WITH_FLAG = 2;
constexpr int CLOSE_WITHOUT_FLAG = 1;
// The slip's void: its option on firmware builds above 300, and below.
constexpr int SLIP_VOID_OPTION = 6;
constexpr int OLD_SLIP_VOID_OPTION = 1;
constexpr int LAST_BUILD_WITH_OLD_SLIP_OPTIONS = 300;
// Builds above this one give the receipt's subtotal themselves.
constexpr int LAST_BUILD_WITHOUT_SUBTOTAL = 243;

// The item information text: the item's amount in characters 40 to 51.
constexpr size_t ITEM_AMOUNT_AT = 39;
constexpr size_t ITEM_AMOUNT_DIGITS = 12;

// The journal records of the closed documents.
constexpr char RECORD_RECEIPT[] = "CN";
constexpr char RECORD_SLIP[] = "CC";
constexpr char RECORD_MANAGERIAL_REPORT[] = "RG";

char* psz(unsigned char* text) { return reinterpret_cast<char*>(text); }

bool bHasText(const unsigned char* text) { return text != nullptr && text[0] != '\0'; }

// The receipt's subtotal, taken before a close for the day journal: from the
// printer on builds above 243, else added up from the items. 1 when the build
// cannot be read; the subtotal's own failure only leaves it unknown.
int dwSubtotalSnapshot(CZavroInterface& zavro, bool* known, long long* subtotal) {
    *known = false;
    if (zavro.dwCheckBuild() != 0) return 1;
    unsigned char text[SUBTOTAL_FIELD_SIZE];
    const int read = zavro.iFirmwareBuild > LAST_BUILD_WITHOUT_SUBTOTAL ? zavro.dwNonFiscalTicketSubTotal(text)
                                                                        : zavro.dwNonFiscalSubtotal(text);
    *known = read == 0;
    if (*known) *subtotal = llAmountOf(psz(text));
    return 0;
}

// The closed document in the day journal, under the record its type names.
void vMirrorClose(CZavroInterface& zavro, C_COTEPE_MFD_IND& journal, bool subtotalKnown, long long subtotal) {
    unsigned char date[DATE_OUTPUT_SIZE] = "";
    unsigned char time[TIME_OUTPUT_SIZE] = "";
    unsigned char lastDocument[LAST_DOCUMENT_SIZE] = "";
    zavro.dwGetDateTimeFromLastDoc(date, time);
    zavro.dwGetLastDocInfo(lastDocument);
    if (bIsDocumentType(lastDocument, TYPE_RECEIPT)) {
        const long long total = subtotalKnown ? subtotal : 0;
        journal.iSetTicketLiquidTotal(total);
        journal.iSetTicketSubtotal(total);
    }
    STCOUNTERS counters;
    bReadCounters(zavro, counters);
    const bool slip = bIsDocumentType(lastDocument, TYPE_SLIP) || bIsDocumentType(lastDocument, TYPE_SLIP_COPY);
    const bool report = bIsDocumentType(lastDocument, TYPE_MANAGERIAL_REPORT);
    const char* record = slip ? RECORD_SLIP : report ? RECORD_MANAGERIAL_REPORT : RECORD_RECEIPT;
    journal.iSaveOtherDoc(counters.iCOO, counters.iGNF, report ? counters.iGRG : 0, slip ? counters.iCDC : 0, 0,
                          record, psz(date), psz(time));
}

}  // namespace

int CZavroInterface::dwNonFiscalTicketSubTotal(unsigned char* out) {
    return dwSubtotalQuery(*this, NONFISCAL_SUBTOTAL, out);
}

// Older firmware gives no subtotal: the one a discount or increase left, or
// the sum of the items' amounts.
int CZavroInterface::dwNonFiscalSubtotal(unsigned char* out) {
    if (dwCheckArguments({{1, out, RULE_PRESENT}}) != 0) return 1;
    if (iNonFiscalSubtotal != 0) {
        std::snprintf(psz(out), SUBTOTAL_FIELD_SIZE, "%d", iNonFiscalSubtotal);
        return 0;
    }
    unsigned char lastItem[THREE_DIGITS_SIZE];
    const int read = dwGetLastItemNumber(lastItem);
    if (read != 0) return read;
    long long sum = 0;
    for (int item = iNumberOf(lastItem); item >= 1; --item) {
        unsigned char number[THREE_DIGITS_SIZE + 8];
        unsigned char information[ITEM_INFORMATION_SIZE];
        std::snprintf(psz(number), sizeof number, "%03d", item);
        const int result = dwGetItemInformation(number, information);
        if (result != 0) return result;
        char amount[ITEM_AMOUNT_DIGITS + 1] = "";
        if (std::strlen(psz(information)) > ITEM_AMOUNT_AT)
            std::snprintf(amount, sizeof amount, "%.12s", psz(information) + ITEM_AMOUNT_AT);
        sum += llAmountOf(amount);
    }
    std::snprintf(psz(out), SUBTOTAL_FIELD_SIZE, "%lld", sum);
    return 0;
}

int CZavroInterface::dwNonFiscalVoidCreditDebitTicket(unsigned char* payment, unsigned char* amount, int decimals,
                                                      unsigned char* text, unsigned char* slipCOO) {
    // Payment and amount go out only together.
    PaymentCode code = "";
    NumberText value = "";
    if (bHasText(payment) && bHasText(amount)) {
        if (!bRescale(amount, decimals, MONEY_DECIMALS, value)) return dwRefuseFieldSize(*this);
        const int resolved = dwPaymentCodeToSend(*this, payment, code);
        if (resolved != 0) return resolved;
    }
    if (dwCheckBuild() != 0) return 1;
    const int option = iFirmwareBuild > LAST_BUILD_WITH_OLD_SLIP_OPTIONS ? SLIP_VOID_OPTION : OLD_SLIP_VOID_OPTION;
    STCOMMAND_INPUT input = {option, {code, value, psz(text), psz(slipCOO)}};
    STCOMMAND_REPLY reply;
    return dwRunQuery(CREDIT_DEBIT_SLIP, input, &reply, sizeof reply);
}

int CZavroInterface::dwNonFiscalCloseTicket(bool flag) {
    if (bApplicationMessages) dwSendApplicationMessages(reinterpret_cast<unsigned char*>(szApplicationMessage1),
                                                        reinterpret_cast<unsigned char*>(szApplicationMessage2));
    bool subtotalKnown = false;
    long long subtotal = 0;
    if (bAutoFileMode() && dwSubtotalSnapshot(*this, &subtotalKnown, &subtotal) != 0) return 1;
    STCOMMAND_INPUT input = {flag ? CLOSE_WITH_FLAG : CLOSE_WITHOUT_FLAG, {}};
    STCOMMAND_REPLY reply;
    if (dwRunQuery(CLOSE_DOCUMENT, input, &reply, sizeof reply) != 0) return 1;
    vMirror(*this, [&](C_COTEPE_MFD_IND& journal) { vMirrorClose(*this, journal, subtotalKnown, subtotal); });
    return 0;
}
