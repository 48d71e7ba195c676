// Steps the fiscal-coupon and non-fiscal document operations share: the
// rescaling of the caller's numbers, the payment means by code or name, the
// printer's counters, and the mirroring of a step into the day journal.
#pragma once

#include <cstddef>
#include <cstring>

#include "interface/ZavroInterface.h"

namespace fiscalsteps {

// ---- Numbers ----

// Amounts go to the printer with two decimals.
constexpr int MONEY_DECIMALS = 2;

// A rescaled number and its terminator.
constexpr size_t NUMBER_TEXT_SIZE = 32;
using NumberText = char[NUMBER_TEXT_SIZE];

// A caller's amount, quantity or price (decimal digits) brought from its
// decimal places to the printer's: zeros appended, or digits cut from the end
// (no rounding). With dropLeadingZeros the printer gets it without its
// leading zeros. False when it is longer than limit without its leading
// zeros, or when the rescaled number does not fit: a number is refused
// rather than cut into another one.
bool bRescale(const unsigned char* number, int from, int to, size_t limit, bool dropLeadingZeros, NumberText& out);
// The same for an amount whose only bound is the rescaled text.
bool bRescale(const unsigned char* number, int from, int to, NumberText& out);

// The refusal of a number that does not fit its field: return code 528
// ("Campo com tamanho invalido"), the other words 0; result 1.
int dwRefuseFieldSize(CZavroInterface& zavro);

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

// The payment table as its cache holds it.
constexpr size_t PAYMENT_TABLE_TEXT_SIZE = sizeof(CZavroInterface::szPaymentTable);
constexpr size_t PAYMENT_CODE_CHARS = 2;
constexpr size_t PAYMENT_NAME_CHARS = 15;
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

}  // namespace fiscalsteps
