// The frame every exported function runs in, written once for all of them.
//
// A framed export clears its outputs, writes its name line ("HLI " and its
// name) and, when it has inputs, its argument line; then the preparation
// (dwInitialProcess), the operation only when the preparation succeeded and
// the closing status query (dwCloseSerialPortAuto); then its result line,
// vCheckLog with the result, and it returns the result. An export states
// only what is its own: its name, the formats of its two lines, its
// operation, and the steps it leaves out or adds.
//
// Log lines are formatted into szLogMessage, cut to fit; a null text is
// shown as an empty field. No export writes through a null output: the
// operation refuses it with the validation word 256 + the argument's number.
//
// A caller's text need not end within the caller's memory: an export reads
// each text argument only up to its width, once, into a bounded copy that
// its argument line shows and its operation works on.
#pragma once

#include <climits>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "interface/ZavroInterface.h"
#include "zavrofiscal.h"

// The CZAVRO_ alias of an export: the same function under a second name, so
// that it behaves as the export in every respect (log lines included).
#define ZAVRO_ALIAS(aliasName, exportName) \
    extern "C" ZAVRO_API decltype(exportName) aliasName __attribute__((alias(#exportName)))

namespace zavroapi {

// ---- The caller's texts ----

inline unsigned char* uchOf(char* text) { return reinterpret_cast<unsigned char*>(text); }

// The width of a text that its operation does not cut (an amount, an item
// number, a text the printer takes as given).
constexpr size_t UNCUT_TEXT_CHARS = 1024;
// The width of the path of a file the caller names: the longest the system
// takes. The operation refuses a path that reaches it (a longer path cut
// short), never writing elsewhere.
constexpr size_t PATH_TEXT_CHARS = PATH_MAX;

// A caller's text as the export reads it: at most width characters, copied
// with a terminator. The operation gets the copy, so that none of its steps
// (validation, cutting, code-page conversion, the day journal) reads further
// in the caller's memory. A null text stays null.
class CCallerText {
public:
    CCallerText(const char* text, size_t width);
    // The copy for the operation; null for a null text.
    char* psz();
    unsigned char* uch() { return uchOf(psz()); }
    // The copy as a log line shows it; empty for a null text.
    const char* pszShown() const { return sCopy.c_str(); }
    int iWidth() const { return static_cast<int>(uWidth); }

private:
    std::string sCopy;
    bool bGiven;
    size_t uWidth;
};

// The two printf arguments with which "%.*s" shows a caller's text: its
// width and its copy.
#define ZAVRO_TEXT(text) (text).iWidth(), (text).pszShown()

// A date or time is read one character past its longest form (DD/MM/YYYY,
// HH:MM:SS), so that a longer text stays a text of no valid form.
constexpr size_t CLOCK_DATE_CHARS = 11;
constexpr size_t CLOCK_TIME_CHARS = 9;

// The caller's date or time takes the form the operation rewrote its copy
// in, which is never longer than the text it was read from; a copy the
// operation left as it was given (shown as given) is not written back.
void vGiveBack(char* caller, CCallerText& copy, const std::string& given);

// The customer's data of a coupon or a receipt.
struct CCustomerTexts {
    CCallerText id;
    CCallerText name;
    CCallerText address1;
    CCallerText address2;
    CCustomerTexts(const char* customerId, const char* customerName, const char* line1, const char* line2)
        : id(customerId, CUSTOMER_ID_CHARS),
          name(customerName, CUSTOMER_NAME_CHARS),
          address1(line1, ADDRESS1_CHARS),
          address2(line2, ADDRESS2_CHARS) {}
};

// A payment of a coupon or a receipt: the means (a code, or a name of which
// 15 characters count), the amount and the two printed lines.
struct CPaymentTexts {
    CCallerText means;
    CCallerText amount;
    CCallerText line1;
    CCallerText line2;
    CPaymentTexts(const char* payment, const char* value, const char* first, const char* second)
        : means(payment, PAYMENT_NAME_CHARS),
          amount(value, UNCUT_TEXT_CHARS),
          line1(first, PAYMENT_LINE_CHARS),
          line2(second, PAYMENT_LINE_CHARS) {}
};

// ---- Log lines ----

// "HLI " and the export's name.
void vLogName(const char* name);
// One argument or result line.
__attribute__((format(printf, 1, 2))) void vLogLine(const char* format, ...);

// What a line shows for a caller's text: the text, or nothing for null.
const char* pszShown(const char* text);
const char* pszShown(const unsigned char* text);
// A caller's bool as the byte it passed: zero is false, anything else true.
bool bFlag(const bool& value);
// A bool argument: "T" when its byte is not zero, else "F".
const char* pszFlag(const bool& value);
// A bool argument logged with "%d": the byte the caller passed.
int iFlagByte(const bool& value);
// A bool output as the caller's byte holds it: "T", "F", or nothing for null.
const char* pszFlagOutput(const bool* out);

// ---- Outputs ----

// Makes each output that is given an empty string.
void vClearOutputs(std::initializer_list<char*> outputs);

// ---- The one frame and its modes ----

// How much of the frame runs around the operation: all of it; a preparation
// that opens no port and does no first-call work (the closing query still
// runs); or nothing, the operation working on the port as it is.
enum class Frame { Full, NoPort, None };

// Some exports read what their operation needs after the preparation and
// before the operation (the decimal places, the firmware build, the month-end
// rule). When that read fails the operation is skipped and the result is 1;
// the call then ends in one of three ways.
enum class EarlyEnd {
    AsTheFrame,           // the closing query, the result line, vCheckLog
    AfterClosingQuery,    // the closing query alone: no result line, no vCheckLog
    CheckedAndClosed,     // vCheckLog(1), then the closing query: no result line
};

// The reads that come before an operation: true when the read succeeded.
inline bool bNoRead() { return true; }
// Makes the object's decimal places of quantity and price current, which
// the sale and discount operations rescale to.
bool bReadDecimalPlaces();
// The firmware build, when it is not known yet.
bool bReadBuild();

// What the frame came to: the call's result, and whether the call already
// ended (a failed read that ends without a result line).
struct STFRAMED {
    int iResult;
    bool bEnded;
};

// The frame: the preparation (dwInitialProcess), and when it succeeded the
// read, the operation (only after a good read) and the closing query
// (dwCloseSerialPortAuto). The result is the operation's, or the
// preparation's when that failed.
template <typename Read, typename Operation>
STFRAMED stFramed(Frame frame, Read read, EarlyEnd early, Operation operation) {
    if (frame == Frame::None) return {operation(), false};
    const int prepared = clsZavroInterface.dwInitialProcess(frame == Frame::Full);
    if (prepared != 0) return {prepared, false};
    STFRAMED call = {1, false};
    if (read()) {
        call.iResult = operation();
    } else {
        call.bEnded = early != EarlyEnd::AsTheFrame;
        if (early == EarlyEnd::CheckedAndClosed) clsZavroInterface.vCheckLog(1);
    }
    clsZavroInterface.dwCloseSerialPortAuto();
    return call;
}

// The frame without a read before the operation.
template <typename Operation>
int iFramed(Operation operation, Frame frame = Frame::Full) {
    return stFramed(frame, bNoRead, EarlyEnd::AsTheFrame, operation).iResult;
}

// The operation after the outputs' check: a null output is refused with
// validation word 256 + its number in the list (the first is argument 1).
template <typename Operation>
int iWithOutputs(std::initializer_list<void*> outputs, Operation operation) {
    return clsZavroInterface.dwCheckOutputs(outputs) != 0 ? 1 : operation();
}

// The end of a logged call: vCheckLog with the result, which is returned.
int iEndCall(int result);

// The end of a framed call: nothing more when it has ended; else its result
// line (written by resultLine with the result), vCheckLog and the result.
template <typename ResultLine>
int iEndExport(const STFRAMED& call, ResultLine resultLine) {
    if (call.bEnded) return call.iResult;
    resultLine(call.iResult);
    return iEndCall(call.iResult);
}

// The plain result line "HLO {"rc"}".
void vLogResult(int result);

// The framed operation, then the plain result line.
template <typename Operation>
int iSimpleExport(Operation operation, Frame frame = Frame::Full) {
    return iEndExport(stFramed(frame, bNoRead, EarlyEnd::AsTheFrame, operation), vLogResult);
}
// The same with a read before the operation, ending as early says when the
// read fails.
template <typename Read, typename Operation>
int iSimpleExport(Read read, EarlyEnd early, Operation operation) {
    return iEndExport(stFramed(Frame::Full, read, early, operation), vLogResult);
}

// ---- The common shapes ----

using TextQuery = int (CZavroInterface::*)(unsigned char*);
using FlagQuery = int (CZavroInterface::*)(bool*);

// One text output, cleared; full frame, with a read before the operation
// when one is given; "HLO {"rc", "out"}".
int iTextQueryExport(const char* name, char* out, TextQuery operation, bool (*read)() = bNoRead,
                     EarlyEnd early = EarlyEnd::AsTheFrame);
// One text output not cleared, which the result line shows up to its width.
int iKeptTextQueryExport(const char* name, char* out, TextQuery operation, int width, Frame frame = Frame::Full);
// One bool output, not cleared; full frame; the result line shows it as T or F.
int iFlagQueryExport(const char* name, bool* out, FlagQuery operation);
// A port operation run by itself between the name line and "HLO {"rc"}".
int iPortExport(const char* name, int (CZavroInterface::*operation)());

using TextOperation = int (CZavroInterface::*)(unsigned char*);
using NumberOperation = int (CZavroInterface::*)(int);

// One caller's text, read to its width, for the operation; "HLI {"text"}",
// full frame, "HLO {"rc"}".
int iTextArgumentExport(const char* name, char* text, size_t width, TextOperation operation);
// One number for the operation; "HLI {"n"}", the frame as given, "HLO {"rc"}".
int iNumberArgumentExport(const char* name, int value, NumberOperation operation, Frame frame = Frame::Full);

}  // namespace zavroapi
