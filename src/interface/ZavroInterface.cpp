/*
 * Builds the library's single interface object and gives it a five-word status record, end-of-call
 * log handling, code-page switching and the query pattern that the printer operations share. An
 * operation first checks its arguments with dwCheckArguments or dwCheckOutputs. It then calls
 * iExchange, which clears the reply and passes the command, the input and the reply to
 * clsSelector. dwRecordOutcome then copies the status words at the head of the reply into the
 * record. vCheckLog ends each call: it keeps or drops the call's temporary log lines and, once the
 * firmware version is known, writes the banner.
 */
#include "interface/ZavroInterface.h"

#include <clocale>
#include <cstdio>
#include <cstring>

// The globals of this part of the library, built at load in this order.
Logger clsLog;
char szLogMessage[LOG_MESSAGE_SIZE];
char chLoggerAction = 0;
CZavroInterface clsZavroInterface;
CotepeBreaker clsCotepeBreaker;

namespace {

// Log level at which a call's lines wait in the temporary file.
constexpr char LOG_TEMPORARY = 2;
// The firmware banner: a rule of 50 hyphens around "SB" and the version,
// padded with blanks to the rule's width.
constexpr char BANNER_RULE[] = "--------------------------------------------------";
// The size of the literal counts its terminator, so the width is 51 - 1 = 50.
constexpr int BANNER_WIDTH = sizeof BANNER_RULE - 1;

template <size_t N>
void vMarkUnread(char (&cache)[N]) {
    // Only the first byte changes; a '#' there makes the next query ask the printer instead of
    // using the cache.
    cache[0] = CACHE_UNREAD;
}

// The three words every reply block begins with.
STCOMMAND_REPLY stStatusOf(const void* reply) {
    STCOMMAND_REPLY words;
    // Copying avoids reading the untyped reply through a cast. It reads sizeof(STCOMMAND_REPLY)
    // bytes, so the reply must begin with the three status words.
    std::memcpy(&words, reply, sizeof words);
    return words;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

CZavroInterface::CZavroInterface()
    : iDecimalsOption(0), stDecimals(), bApplicationMessages(false), szApplicationMessage1(),
      szApplicationMessage2(), iCommError(0), iValidationError(0), iFiscalStatus(0), iPrinterStatus(0),
      iReturnCode(0), szVatTable(), szPaymentTable(), szNonFiscalTable(), bPerCallPort(false), sSavedPort(0),
      iSavedSpeed(0), szSBVersion(), szSBDate(), szSBTime(), bPathsPending(true), stSaleMessageBarcodes(),
      szFirmwareVersion(), bFirmwareBanner(true), szModel(), bItemInfoChecked(false), szBuildText(),
      bDSKey(false), iBoardType(0), bFirstCall(true), iCRZCeiling(0), iBlankLineCount(0),
      bDecimalsKnown(false), bEAD(true), bAgentMode(false), bLMFFirmwareBug(false), iSerialPort(0),
      iNonFiscalSubtotal(0), szPrinterFolder(), iFirmwareBuild(-1), stSintegraData(),
      bCupomManiaMessage(false), stPAFECFData(), bCAT52Auto(false), bPAFECFAuto(false), bSintegraAuto(false),
      bRJSSER16Auto(false) {
    // Numbers and texts go to and come from the printer in the "C" locale.
    std::setlocale(LC_ALL, "C");
    // The selector keeps a pointer to this member, so it reads the current value of the flag on
    // every command.
    clsSelector.vSetLMFFirmwareBug(&bLMFFirmwareBug);
    clsSpreadDownload.vGetZavroPointer(this);
    // Starts in the host-to-printer direction; vConvertFromPrinter flips it for one string and
    // flips it back.
    clsConversion.vSetTables(CCodeConversion::CODE_HOST, CCodeConversion::CODE_PRINTER);

    // Every cache starts unread, so the first query of each one goes to the printer; vCheckLog
    // waits on szFirmwareVersion.
    vMarkUnread(szVatTable);
    vMarkUnread(szPaymentTable);
    vMarkUnread(szNonFiscalTable);
    vMarkUnread(szPrinterFolder);
    vMarkUnread(szSBVersion);
    vMarkUnread(szSBDate);
    vMarkUnread(szSBTime);
    vMarkUnread(szFirmwareVersion);
    vMarkUnread(szModel);
    vMarkUnread(szBuildText);
    // Defaults of 3 quantity and 2 price decimals, used until the printer's own places are read.
    std::snprintf(stDecimals.szQuantityDecimals, sizeof stDecimals.szQuantityDecimals, "3");
    std::snprintf(stDecimals.szPriceDecimals, sizeof stDecimals.szPriceDecimals, "2");

    // The automatic file modes start false in the initialiser list; these checks run afterwards
    // and may change them.
    dwZavroCheckCAT52();
    dwZavroCheckRJSSER16();
    dwZavroCheckPAFECF();
    dwZavroCheckSintegra();
}

// ---------------------------------------------------------------------------
// Status record

void CZavroInterface::vSetInternalState(int validation, int transport, int printerStatus, int fiscalStatus,
                                        int returnCode) {
    iValidationError = validation;
    // The validation word is set first and the return code last; the three-word overload between
    // them leaves both alone.
    vSetInternalState(transport, printerStatus, fiscalStatus);
    iReturnCode = returnCode;
}

void CZavroInterface::vSetInternalState(int transport, int printerStatus, int fiscalStatus, int returnCode) {
    vSetInternalState(0, transport, printerStatus, fiscalStatus, returnCode);
}

void CZavroInterface::vSetInternalState(int transport, int printerStatus, int fiscalStatus) {
    iCommError = transport;
    iPrinterStatus = printerStatus;
    iFiscalStatus = fiscalStatus;
}

void CZavroInterface::vSetInternalState(int returnCode) { iReturnCode = returnCode; }

void CZavroInterface::vFormatStatusRecord(char* out, size_t size) const {
    // Each word keeps to its four digits, so the text never outgrows its 20 characters.
    auto word = [](int value) { return static_cast<unsigned>(value) & 0xFFFFu; };
    // Five words of four digits give 20 characters, so size must be at least 21. Example:
    // validation 0x0703 and all other words 0 give "07030000000000000000"; a word of -1 prints as
    // "ffff".
    std::snprintf(out, size, "%04x%04x%04x%04x%04x", word(iValidationError), word(iCommError),
                  word(iPrinterStatus), word(iFiscalStatus), word(iReturnCode));
}

// ---------------------------------------------------------------------------
// End of a call

void CZavroInterface::vCheckLog(int result) {
    // At level 2 the call's lines wait in the temporary file until the result decides whether they
    // are kept.
    if (chLoggerAction == LOG_TEMPORARY) {
        // The lines of a failing call stay; those of a successful one go.
        if (result != 0)
            clsLog.LogTemp();
        else
            clsLog.FlushTemp();
    }
    // The banner is written once, and only after the firmware version has been read; until then
    // each call tries again.
    if (!bFirmwareBanner || szFirmwareVersion[0] == CACHE_UNREAD) return;

    bFirmwareBanner = false;
    char version[BANNER_WIDTH + 1];
    // "SB " plus exactly eight version characters (%8.8s pads or cuts) makes 11, and 39 blanks
    // bring the line to 50.
    std::snprintf(version, sizeof version, "SB %8.8s%*s", szFirmwareVersion, BANNER_WIDTH - 11, "");
    clsLog.LogLine(BANNER_RULE, chLoggerAction);
    clsLog.LogLine(version, chLoggerAction);
    clsLog.LogLine(BANNER_RULE, chLoggerAction);
    // The banner lines are kept even when a successful call has just dropped its own lines.
    if (chLoggerAction == LOG_TEMPORARY) clsLog.LogTemp();
}

// ---------------------------------------------------------------------------
// Code pages

void CZavroInterface::vSetTables(int source, int target) {
    clsConversion.vSetTables(static_cast<short>(source), static_cast<short>(target));
}

void CZavroInterface::vSwitchTables() { clsConversion.vSwitchTable(); }

void CZavroInterface::vConvertFromPrinter(char* text) {
    // The direction in force before the call is restored, so later host-to-printer conversions are
    // unaffected.
    vSwitchTables();
    clsConversion.vConvertString(reinterpret_cast<unsigned char*>(text));
    vSwitchTables();
}

// ---------------------------------------------------------------------------
// The query pattern

int CZavroInterface::dwCheckArguments(std::initializer_list<STARGUMENTCHECK> checks) {
    clsValidator.vPurge();
    for (const STARGUMENTCHECK& check : checks) {
        // The arguments after a failing one are left as the caller gave them.
        if (clsValidator.iValidateField(check.iField, static_cast<unsigned char*>(check.pValue), CONVENTION_ZAVRO,
                                        check.iRule, 0) != 0) {
            // The validator's error becomes the validation word, and the other four words are
            // zeroed.
            vSetInternalState(clsValidator.iGetError(), 0, 0, 0, 0);
            return 1;
        }
    }
    return 0;
}

int CZavroInterface::dwCheckOutputs(std::initializer_list<void*> outputs) {
    // A missing output is reported by the validator's own rule.
    int field = 1;
    for (void* output : outputs) {
        // Example: for outputs {a, nullptr}, field 2 is checked with RULE_PRESENT, and the
        // validator's error for argument 2 goes into the record.
        if (output == nullptr) return dwCheckArguments({{field, output, RULE_PRESENT}});
        ++field;
    }
    clsValidator.vPurge();
    return 0;
}

int CZavroInterface::iExchange(STZAVROCOMMAND command, STCOMMAND_INPUT& input, void* reply, size_t replySize) {
    // Clearing the reply means that fields the printer does not fill, and the status words after a
    // failed transport, read as 0.
    std::memset(reply, 0, replySize);
    clsSelector.iAddCommandType(command.iType);
    clsSelector.iAddCommandDescription(command.iDescription);
    clsSelector.iAddInputData(&input);
    clsSelector.iAddOutputData(reply);
    return clsSelector.iStartProcess();
}

int CZavroInterface::iExchange(STZAVROCOMMAND command, void* reply, size_t replySize, int option,
                               const char* text) {
    // Zeroed input: only the option and the first text are set, and the text may be null.
    STCOMMAND_INPUT input = {};
    input.iOption = option;
    input.pszText[0] = text;
    return iExchange(command, input, reply, replySize);
}

int CZavroInterface::dwRecordOutcome(int transport, const void* reply) {
    const STCOMMAND_REPLY words = stStatusOf(reply);
    vSetInternalState(transport, words.usPrinterStatus, words.usFiscalStatus, words.usReturnCode);
    // Only the transport code and the return code decide the result. Example: transport 0 with
    // return code 0 gives 0 whatever the status words hold, and transport 5 gives 1.
    return transport != 0 || words.usReturnCode != 0 ? 1 : 0;
}

int CZavroInterface::dwRunQuery(STZAVROCOMMAND command, STCOMMAND_INPUT& input, void* reply, size_t replySize) {
    return dwRecordOutcome(iExchange(command, input, reply, replySize), reply);
}

int CZavroInterface::dwRunQuery(STZAVROCOMMAND command, void* reply, size_t replySize, int option,
                                const char* text) {
    return dwRecordOutcome(iExchange(command, reply, replySize, option, text), reply);
}
