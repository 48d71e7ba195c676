// The fiscal coupon from opening to closing: customer data, item sales,
// discounts and increases, voids, payments, subtotals, promotional and
// application messages, the close, and the cash drawer.
//
// Each operation checks its arguments, brings amounts and texts to what the
// printer takes, runs its command and records the outcome. After a command
// the printer accepted, and while an automatic file mode is on, it mirrors
// the step into the day journal. Mirroring never fails an operation and
// leaves the status record as the operation's own command left it.
//
// Amounts, quantities and prices travel as digit strings with their own
// count of decimal places and are rescaled to the printer's. A number is
// never changed into another one: a value that holds anything but digits,
// or that is longer than its limit once its leading zeros are gone, is
// refused with return code 528 before anything is sent.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "interface/FirmwareBuilds.h"
#include "interface/FiscalDocumentSteps.h"
#include "interface/ReplyNumbers.h"
#include "interface/ZavroInterface.h"
#include "link/FiscalDocuments.h"
#include "link/utils.h"

namespace {

using namespace fiscalsteps;
using namespace zavrocmd;

// Options of the close: the option bit, plus 12 for the second form.
constexpr int CLOSE_SECOND_FORM = 12;
// Options of the cash drawer: the first step, then the one that counts.
constexpr int DRAWER_FIRST_STEP = 1;
constexpr int DRAWER_SECOND_STEP = 2;
// Option of a sale: 1 as asked, any other the variant 2.
constexpr int SALE_OPTION_ONE = 1;
constexpr int SALE_OPTION_OTHER = 2;
// Option of the payment command.
constexpr int PAYMENT_OPTION = 1;

// ---------------------------------------------------------------------------
// Return codes the library puts into the status record itself

constexpr int RETURN_CODE_NO_COUPON = 258;

// ---------------------------------------------------------------------------
// Widths and limits

constexpr size_t SALE_QUANTITY_DIGITS = 7;
constexpr size_t SALE_PRICE_DIGITS = 8;

constexpr char DESCRIPTION_END_MARK = 0x7F;
constexpr char DEFAULT_UNIT[] = "UN";
constexpr size_t SALE_MESSAGE_EX_CHARS = 56;
// A run of this many blank message lines is broken by a printed dot.
constexpr int BLANK_LINES_BEFORE_DOT = 4;

// The status text's character that carries the low digit of the fiscal
// status word: '1' while a fiscal coupon is open, '0' with no document.
constexpr size_t DOCUMENT_STATUS_DIGIT = 15;
constexpr char COUPON_OPEN = '1';
constexpr char NO_DOCUMENT = '0';

// The coupon status with no document open.
constexpr char STATUS_NO_DOCUMENT[] = "00";
// The subtotal that older firmware gives in the coupon status: 13 digits
// after the document kind (2) and the coupon's COO (6).
constexpr size_t STATUS_SUBTOTAL_AT = 8;
constexpr int STATUS_SUBTOTAL_DIGITS = 13;

// The tax-rate table text: entries of the code (2), the rate in hundredths
// of a percent (4) and the total (17).
constexpr size_t VAT_ENTRY_CHARS = 23;
constexpr size_t VAT_CODE_CHARS = 2;
constexpr size_t VAT_RATE_CHARS = 4;
// The code sent for a rate that no entry has.
constexpr char UNKNOWN_RATE_CODE[] = "ZZ";

// Day-journal values.
constexpr int CUSTOMER_OF_VOIDED_TICKET = 4;
constexpr int AD_FLAG_ON = 2;
// Totalizer texts of the taxed totalizers: ICMS ("T") and ISS ("S") rates,
// the latter numbered from 21.
constexpr unsigned char ICMS_LETTER = 'T';
constexpr unsigned char ISS_LETTER = 'S';
constexpr unsigned ISS_POSITION_BASE = 20;
constexpr size_t TOTALIZER_TEXT_SIZE = 8;
static_assert(TOTALIZER_TEXT_SIZE == 3 + VAT_RATE_CHARS + 1, "two digits, the letter, the rate and a terminator");

// ---------------------------------------------------------------------------
// Texts and numbers

int iDecimalsOf(const char* text) { return iReplyNumber32(text); }

// ---------------------------------------------------------------------------
// Printer state read by several operations

// The digit of the status text that tells the open document, or 0 when the
// status cannot be read.
char chDocumentStatus(CZavroInterface& z) {
    unsigned char status[STATUS_TEXT_SIZE];
    if (z.dwGetPrinterStatus(status) != 0) return '\0';
    return static_cast<char>(status[DOCUMENT_STATUS_DIGIT]);
}

// The coupon subtotal for the day journal; false when it cannot be read.
bool bReadSubtotal(CZavroInterface& z, long long& subtotal) {
    unsigned char text[SUBTOTAL_FIELD_SIZE];
    if (z.dwFiscalTicketSubTotalFromAmount(text) != 0) return false;
    subtotal = llAmountOf(psz(text));
    return true;
}


// ---------------------------------------------------------------------------
// Tax codes

// "FF", "II" and "NN" in any letter case stand for "F", "I" and "N".
bool bIsDoubledLetterCode(const char* tax) {
    const unsigned char first = uchAsciiUpper(static_cast<unsigned char>(tax[0]));
    return (first == 'F' || first == 'I' || first == 'N') && uchAsciiUpper(static_cast<unsigned char>(tax[1])) == first;
}

// The tax code a sale sends: a rate given in digits is looked up in the
// tax-rate table ("ZZ" when no entry has it); 1 when the table cannot be read.
int dwTaxCodeToSend(CZavroInterface& z, const unsigned char* tax, char (&code)[VAT_CODE_CHARS + 1]) {
    const char* text = pszOrEmpty(tax);
    if (bIsAsciiDigit(static_cast<unsigned char>(text[0]))) {
        std::snprintf(code, sizeof code, "%s", UNKNOWN_RATE_CODE);
        char table[VAT_TABLE_TEXT_SIZE];
        if (z.dwGetVatTableFromMem(uch(table)) != 0) return 1;
        char rate[16];
        std::snprintf(rate, sizeof rate, "%4.4d", iReplyNumber32(text));
        const char* entry = pszFindEntry(table, sizeof table, VAT_ENTRY_CHARS, [&rate](const char* e) {
            return std::strlen(rate) == VAT_RATE_CHARS && std::strncmp(e + VAT_CODE_CHARS, rate, VAT_RATE_CHARS) == 0;
        });
        if (entry != nullptr) std::snprintf(code, sizeof code, "%.2s", entry);
        return 0;
    }
    if (bIsDoubledLetterCode(text)) {
        std::snprintf(code, sizeof code, "%c", uchAsciiUpper(static_cast<unsigned char>(text[0])));
        return 0;
    }
    std::snprintf(code, sizeof code, "%.2s", text);
    vTrimR(code);
    return 0;
}

// The totalizer text the day journal files an item under: "01T1800" for the
// first ICMS rate (18%), "21S0500" for the first ISS rate, "FS1 " for a code
// with a second letter S, "F1 " for the other single letters. False when a
// rated code has no entry in the table (its rate is then written as 0000).
bool bTotalizerText(const char* table, const char* sentCode, char (&out)[TOTALIZER_TEXT_SIZE]) {
    const unsigned char first = uchAsciiUpper(static_cast<unsigned char>(sentCode[0]));
    const unsigned char given = first != '\0' ? static_cast<unsigned char>(sentCode[1]) : '\0';
    const bool rated = first == ICMS_LETTER || first == ISS_LETTER;
    const unsigned char second = rated ? uchAsciiLower(given) : uchAsciiUpper(given);
    if (!rated) {
        if (second == 'S')
            std::snprintf(out, sizeof out, "%c%c1 ", first, second);
        else
            std::snprintf(out, sizeof out, "%c1 ", first);
        return true;
    }
    const char code[VAT_CODE_CHARS + 1] = {static_cast<char>(first), static_cast<char>(second), '\0'};
    const char* entry = pszFindEntry(table, VAT_TABLE_TEXT_SIZE, VAT_ENTRY_CHARS,
                                     [&code](const char* e) { return std::strncmp(e, code, VAT_CODE_CHARS) == 0; });
    // Two digits of the second letter's place in the alphabet (a = 1; from 21
    // for ISS), the letter and the four digits of the rate.
    unsigned position = bIsAsciiLetter(second) ? static_cast<unsigned>(second - 'a' + 1) : 0u;
    if (first == ISS_LETTER) position += ISS_POSITION_BASE;
    out[0] = static_cast<char>('0' + position / 10 % 10);
    out[1] = static_cast<char>('0' + position % 10);
    out[2] = static_cast<char>(first);
    std::memcpy(out + 3, entry != nullptr ? entry + VAT_CODE_CHARS : "0000", VAT_RATE_CHARS);
    out[3 + VAT_RATE_CHARS] = '\0';
    return entry != nullptr;
}

// ---------------------------------------------------------------------------
// Day journal

// The coupon just opened: its counters and date.
void vMirrorOpening(CZavroInterface& z, C_COTEPE_MFD_IND& journal) {
    unsigned char date[DATE_OUTPUT_SIZE] = "";
    unsigned char time[TIME_OUTPUT_SIZE] = "";
    STCOUNTERS counters;
    const bool dated = z.dwGetRealDateTime(date, time) == 0;
    const bool counted = bReadCounters(z, counters);
    journal.iSetTicketHeaderData(counters.iCOO, counters.iCCF, 0, dated ? psz(date) : "");
    if (!dated || !counted) vMarkJournalIncomplete(journal);
}

// The coupon's state before a void: whether one is open, and its subtotal.
struct STVOIDSNAPSHOT {
    bool bCouponOpen = false;
    bool bSubtotalRead = false;
    long long llSubtotal = 0;
};

STVOIDSNAPSHOT stSnapshotBeforeVoid(CZavroInterface& z) {
    STVOIDSNAPSHOT snapshot;
    if (!z.bAutoFileMode()) return snapshot;
    snapshot.bCouponOpen = chDocumentStatus(z) == COUPON_OPEN;
    if (snapshot.bCouponOpen) snapshot.bSubtotalRead = bReadSubtotal(z, snapshot.llSubtotal);
    return snapshot;
}

// The voided coupon: its totals when they were read, checked against the
// counters, and the void mark.
void vMirrorVoid(C_COTEPE_MFD_IND& journal, const STVOIDSNAPSHOT& snapshot, const STCOUNTERS* counters) {
    if (snapshot.bSubtotalRead && counters != nullptr) {
        journal.iSetTicketSubtotal(snapshot.llSubtotal);
        journal.iSetTicketLiquidTotal(snapshot.llSubtotal);
        journal.iCheckCounters(counters->iCOO, counters->iCCF, 0);
    }
    journal.iSetTicketVoided();
    if (snapshot.bCouponOpen) journal.iSetCurrentTicketCustomerData(nullptr, nullptr, 0, CUSTOMER_OF_VOIDED_TICKET);
}

// ---------------------------------------------------------------------------
// Item sales

// One sale as it goes to the printer and into the day journal.
struct STSALE {
    const unsigned char* pCode;         // the caller's, for the journal
    const unsigned char* pDescription;  // the caller's, for the journal
    const char* pszCode;                // as sent
    const char* pszQuantity;            // as sent
    const unsigned char* pUnit;
    const char* pszPrice;               // as sent
    const unsigned char* pTax;
    int iOption;
    const char* apszFlags[4];           // the extended sale's four more fields
    char chRounding;                    // 'A' or 'T'; 0: as the printer is set
    char chQuantityDecimals;
    char chPriceDecimals;
};

int dwCheckSaleArguments(CZavroInterface& z, const unsigned char* code, const unsigned char* description,
                         const unsigned char* quantity, const unsigned char* unit, const unsigned char* price,
                         const unsigned char* tax) {
    auto arg = [](const unsigned char* p) { return const_cast<unsigned char*>(p); };
    return z.dwCheckArguments({{1, arg(code), RULE_PRESENT},
                               {2, arg(description), RULE_PRESENT},
                               {3, arg(quantity), RULE_NOT_EMPTY},
                               {5, arg(unit), RULE_PRESENT},
                               {6, arg(price), RULE_NOT_EMPTY},
                               {8, arg(tax), RULE_PRESENT}});
}

int iSaleOption(int option) { return option == SALE_OPTION_ONE ? SALE_OPTION_ONE : SALE_OPTION_OTHER; }

void vMirrorSale(CZavroInterface& z, C_COTEPE_MFD_IND& journal, const STSALE& sale, const char* taxCode,
                 const char* unit, const STREPLY_TEXT& reply) {
    char table[VAT_TABLE_TEXT_SIZE];
    if (z.dwGetVatTableFromMem(uch(table)) != 0) return;
    char totalizer[TOTALIZER_TEXT_SIZE];
    const bool rateKnown = bTotalizerText(table, taxCode, totalizer);
    const char rounding = sale.chRounding != '\0' ? sale.chRounding : chPrinterRounding(z);
    journal.iSetItemData(iReplyNumber32(reply.szText), psz(sale.pCode), psz(sale.pDescription),
                         iReplyNumber32(sale.pszQuantity), unit, llAmountOf(sale.pszPrice), totalizer, rounding,
                         sale.chQuantityDecimals, sale.chPriceDecimals);
    if (!rateKnown) vMarkJournalIncomplete(journal);
}

int dwRunSale(CZavroInterface& z, STZAVROCOMMAND command, const STSALE& sale) {
    char taxCode[VAT_CODE_CHARS + 1];
    if (dwTaxCodeToSend(z, sale.pTax, taxCode) != 0) return 1;
    CCutText<DESCRIPTION_CHARS> description(sale.pDescription);
    vToPrinterCode(z, description.sz);
    const char* unit = sale.pUnit[0] != '\0' ? psz(sale.pUnit) : DEFAULT_UNIT;

    STCOMMAND_INPUT input = {iSaleOption(sale.iOption),
                             {sale.pszCode, description.sz, sale.pszQuantity, unit, sale.pszPrice, taxCode,
                              sale.apszFlags[0], sale.apszFlags[1], sale.apszFlags[2], sale.apszFlags[3]}};
    STREPLY_TEXT reply;
    if (z.dwRunQuery(command, input, &reply, sizeof reply) != 0) return 1;
    vMirror(z, [&](C_COTEPE_MFD_IND& journal) { vMirrorSale(z, journal, sale, taxCode, unit, reply); });
    return 0;
}

const char* pszYesNo(int flag) { return flag == AD_FLAG_ON ? "S" : "N"; }

// ---------------------------------------------------------------------------
// Sale messages

using SaleMessageLines = char[SALES_MESSAGE_LINES][SALES_MESSAGE_LINE_SIZE];

void vCopyLine(char* line, const char* text) {
    std::snprintf(line, SALES_MESSAGE_LINE_SIZE, "%.*s", static_cast<int>(SALE_MESSAGE_CHARS), text);
}

// The Cupom Mania line with the coupon's ICMS, after the last line that has
// text, while a coupon is open.
void vAddCupomManiaLine(CZavroInterface& z, SaleMessageLines& lines) {
    if (chDocumentStatus(z) != COUPON_OPEN) return;
    unsigned char icms[TAX_SUM_SIZE] = "";
    if (z.dwGetTransactionVatTable(nullptr, icms, nullptr) != 0) return;
    int next = 0;
    for (int i = 0; i < SALES_MESSAGE_LINES; ++i)
        if (lines[i][0] != '\0') next = i + 1;
    if (next >= SALES_MESSAGE_LINES) return;
    unsigned char message[SSER16_MESSAGE_SIZE];
    vGetSSER16Message(message, icms);
    vCopyLine(lines[next], psz(message));
}

// The line in the printer's code, or, with a bar code set for it and text
// in it, the bar-code sequence of that text. The sequence is built after the
// conversion so that its control bytes reach the printer as they are; the
// bar-code setting serves this one message.
void vPrepareMessageLine(CZavroInterface& z, char* line, STSALEMESSAGEBARCODE& barcode) {
    vToPrinterCode(z, line);
    if (barcode.iOn == 0 || line[0] == '\0') return;
    unsigned char sequence[SALES_MESSAGE_LINE_SIZE + 8];
    const int length = iBuildBarCodeSequence(barcode.iSymbology, barcode.iHeight, barcode.iWidth,
                                             barcode.iTextPosition, barcode.iCharacters, uch(line), sequence,
                                             sizeof sequence);
    const size_t kept = std::min(static_cast<size_t>(length), SALE_MESSAGE_CHARS);
    std::memcpy(line, sequence, kept);
    line[kept] = '\0';
    barcode.iOn = 0;
}

// In a run of lines made only of blanks, every fourth is printed as ".";
// empty lines neither count nor break the run.
void vBreakBlankRuns(SaleMessageLines& lines) {
    int run = 0;
    for (char* line : lines) {
        const int length = static_cast<int>(std::strlen(line));
        if (length == 0) continue;
        if (!bIsStringEmpty(line, length)) {
            run = 0;
        } else if (++run == BLANK_LINES_BEFORE_DOT) {
            std::snprintf(line, SALES_MESSAGE_LINE_SIZE, ".");
            run = 0;
        }
    }
}

// Splits a text into at most eight lines of at most 56 characters: a break
// ends a line, a line that reaches 56 characters ends there and a break
// right after it is skipped; what follows the eighth line is dropped.
void vSplitMessage(const char* text, SaleMessageLines& lines) {
    std::memset(lines, 0, sizeof lines);
    int count = 0;
    char line[SALE_MESSAGE_EX_CHARS + 1];
    bSplitLines(text, SALE_MESSAGE_EX_CHARS, line, [&](const char* piece) {
        vCopyLine(lines[count++], piece);
        return count < SALES_MESSAGE_LINES;
    });
}

void vPrintEmptySaleMessage(CZavroInterface& z) {
    unsigned char empty[] = "";
    z.dwPrintSaleMessage(empty, empty, empty, empty, empty, empty, empty, empty);
}

}  // namespace

// ---------------------------------------------------------------------------
// Opening and customer data

int CZavroInterface::dwOpenFiscalTicket(unsigned char* customerId, unsigned char* name, unsigned char* address1,
                                        unsigned char* address2, int position, unsigned char* text6,
                                        unsigned char* text7) {
    if (dwCheckArguments({{6, text6, RULE_PRESENT}, {7, text7, RULE_PRESENT}}) != 0) return 1;
    if (position != 0 && dwSendCustomerData(customerId, name, address1, address2, position) != 0) return 1;
    STCOMMAND_INPUT input = {0, {psz(text6), psz(text7)}};
    STCOMMAND_REPLY reply;
    if (dwRunQuery(TICKET_OPEN, input, &reply, sizeof reply) != 0) return 1;
    vMirror(*this, [this](C_COTEPE_MFD_IND& journal) { vMirrorOpening(*this, journal); });
    return 0;
}

int CZavroInterface::dwSendCustomerData(unsigned char* customerId, unsigned char* name, unsigned char* address1,
                                        unsigned char* address2, int position) {
    if (dwCheckArguments({{1, customerId, RULE_PRESENT},
                          {2, name, RULE_PRESENT},
                          {3, address1, RULE_PRESENT},
                          {4, address2, RULE_PRESENT}}) != 0)
        return 1;
    if (position < 1 || position > 3) return 1;
    CCutText<CUSTOMER_ID_CHARS> id(customerId);
    CCutText<CUSTOMER_NAME_CHARS> customer(name);
    CCutText<ADDRESS1_CHARS> line1(address1);
    CCutText<ADDRESS2_CHARS> line2(address2);
    for (char* text : {id.sz, customer.sz, line1.sz, line2.sz}) vToPrinterCode(*this, text);

    STCOMMAND_INPUT input = {position, {id.sz, customer.sz, line1.sz, line2.sz}};
    STCOMMAND_REPLY reply;
    if (dwRunQuery(TICKET_CUSTOMER_DATA, input, &reply, sizeof reply) != 0) return 1;
    vMirror(*this, [&](C_COTEPE_MFD_IND& journal) {
        STCOUNTERS counters;
        if (!bReadCounters(*this, counters)) {
            vMarkJournalIncomplete(journal);
            return;
        }
        // With a coupon or receipt open the data are its own; otherwise they
        // wait for the coupon about to be opened.
        const int kind = iDocumentKind(reply);
        if (kind == KIND_FISCAL_COUPON || kind == KIND_NON_FISCAL)
            journal.iSetCurrentTicketCustomerData(psz(name), psz(customerId), counters.iCOO, position);
        else
            journal.iSetNewTicketCustomerData(psz(name), psz(customerId), counters.iCOO + 1, position);
    });
    return 0;
}

// ---------------------------------------------------------------------------
// Item sales

int CZavroInterface::dwSellItem(unsigned char* code, unsigned char* description, unsigned char* quantity,
                                int quantityDecimals, unsigned char* unit, unsigned char* unitPrice,
                                int priceDecimals, unsigned char* tax, int option) {
    if (dwCheckSaleArguments(*this, code, description, quantity, unit, unitPrice, tax) != 0) return 1;
    char scaledQuantity[NUMBER_TEXT_SIZE];
    char scaledPrice[NUMBER_TEXT_SIZE];
    if (!bRescale(quantity, quantityDecimals, iDecimalsOf(stDecimals.szQuantityDecimals), SALE_QUANTITY_DIGITS,
                  true, scaledQuantity) ||
        !bRescale(unitPrice, priceDecimals, iDecimalsOf(stDecimals.szPriceDecimals), SALE_PRICE_DIGITS, true,
                  scaledPrice))
        return dwRefuseFieldSize(*this);
    CCutText<ITEM_CODE_CHARS> cleanCode(code);
    vTrimNonAlfaNum(cleanCode.sz);

    const STSALE sale = {code,        description, cleanCode.sz, scaledQuantity,
                         unit,        scaledPrice, tax,          option,
                         {},          '\0',        stDecimals.szQuantityDecimals[0],
                         stDecimals.szPriceDecimals[0]};
    return dwRunSale(*this, TICKET_SELL_ITEM, sale);
}

int CZavroInterface::dwSellItemAD(unsigned char* code, unsigned char* description, unsigned char* quantity,
                                  int quantityDecimals, unsigned char* unit, unsigned char* unitPrice,
                                  int priceDecimals, unsigned char* tax, int option, int roundingFlag,
                                  int secondFlag) {
    if (dwCheckSaleArguments(*this, code, description, quantity, unit, unitPrice, tax) != 0) return 1;
    // Sent as given: only their digits are checked.
    if (!bIsDigitText(quantity) || !bIsDigitText(unitPrice)) return dwRefuseFieldSize(*this);
    char quantityPlaces[12];
    char pricePlaces[12];
    std::snprintf(quantityPlaces, sizeof quantityPlaces, "%1.1d", quantityDecimals);
    std::snprintf(pricePlaces, sizeof pricePlaces, "%1.1d", priceDecimals);

    const STSALE sale = {code,
                         description,
                         psz(code),
                         psz(quantity),
                         unit,
                         psz(unitPrice),
                         tax,
                         option,
                         {quantityPlaces, pricePlaces, pszYesNo(roundingFlag), pszYesNo(secondFlag)},
                         roundingFlag == AD_FLAG_ON ? ROUNDING_ROUND : ROUNDING_TRUNCATE,
                         quantityPlaces[0],
                         pricePlaces[0]};
    return dwRunSale(*this, TICKET_SELL_ITEM_AD, sale);
}

int CZavroInterface::dwSellItemEX(unsigned char* code, unsigned char* description, unsigned char* quantity,
                                  int quantityDecimals, unsigned char* unit, unsigned char* unitPrice,
                                  int priceDecimals, unsigned char* tax, int option, bool markDescription) {
    if (dwCheckArguments({{2, description, RULE_PRESENT}}) != 0) return 1;
    char marked[MARKED_DESCRIPTION_CHARS + 2];
    const int length = std::snprintf(marked, sizeof marked, "%.*s", static_cast<int>(MARKED_DESCRIPTION_CHARS), psz(description));
    if (markDescription) {
        marked[length] = DESCRIPTION_END_MARK;
        marked[length + 1] = '\0';
    }
    return dwSellItem(code, uch(marked), quantity, quantityDecimals, unit, unitPrice, priceDecimals, tax, option);
}

// ---------------------------------------------------------------------------
// Subtotals

int CZavroInterface::dwFiscalTicketSubTotal(unsigned char* out) {
    return dwSubtotalQuery(*this, TICKET_SUBTOTAL, out);
}

int CZavroInterface::dwFiscalTicketSubTotalFromAmount(unsigned char* out) {
    if (dwCheckArguments({{1, out, RULE_PRESENT}}) != 0) return 1;
    unsigned char status[STATUS_TEXT_SIZE];
    if (dwGetPrinterStatus(status) != 0) return 1;
    const char document = static_cast<char>(status[DOCUMENT_STATUS_DIGIT]);
    if (document != COUPON_OPEN) {
        // Without an open coupon the amounts are those of the last document,
        // which must be a coupon.
        unsigned char lastDocument[LAST_DOCUMENT_SIZE];
        if (dwGetLastDocInfo(lastDocument) != 0) return 1;
        if (document != NO_DOCUMENT || !bIsDocumentType(lastDocument, TYPE_FISCAL_COUPON)) {
            vSetInternalState(RETURN_CODE_NO_COUPON);
            return 1;
        }
    }
    // The coupon's amount is the third of the gross amounts.
    unsigned char gross[GROSS_FIELD_SIZE];
    return dwGetBrutAmountFromPrinter(gross, nullptr, out);
}

int CZavroInterface::dwFiscalTicketSubTotalByBuild(unsigned char* out) {
    if (dwCheckOutputs({out}) != 0 || dwCheckBuild() != 0) return 1;
    if (!firmware::bGivesCouponSubtotalInStatus(iFirmwareBuild)) return dwFiscalTicketSubTotalFromAmount(out);
    unsigned char status[TICKET_STATUS_SIZE];
    const int result = dwGetTicketStatus(status);
    if (result == 0 && std::strlen(psz(status)) >= STATUS_SUBTOTAL_AT + STATUS_SUBTOTAL_DIGITS)
        std::snprintf(psz(out), SUBTOTAL_FIELD_SIZE, "%.*s", STATUS_SUBTOTAL_DIGITS, psz(status) + STATUS_SUBTOTAL_AT);
    return result;
}

// ---------------------------------------------------------------------------
// Payment

int CZavroInterface::dwPaymentProccess(unsigned char* means, unsigned char* amount, int decimals,
                                       unsigned char* line1, unsigned char* line2) {
    if (dwCheckArguments({{1, means, RULE_PRESENT},
                          {2, amount, RULE_NOT_EMPTY},
                          {4, line1, RULE_PRESENT},
                          {5, line2, RULE_PRESENT}}) != 0)
        return 1;
    char value[NUMBER_TEXT_SIZE];
    if (!bRescale(amount, decimals, MONEY_DECIMALS, value)) return dwRefuseFieldSize(*this);
    STPAYMENTLINES lines(line1, line2);
    if (dwPreparePaymentLines(*this, lines) != 0) return 1;

    long long subtotal = 0;
    const bool subtotalRead = bAutoFileMode() && bReadSubtotal(*this, subtotal);
    if (dwRefreshDecimalPlaces(*this) != 0) return 1;
    PaymentCode code;
    if (dwPaymentCodeToSend(*this, means, code) != 0) return 1;

    STCOMMAND_INPUT input = {PAYMENT_OPTION, {code, value, lines.first.sz, lines.second.sz}};
    STCOMMAND_REPLY reply;
    if (dwRunQuery(TICKET_PAYMENT, input, &reply, sizeof reply) != 0) return 1;
    vMirror(*this, [&](C_COTEPE_MFD_IND& journal) {
        if (subtotalRead) journal.iSetTicketSubtotal(subtotal);
        if (iDocumentKind(reply) == KIND_NONE) {
            // The printer holds no document any more: the coupon is gone.
            journal.iSetTicketVoided();
            journal.iSetCurrentTicketCustomerData(nullptr, nullptr, 0, CUSTOMER_OF_VOIDED_TICKET);
            return;
        }
        vMirrorPayment(*this, journal, code, llAmountOf(value));
    });
    bItemInfoChecked = false;
    return 0;
}

// ---------------------------------------------------------------------------
// Discounts and increases (values with two decimals, percentages in
// hundredths)

int CZavroInterface::dwItemDiscountIncrease(unsigned char* value, int decimals, bool discount, bool percent) {
    if (dwCheckArguments({{1, value, RULE_NOT_EMPTY}}) != 0) return 1;
    return dwAdjustItem(*this, TICKET_LAST_ITEM_ADJUSTMENT, nullptr, value, decimals, discount, percent);
}

int CZavroInterface::dwItemDistantDiscountIncrease(unsigned char* item, unsigned char* value, int decimals,
                                                   bool discount, bool percent) {
    if (dwCheckArguments({{2, value, RULE_NOT_EMPTY}, {1, item, RULE_NOT_EMPTY}}) != 0) return 1;
    return dwAdjustItem(*this, TICKET_ITEM_ADJUSTMENT, item, value, decimals, discount, percent);
}

int CZavroInterface::dwTicketDiscountIncrease(unsigned char* value, int decimals, bool discount, bool percent) {
    if (dwCheckArguments({{1, value, RULE_NOT_EMPTY}}) != 0) return 1;
    char scaled[NUMBER_TEXT_SIZE];
    if (!bRescale(value, decimals, MONEY_DECIMALS, scaled)) return dwRefuseFieldSize(*this);
    long long subtotal = 0;
    const bool subtotalRead = bAutoFileMode() && bReadSubtotal(*this, subtotal);
    STCOMMAND_INPUT input = {iAdjustmentOption(SUBTOTAL_OPTIONS, discount, percent), {scaled}};
    STREPLY_TEXT reply;
    if (dwRunQuery(TICKET_SUBTOTAL_ADJUSTMENT, input, &reply, sizeof reply) != 0) return 1;
    vMirror(*this, [&](C_COTEPE_MFD_IND& journal) {
        if (subtotalRead) journal.iSetTicketSubtotal(subtotal);
        vMirrorSubtotalAdjustment(journal, llAmountOf(scaled), discount, percent ? 'P' : 'V');
    });
    return 0;
}

// ---------------------------------------------------------------------------
// Voids

namespace {

int dwRunVoid(CZavroInterface& z, int option, const char* field) {
    STCOMMAND_INPUT input = {option, {field}};
    STREPLY_NUMBER reply;
    return z.dwRunQuery(TICKET_VOID, input, &reply, sizeof reply);
}

}  // namespace

int CZavroInterface::dwVoidItem(unsigned char* item) {
    if (dwCheckArguments({{1, item, RULE_PRESENT}}) != 0) return 1;
    if (dwRunVoid(*this, VOID_ITEM, psz(item)) != 0) return 1;
    vMirror(*this, [&](C_COTEPE_MFD_IND& journal) {
        if (dwGetZavroPrinterPath() == 0) journal.iSetItemVoided(iNumberOf(item), 0, 0);
    });
    return 0;
}

int CZavroInterface::dwVoidItemDiscountIncrease(bool discount) {
    unsigned char lastItem[] = "";
    return dwVoidItemDiscountIncreaseEX(lastItem, discount);
}

int CZavroInterface::dwVoidItemDiscountIncreaseEX(unsigned char* item, bool discount) {
    return dwVoidItemAdjustment(*this, TICKET_VOID, item, discount);
}

int CZavroInterface::dwVoidTicketDiscountIncrease(bool discount) {
    if (dwRunVoid(*this, discount ? VOID_SUBTOTAL_DISCOUNT : VOID_SUBTOTAL_INCREASE, VOID_DOCUMENT_FIELD) != 0) return 1;
    vMirror(*this, [&](C_COTEPE_MFD_IND& journal) {
        vMirrorSubtotalAdjustment(journal, CANCEL_ADJUSTMENT, discount, CANCEL_KIND);
    });
    return 0;
}

int CZavroInterface::dwVoidItemPartial(unsigned char* item, unsigned char* quantity, int decimals) {
    if (dwCheckArguments({{1, item, RULE_PRESENT}, {2, quantity, RULE_NOT_EMPTY}}) != 0) return 1;
    char scaled[NUMBER_TEXT_SIZE];
    if (!bRescale(quantity, decimals, iDecimalsOf(stDecimals.szQuantityDecimals), scaled))
        return dwRefuseFieldSize(*this);
    STCOMMAND_INPUT input = {0, {psz(item), scaled}};
    STCOMMAND_REPLY reply;
    if (dwRunQuery(TICKET_PARTIAL_VOID_ITEM, input, &reply, sizeof reply) != 0) return 1;
    vMirror(*this, [&](C_COTEPE_MFD_IND& journal) {
        journal.iSetItemVoided(iNumberOf(item), iNumberOf(quantity), decimals);
    });
    return 0;
}

int CZavroInterface::dwVoidTicket() {
    const STVOIDSNAPSHOT snapshot = stSnapshotBeforeVoid(*this);
    STCOUNTERS counters;
    const bool counted = snapshot.bSubtotalRead && bReadCounters(*this, counters);
    if (dwRunVoid(*this, VOID_DOCUMENT, VOID_DOCUMENT_FIELD) != 0) return 1;
    vMirror(*this, [&](C_COTEPE_MFD_IND& journal) { vMirrorVoid(journal, snapshot, counted ? &counters : nullptr); });
    clsSpreadDownload.vAfterDocument();
    return 0;
}

int CZavroInterface::dwVoidTicketEX() {
    STCOUNTERS counters;
    unsigned char ticketStatus[TICKET_STATUS_SIZE];
    if (!bReadCounters(*this, counters) || dwGetTicketStatus(ticketStatus) != 0) return 1;
    if (std::strncmp(psz(ticketStatus), STATUS_NO_DOCUMENT, 2) == 0) {
        // Nothing open: the last document must be a coupon or a slip.
        unsigned char lastDocument[LAST_DOCUMENT_SIZE];
        if (dwGetLastDocInfo(lastDocument) != 0) return 1;
        if (!bIsDocumentType(lastDocument, TYPE_FISCAL_COUPON) &&
            !bIsDocumentType(lastDocument, TYPE_SLIP)) {
            vSetInternalState(RETURN_CODE_NOT_VOIDABLE);
            return 1;
        }
    }
    const STVOIDSNAPSHOT snapshot = stSnapshotBeforeVoid(*this);

    // Credit/debit slips printed after the coupon are voided first, newest
    // first, one document number down each time.
    if (dwVoidPastPendingSlips(*this, TICKET_VOID, counters.iCOO) != 0) return 1;
    vMirror(*this, [&](C_COTEPE_MFD_IND& journal) { vMirrorVoid(journal, snapshot, &counters); });
    clsSpreadDownload.vAfterDocument();
    return 0;
}

// ---------------------------------------------------------------------------
// Sale messages

int CZavroInterface::dwPrintSaleMessage(unsigned char* line1, unsigned char* line2, unsigned char* line3,
                                        unsigned char* line4, unsigned char* line5, unsigned char* line6,
                                        unsigned char* line7, unsigned char* line8) {
    if (dwCheckArguments({{1, line1, RULE_PRESENT},
                          {2, line2, RULE_PRESENT},
                          {3, line3, RULE_PRESENT},
                          {4, line4, RULE_PRESENT},
                          {5, line5, RULE_PRESENT},
                          {6, line6, RULE_PRESENT},
                          {7, line7, RULE_PRESENT},
                          {8, line8, RULE_PRESENT}}) != 0)
        return 1;
    const unsigned char* given[SALES_MESSAGE_LINES] = {line1, line2, line3, line4, line5, line6, line7, line8};
    SaleMessageLines lines;
    for (int i = 0; i < SALES_MESSAGE_LINES; ++i) vCopyLine(lines[i], psz(given[i]));
    if (bCupomManiaMessage) vAddCupomManiaLine(*this, lines);
    for (char* line : lines) vFormatPrintLine(line);
    char* const rows[SALES_MESSAGE_LINES] = {lines[0], lines[1], lines[2], lines[3],
                                             lines[4], lines[5], lines[6], lines[7]};
    if (dwFitLinesToFirmware(*this, rows, SALES_MESSAGE_LINES, SALES_MESSAGE_LINE_SIZE) != 0) return 1;
    for (int i = 0; i < SALES_MESSAGE_LINES; ++i) vPrepareMessageLine(*this, lines[i], stSaleMessageBarcodes[i]);
    vBreakBlankRuns(lines);

    STCOMMAND_INPUT_LINES input = {0, lines};
    STCOMMAND_REPLY reply;
    if (dwRunCommand(*this, TICKET_SALE_MESSAGE, &input, &reply, sizeof reply) != 0) return 1;
    bItemInfoChecked = false;
    return 0;
}

int CZavroInterface::dwPrintSaleMessageEX(unsigned char* text) {
    if (dwCheckArguments({{1, text, RULE_PRESENT}}) != 0) return 1;
    SaleMessageLines lines;
    vSplitMessage(psz(text), lines);
    unsigned char* l[SALES_MESSAGE_LINES];
    for (int i = 0; i < SALES_MESSAGE_LINES; ++i) l[i] = uch(lines[i]);
    return dwPrintSaleMessage(l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]);
}

int CZavroInterface::dwSetSaleMessageBarcode(int line, int symbology, int height, int width, int textPosition,
                                             int characters) {
    if (line < 1 || line > SALES_MESSAGE_LINES) return 1;
    stSaleMessageBarcodes[line - 1] = {1, symbology, height, width, textPosition, characters};
    return 0;
}

// ---------------------------------------------------------------------------
// Closing

int CZavroInterface::dwCloseTicket(bool optionBit, bool secondForm) {
    if (bCupomManiaMessage) vPrintEmptySaleMessage(*this);
    if (bApplicationMessages) dwSendApplicationMessages(uch(szApplicationMessage1), uch(szApplicationMessage2));
    const int option = (secondForm ? CLOSE_SECOND_FORM : 0) + (optionBit ? 1 : 0);
    STREPLY_CLOSE_TICKET reply;
    if (dwQuery(TICKET_CLOSE, reply, option) != 0) return 1;
    vMirror(*this, [&](C_COTEPE_MFD_IND& journal) {
        journal.iSetTicketLiquidTotal(llAmountOf(reply.szField7));
        STCOUNTERS counters;
        if (bReadCounters(*this, counters)) journal.iCheckCounters(counters.iCOO, counters.iCCF, 0);
    });
    clsSpreadDownload.vAfterDocument();
    return 0;
}

int CZavroInterface::dwQuickCloseTicket(unsigned char* out) {
    if (dwCheckArguments({{1, out, RULE_PRESENT}}) != 0) return 1;
    if (dwFiscalTicketSubTotal(out) != 0) return 1;
    unsigned char firstMeans[] = "01";
    unsigned char noLine[] = "";
    if (dwPaymentProccess(firstMeans, out, MONEY_DECIMALS, noLine, noLine) != 0) return 1;
    return dwCloseTicket(true, false);
}

// ---------------------------------------------------------------------------
// Application messages

int CZavroInterface::dwSendApplicationMessages(unsigned char* line1, unsigned char* line2) {
    if (dwCheckArguments({{1, line1, RULE_PRESENT}, {2, line2, RULE_PRESENT}}) != 0) return 1;
    if (bCupomManiaMessage) vPrintEmptySaleMessage(*this);
    CCutText<APPLICATION_LINE_CHARS> first(line1);
    CCutText<APPLICATION_LINE_CHARS> second(line2);
    char* const lines[] = {first.sz, second.sz};
    if (dwFitLinesToFirmware(*this, lines, 2, sizeof first.sz) != 0) return 1;
    for (char* line : lines) vToPrinterCode(*this, line);
    STCOMMAND_INPUT input = {0, {first.sz, second.sz}};
    STCOMMAND_REPLY reply;
    if (dwRunQuery(TICKET_APPLICATION_MESSAGES, input, &reply, sizeof reply) != 0) return 1;
    bItemInfoChecked = false;
    return 0;
}

int CZavroInterface::dwConfigApplicationMessages(unsigned char* line1, unsigned char* line2) {
    if (dwCheckArguments({{1, line1, RULE_PRESENT}, {2, line2, RULE_PRESENT}}) != 0) return 1;
    bApplicationMessages = line1[0] != '\0' || line2[0] != '\0';
    if (!bApplicationMessages) return 0;
    std::snprintf(szApplicationMessage1, sizeof szApplicationMessage1, "%42.42s", psz(line1));
    std::snprintf(szApplicationMessage2, sizeof szApplicationMessage2, "%42.42s", psz(line2));
    return 0;
}

// ---------------------------------------------------------------------------
// Cash drawer

int CZavroInterface::dwOpenCashDrawer(char) {
    STCOMMAND_REPLY reply;
    iExchange(CASH_DRAWER_OPEN, reply, DRAWER_FIRST_STEP);
    return dwQuery(CASH_DRAWER_OPEN, reply, DRAWER_SECOND_STEP);
}

int CZavroInterface::dwGetCashDrawerState(bool* open) {
    if (dwCheckArguments({{1, open, RULE_PRESENT}}) != 0) return 1;
    STREPLY_FLAG reply;
    if (dwQuery(CASH_DRAWER_STATE, reply) != 0) return 1;
    *open = reply.uchFlag == 1;
    return 0;
}
