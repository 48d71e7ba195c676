// The printer's non-fiscal documents: the non-fiscal receipt (open, sell on
// a non-fiscal totalizer, discounts and increases, voids, payment and its
// reversal, close), the credit/debit slip (open, new installment, new copy,
// reprint, void), the managerial report, free text and bar-code lines, and
// the two composite receipts, cash withdrawal and change float.
//
// Each operation checks its arguments, brings amounts and texts to what the
// printer takes, runs its command of type 2 and records the outcome. After a
// command the printer accepted, and while an automatic file mode is on, it
// mirrors the document into the day journal: the receipt's header, items,
// adjustments and payments, and one record for each document that ends
// ("CN" a receipt, "NC" a voided one, "CC" a credit/debit slip, "RG" a
// managerial report). Mirroring never fails an operation and leaves the
// status record as the operation's own command left it.
#include <cstdio>
#include <cstring>

#include "interface/FirmwareBuilds.h"
#include "interface/FiscalDocumentSteps.h"
#include "interface/ReplyNumbers.h"
#include "interface/ZavroInterface.h"
#include "link/utils.h"

namespace {

using namespace fiscalsteps;
using namespace zavrocmd;

// Options of the opening: a receipt, or a managerial report.
constexpr int OPEN_RECEIPT = 0;
constexpr int OPEN_MANAGER_REPORT = 4;
// The receipt's field of the opening.
constexpr char RECEIPT_FIELD[] = "01";
// Options of the close: with the flag, or without.
constexpr int CLOSE_WITH_FLAG = 2;
constexpr int CLOSE_WITHOUT_FLAG = 1;
constexpr int PAYMENT_OPTION = 1;
constexpr int PAYMENT_REVERSAL_OPTION = 2;

// The credit/debit slip's options, in the newer and the older numbering.
struct STSLIPOPTION {
    int iNew;
    int iOld;
};
constexpr STSLIPOPTION SLIP_OPEN = {5, 0};
constexpr STSLIPOPTION SLIP_VOID = {6, 1};
constexpr STSLIPOPTION SLIP_NEW_COPY = {7, 2};
constexpr STSLIPOPTION SLIP_REPRINT = {8, 3};
constexpr STSLIPOPTION SLIP_NEW_INSTALLMENT = {9, 4};

// A run of this many blank lines is broken by a printed dot.
constexpr int BLANK_LINES_BEFORE_DOT = 20;

// Widths and limits.
constexpr size_t SALE_AMOUNT_DIGITS = 15;
constexpr int FIFTEEN_LINES = 15;
// Withdrawal and change-float amounts: at most 11 digits.
constexpr size_t CASH_AMOUNT_DIGITS = 11;
// The bar-code line: the sequence's 7 bytes, at most 92 of data, a terminator.
constexpr size_t BAR_CODE_LINE_SIZE = 100;
constexpr size_t BAR_CODE_DATA_CHARS = 92;

// The item information text: the item's amount is its characters 40 to 51.
constexpr size_t ITEM_AMOUNT_AT = 39;
constexpr size_t ITEM_AMOUNT_CHARS = 12;

// A non-fiscal totalizer entry: the index (2), the name (15) and the rest.
constexpr size_t NONFISCAL_ENTRY_CHARS = 34;
constexpr size_t NONFISCAL_INDEX_CHARS = 2;
constexpr size_t NONFISCAL_NAME_CHARS = 15;
constexpr size_t NONFISCAL_TABLE_CACHE = sizeof(CZavroInterface::szNonFiscalTable);
// Totalizers of the composite receipts.
constexpr char WITHDRAWAL_TOTALIZER[] = "01";
constexpr char CHANGE_FLOAT_TOTALIZER[] = "02";
// The customer-data kind of the composite receipts.
constexpr int COMPOSITE_CUSTOMER_KIND = 1;

// The ticket status with no document open.
constexpr char STATUS_NO_DOCUMENT[] = "00";

// Records of the day journal for documents that end.
constexpr char RECORD_RECEIPT[] = "CN";
constexpr char RECORD_VOIDED_RECEIPT[] = "NC";
constexpr char RECORD_SLIP[] = "CC";
constexpr char RECORD_MANAGER_REPORT[] = "RG";

// The month-end refusal of a managerial report: "Comando invalido para o
// estado atual". The month's last minutes begin at 23:57:00 of its last day.
constexpr int RETURN_CODE_INVALID_FOR_STATE = 257;
constexpr int MONTH_END_TIME = 235700;

// Library-made refusals of the credit/debit slip steps.
constexpr int RETURN_CODE_NO_SLIP_FOR_COPY = 3596;
constexpr int RETURN_CODE_NO_SLIP_FOR_REPRINT = 3597;
constexpr int RETURN_CODE_NO_SLIP_FOR_INSTALLMENT = 3598;

// The last document as the printer reports it (its type first); empty when
// it cannot be read.
using LastDocument = unsigned char[LAST_DOCUMENT_SIZE];
bool bReadLastDocument(CZavroInterface& z, LastDocument& lastDocument) {
    lastDocument[0] = '\0';
    return z.dwGetLastDocInfo(lastDocument) == 0;
}

bool bIsSlip(const LastDocument& lastDocument) {
    return bIsDocumentType(lastDocument, TYPE_SLIP) || bIsDocumentType(lastDocument, TYPE_SLIP_COPY);
}

int iSlipOption(const CZavroInterface& z, const STSLIPOPTION& option) {
    return firmware::bHasOldSlipOptions(z.iFirmwareBuild) ? option.iOld : option.iNew;
}

// Runs a command of the common text block and records it.
int dwRunTexts(CZavroInterface& z, STZAVROCOMMAND command, int option, std::initializer_list<const char*> texts) {
    STCOMMAND_INPUT input = {};
    input.iOption = option;
    int at = 0;
    for (const char* text : texts)
        if (at < STCOMMAND_MAX_TEXTS) input.pszText[at++] = text;
    STREPLY_TEXT reply;
    return z.dwRunQuery(command, input, &reply, sizeof reply);
}

// The last minutes of a month (23:57:00 to 23:59:59 of its last day) by
// the printer's clock, DDMMYYYY and HHMMSS; false when the clock cannot be
// read.
bool bReadMonthEnd(CZavroInterface& z, bool& monthEnd) {
    unsigned char clock[CLOCK_TEXT_SIZE] = {};
    if (z.dwGetRealTimeClock(clock) != 0) return false;
    // Each part from its place in the text; a short text leaves parts empty.
    char text[CLOCK_TEXT_SIZE] = {};
    std::snprintf(text, sizeof text, "%s", psz(clock));
    char day[3];
    char month[3];
    char year[5];
    char time[7];
    std::snprintf(day, sizeof day, "%.2s", text);
    std::snprintf(month, sizeof month, "%.2s", text + 2);
    std::snprintf(year, sizeof year, "%.4s", text + 4);
    std::snprintf(time, sizeof time, "%.6s", text + 8);
    monthEnd = iReplyNumber32(day) == iMonthDays(uch(month), uch(year)) && iReplyNumber32(time) >= MONTH_END_TIME;
    return true;
}

// ---------------------------------------------------------------------------
// The receipt's subtotal

// The subtotal before a command, kept for the day journal.
struct STSUBTOTAL {
    bool bRead = false;
    long long llValue = 0;
};

// With mirroring on: the subtotal by firmware build. 1 when the build
// cannot be read.
int dwTakeSubtotalSnapshot(CZavroInterface& z, STSUBTOTAL& snapshot) {
    if (!z.bAutoFileMode()) return 0;
    if (z.dwCheckBuild() != 0) return 1;
    unsigned char text[SUBTOTAL_FIELD_SIZE] = "";
    const int result = z.dwNonFiscalSubTotalByBuild(text);
    snapshot.bRead = result == 0;
    snapshot.llValue = snapshot.bRead ? llAmountOf(psz(text)) : 0;
    return 0;
}

// The amount of one item of the open receipt; false when it cannot be read.
bool bItemAmount(CZavroInterface& z, int item, long long& amount) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", item);
    unsigned char information[ITEM_INFORMATION_SIZE] = "";
    if (z.dwGetItemInformation(uch(number), information) != 0) return false;
    char digits[ITEM_AMOUNT_CHARS + 1] = "";
    if (strnlen(psz(information), ITEM_AMOUNT_AT) == ITEM_AMOUNT_AT)
        std::snprintf(digits, sizeof digits, "%.12s", psz(information) + ITEM_AMOUNT_AT);
    amount = llAmountOf(digits);
    return true;
}

// ---------------------------------------------------------------------------
// Day journal

struct STDOCUMENTTIME {
    unsigned char szDate[DATE_OUTPUT_SIZE] = "";
    unsigned char szTime[TIME_OUTPUT_SIZE] = "";
};

// The date and time of the last document; false when they cannot be read.
bool bReadLastDocumentTime(CZavroInterface& z, STDOCUMENTTIME& when) {
    return z.dwGetDateTimeFromLastDoc(when.szDate, when.szTime) == 0;
}

// One record of a document that ended. A document whose counters or time
// the printer did not tell is recorded all the same, and the journal marked
// as one the day's files cannot be made from.
struct STDOCUMENTRECORD {
    STCOUNTERS stCounters;
    bool bCounted = false;
    STDOCUMENTTIME stTime;
    bool bDated = false;
};

STDOCUMENTRECORD stReadDocumentRecord(CZavroInterface& z) {
    STDOCUMENTRECORD record;
    record.bDated = bReadLastDocumentTime(z, record.stTime);
    record.bCounted = bReadCounters(z, record.stCounters);
    return record;
}

void vSaveDocument(C_COTEPE_MFD_IND& journal, const STDOCUMENTRECORD& record, int grg, int cdc, const char* type) {
    journal.iSaveOtherDoc(record.stCounters.iCOO, record.stCounters.iGNF, grg, cdc, 0, type,
                          psz(record.stTime.szDate), psz(record.stTime.szTime));
    if (!record.bCounted || !record.bDated) vMarkJournalIncomplete(journal);
}

// The receipt that was voided: the void mark, and its totals when the
// subtotal was known before the void.
void vMirrorReceiptVoid(C_COTEPE_MFD_IND& journal, const STSUBTOTAL& snapshot) {
    journal.iSetTicketVoided();
    if (!snapshot.bRead) return;
    journal.iSetTicketSubtotal(snapshot.llValue);
    journal.iSetTicketLiquidTotal(snapshot.llValue);
}

// A void is recorded as a receipt ("CN") when the printer's last document
// is one, else as a voided receipt ("NC").
const char* pszVoidRecordOf(const LastDocument& lastDocument) {
    return bIsDocumentType(lastDocument, TYPE_RECEIPT) ? RECORD_RECEIPT : RECORD_VOIDED_RECEIPT;
}

// The name the day journal files a non-fiscal item under: the totalizer's
// name in the printer's table. A totalizer the table does not have keeps
// the caller's text, so that the item's slot never reads as free.
void vTotalizerName(CZavroInterface& z, const unsigned char* totalizer, char (&name)[NONFISCAL_NAME_CHARS + 1]) {
    std::snprintf(name, sizeof name, "%.15s", psz(totalizer));
    char table[NONFISCAL_TABLE_CACHE];
    if (z.dwGetNonFiscalTableFromMem(uch(table)) != 0) return;
    const char* entry = pszEntryOfIndex(table, sizeof table, NONFISCAL_ENTRY_CHARS, iNumberOf(totalizer));
    if (entry != nullptr && entry[NONFISCAL_INDEX_CHARS] != '\0')
        std::snprintf(name, sizeof name, "%.15s", entry + NONFISCAL_INDEX_CHARS);
}

// The record of a document that the close ended, by the last-document type.
struct STCLOSERECORD {
    const char* pszType;
    const char* pszRecord;
    bool bGRG;
    bool bCDC;
};
constexpr STCLOSERECORD CLOSE_RECORDS[] = {
    {TYPE_SLIP, RECORD_SLIP, false, true},
    {TYPE_SLIP_COPY, RECORD_SLIP, false, true},
    {TYPE_MANAGERIAL_REPORT, RECORD_MANAGER_REPORT, true, false},
};
constexpr STCLOSERECORD CLOSE_RECORD_OTHER = {"", RECORD_RECEIPT, false, false};

const STCLOSERECORD& stCloseRecordOf(const LastDocument& lastDocument) {
    for (const STCLOSERECORD& record : CLOSE_RECORDS)
        if (bIsDocumentType(lastDocument, record.pszType)) return record;
    return CLOSE_RECORD_OTHER;
}

void vMirrorClose(CZavroInterface& z, C_COTEPE_MFD_IND& journal, const STSUBTOTAL& snapshot) {
    STDOCUMENTTIME when;
    const bool dated = bReadLastDocumentTime(z, when);
    LastDocument lastDocument;
    bReadLastDocument(z, lastDocument);
    if (bIsDocumentType(lastDocument, TYPE_RECEIPT) && snapshot.bRead) {
        journal.iSetTicketLiquidTotal(snapshot.llValue);
        journal.iSetTicketSubtotal(snapshot.llValue);
    }
    STDOCUMENTRECORD record;
    record.stTime = when;
    record.bDated = dated;
    record.bCounted = bReadCounters(z, record.stCounters);
    const STCLOSERECORD& kind = stCloseRecordOf(lastDocument);
    vSaveDocument(journal, record, kind.bGRG ? record.stCounters.iGRG : 0, kind.bCDC ? record.stCounters.iCDC : 0,
                  kind.pszRecord);
}

// ---------------------------------------------------------------------------
// The credit/debit slip steps that need the slip as the last document

struct STSLIPSTEP {
    STSLIPOPTION stOption;
    bool bCopyAllowed;   // a copy ("28") will do as well as the slip ("27")
    int iRefusal;        // return code when the last document is no slip
    bool bRecorded;      // the step is a document of its own in the day journal
};
constexpr STSLIPSTEP NEW_INSTALLMENT = {SLIP_NEW_INSTALLMENT, false, RETURN_CODE_NO_SLIP_FOR_INSTALLMENT, true};
constexpr STSLIPSTEP NEW_COPY = {SLIP_NEW_COPY, true, RETURN_CODE_NO_SLIP_FOR_COPY, false};
constexpr STSLIPSTEP REPRINT = {SLIP_REPRINT, true, RETURN_CODE_NO_SLIP_FOR_REPRINT, false};

// A step on the slip just printed: refused by the library when the last
// document is not that slip.
int dwRunSlipStep(CZavroInterface& z, const STSLIPSTEP& step) {
    LastDocument lastDocument;
    if (!bReadLastDocument(z, lastDocument)) return 1;
    if (!(bIsDocumentType(lastDocument, TYPE_SLIP) || (step.bCopyAllowed && bIsSlip(lastDocument)))) {
        z.vSetInternalState(0, 0, 0, 0, step.iRefusal);
        return 1;
    }
    if (z.dwCheckBuild() != 0) return 1;
    if (dwRunTexts(z, CREDIT_DEBIT_SLIP, iSlipOption(z, step.stOption), {"", "", "", ""}) != 0) return 1;
    if (step.bRecorded) {
        vMirror(z, [&z](C_COTEPE_MFD_IND& journal) {
            const STDOCUMENTRECORD record = stReadDocumentRecord(z);
            vSaveDocument(journal, record, 0, record.stCounters.iCDC, RECORD_SLIP);
        });
    }
    z.clsSpreadDownload.vAfterDocument();
    return 0;
}

// ---------------------------------------------------------------------------
// Printed lines

// A free line goes out byte for byte, whatever bytes it holds.
int dwPrintBytes(CZavroInterface& z, const unsigned char* bytes, int length) {
    STCOMMAND_INPUT_DATA input = {0, psz(bytes), length};
    STCOMMAND_REPLY reply;
    return dwRunCommand(z, NONFISCAL_BYTES_LINE, &input, &reply, sizeof reply);
}

bool bIsBlankLine(const char* line) {
    const int length = static_cast<int>(std::strlen(line));
    return length > 0 && bIsStringEmpty(line, length);
}

int dwCheckLines(CZavroInterface& z, unsigned char* const (&lines)[FIFTEEN_LINES]) {
    // Each line is reported as argument 1, whichever it is.
    for (unsigned char* line : lines)
        if (z.dwCheckArguments({{1, line, RULE_PRESENT}}) != 0) return 1;
    return 0;
}

// One receipt on the totalizer: open, sell the amount, close. An amount
// that the sale would refuse for its digits or its length is refused before
// the receipt opens. A failure after the opening voids the receipt and
// leaves the failing step's return code for the caller.
int dwRunCashReceipt(CZavroInterface& z, const char (&totalizer)[3], unsigned char* amount, int decimals) {
    if (!bIsDigitText(amount) || (amount != nullptr && uSignificantLength(psz(amount)) > CASH_AMOUNT_DIGITS))
        return dwRefuseFieldSize(z);
    unsigned char places[DECIMAL_PLACES_SIZE];
    int result = z.dwGetDecimalPlacesFromMem(places);
    if (result != 0) return result;
    unsigned char empty[] = "";
    result = z.dwNonFiscalOpenTicket(empty, empty, empty, empty, COMPOSITE_CUSTOMER_KIND, empty, empty);
    if (result != 0) return result;

    unsigned char account[sizeof totalizer];
    std::memcpy(account, totalizer, sizeof account);
    result = z.dwNonFiscalSellItem(account, amount, decimals);
    if (result == 0) result = z.dwNonFiscalCloseTicket(true);
    if (result == 0) return 0;
    const int failedReturnCode = z.iReturnCode;
    z.dwNonFiscalVoidOpenTicket();
    z.vSetInternalState(failedReturnCode);
    return result;
}

}  // namespace

// ---------------------------------------------------------------------------
// The non-fiscal receipt

int CZavroInterface::dwNonFiscalOpenTicket(unsigned char* customerId, unsigned char* name, unsigned char* address1,
                                           unsigned char* address2, int position, unsigned char* text6,
                                           unsigned char* text7) {
    if (dwCheckArguments({{6, text6, RULE_PRESENT}, {7, text7, RULE_PRESENT}}) != 0) return 1;
    if (position != 0) {
        const int result = dwSendCustomerData(customerId, name, address1, address2, position);
        if (result != 0) return result;
    }
    if (dwRefreshDecimalPlaces(*this) != 0) return 1;
    if (dwRunTexts(*this, NONFISCAL_OPEN, OPEN_RECEIPT, {RECEIPT_FIELD}) != 0) return 1;
    // A subtotal kept from an earlier receipt is not this one's.
    iNonFiscalSubtotal = 0;
    vMirror(*this, [this](C_COTEPE_MFD_IND& journal) {
        unsigned char date[DATE_OUTPUT_SIZE] = "";
        unsigned char time[TIME_OUTPUT_SIZE] = "";
        STCOUNTERS counters;
        const bool dated = dwGetRealDateTime(date, time) == 0;
        const bool counted = bReadCounters(*this, counters);
        journal.iSetTicketHeaderData(counters.iCOO, 0, counters.iGNF, psz(date));
        if (!dated || !counted) vMarkJournalIncomplete(journal);
    });
    return 0;
}

int CZavroInterface::dwNonFiscalSellItem(unsigned char* totalizer, unsigned char* amount, int decimals) {
    if (dwCheckArguments({{1, totalizer, RULE_NOT_EMPTY}, {2, amount, RULE_NOT_EMPTY}}) != 0) return 1;
    NumberText value;
    if (!bRescale(amount, decimals, MONEY_DECIMALS, SALE_AMOUNT_DIGITS, true, value)) return dwRefuseFieldSize(*this);
    if (dwRunTexts(*this, RECEIPT_SELL_ITEM, 0, {psz(totalizer), value}) != 0) return 1;
    vMirror(*this, [&](C_COTEPE_MFD_IND& journal) {
        char description[NONFISCAL_NAME_CHARS + 1];
        vTotalizerName(*this, totalizer, description);
        journal.iSetItemData(0, "", description, 0, "", llAmountOf(value), "", chPrinterRounding(*this), '\0',
                             '\0');
    });
    return 0;
}

int CZavroInterface::dwNonFiscalTicketSubTotal(unsigned char* out) {
    return dwSubtotalQuery(*this, RECEIPT_SUBTOTAL, out);
}

int CZavroInterface::dwNonFiscalSubTotalByBuild(unsigned char* out) {
    if (dwCheckBuild() != 0) return 1;
    return firmware::bHasReceiptSubtotalQuery(iFirmwareBuild) ? dwNonFiscalTicketSubTotal(out)
                                                              : dwNonFiscalSubtotal(out);
}

// The subtotal of older firmware: the one the last subtotal discount or
// increase left, or the sum of the receipt's item amounts.
int CZavroInterface::dwNonFiscalSubtotal(unsigned char* out) {
    if (dwCheckOutputs({out}) != 0) return 1;
    if (iNonFiscalSubtotal != 0) {
        std::snprintf(psz(out), SUBTOTAL_FIELD_SIZE, "%d", iNonFiscalSubtotal);
        return 0;
    }
    unsigned char lastItem[THREE_DIGITS_SIZE] = "";
    if (dwGetLastItemNumber(lastItem) != 0) return 1;
    long long sum = 0;
    for (int item = iNumberOf(lastItem); item >= 1; --item) {
        long long amount = 0;
        if (!bItemAmount(*this, item, amount)) return 1;
        sum += amount;
    }
    std::snprintf(psz(out), SUBTOTAL_FIELD_SIZE, "%lld", sum);
    return 0;
}

int CZavroInterface::dwNonFiscalItemDiscountIncrease(unsigned char* value, int decimals, bool discount,
                                                     bool percent) {
    if (dwCheckArguments({{1, value, RULE_NOT_EMPTY}}) != 0) return 1;
    return dwAdjustItem(*this, RECEIPT_LAST_ITEM_ADJUSTMENT, nullptr, value, decimals, discount, percent);
}

int CZavroInterface::dwNonFiscalItemDistantDiscountIncrease(unsigned char* item, unsigned char* value, int decimals,
                                                            bool discount, bool percent) {
    if (dwCheckArguments({{1, item, RULE_NOT_EMPTY}, {2, value, RULE_NOT_EMPTY}}) != 0) return 1;
    return dwAdjustItem(*this, RECEIPT_ITEM_ADJUSTMENT, item, value, decimals, discount, percent);
}

int CZavroInterface::dwNonFiscalTicketDiscountIncrease(unsigned char* value, int decimals, bool discount,
                                                       bool percent) {
    if (dwCheckArguments({{1, value, RULE_NOT_EMPTY}}) != 0) return 1;
    NumberText scaled;
    if (!bRescale(value, decimals, MONEY_DECIMALS, scaled)) return dwRefuseFieldSize(*this);
    STSUBTOTAL snapshot;
    if (dwTakeSubtotalSnapshot(*this, snapshot) != 0) return 1;
    STCOMMAND_INPUT input = {iAdjustmentOption(SUBTOTAL_OPTIONS, discount, percent), {scaled}};
    STREPLY_TEXT reply;
    if (dwRunQuery(RECEIPT_SUBTOTAL_ADJUSTMENT, input, &reply, sizeof reply) != 0) return 1;
    iNonFiscalSubtotal = iReplyNumber32(reply.szText);
    vMirror(*this, [&](C_COTEPE_MFD_IND& journal) {
        if (snapshot.bRead) journal.iSetTicketSubtotal(snapshot.llValue);
        vMirrorSubtotalAdjustment(journal, llAmountOf(scaled), discount, percent ? 'P' : 'V');
    });
    return 0;
}

int CZavroInterface::dwNonFiscalPaymentProcess(unsigned char* means, unsigned char* amount, int decimals,
                                               unsigned char* line1, unsigned char* line2) {
    if (dwCheckArguments({{1, means, RULE_NOT_EMPTY},
                          {2, amount, RULE_NOT_EMPTY},
                          {4, line1, RULE_PRESENT},
                          {5, line2, RULE_PRESENT}}) != 0)
        return 1;
    NumberText value;
    if (!bRescale(amount, decimals, MONEY_DECIMALS, value)) return dwRefuseFieldSize(*this);
    STPAYMENTLINES lines(line1, line2);
    if (dwPreparePaymentLines(*this, lines) != 0) return 1;

    // The build is known by now: the snapshot cannot fail before its query.
    STSUBTOTAL snapshot;
    dwTakeSubtotalSnapshot(*this, snapshot);
    PaymentCode code;
    if (dwPaymentCodeToSend(*this, means, code) != 0) return 1;

    STCOMMAND_INPUT input = {PAYMENT_OPTION, {code, value, lines.first.sz, lines.second.sz}};
    STREPLY_NONFISCAL_PAYMENT reply;
    if (dwRunQuery(RECEIPT_PAYMENT, input, &reply, sizeof reply) != 0) return 1;
    vMirror(*this, [&](C_COTEPE_MFD_IND& journal) {
        if (snapshot.bRead) journal.iSetTicketSubtotal(snapshot.llValue);
        if (iDocumentKind(reply.stStatus) == KIND_NONE) {
            // The printer holds no document any more.
            const STDOCUMENTRECORD record = stReadDocumentRecord(*this);
            journal.iSetTicketVoided();
            vSaveDocument(journal, record, 0, 0, RECORD_RECEIPT);
            return;
        }
        vMirrorPayment(*this, journal, code, llAmountOf(value));
    });
    bItemInfoChecked = false;
    return 0;
}

int CZavroInterface::dwNonFiscalVoidPayment(unsigned char* fromMeans, unsigned char* toMeans, unsigned char* amount,
                                            int decimals) {
    if (dwCheckArguments({{1, fromMeans, RULE_NOT_EMPTY},
                          {2, toMeans, RULE_NOT_EMPTY},
                          {3, amount, RULE_NOT_EMPTY}}) != 0)
        return 1;
    NumberText value;
    if (!bRescale(amount, decimals, MONEY_DECIMALS, value)) return dwRefuseFieldSize(*this);
    PaymentCode from;
    PaymentCode to;
    if (dwPaymentCodeToSend(*this, fromMeans, from) != 0 || dwPaymentCodeToSend(*this, toMeans, to) != 0) return 1;
    if (dwRunTexts(*this, RECEIPT_PAYMENT_REVERSAL, PAYMENT_REVERSAL_OPTION, {from, to, value}) != 0) return 1;
    vMirror(*this, [&](C_COTEPE_MFD_IND& journal) {
        STDOCUMENTTIME when;
        PaymentName fromName;
        PaymentName toName;
        STCOUNTERS counters;
        if (!bReadLastDocumentTime(*this, when) || !bPaymentName(*this, from, fromName) ||
            !bPaymentName(*this, to, toName) || !bReadCounters(*this, counters)) {
            vMarkJournalIncomplete(journal);
            return;
        }
        journal.iSetPaymentVoid(fromName, llAmountOf(value));
        journal.iSetPayment(toName, llAmountOf(value));
        journal.iSaveOtherDoc(counters.iCOO, counters.iGNF, 0, 0, 0, RECORD_RECEIPT, psz(when.szDate),
                              psz(when.szTime));
    });
    clsSpreadDownload.vAfterDocument();
    return 0;
}

// ---------------------------------------------------------------------------
// Voids

int CZavroInterface::dwNonFiscalVoidItem(unsigned char* item) {
    if (dwCheckArguments({{1, item, RULE_NOT_EMPTY}}) != 0) return 1;
    if (dwRunTexts(*this, NONFISCAL_VOID, VOID_ITEM, {psz(item)}) != 0) return 1;
    vMirror(*this, [&](C_COTEPE_MFD_IND& journal) { journal.iSetItemVoided(iNumberOf(item), 0, 0); });
    return 0;
}

int CZavroInterface::dwNonFiscalVoidItemDiscountIncrease(bool discount) {
    unsigned char lastItem[] = "";
    return dwNonFiscalVoidItemDiscountIncreaseEX(lastItem, discount);
}

int CZavroInterface::dwNonFiscalVoidItemDiscountIncreaseEX(unsigned char* item, bool discount) {
    return dwVoidItemAdjustment(*this, NONFISCAL_VOID, item, discount);
}

int CZavroInterface::dwNonFiscalVoidTicketDiscountIncrease(bool discount) {
    const int option = discount ? VOID_SUBTOTAL_DISCOUNT : VOID_SUBTOTAL_INCREASE;
    if (dwRunTexts(*this, NONFISCAL_VOID, option, {VOID_DOCUMENT_FIELD}) != 0) return 1;
    vMirror(*this, [&](C_COTEPE_MFD_IND& journal) {
        if (dwGetZavroPrinterPath() == 0)
            vMirrorSubtotalAdjustment(journal, CANCEL_ADJUSTMENT, discount, CANCEL_KIND);
    });
    return 0;
}

int CZavroInterface::dwNonFiscalVoidOpenTicket() {
    STSUBTOTAL snapshot;
    if (dwTakeSubtotalSnapshot(*this, snapshot) != 0) return 1;
    if (dwRunTexts(*this, NONFISCAL_VOID, VOID_DOCUMENT, {VOID_DOCUMENT_FIELD}) != 0) return 1;
    vMirror(*this, [&](C_COTEPE_MFD_IND& journal) {
        const STDOCUMENTRECORD record = stReadDocumentRecord(*this);
        vMirrorReceiptVoid(journal, snapshot);
        LastDocument lastDocument;
        bReadLastDocument(*this, lastDocument);
        vSaveDocument(journal, record, 0, 0, pszVoidRecordOf(lastDocument));
    });
    clsSpreadDownload.vAfterDocument();
    return 0;
}

// Voids the last receipt, or the one open; credit/debit slips printed after
// it are voided first, newest first.
int CZavroInterface::dwNonFiscalVoidOpenTicketEX() {
    STDOCUMENTRECORD record;
    unsigned char ticketStatus[TICKET_STATUS_SIZE];
    if (!bReadCounters(*this, record.stCounters) || dwGetTicketStatus(ticketStatus) != 0) return 1;
    record.bCounted = true;
    LastDocument lastDocument = "";
    if (std::strncmp(psz(ticketStatus), STATUS_NO_DOCUMENT, 2) == 0) {
        // Nothing open: the last document must be a receipt or a slip.
        if (!bReadLastDocument(*this, lastDocument)) return 1;
        if (!bIsDocumentType(lastDocument, TYPE_RECEIPT) && !bIsDocumentType(lastDocument, TYPE_SLIP)) {
            vSetInternalState(0, 0, 0, 0, RETURN_CODE_NOT_VOIDABLE);
            return 1;
        }
    }
    STSUBTOTAL snapshot;
    if (dwTakeSubtotalSnapshot(*this, snapshot) != 0) return 1;
    if (dwVoidPastPendingSlips(*this, NONFISCAL_VOID, record.stCounters.iCOO) != 0) return 1;
    vMirror(*this, [&](C_COTEPE_MFD_IND& journal) {
        record.bDated = bReadLastDocumentTime(*this, record.stTime);
        vMirrorReceiptVoid(journal, snapshot);
        vSaveDocument(journal, record, 0, 0, pszVoidRecordOf(lastDocument));
    });
    clsSpreadDownload.vAfterDocument();
    return 0;
}

// ---------------------------------------------------------------------------
// The close of a receipt, a credit/debit slip or a managerial report

int CZavroInterface::dwNonFiscalCloseTicket(bool flag) {
    if (bApplicationMessages) dwSendApplicationMessages(uch(szApplicationMessage1), uch(szApplicationMessage2));
    STSUBTOTAL snapshot;
    if (dwTakeSubtotalSnapshot(*this, snapshot) != 0) return 1;
    if (dwRunTexts(*this, NONFISCAL_CLOSE, flag ? CLOSE_WITH_FLAG : CLOSE_WITHOUT_FLAG, {}) != 0) return 1;
    vMirror(*this, [&](C_COTEPE_MFD_IND& journal) { vMirrorClose(*this, journal, snapshot); });
    clsSpreadDownload.vAfterDocument();
    return 0;
}

// ---------------------------------------------------------------------------
// The credit/debit slip

int CZavroInterface::dwNonFiscalOpenCreditDebitTicket(unsigned char* means, unsigned char* amount, int decimals,
                                                      unsigned char* reference, unsigned char* fifth) {
    if (dwCheckArguments({{1, means, RULE_NOT_EMPTY}, {2, amount, RULE_NOT_EMPTY}}) != 0) return 1;
    iBlankLineCount = 0;
    NumberText value;
    if (!bRescale(amount, decimals, MONEY_DECIMALS, value)) return dwRefuseFieldSize(*this);
    PaymentCode code;
    if (dwPaymentCodeToSend(*this, means, code) != 0 || dwCheckBuild() != 0) return 1;
    return dwRunTexts(*this, CREDIT_DEBIT_SLIP, iSlipOption(*this, SLIP_OPEN),
                      {code, value, pszOrEmpty(reference), pszOrEmpty(fifth)});
}

// Payment means and amount go out only when both are given.
int CZavroInterface::dwNonFiscalVoidCreditDebitTicket(unsigned char* means, unsigned char* amount, int decimals,
                                                      unsigned char* fourth, unsigned char* coo) {
    NumberText value = "";
    PaymentCode code = "";
    if (pszOrEmpty(means)[0] != '\0' && pszOrEmpty(amount)[0] != '\0') {
        if (!bRescale(amount, decimals, MONEY_DECIMALS, value)) return dwRefuseFieldSize(*this);
        if (dwPaymentCodeToSend(*this, means, code) != 0) return 1;
    }
    if (dwCheckBuild() != 0) return 1;
    return dwRunTexts(*this, CREDIT_DEBIT_SLIP, iSlipOption(*this, SLIP_VOID),
                      {code, value, pszOrEmpty(fourth), pszOrEmpty(coo)});
}

int CZavroInterface::dwNonFiscalNewCCDInstallment() { return dwRunSlipStep(*this, NEW_INSTALLMENT); }

int CZavroInterface::dwNonFiscalNewCCDWay() { return dwRunSlipStep(*this, NEW_COPY); }

int CZavroInterface::dwNonFiscalReprintCCD() { return dwRunSlipStep(*this, REPRINT); }

// ---------------------------------------------------------------------------
// The managerial report and the printed lines

int CZavroInterface::dwNonFiscalOpenManagerReport(unsigned char* report) {
    if (dwCheckArguments({{1, report, RULE_PRESENT}}) != 0) return 1;
    iBlankLineCount = 0;
    clsSpreadDownload.vBeforeDocument();
    return dwRunTexts(*this, NONFISCAL_OPEN, OPEN_MANAGER_REPORT, {psz(report)});
}

int CZavroInterface::dwReadMonthEndRule(bool* refused) {
    *refused = false;
    if (dwCheckBuild() != 0) return 1;
    if (!firmware::bRefusesManagerReportAtMonthEnd(iFirmwareBuild)) return 0;
    return bReadMonthEnd(*this, *refused) ? 0 : 1;
}

int CZavroInterface::dwNonFiscalOpenManagerReport(unsigned char* report, bool refusedAtMonthEnd) {
    if (!refusedAtMonthEnd) return dwNonFiscalOpenManagerReport(report);
    vSetInternalState(RETURN_CODE_INVALID_FOR_STATE);
    return 1;
}

// Older firmware does not print a long run of blank lines: every twentieth
// blank line in a row is printed as a dot. Empty lines neither
// count nor break the run. A blank line has room for the dot.
void CZavroInterface::vChangeBlankToPoint(char* line) {
    dwCheckBuild();
    if (!firmware::bNeedsBlankLineRule(iFirmwareBuild) || line[0] == '\0') return;
    if (!bIsBlankLine(line)) {
        iBlankLineCount = 0;
        return;
    }
    if (++iBlankLineCount < BLANK_LINES_BEFORE_DOT) return;
    line[0] = '.';
    line[1] = '\0';
    iBlankLineCount = 0;
}

// The line in the printer's code page, the blank-line rule applied and its
// attribute tags made printer codes.
int CZavroInterface::dwNonFiscalPrintLine(unsigned char* text) {
    if (dwCheckArguments({{1, text, RULE_PRESENT}}) != 0) return 1;
    CCutText<PRINT_LINE_CHARS> line(text);
    vToPrinterCode(*this, line.sz);
    vChangeBlankToPoint(line.sz);
    vFormatPrintLine(line.sz);
    return dwRunTexts(*this, NONFISCAL_PRINT_LINE, 0, {line.sz, ""});
}

int CZavroInterface::dwNonFiscalPrintLineEX(unsigned char* text) {
    unsigned char empty[] = "";
    if (text == nullptr) return dwNonFiscalPrintLine(empty);
    char line[FIFTEEN_LINE_CHARS + 1];
    int result = 0;
    bSplitLines(psz(text), FIFTEEN_LINE_CHARS, line, [&](char* piece) {
        result = dwNonFiscalPrintLine(uch(piece));
        return result == 0;
    });
    return result;
}

int CZavroInterface::dwNonFiscalPrint15Lines(unsigned char* line1, unsigned char* line2, unsigned char* line3,
                                             unsigned char* line4, unsigned char* line5, unsigned char* line6,
                                             unsigned char* line7, unsigned char* line8, unsigned char* line9,
                                             unsigned char* line10, unsigned char* line11, unsigned char* line12,
                                             unsigned char* line13, unsigned char* line14, unsigned char* line15) {
    unsigned char* const given[FIFTEEN_LINES] = {line1, line2,  line3,  line4,  line5,  line6,  line7, line8,
                                                 line9, line10, line11, line12, line13, line14, line15};
    if (dwCheckLines(*this, given) != 0) return 1;
    char lines[FIFTEEN_LINES][FIFTEEN_LINE_CHARS + 1];
    for (int i = 0; i < FIFTEEN_LINES; ++i)
        std::snprintf(lines[i], sizeof lines[i], "%.*s", static_cast<int>(FIFTEEN_LINE_CHARS), psz(given[i]));
    if (dwCheckBuild() != 0) return 1;

    const bool lastLineUsed = lines[FIFTEEN_LINES - 1][0] != '\0';
    if (firmware::bSendsFifteenLinesAsOne(iFirmwareBuild, lastLineUsed)) {
        STCOMMAND_INPUT input = {};
        for (int i = 0; i < FIFTEEN_LINES; ++i) {
            vToPrinterCode(*this, lines[i]);
            vFormatPrintLine(lines[i]);
        }
        for (int i = 0; i < FIFTEEN_LINES; ++i) {
            vChangeBlankToPoint(lines[i]);
            input.pszText[i] = lines[i];
        }
        STREPLY_TEXT reply;
        return dwRunQuery(NONFISCAL_FIFTEEN_LINES, input, &reply, sizeof reply);
    }
    // Line by line: up to the last line that has text.
    int count = FIFTEEN_LINES;
    while (count > 0 && lines[count - 1][0] == '\0') --count;
    for (int i = 0; i < count; ++i)
        if (dwNonFiscalPrintLine(uch(lines[i])) != 0) return 1;
    return 0;
}

int CZavroInterface::dwNonFiscalPrintFreeLine(unsigned char* text) {
    if (dwCheckArguments({{1, text, RULE_NOT_EMPTY}}) != 0) return 1;
    return dwPrintBytes(*this, text, static_cast<int>(std::strlen(psz(text))));
}

// The bar-code sequence of the data in one line of 100 bytes; data that
// would not fit is refused rather than cut, since a cut bar code would stand
// for other data.
int CZavroInterface::dwNonFiscalPrintBarCode(int type, int p2, int p3, int p4, int p5, unsigned char* data) {
    if (strnlen(pszOrEmpty(data), BAR_CODE_DATA_CHARS + 1) > BAR_CODE_DATA_CHARS) return dwRefuseFieldSize(*this);
    unsigned char line[BAR_CODE_LINE_SIZE] = {};
    const int length = iBuildBarCodeSequence(type, p2, p3, p4, p5, data, line, sizeof line);
    if (dwCheckArguments({{1, line, RULE_NOT_EMPTY}}) != 0) return 1;
    return dwPrintBytes(*this, line, length);
}

// ---------------------------------------------------------------------------
// Cash withdrawal and change float

int CZavroInterface::dwNonFiscalPickUp(unsigned char* amount, int decimals) {
    return dwRunCashReceipt(*this, WITHDRAWAL_TOTALIZER, amount, decimals);
}

int CZavroInterface::dwNonFiscalLoan(unsigned char* amount, int decimals) {
    return dwRunCashReceipt(*this, CHANGE_FLOAT_TOTALIZER, amount, decimals);
}
