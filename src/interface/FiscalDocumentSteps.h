// Steps the fiscal-coupon and non-fiscal document operations share: the
// caller's texts and numbers brought to what the printer takes, the payment
// means by code or name, the printer's counters and last document, the
// mirroring of a step into the day journal, the void that works its way past
// pending credit/debit slips, and the cutting of a text into printed lines.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "interface/ZavroInterface.h"

namespace fiscalsteps {

// ---- Texts ----

inline char* psz(unsigned char* text) { return reinterpret_cast<char*>(text); }
inline const char* psz(const unsigned char* text) { return reinterpret_cast<const char*>(text); }
inline unsigned char* uch(char* text) { return reinterpret_cast<unsigned char*>(text); }
inline const char* pszOrEmpty(const unsigned char* text) { return text != nullptr ? psz(text) : ""; }

// A caller's text cut to Width characters, with room for the blank that the
// line rewrite of older firmware inserts.
template <size_t Width>
struct CCutText {
    char sz[Width + 2];
    explicit CCutText(const unsigned char* text) {
        std::snprintf(sz, sizeof sz, "%.*s", static_cast<int>(Width), pszOrEmpty(text));
    }
};

// A piece of a text: at most width characters from a place on (counting from
// 0; nothing past the text's end), cut to the output.
template <size_t N>
void vCopyPiece(char (&out)[N], const unsigned char* text, size_t at, size_t width) {
    const char* t = psz(text);
    const size_t length = strnlen(t, at);
    std::snprintf(out, N, "%.*s", static_cast<int>(width), t + (length < at ? length : at));
}

// Host text (Latin-1) to the printer's code page, in place.
void vToPrinterCode(CZavroInterface& zavro, char* text);

// Older firmware breaks long lines in the wrong place by itself; where the
// build needs it, the lines (in buffers of size bytes) get the rewrite that
// keeps them whole. 1 when the build cannot be read.
int dwFitLinesToFirmware(CZavroInterface& zavro, char* const* lines, size_t count, size_t size);

// Cuts a text into lines of at most width characters and hands each to
// emit(line), which returns false to stop. A CR or LF ends a line (possibly
// empty), and the break takes a CR or LF right after it along (CR LF, LF CR,
// CR CR and LF LF are one break each); a line that reaches width characters
// ends there, and a break right after it is skipped the same way. A rest
// without a break ends the last line. The line buffer holds width + 1 bytes.
// False when emit stopped the walk.
template <typename Emit>
bool bSplitLines(const char* text, size_t width, char* line, Emit emit) {
    auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
    auto skipBreak = [&](size_t at) { return at + (isBreak(text[at + 1]) ? 2 : 1); };
    size_t used = 0;
    for (size_t i = 0; text[i] != '\0';) {
        const bool broken = isBreak(text[i]);
        if (!broken) line[used++] = text[i++];
        if (!broken && used < width) continue;
        line[used] = '\0';
        used = 0;
        if (!emit(line)) return false;
        if (isBreak(text[i])) i = skipBreak(i);
    }
    if (used == 0) return true;
    line[used] = '\0';
    return emit(line);
}

// ---- Numbers ----

// Amounts go to the printer with two decimals, and so do percentages given
// with a fixed count of decimals.
constexpr int MONEY_DECIMALS = 2;
constexpr int PERCENT_DECIMALS = 2;

// The length of a number without its leading zeros (the last character
// always counts).
size_t uSignificantLength(const char* number);

// A quantity, price or amount as the printer takes it: the digits 0 to 9
// and nothing else (no sign, blank or separator, which the printer would
// read as another number). An empty or null text holds no other character
// and passes: the argument rules decide whether it may be empty.
bool bIsDigitText(const unsigned char* number);

// A rescaled number and its terminator.
constexpr size_t NUMBER_TEXT_SIZE = 32;
using NumberText = char[NUMBER_TEXT_SIZE];

// A caller's amount, quantity or price (decimal digits) brought from its
// decimal places to the printer's: zeros appended, or digits cut from the end
// (no rounding). With dropLeadingZeros the printer gets it without its
// leading zeros. False when it holds anything but digits, when it is
// longer than limit without its leading zeros, or when the rescaled number
// does not fit: a number is refused rather than sent as another one.
bool bRescale(const unsigned char* number, int from, int to, size_t limit, bool dropLeadingZeros, NumberText& out);
// The same for an amount whose only bound is the rescaled text.
bool bRescale(const unsigned char* number, int from, int to, NumberText& out);

// The refusal of a number that does not fit its field, or that holds
// anything but digits: return code 528 ("Campo com tamanho invalido"), the
// other words 0; result 1.
int dwRefuseFieldSize(CZavroInterface& zavro);

// A date DDMMYYYY as YYYYMMDD, and back; a shorter text gives what it holds.
using DateText = char[9];
void vDateYearFirst(DateText& out, const char* dayFirst);
void vDateDayFirst(DateText& out, const char* yearFirst);

// A decimal number given as text (null reads as 0).
int iNumberOf(const unsigned char* text);
int iNumberOf(const char* text);
long long llAmountOf(const char* text);

// The subtotal query of a document (13 digits into out): "0" and 1 when the
// printer does not give it.
int dwSubtotalQuery(CZavroInterface& zavro, STZAVROCOMMAND command, unsigned char* out);

// ---- Tables ----

// The first entry of a table text of fixed-width entries that accept takes;
// the text ends at its terminator or at an empty entry.
template <typename Accept>
const char* pszFindEntry(const char* table, size_t size, size_t width, Accept accept) {
    const size_t length = strnlen(table, size);
    for (size_t at = 0; at + width <= length; at += width)
        if (accept(table + at)) return table + at;
    return nullptr;
}

// The entry whose index (its first two characters) is the number as two
// digits; null when there is none or the number has more digits.
const char* pszEntryOfIndex(const char* table, size_t size, size_t width, int index);

// The payment table as its cache holds it.
constexpr size_t PAYMENT_TABLE_TEXT_SIZE = sizeof(CZavroInterface::szPaymentTable);
constexpr size_t PAYMENT_CODE_CHARS = 2;
using PaymentCode = char[PAYMENT_CODE_CHARS + 1];
using PaymentName = char[PAYMENT_NAME_CHARS + 1];

// The code a payment sends: one or two digits as given, or the code of the
// entry whose name matches in any letter case ("21" when none does). 1 when
// the payment table cannot be read.
int dwPaymentCodeToSend(CZavroInterface& zavro, const unsigned char* means, PaymentCode& code);
// The 15-character name of the payment means with that code; false when the
// table cannot be read or has no such entry (name then holds blanks).
bool bPaymentName(CZavroInterface& zavro, const char* code, PaymentName& name);

// ---- Printer state ----

// Document types of the last-document query (its first two characters).
constexpr char TYPE_FISCAL_COUPON[] = "01";
constexpr char TYPE_RECEIPT[] = "24";
constexpr char TYPE_SLIP[] = "27";
constexpr char TYPE_SLIP_COPY[] = "28";
constexpr char TYPE_MANAGERIAL_REPORT[] = "29";
bool bIsDocumentType(const unsigned char* lastDocument, const char* type);

// The counters the documents are recorded with.
struct STCOUNTERS {
    int iCOO = 0;  // document counter
    int iGNF = 0;  // non-fiscal document counter
    int iCDC = 0;  // credit/debit slip counter
    int iGRG = 0;  // managerial report counter
    int iCCF = 0;  // fiscal coupon counter
};
bool bReadCounters(CZavroInterface& zavro, STCOUNTERS& counters);
// Counter n (numbered from 1) of the counters text, fourteen of 6 digits; 0
// when the text does not hold it.
int iCounterAt(const char* counters, int number);

// Low four bits of the fiscal status word of an answer: the kind of
// document open.
constexpr int KIND_NONE = 0;
constexpr int KIND_FISCAL_COUPON = 1;
constexpr int KIND_NON_FISCAL = 8;
int iDocumentKind(const STCOMMAND_REPLY& reply);

// The printer's decimal places (6/9) read into the object: a transport
// failure is recorded and gives 1, the printer's return code is not looked
// at, and places the answer does not carry stay known.
int dwRefreshDecimalPlaces(CZavroInterface& zavro);

// The day journal's rounding mark of an item: 'A' the printer rounds, 'T' it
// truncates.
constexpr char ROUNDING_ROUND = 'A';
constexpr char ROUNDING_TRUNCATE = 'T';
// The mark of the printer's own setting: 'A' when it reads "S", else 'T'.
char chPrinterRounding(CZavroInterface& zavro);

// Runs a command whose input is not the common text block and records its
// outcome; 1 when the transport or the return code failed.
int dwRunCommand(CZavroInterface& zavro, STZAVROCOMMAND command, void* input, void* reply, size_t replySize);

// ---- Discounts and increases ----

// Options of a discount or increase command by what it adjusts.
struct STADJUSTMENTOPTIONS {
    int iDiscountPercent;
    int iDiscountValue;
    int iIncreasePercent;
    int iIncreaseValue;
};
constexpr STADJUSTMENTOPTIONS LAST_ITEM_OPTIONS = {1, 5, 2, 6};
constexpr STADJUSTMENTOPTIONS ITEM_OPTIONS = {1, 3, 2, 4};
constexpr STADJUSTMENTOPTIONS SUBTOTAL_OPTIONS = {3, 7, 4, 8};
int iAdjustmentOption(const STADJUSTMENTOPTIONS& options, bool discount, bool percent);

// A discount or increase, its arguments checked by the caller, on the last
// item (item null: the value rescaled from its decimals) or on the given one
// (a percentage always with two decimals; the command sends the item number
// first); mirrored into the day journal.
int dwAdjustItem(CZavroInterface& zavro, STZAVROCOMMAND command, const unsigned char* item,
                 const unsigned char* value, int decimals, bool discount, bool percent);

// ---- Payments ----

// The two lines printed with a payment, cut to PAYMENT_LINE_CHARS.
struct STPAYMENTLINES {
    CCutText<PAYMENT_LINE_CHARS> first;
    CCutText<PAYMENT_LINE_CHARS> second;
    STPAYMENTLINES(const unsigned char* line1, const unsigned char* line2) : first(line1), second(line2) {}
};
// Rewrites the lines for older firmware and converts them to the printer's
// code page; 1 when the build cannot be read.
int dwPreparePaymentLines(CZavroInterface& zavro, STPAYMENTLINES& lines);
// The payment in the day journal under the name of its means (blanks for a
// means the table lacks, so that the payment is not lost from the journal).
void vMirrorPayment(CZavroInterface& zavro, C_COTEPE_MFD_IND& journal, const char* code, long long amount);

// ---- Voids ----

// Options of the void command, the same for the fiscal coupon and the
// non-fiscal documents, and the field of the document and subtotal voids.
enum : int {
    VOID_ITEM_DISCOUNT = 1,
    VOID_ITEM_INCREASE = 2,
    VOID_SUBTOTAL_DISCOUNT = 3,
    VOID_SUBTOTAL_INCREASE = 4,
    VOID_ITEM = 5,
    VOID_DOCUMENT = 6,
};
constexpr char VOID_DOCUMENT_FIELD[] = "01";

// Removes the discount or increase of an item (the last one when item is
// null or empty) with the void command, and from the day journal.
int dwVoidItemAdjustment(CZavroInterface& zavro, STZAVROCOMMAND voidCommand, const unsigned char* item,
                         bool discount);

// Return codes of the void of the last document: the library finds nothing
// it may void; the printer wants a credit/debit slip voided first.
constexpr int RETURN_CODE_NOT_VOIDABLE = 2578;
constexpr int RETURN_CODE_SLIP_PENDING = 2581;
// The void of the last document voids pending credit/debit slips first, at
// most this many.
constexpr int MAX_PENDING_SLIP_VOIDS = 10;

// Sends the void of the whole document (option 6, field "01") and records
// it. While the printer answers that a credit/debit slip must be voided
// first, voids the slip whose COO is the document number, closes it, counts
// the number down and voids again. 1, with the last answer in the status
// record, on any other refusal, after MAX_PENDING_SLIP_VOIDS slips, when the
// number would fall below 1, or when a slip cannot be closed.
int dwVoidPastPendingSlips(CZavroInterface& zavro, STZAVROCOMMAND voidCommand, int& document);

// ---- Day journal ----

// Keeps the status record as the operation left it while the day journal is
// brought up to date: the queries of the mirroring are the library's own
// business, not the outcome the caller asked for.
class CStatusKeeper {
public:
    explicit CStatusKeeper(CZavroInterface& zavro);
    ~CStatusKeeper();
    CStatusKeeper(const CStatusKeeper&) = delete;
    CStatusKeeper& operator=(const CStatusKeeper&) = delete;

private:
    CZavroInterface& rZavro;
    int iValidation;
    int iTransport;
    int iPrinter;
    int iFiscal;
    int iReturn;
};

// Runs a mirroring step while an automatic file mode is on.
template <typename Step>
void vMirror(CZavroInterface& zavro, Step step) {
    if (!zavro.bAutoFileMode()) return;
    CStatusKeeper keep(zavro);
    step(zavro.clsDayJournal);
}

// What the printer did not tell cannot be checked: an impossible COO makes
// the journal's own counter check fail, so that the day's files are not made
// from a journal that misses it.
void vMarkJournalIncomplete(C_COTEPE_MFD_IND& journal);

// A printed report in the day journal (while an automatic file mode is on):
// a document of its kind ("LX" the X report, "MF" the fiscal-memory reading)
// with the current COO and the last document's date and time.
void vSaveReport(CZavroInterface& zavro, const char* kind);

// Values of the day journal for a removed adjustment.
constexpr long long CANCEL_ADJUSTMENT = -1;
constexpr char CANCEL_KIND = 'x';

void vMirrorSubtotalAdjustment(C_COTEPE_MFD_IND& journal, long long value, bool discount, char kind);

}  // namespace fiscalsteps
