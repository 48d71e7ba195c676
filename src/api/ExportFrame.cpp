/*
 * Holds the helpers behind the exports. Caller texts are copied up to a width. A call logs an HLI
 * name line and often an input line, runs one operation of clsZavroInterface in a frame, logs an
 * HLO result line and ends in iEndCall, which hands the result to vCheckLog. Every log line passes
 * through the one shared buffer szLogMessage before clsLog takes it. Flags are read byte by byte,
 * so any nonzero caller value shows as T.
 */
#include "api/ExportFrame.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace zavroapi {

// strnlen stops at width, so with width 9 the text "123456789012" is kept as "123456789", and a
// caller text with no terminator is never read past width.
CCallerText::CCallerText(const char* text, size_t width) : bGiven(text != nullptr), uWidth(width) {
    if (bGiven) sCopy.assign(text, strnlen(text, width));
}

char* CCallerText::psz() { return bGiven ? &sCopy[0] : nullptr; }

void vGiveBack(char* caller, CCallerText& copy, const std::string& given) {
    // Writes back only when the operation changed the copy, terminator included.
    if (caller == nullptr || given == copy.psz()) return;
    std::memcpy(caller, copy.psz(), std::strlen(copy.psz()) + 1);
}

void vLogName(const char* name) { vLogLine("HLI %s", name); }

void vLogLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // A line longer than the buffer is cut.
    std::vsnprintf(szLogMessage, sizeof szLogMessage, format, args);
    va_end(args);
    clsLog.LogLine(szLogMessage, chLoggerAction);
}

const char* pszShown(const char* text) { return text != nullptr ? text : ""; }

const char* pszShown(const unsigned char* text) { return pszShown(reinterpret_cast<const char*>(text)); }

// Read as a byte: a caller's bool may hold any value.
int iFlagByte(const bool& value) {
    unsigned char byte = 0;
    std::memcpy(&byte, &value, 1);
    return byte;
}

bool bFlag(const bool& value) { return iFlagByte(value) != 0; }

const char* pszFlag(const bool& value) { return bFlag(value) ? "T" : "F"; }

const char* pszFlagOutput(const bool* out) { return out != nullptr ? pszFlag(*out) : ""; }

// Only the first character is cleared, which makes each output an empty text.
void vClearOutputs(std::initializer_list<char*> outputs) {
    for (char* out : outputs)
        if (out != nullptr) out[0] = '\0';
}

int iEndCall(int result) {
    clsZavroInterface.vCheckLog(result);
    return result;
}

void vLogResult(int result) { vLogLine("HLO {\"%d\"}", result); }

// The places are read into a scratch buffer and then dropped; only a zero result counts.
bool bReadDecimalPlaces() {
    unsigned char scratch[DECIMAL_PLACES_SIZE];
    return clsZavroInterface.dwGetDecimalPlacesFromMem(scratch) == 0;
}

bool bReadBuild() { return clsZavroInterface.dwCheckBuild() == 0; }

// Clears the output before the call, so a failed call logs an empty text.
int iTextQueryExport(const char* name, char* out, TextQuery operation, bool (*read)(), EarlyEnd early) {
    vClearOutputs({out});
    vLogName(name);
    const STFRAMED call = stFramed(Frame::Full, read, early, [&] { return (clsZavroInterface.*operation)(uchOf(out)); });
    return iEndExport(call, [out](int result) { vLogLine("HLO {\"%d\", \"%s\"}", result, pszShown(out)); });
}

// Leaves the caller's output as it is and logs at most width characters of it.
int iKeptTextQueryExport(const char* name, char* out, TextQuery operation, int width, Frame frame) {
    vLogName(name);
    const int result = iFramed([&] { return (clsZavroInterface.*operation)(uchOf(out)); }, frame);
    vLogLine("HLO {\"%d\", \"%.*s\"}", result, width, pszShown(out));
    return iEndCall(result);
}

int iFlagQueryExport(const char* name, bool* out, FlagQuery operation) {
    vLogName(name);
    const int result =
        iFramed([&] { return iWithOutputs({out}, [&] { return (clsZavroInterface.*operation)(out); }); });
    vLogLine("HLO {\"%d\", \"%s\"}", result, pszFlagOutput(out));
    return iEndCall(result);
}

int iPortExport(const char* name, int (CZavroInterface::*operation)()) {
    vLogName(name);
    return iSimpleExport([operation] { return (clsZavroInterface.*operation)(); }, Frame::None);
}

int iTextArgumentExport(const char* name, char* text, size_t width, TextOperation operation) {
    CCallerText value(text, width);
    vLogName(name);
    vLogLine("HLI {\"%.*s\"}", ZAVRO_TEXT(value));
    return iSimpleExport([&] { return (clsZavroInterface.*operation)(value.uch()); });
}

// The frame is passed through, so the caller chooses it.
int iNumberArgumentExport(const char* name, int value, NumberOperation operation, Frame frame) {
    vLogName(name);
    vLogLine("HLI {\"%d\"}", value);
    return iSimpleExport([&] { return (clsZavroInterface.*operation)(value); }, frame);
}

}  // namespace zavroapi
