#include "interface/FiscalDocumentSteps.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "interface/ReplyNumbers.h"
#include "link/utils.h"

namespace fiscalsteps {

namespace {

constexpr int RETURN_CODE_FIELD_SIZE = 528;

// Payment means named by their code: one or two digits.
constexpr size_t PAYMENT_CODE_MAX_DIGITS = 2;
constexpr size_t PAYMENT_ENTRY_CHARS = 44;
constexpr char UNKNOWN_PAYMENT_CODE[] = "21";

// The counters text: fourteen counters of six digits, numbered from 1.
constexpr size_t COUNTER_DIGITS = 6;
enum : int { COUNTER_COO = 1, COUNTER_GNF = 4, COUNTER_CDC = 5, COUNTER_GRG = 7, COUNTER_CCF = 8 };

const char* pszOrEmpty(const unsigned char* text) { return text != nullptr ? reinterpret_cast<const char*>(text) : ""; }

// The length of a number without its leading zeros (the last character
// always counts).
size_t uSignificantLength(const char* number, size_t length) {
    size_t skip = 0;
    while (skip + 1 < length && number[skip] == '0') ++skip;
    return length - skip;
}

bool bIsPaymentCode(const char* means) {
    const size_t length = strnlen(means, PAYMENT_CODE_MAX_DIGITS + 1);
    if (length == 0 || length > PAYMENT_CODE_MAX_DIGITS) return false;
    for (size_t i = 0; i < length; ++i)
        if (!bIsAsciiDigit(static_cast<unsigned char>(means[i]))) return false;
    return true;
}

int iCounterAt(const char* text, int number) {
    const size_t at = static_cast<size_t>(number - 1) * COUNTER_DIGITS;
    if (strnlen(text, at + COUNTER_DIGITS) < at + COUNTER_DIGITS) return 0;
    char digits[COUNTER_DIGITS + 1];
    std::snprintf(digits, sizeof digits, "%.6s", text + at);
    return iReplyNumber32(digits);
}

}  // namespace

// ---- Numbers ----

bool bRescale(const unsigned char* number, int from, int to, size_t limit, bool dropLeadingZeros, NumberText& out) {
    const char* text = pszOrEmpty(number);
    const size_t length = std::strlen(text);
    const size_t significant = uSignificantLength(text, length);
    if (significant > limit) return false;
    const char* kept = dropLeadingZeros ? text + (length - significant) : text;
    if (std::strlen(kept) >= NUMBER_TEXT_SIZE) return false;
    return iConvertDecimalPlaces(reinterpret_cast<const unsigned char*>(kept), reinterpret_cast<unsigned char*>(out),
                                 static_cast<int>(sizeof out), from, to) == 0;
}

bool bRescale(const unsigned char* number, int from, int to, NumberText& out) {
    return bRescale(number, from, to, NUMBER_TEXT_SIZE - 1, false, out);
}

int dwRefuseFieldSize(CZavroInterface& zavro) {
    zavro.vSetInternalState(0, 0, 0, 0, RETURN_CODE_FIELD_SIZE);
    return 1;
}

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

int iNumberOf(const unsigned char* text) { return iReplyNumber32(pszOrEmpty(text)); }

int iNumberOf(const char* text) { return iReplyNumber32(text != nullptr ? text : ""); }

long long llAmountOf(const char* text) { return llReplyNumber64(text != nullptr ? text : ""); }

// ---- Payment means ----

int dwPaymentCodeToSend(CZavroInterface& zavro, const unsigned char* means, PaymentCode& code) {
    const char* text = pszOrEmpty(means);
    if (bIsPaymentCode(text)) {
        std::snprintf(code, sizeof code, "%s", text);
        return 0;
    }
    std::snprintf(code, sizeof code, "%s", UNKNOWN_PAYMENT_CODE);
    char table[PAYMENT_TABLE_TEXT_SIZE];
    if (zavro.dwGetPaymentTableFromMem(reinterpret_cast<unsigned char*>(table)) != 0) return 1;
    PaymentName name;
    std::snprintf(name, sizeof name, "%-15.15s", text);
    const char* entry = pszFindEntry(table, sizeof table, PAYMENT_ENTRY_CHARS, [&name](const char* e) {
        return strnicmp(e + PAYMENT_CODE_CHARS, name, PAYMENT_NAME_CHARS) == 0;
    });
    if (entry != nullptr) std::snprintf(code, sizeof code, "%.2s", entry);
    return 0;
}

bool bPaymentName(CZavroInterface& zavro, const char* code, PaymentName& name) {
    std::snprintf(name, sizeof name, "%15s", "");
    char table[PAYMENT_TABLE_TEXT_SIZE];
    if (zavro.dwGetPaymentTableFromMem(reinterpret_cast<unsigned char*>(table)) != 0) return false;
    char wanted[16];
    std::snprintf(wanted, sizeof wanted, "%2.2d", iNumberOf(code));
    const char* entry = pszFindEntry(table, sizeof table, PAYMENT_ENTRY_CHARS, [&wanted](const char* e) {
        return std::strlen(wanted) == PAYMENT_CODE_CHARS && std::strncmp(e, wanted, PAYMENT_CODE_CHARS) == 0;
    });
    if (entry == nullptr) return false;
    std::snprintf(name, sizeof name, "%.15s", entry + PAYMENT_CODE_CHARS);
    return true;
}

// ---- Printer state ----

bool bIsDocumentType(const unsigned char* lastDocument, const char* type) {
    return std::strncmp(reinterpret_cast<const char*>(lastDocument), type, 2) == 0;
}

bool bReadCounters(CZavroInterface& zavro, STCOUNTERS& counters) {
    unsigned char text[COUNTERS_SIZE];
    if (zavro.dwGetCounters(text) != 0) return false;
    const char* digits = reinterpret_cast<const char*>(text);
    counters.iCOO = iCounterAt(digits, COUNTER_COO);
    counters.iGNF = iCounterAt(digits, COUNTER_GNF);
    counters.iCDC = iCounterAt(digits, COUNTER_CDC);
    counters.iGRG = iCounterAt(digits, COUNTER_GRG);
    counters.iCCF = iCounterAt(digits, COUNTER_CCF);
    return true;
}

// ---- Day journal ----

CStatusKeeper::CStatusKeeper(CZavroInterface& zavro)
    : rZavro(zavro),
      iValidation(zavro.iValidationError),
      iTransport(zavro.iCommError),
      iPrinter(zavro.iPrinterStatus),
      iFiscal(zavro.iFiscalStatus),
      iReturn(zavro.iReturnCode) {}

CStatusKeeper::~CStatusKeeper() { rZavro.vSetInternalState(iValidation, iTransport, iPrinter, iFiscal, iReturn); }

void vMarkJournalIncomplete(C_COTEPE_MFD_IND& journal) { journal.iCheckCounters(INT_MIN, INT_MIN, 0); }

}  // namespace fiscalsteps
