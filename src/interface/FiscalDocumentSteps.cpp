/*
 * Shared steps of the fiscal-document commands: they turn the caller's texts and numbers into what
 * the printer takes, look up payment means and counters in the printer's tables, run commands
 * through the interface's selector and copy accepted adjustments, payments and reports into the
 * day journal. The int-returning steps give 0 on success and 1 on failure, leaving the reason in
 * the interface's status words; journal copies go through vMirror only after the printer has
 * accepted the command. CStatusKeeper lets a step run further queries without changing the status
 * the caller will report.
 */
#include "interface/FiscalDocumentSteps.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "interface/FirmwareBuilds.h"
#include "interface/ReplyNumbers.h"
#include "link/utils.h"

namespace fiscalsteps {

namespace {

// The return code that dwRefuseFieldSize records when a caller's number does not fit its field.
constexpr int RETURN_CODE_FIELD_SIZE = 528;

// Payment means named by their code: one or two digits.
constexpr size_t PAYMENT_CODE_MAX_DIGITS = 2;
// Width of each entry of the payment table text: a code of PAYMENT_CODE_CHARS characters, then the
// name.
constexpr size_t PAYMENT_ENTRY_CHARS = 44;
// The code dwPaymentCodeToSend falls back on when a name matches no entry of the table.
constexpr char UNKNOWN_PAYMENT_CODE[] = "21";

// The counters text: fourteen counters of six digits, numbered from 1.
constexpr size_t COUNTER_DIGITS = 6;
// Positions of the counters read here, numbered as iCounterAt takes them.
enum : int { COUNTER_COO = 1, COUNTER_GNF = 4, COUNTER_CDC = 5, COUNTER_GRG = 7, COUNTER_CCF = 8 };

// The low four bits of the fiscal status word hold the kind of the open document.
constexpr int DOCUMENT_KIND_MASK = 0xF;
// Document types and table indexes: two characters.
constexpr size_t TWO_CHARACTERS = 2;

// The rounding setting that means the printer rounds; any other value, or a failed query, counts
// as truncation.
constexpr char PRINTER_ROUNDS[] = "S";
// Rounding and manufacture settings: one character each.
constexpr size_t SETTING_SIZE = 4;

// The item's discount or increase is sent to the matching journal setter, with kind '%', '$' or
// the cancel kind.
void vMirrorItemAdjustment(C_COTEPE_MFD_IND& journal, int item, long long value, bool discount, char kind) {
    if (discount)
        journal.iSetItemDiscountData(item, value, kind);
    else
        journal.iSetItemIncreaseData(item, value, kind);
}

// A code is one or two ASCII digits: "3" and "03" pass, "", "003" and "A1" do not.
bool bIsPaymentCode(const char* means) {
    // The length is bounded at three, so a long text is refused without being scanned to its end.
    const size_t length = strnlen(means, PAYMENT_CODE_MAX_DIGITS + 1);
    if (length == 0 || length > PAYMENT_CODE_MAX_DIGITS) return false;
    for (size_t i = 0; i < length; ++i)
        if (!bIsAsciiDigit(static_cast<unsigned char>(means[i]))) return false;
    return true;
}

}  // namespace

// Counter n begins at (n - 1) x 6: counter 8 (CCF) takes characters 42 to 47. A text too short to
// hold the whole counter gives 0.
int iCounterAt(const char* text, int number) {
    const size_t at = static_cast<size_t>(number - 1) * COUNTER_DIGITS;
    if (strnlen(text, at + COUNTER_DIGITS) < at + COUNTER_DIGITS) return 0;
    char digits[COUNTER_DIGITS + 1];
    // The six digits are copied into their own terminated buffer, so that the number read stops at
    // the counter's end.
    std::snprintf(digits, sizeof digits, "%.6s", text + at);
    return iReplyNumber32(digits);
}

// ---- Texts ----

void vToPrinterCode(CZavroInterface& zavro, char* text) { zavro.clsConversion.vConvertString(uch(text)); }

// Lines are rewritten in place, each within size bytes, only for builds up to 243; later builds
// get them unchanged. A failed build check returns 1 before any line is touched.
int dwFitLinesToFirmware(CZavroInterface& zavro, char* const* lines, size_t count, size_t size) {
    if (zavro.dwCheckBuild() != 0) return 1;
    if (!firmware::bNeedsLineRewrite(zavro.iFirmwareBuild)) return 0;
    for (size_t i = 0; i < count; ++i) iConvertTextLine(lines[i], size);
    return 0;
}

// ---- Numbers ----

bool bIsDigitText(const unsigned char* number) {
    // A null pointer and an empty text both count as digit text.
    for (const unsigned char* p = number; p != nullptr && *p != '\0'; ++p)
        if (!bIsAsciiDigit(*p)) return false;
    return true;
}

// Leading zeros are skipped but one character is always kept: "0012" gives 2, "000" gives 1, ""
// gives 0.
size_t uSignificantLength(const char* number) {
    const size_t length = std::strlen(number);
    size_t skip = 0;
    while (skip + 1 < length && number[skip] == '0') ++skip;
    return length - skip;
}

// Refuses a text with a non-digit, with more significant digits than limit, or too long for
// NumberText once leading zeros are kept or dropped; then moves the decimal point from from to to
// places into out. With dropLeadingZeros, "00150" is converted as "150".
bool bRescale(const unsigned char* number, int from, int to, size_t limit, bool dropLeadingZeros, NumberText& out) {
    if (!bIsDigitText(number)) return false;
    const char* text = pszOrEmpty(number);
    const size_t length = std::strlen(text);
    const size_t significant = uSignificantLength(text);
    if (significant > limit) return false;
    const char* kept = dropLeadingZeros ? text + (length - significant) : text;
    if (std::strlen(kept) >= NUMBER_TEXT_SIZE) return false;
    return iConvertDecimalPlaces(reinterpret_cast<const unsigned char*>(kept), reinterpret_cast<unsigned char*>(out),
                                 static_cast<int>(sizeof out), from, to) == 0;
}

// The limit is the whole NumberText, so only the text's length bounds the number, and its leading
// zeros are kept.
bool bRescale(const unsigned char* number, int from, int to, NumberText& out) {
    return bRescale(number, from, to, NUMBER_TEXT_SIZE - 1, false, out);
}

// The fifth word of the status is the return code; returning 1 lets a caller end with this call
// directly.
int dwRefuseFieldSize(CZavroInterface& zavro) {
    zavro.vSetInternalState(0, 0, 0, 0, RETURN_CODE_FIELD_SIZE);
    return 1;
}

// On a failed query the output holds "0" and 1 is returned; otherwise the reply is copied, cut to
// SUBTOTAL_FIELD_SIZE - 1 characters.
int dwSubtotalQuery(CZavroInterface& zavro, STZAVROCOMMAND command, unsigned char* out) {
    if (zavro.dwCheckArguments({{1, out, RULE_PRESENT}}) != 0) return 1;
    char* text = reinterpret_cast<char*>(out);
    STREPLY_TEXT reply;
    if (zavro.dwQuery(command, reply) != 0) {
        std::snprintf(text, SUBTOTAL_FIELD_SIZE, "0");
        return 1;
    }
    std::snprintf(text, SUBTOTAL_FIELD_SIZE, "%.*s", static_cast<int>(SUBTOTAL_FIELD_SIZE - 1), reply.szText);
    return 0;
}

// DDMMYYYY becomes YYYYMMDD. The offsets are held to the text's length, so a short text gives a
// short result instead of a read past its end.
void vDateYearFirst(DateText& out, const char* dayFirst) {
    const size_t n = strnlen(dayFirst, sizeof out);
    std::snprintf(out, sizeof out, "%.4s%.2s%.2s", dayFirst + std::min<size_t>(4, n),
                  dayFirst + std::min<size_t>(2, n), dayFirst);
}

// YYYYMMDD becomes DDMMYYYY, with the same hold on short texts.
void vDateDayFirst(DateText& out, const char* yearFirst) {
    const size_t n = strnlen(yearFirst, sizeof out);
    std::snprintf(out, sizeof out, "%.2s%.2s%.4s", yearFirst + std::min<size_t>(6, n),
                  yearFirst + std::min<size_t>(4, n), yearFirst);
}

int iNumberOf(const unsigned char* text) { return iReplyNumber32(pszOrEmpty(text)); }

// A null text reads as an empty one.
int iNumberOf(const char* text) { return iReplyNumber32(text != nullptr ? text : ""); }

long long llAmountOf(const char* text) { return llReplyNumber64(text != nullptr ? text : ""); }

// ---- Tables ----

const char* pszEntryOfIndex(const char* table, size_t size, size_t width, int index) {
    char wanted[16];
    // The index as two digits, 5 giving "05"; an index above 99 or below 0 gives a longer text,
    // and no entry is looked for.
    std::snprintf(wanted, sizeof wanted, "%2.2d", index);
    if (std::strlen(wanted) != TWO_CHARACTERS) return nullptr;
    return pszFindEntry(table, size, width,
                        [&wanted](const char* entry) { return std::strncmp(entry, wanted, TWO_CHARACTERS) == 0; });
}

// ---- Payment means ----

int dwPaymentCodeToSend(CZavroInterface& zavro, const unsigned char* means, PaymentCode& code) {
    const char* text = pszOrEmpty(means);
    // A code given directly is sent as it stands, without reading the table.
    if (bIsPaymentCode(text)) {
        std::snprintf(code, sizeof code, "%s", text);
        return 0;
    }
    // The fallback code is set first, so it stands when the table cannot be read (1 is returned)
    // or no name matches it.
    std::snprintf(code, sizeof code, "%s", UNKNOWN_PAYMENT_CODE);
    char table[PAYMENT_TABLE_TEXT_SIZE];
    if (zavro.dwGetPaymentTableFromMem(reinterpret_cast<unsigned char*>(table)) != 0) return 1;
    PaymentName name;
    // Padded or cut to fifteen characters, to compare with the table's fixed-width names.
    std::snprintf(name, sizeof name, "%-15.15s", text);
    const char* entry = pszFindEntry(table, sizeof table, PAYMENT_ENTRY_CHARS, [&name](const char* e) {
        // Names compare without regard to case, starting after the entry's code characters.
        return strnicmp(e + PAYMENT_CODE_CHARS, name, PAYMENT_NAME_CHARS) == 0;
    });
    if (entry != nullptr) std::snprintf(code, sizeof code, "%.2s", entry);
    return 0;
}

bool bPaymentName(CZavroInterface& zavro, const char* code, PaymentName& name) {
    // Fifteen blanks are the name left behind whenever the table cannot be read or has no entry
    // for the code.
    std::snprintf(name, sizeof name, "%15s", "");
    char table[PAYMENT_TABLE_TEXT_SIZE];
    if (zavro.dwGetPaymentTableFromMem(reinterpret_cast<unsigned char*>(table)) != 0) return false;
    // The code is read as a number and looked for as a two-digit index, so "3" finds entry "03".
    const char* entry = pszEntryOfIndex(table, sizeof table, PAYMENT_ENTRY_CHARS, iNumberOf(code));
    if (entry == nullptr) return false;
    std::snprintf(name, sizeof name, "%.15s", entry + PAYMENT_CODE_CHARS);
    return true;
}

// ---- Printer state ----

bool bIsDocumentType(const unsigned char* lastDocument, const char* type) {
    return std::strncmp(reinterpret_cast<const char*>(lastDocument), type, TWO_CHARACTERS) == 0;
}

bool bReadCounters(CZavroInterface& zavro, STCOUNTERS& counters) {
    unsigned char text[COUNTERS_SIZE];
    // On a failed query the record is left as it was and false is returned; a counter missing from
    // a short text reads as 0.
    if (zavro.dwGetCounters(text) != 0) return false;
    const char* digits = reinterpret_cast<const char*>(text);
    counters.iCOO = iCounterAt(digits, COUNTER_COO);
    counters.iGNF = iCounterAt(digits, COUNTER_GNF);
    counters.iCDC = iCounterAt(digits, COUNTER_CDC);
    counters.iGRG = iCounterAt(digits, COUNTER_GRG);
    counters.iCCF = iCounterAt(digits, COUNTER_CCF);
    return true;
}

int iDocumentKind(const STCOMMAND_REPLY& reply) { return reply.usFiscalStatus & DOCUMENT_KIND_MASK; }

int dwRefreshDecimalPlaces(CZavroInterface& zavro) {
    STREPLY_DECIMAL_PLACES reply;
    // The query uses the interface's decimals option; a transport failure is recorded with the
    // reply and gives 1.
    const int transport = zavro.iExchange(zavrocmd::DECIMAL_PLACES, reply, zavro.iDecimalsOption);
    if (transport != 0) {
        zavro.dwRecordOutcome(transport, &reply);
        return 1;
    }
    // An empty field in the reply keeps the cached number of decimals.
    if (reply.szQuantityDecimals[0] != '\0')
        std::memcpy(zavro.stDecimals.szQuantityDecimals, reply.szQuantityDecimals, sizeof reply.szQuantityDecimals);
    if (reply.szPriceDecimals[0] != '\0')
        std::memcpy(zavro.stDecimals.szPriceDecimals, reply.szPriceDecimals, sizeof reply.szPriceDecimals);
    return 0;
}

char chPrinterRounding(CZavroInterface& zavro) {
    unsigned char rounding[SETTING_SIZE] = "";
    unsigned char manufactured[SETTING_SIZE] = "";
    if (zavro.dwGetRoundTruncManufact(rounding, manufactured) != 0) return ROUNDING_TRUNCATE;
    return std::strcmp(psz(rounding), PRINTER_ROUNDS) == 0 ? ROUNDING_ROUND : ROUNDING_TRUNCATE;
}

int dwRunCommand(CZavroInterface& zavro, STZAVROCOMMAND command, void* input, void* reply, size_t replySize) {
    // The reply is cleared first, so fields the printer did not fill read as zeros.
    std::memset(reply, 0, replySize);
    zavro.clsSelector.iAddCommandType(command.iType);
    zavro.clsSelector.iAddCommandDescription(command.iDescription);
    zavro.clsSelector.iAddInputData(input);
    zavro.clsSelector.iAddOutputData(reply);
    return zavro.dwRecordOutcome(zavro.clsSelector.iStartProcess(), reply);
}

// ---- Discounts and increases ----

int iAdjustmentOption(const STADJUSTMENTOPTIONS& options, bool discount, bool percent) {
    if (discount) return percent ? options.iDiscountPercent : options.iDiscountValue;
    return percent ? options.iIncreasePercent : options.iIncreaseValue;
}

int dwAdjustItem(CZavroInterface& zavro, STZAVROCOMMAND command, const unsigned char* item,
                 const unsigned char* value, int decimals, bool discount, bool percent) {
    // A null item means the last item sold: the last-item options, no item text and item 0 in the
    // journal.
    const bool lastItem = item == nullptr;
    NumberText scaled;
    // Only a percentage on a named item is read with PERCENT_DECIMALS; values, and percentages on
    // the last item, are read with decimals. Both become MONEY_DECIMALS.
    if (!bRescale(value, !lastItem && percent ? PERCENT_DECIMALS : decimals, MONEY_DECIMALS, scaled))
        return dwRefuseFieldSize(zavro);
    const int option = iAdjustmentOption(lastItem ? LAST_ITEM_OPTIONS : ITEM_OPTIONS, discount, percent);
    STCOMMAND_INPUT input = {option, {scaled, lastItem ? nullptr : psz(item)}};
    STREPLY_TEXT reply;
    if (zavro.dwRunQuery(command, input, &reply, sizeof reply) != 0) return 1;
    // The journal gets the rescaled amount, with '%' or '$' as its kind.
    vMirror(zavro, [&](C_COTEPE_MFD_IND& journal) {
        vMirrorItemAdjustment(journal, lastItem ? 0 : iNumberOf(item), llAmountOf(scaled), discount,
                              percent ? '%' : '$');
    });
    return 0;
}

// ---- Payments ----

int dwPreparePaymentLines(CZavroInterface& zavro, STPAYMENTLINES& lines) {
    char* const texts[] = {lines.first.sz, lines.second.sz};
    // Both lines are fitted to the firmware before either is converted to the printer's code page;
    // a failed build check stops before any conversion.
    if (dwFitLinesToFirmware(zavro, texts, 2, sizeof lines.first.sz) != 0) return 1;
    for (char* text : texts) vToPrinterCode(zavro, text);
    return 0;
}

void vMirrorPayment(CZavroInterface& zavro, C_COTEPE_MFD_IND& journal, const char* code, long long amount) {
    PaymentName name;
    // Whether the name was found is not checked: an unknown code goes into the journal as fifteen
    // blanks.
    bPaymentName(zavro, code, name);
    journal.iSetPayment(name, amount);
}

// ---- Voids ----

int dwVoidItemAdjustment(CZavroInterface& zavro, STZAVROCOMMAND voidCommand, const unsigned char* item,
                         bool discount) {
    STCOMMAND_INPUT input = {discount ? VOID_ITEM_DISCOUNT : VOID_ITEM_INCREASE, {pszOrEmpty(item)}};
    STREPLY_NUMBER reply;
    if (zavro.dwRunQuery(voidCommand, input, &reply, sizeof reply) != 0) return 1;
    vMirror(zavro, [&](C_COTEPE_MFD_IND& journal) {
        vMirrorItemAdjustment(journal, iNumberOf(item), CANCEL_ADJUSTMENT, discount, CANCEL_KIND);
    });
    return 0;
}

// Each round tries the void; while the printer answers that a slip is pending, the slip numbered
// document (six digits) is voided and closed, and document goes down by one. Ends with 1 on any
// other failure, after MAX_PENDING_SLIP_VOIDS rounds, when document would drop below 1 or when a
// close fails.
int dwVoidPastPendingSlips(CZavroInterface& zavro, STZAVROCOMMAND voidCommand, int& document) {
    for (int round = 0;; ++round) {
        STREPLY_NUMBER reply;
        if (zavro.dwQuery(voidCommand, reply, VOID_DOCUMENT, VOID_DOCUMENT_FIELD) == 0) return 0;
        if (zavro.iCommError != 0 || zavro.iReturnCode != RETURN_CODE_SLIP_PENDING) return 1;
        if (round == MAX_PENDING_SLIP_VOIDS || document - 1 < 1) return 1;
        unsigned char empty[] = "";
        char slip[16];
        std::snprintf(slip, sizeof slip, "%06d", document);
        zavro.dwNonFiscalVoidCreditDebitTicket(empty, empty, 0, empty, uch(slip));
        if (zavro.dwNonFiscalCloseTicket(true) != 0) return 1;
        --document;
    }
}

// ---- Day journal ----

CStatusKeeper::CStatusKeeper(CZavroInterface& zavro)
    : rZavro(zavro),
      iValidation(zavro.iValidationError),
      iTransport(zavro.iCommError),
      iPrinter(zavro.iPrinterStatus),
      iFiscal(zavro.iFiscalStatus),
      iReturn(zavro.iReturnCode) {}

// The five status words taken at construction are put back, so the queries run inside its scope
// leave the caller's reported status as it was.
CStatusKeeper::~CStatusKeeper() { rZavro.vSetInternalState(iValidation, iTransport, iPrinter, iFiscal, iReturn); }

void vMarkJournalIncomplete(C_COTEPE_MFD_IND& journal) { journal.iCheckCounters(INT_MIN, INT_MIN, 0); }

// The report is saved with the last document's COO and date and time; when either the date and
// time or the counters cannot be read, the entry is still saved and the journal is marked
// incomplete.
void vSaveReport(CZavroInterface& zavro, const char* kind) {
    vMirror(zavro, [&](C_COTEPE_MFD_IND& journal) {
        STCOUNTERS counters;
        unsigned char date[DATE_OUTPUT_SIZE] = "";
        unsigned char time[TIME_OUTPUT_SIZE] = "";
        const bool dated = zavro.dwGetDateTimeFromLastDoc(date, time) == 0;
        const bool counted = bReadCounters(zavro, counters);
        journal.iSaveOtherDoc(counters.iCOO, 0, 0, 0, 0, kind, psz(date), psz(time));
        if (!dated || !counted) vMarkJournalIncomplete(journal);
    });
}


// The same choice as for items, applied to the whole ticket's subtotal.
void vMirrorSubtotalAdjustment(C_COTEPE_MFD_IND& journal, long long value, bool discount, char kind) {
    if (discount)
        journal.iSetTicketDiscountData(value, kind);
    else
        journal.iSetTicketIncreaseData(value, kind);
}

}  // namespace fiscalsteps
