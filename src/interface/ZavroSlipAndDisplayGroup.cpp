// The slip station (cheque currency names and bank layouts, cheques, the
// endorsement with its wait for the slip, the slip's text line, eject and
// cancel, the MICR line of a cheque), the authentication print and the
// customer display.
//
// Slip commands exist only on the slip-station model: each slip operation
// checks the model first and refuses any other with return code 775, sending
// no slip command. Every outcome is stored in the status record as the
// query pattern does; none of these operations writes the day journal.
//
// The waits for the slip and for the MICR reader query the printer status
// again and again, sleeping between the queries, for at most 10 seconds on
// the monotonic clock.
#include <climits>
#include <cstdio>
#include <cstring>

#include "crypto/clock.h"
#include "interface/ChequeLayoutFile.h"
#include "interface/FirmwareBuilds.h"
#include "interface/FiscalDocumentSteps.h"
#include "interface/ZavroInterface.h"
#include "link/Slip.h"

namespace {

using namespace fiscalsteps;
using namespace zavrocmd;

// ---------------------------------------------------------------------------
// Codes the library puts into the status record itself

constexpr int RETURN_CODE_NO_SLIP_STATION = 775;
constexpr int RETURN_CODE_DOCUMENT_OPEN = 258;
constexpr int RETURN_CODE_NO_CHEQUE_LAYOUT = 12290;
constexpr int VALIDATION_BAD_STATION_MODE = 529;
// The printer's answer while the MICR line is not ready yet.
constexpr int RETURN_CODE_MICR_NOT_READY = 782;

// ---------------------------------------------------------------------------
// The printer

// The model text of the slip-station printers begins with these 8 characters.
constexpr char SLIP_STATION_MODEL[] = "QR-V5100";

// The status text (five words of four hex digits): its 11th character is the
// digit of bits 7 to 4 of the printer status word (above '7' while a slip
// operation is pending), its 16th the low digit of the fiscal status word
// ('0' with no document open).
constexpr size_t PENDING_SLIP_DIGIT = 10;
constexpr char HIGHEST_DIGIT_WITHOUT_BIT_3 = '7';
constexpr size_t DOCUMENT_DIGIT = 15;
constexpr char NO_DOCUMENT_OPEN = '0';

// Bit 7 of the printer status word: the station still waits for the slip.
constexpr uint16_t SLIP_AWAITED = 0x80;
// Bits 6 to 4 of the printer status word read 011 when the MICR reader is ready.
constexpr uint16_t MICR_STATE_BITS = 0x70;
constexpr uint16_t MICR_READY = 0x30;
constexpr long STATUS_WAIT_MS = 10000;
constexpr long STATUS_QUERY_PAUSE_MS = 100;

// ---------------------------------------------------------------------------
// Commands

// Station modes and the options of the eject.
constexpr int STATION_MODE_FIRST = 0;
constexpr int STATION_MODE_LAST = 1;
constexpr int EJECT_NORMAL = 1;
constexpr int EJECT_UPWARD = 0;
constexpr int REPRINT_AUTHENTICATION = 1;
constexpr int LAYOUT_2_OPTION = 1;
// The slip station selected after a refused preparation.
constexpr int PREPARED_STATION_OPTION = 1;
constexpr char PREPARED_STATION_TEXT1[] = "110";
constexpr char PREPARED_STATION_TEXT2[] = "010";
// The MICR reading's start.
constexpr char MICR_START_TEXTS[][2] = {"1", "N", "N"};
// The display's settings take the values 0 to 16.
constexpr int DISPLAY_SETTING_MAX = 16;

// ---------------------------------------------------------------------------
// Texts

// The cheque's text: two lines of 40, the first right-aligned.
constexpr size_t CHEQUE_LINE_CHARS = CHEQUE_TEXT_CHARS / 2;
// The cheque's amount as "%d"; the three decimals of a caller become two.
constexpr size_t AMOUNT_TEXT_SIZE = 12;
constexpr int DECIMALS_CUT_BY_ONE = 3;
constexpr size_t AMOUNT_DIGITS_MAX = 10;
// A number for the display, "%d".
constexpr size_t DISPLAY_NUMBER_SIZE = 12;

// The cheque layout file and the bank under which a layout from it is sent.
constexpr char CHEQUE_LAYOUT_FILE[] = "poscheque.dat";
constexpr char CHEQUE_LAYOUT_BANK[] = "01";
// Layout values 10 to 15 fill the first record, 1 to 9 the second.
constexpr int LAYOUT_1_FIRST_VALUE = 10;
constexpr int LAYOUT_2_FIRST_VALUE = 1;

// The bank code of a layout sent from the file, in writable storage.
struct CLayoutBank {
    char sz[sizeof CHEQUE_LAYOUT_BANK];
    CLayoutBank() { std::memcpy(sz, CHEQUE_LAYOUT_BANK, sizeof sz); }
    unsigned char* uch() { return fiscalsteps::uch(sz); }
};

// A text cut to Width characters and brought to the printer's code page.
template <size_t Width>
struct CPrinterText : CCutText<Width> {
    CPrinterText(CZavroInterface& zavro, const unsigned char* text) : CCutText<Width>(text) {
        vToPrinterCode(zavro, this->sz);
    }
};

// The cheque's amount as the printer takes it: its value, divided by 10 for
// three decimals. False when it holds anything but digits or its value does
// not fit the printer's integer: an amount is refused rather than sent as
// another one.
bool bChequeAmount(const unsigned char* amount, int decimals, char (&out)[AMOUNT_TEXT_SIZE]) {
    if (!bIsDigitText(amount)) return false;
    const char* digits = pszOrEmpty(amount);
    if (uSignificantLength(digits) > AMOUNT_DIGITS_MAX) return false;
    long long value = 0;
    for (const char* c = digits; *c != '\0'; ++c) value = value * 10 + (*c - '0');
    if (value > INT_MAX) return false;
    if (decimals == DECIMALS_CUT_BY_ONE) value /= 10;
    std::snprintf(out, sizeof out, "%d", static_cast<int>(value));
    return true;
}

// The two extra lines of a cheque: the first 40 characters right-aligned in
// 40, then up to 40 more.
struct CChequeLines {
    char szFirst[CHEQUE_LINE_CHARS + 1];
    char szSecond[CHEQUE_LINE_CHARS + 1];
    CChequeLines(CZavroInterface& zavro, const unsigned char* text) {
        const char* all = pszOrEmpty(text);
        std::snprintf(szFirst, sizeof szFirst, "%*.*s", static_cast<int>(CHEQUE_LINE_CHARS),
                      static_cast<int>(CHEQUE_LINE_CHARS), all);
        const bool longer = strnlen(all, CHEQUE_LINE_CHARS + 1) > CHEQUE_LINE_CHARS;
        std::snprintf(szSecond, sizeof szSecond, "%.*s", static_cast<int>(CHEQUE_LINE_CHARS),
                      longer ? all + CHEQUE_LINE_CHARS : "");
        vToPrinterCode(zavro, szFirst);
        vToPrinterCode(zavro, szSecond);
    }
};

// Runs a command with its texts and stores its outcome.
int dwSend(CZavroInterface& zavro, STZAVROCOMMAND command, STCOMMAND_INPUT input) {
    STCOMMAND_REPLY reply;
    return zavro.dwRunQuery(command, input, &reply, sizeof reply);
}

// The status text read; a slip operation still pending is cancelled first.
int dwCancelPendingSlip(CZavroInterface& zavro, unsigned char (&status)[STATUS_TEXT_SIZE]) {
    if (zavro.dwGetPrinterStatus(status) != 0) return 1;
    return status[PENDING_SLIP_DIGIT] > HIGHEST_DIGIT_WITHOUT_BIT_3 ? zavro.dwCheckCancel() : 0;
}

// The outcome of a wait on the printer status word.
enum class StatusWait { Ready, Failed, TimedOut };

// Queries the status (outcome stored) until ready(printer status word),
// sleeping between the queries, for at most STATUS_WAIT_MS. A failed
// exchange ends the wait, and so does a refusal when refusalFails.
template <typename Ready>
StatusWait eWaitForStatus(CZavroInterface& zavro, bool refusalFails, Ready ready) {
    StatusWait outcome = StatusWait::TimedOut;
    CLK_Retry_For(STATUS_WAIT_MS, STATUS_QUERY_PAUSE_MS, [&] {
        STCOMMAND_REPLY reply;
        const int transport = zavro.iExchange(PRINTER_STATUS, reply);
        const int failed = zavro.dwRecordOutcome(transport, &reply);
        if (transport != 0 || (refusalFails && failed != 0)) {
            outcome = StatusWait::Failed;
            return true;
        }
        if (!ready(reply.usPrinterStatus)) return false;
        outcome = StatusWait::Ready;
        return true;
    });
    return outcome;
}

// A layout record of a bank's cheque: the model checked, the bank (argument
// 1) not empty and each value under its rule, a pending slip operation
// cancelled, then the bank and the values sent as given.
template <size_t N>
int dwSendLayoutRecord(CZavroInterface& zavro, STZAVROCOMMAND command, int option, int valueRule,
                       unsigned char* const (&texts)[N]) {
    static_assert(N <= STCOMMAND_MAX_TEXTS, "one input text per argument");
    if (zavro.dwIsSLIPCommandsAlloweded() != 0) return 1;
    STCOMMAND_INPUT input = {option, {}};
    for (size_t i = 0; i < N; ++i) {
        const int argument = static_cast<int>(i) + 1;
        if (zavro.dwCheckArguments({{argument, texts[i], i == 0 ? RULE_NOT_EMPTY : valueRule}}) != 0) return 1;
        input.pszText[i] = psz(texts[i]);
    }
    unsigned char status[STATUS_TEXT_SIZE];
    if (dwCancelPendingSlip(zavro, status) != 0) return 1;
    return dwSend(zavro, command, input);
}

// The refusal of a cheque layout: return code 12290, the other words 0.
int dwRefuseChequeLayout(CZavroInterface& zavro) {
    zavro.vSetInternalState(0, 0, 0, 0, RETURN_CODE_NO_CHEQUE_LAYOUT);
    return 1;
}

// The arguments of both cheque operations: bank and amount not empty, the
// other texts given; an amount that is not a whole number of the printer's
// is refused with return code 528.
int dwCheckChequeArguments(CZavroInterface& zavro, unsigned char* bank, unsigned char* amount, int decimals,
                           unsigned char* payee, unsigned char* city, unsigned char* date, unsigned char* text,
                           char (&value)[AMOUNT_TEXT_SIZE]) {
    if (zavro.dwCheckArguments({{1, bank, RULE_NOT_EMPTY},
                                {2, amount, RULE_NOT_EMPTY},
                                {4, payee, RULE_PRESENT},
                                {5, city, RULE_PRESENT},
                                {6, date, RULE_PRESENT},
                                {7, text, RULE_PRESENT}}) != 0)
        return 1;
    return bChequeAmount(amount, decimals, value) ? 0 : dwRefuseFieldSize(zavro);
}

// Both layout records of the bank's row, sent under the bank code "01".
int dwSendChequeLayout(CZavroInterface& zavro, chequelayout::STCHEQUELAYOUT& layout) {
    CLayoutBank layoutBank;
    unsigned char* bank = layoutBank.uch();
    auto value = [&layout](int n) { return uch(layout.aszValue[n - 1]); };
    const int first = LAYOUT_1_FIRST_VALUE;
    if (zavro.dwSetupCheckParam01(bank, value(first), value(first + 1), value(first + 2), value(first + 3),
                                  value(first + 4), value(first + 5)) != 0)
        return 1;
    const int second = LAYOUT_2_FIRST_VALUE;
    return zavro.dwSetupCheckParam02(bank, value(second), value(second + 1), value(second + 2), value(second + 3),
                                     value(second + 4), value(second + 5), value(second + 6), value(second + 7),
                                     value(second + 8));
}

// Selects the slip station, waits for the slip, prints the line and ejects
// the slip (upward or as usual). A slip that does not arrive within the wait
// is cancelled and the result is 1.
int dwEndorse(CZavroInterface& zavro, unsigned char* text1, unsigned char* text2, int mode, unsigned char* line,
              bool upward) {
    if (zavro.dwCheckArguments({{1, text1, RULE_NOT_EMPTY}, {2, text2, RULE_NOT_EMPTY}, {4, line, RULE_NOT_EMPTY}}) !=
        0)
        return 1;
    if (mode < STATION_MODE_FIRST || mode > STATION_MODE_LAST) {
        zavro.vSetInternalState(VALIDATION_BAD_STATION_MODE, 0, 0, 0, 0);
        return 1;
    }
    if (zavro.dwCheckPrintStation(text1, text2, mode) != 0) return 1;
    const StatusWait slip = eWaitForStatus(zavro, true, [](uint16_t word) { return (word & SLIP_AWAITED) == 0; });
    if (slip == StatusWait::Failed) return 1;
    if (slip == StatusWait::TimedOut) {
        zavro.dwCheckCancel();
        return 1;
    }
    if (zavro.dwCheckPrintTextLine(line) != 0) return 1;
    return upward ? zavro.dwCheckEjectPaperUP() : zavro.dwCheckEjectPaper();
}

// The number for a display command: "%d", and 0 as an empty field.
struct CDisplayNumber {
    char sz[DISPLAY_NUMBER_SIZE];
    explicit CDisplayNumber(int value) {
        sz[0] = '\0';
        if (value != 0) std::snprintf(sz, sizeof sz, "%d", value);
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// The model check

int CZavroInterface::dwIsSLIPCommandsAlloweded() {
    unsigned char model[MODEL_NAME_SIZE];
    const int result = dwGetPrinterModel(model);
    if (result != 0) return result;
    if (std::strncmp(psz(model), SLIP_STATION_MODEL, sizeof SLIP_STATION_MODEL - 1) == 0) return 0;
    vSetInternalState(RETURN_CODE_NO_SLIP_STATION);
    return 1;
}

// ---------------------------------------------------------------------------
// Authentication

int CZavroInterface::dwAuthenticate(unsigned char* text) {
    if (dwIsSLIPCommandsAlloweded() != 0 || dwCheckArguments({{2, text, RULE_PRESENT}}) != 0) return 1;
    CPrinterText<AUTHENTICATION_CHARS> printed(*this, text);
    return dwSend(*this, SLIP_AUTHENTICATION, {0, {"", printed.sz}});
}

int CZavroInterface::dwReAuthenticate() {
    if (dwIsSLIPCommandsAlloweded() != 0) return 1;
    return dwSend(*this, SLIP_AUTHENTICATION, {REPRINT_AUTHENTICATION, {}});
}

// ---------------------------------------------------------------------------
// Cheques

int CZavroInterface::dwSetupCheckCurrency(unsigned char* singular, unsigned char* plural) {
    if (dwIsSLIPCommandsAlloweded() != 0 ||
        dwCheckArguments({{1, singular, RULE_NOT_EMPTY}, {2, plural, RULE_NOT_EMPTY}}) != 0)
        return 1;
    CPrinterText<CURRENCY_NAME_CHARS> one(*this, singular);
    CPrinterText<CURRENCY_NAME_CHARS> many(*this, plural);
    return dwSend(*this, SLIP_CHECK_CURRENCY_SET, {0, {one.sz, many.sz}});
}

int CZavroInterface::dwSetupCheckParam01(unsigned char* bank, unsigned char* value1, unsigned char* value2,
                                         unsigned char* value3, unsigned char* value4, unsigned char* value5,
                                         unsigned char* value6) {
    unsigned char* const texts[] = {bank, value1, value2, value3, value4, value5, value6};
    return dwSendLayoutRecord(*this, SLIP_CHECK_LAYOUT_1, 0, RULE_PRESENT, texts);
}

int CZavroInterface::dwSetupCheckParam02(unsigned char* bank, unsigned char* value1, unsigned char* value2,
                                         unsigned char* value3, unsigned char* value4, unsigned char* value5,
                                         unsigned char* value6, unsigned char* value7, unsigned char* value8,
                                         unsigned char* value9) {
    unsigned char* const texts[] = {bank, value1, value2, value3, value4, value5, value6, value7, value8, value9};
    return dwSendLayoutRecord(*this, SLIP_CHECK_LAYOUT_2, LAYOUT_2_OPTION, RULE_NOT_EMPTY, texts);
}

int CZavroInterface::dwPrintCheck(unsigned char* bank, unsigned char* amount, int decimals, unsigned char* payee,
                                  unsigned char* city, unsigned char* date, unsigned char* text) {
    char value[AMOUNT_TEXT_SIZE];
    if (dwIsSLIPCommandsAlloweded() != 0 ||
        dwCheckChequeArguments(*this, bank, amount, decimals, payee, city, date, text, value) != 0)
        return 1;
    unsigned char status[STATUS_TEXT_SIZE];
    if (dwCancelPendingSlip(*this, status) != 0 || dwCheckBuild() != 0) return 1;
    if (firmware::bRefusesChequeWithDocumentOpen(iFirmwareBuild) && status[DOCUMENT_DIGIT] != NO_DOCUMENT_OPEN) {
        vSetInternalState(RETURN_CODE_DOCUMENT_OPEN);
        return 1;
    }
    CPrinterText<PAYEE_CHARS> to(*this, payee);
    CPrinterText<CITY_CHARS> place(*this, city);
    CPrinterText<CHEQUE_DATE_CHARS> day(*this, date);
    CChequeLines lines(*this, text);
    // The first text is not sent.
    return dwSend(*this, SLIP_PRINT_CHECK,
                  {0, {nullptr, psz(bank), value, to.sz, place.sz, lines.szFirst, lines.szSecond, day.sz}});
}

int CZavroInterface::dwPrintCheckEX(unsigned char* bank, unsigned char* amount, int decimals, unsigned char* payee,
                                    unsigned char* city, unsigned char* date, unsigned char* text) {
    char value[AMOUNT_TEXT_SIZE];
    if (dwCheckChequeArguments(*this, bank, amount, decimals, payee, city, date, text, value) != 0) return 1;
    unsigned char status[STATUS_TEXT_SIZE];
    if (dwCancelPendingSlip(*this, status) != 0) return 1;
    chequelayout::STCHEQUELAYOUT layout;
    const chequelayout::LayoutFound found =
        chequelayout::eReadLayout(CHEQUE_LAYOUT_FILE, chequelayout::lBankNumber(psz(bank)), layout);
    if (found == chequelayout::LayoutFound::NoFile || found == chequelayout::LayoutFound::NoRow)
        return dwRefuseChequeLayout(*this);
    // The printer's own answer to a refused layout is not kept.
    if (dwSendChequeLayout(*this, layout) != 0) return dwRefuseChequeLayout(*this);
    CLayoutBank layoutBank;
    return dwPrintCheck(layoutBank.uch(), amount, decimals, payee, city, date, text);
}

// ---------------------------------------------------------------------------
// Endorsement and the slip

int CZavroInterface::dwCheckPreparePaper() {
    unsigned char status[STATUS_TEXT_SIZE];
    if (dwIsSLIPCommandsAlloweded() != 0 || dwCancelPendingSlip(*this, status) != 0) return 1;
    STCOMMAND_REPLY prepared;
    const int transport = iExchange(SLIP_PREPARE, prepared);
    dwRecordOutcome(transport, &prepared);
    if (dwCheckBuild() != 0) return 1;
    if (firmware::bSelectsSlipStationAfterRefusedPreparation(iFirmwareBuild) && prepared.usReturnCode != 0)
        return dwSend(*this, SLIP_SELECT_STATION,
                      {PREPARED_STATION_OPTION, {PREPARED_STATION_TEXT1, PREPARED_STATION_TEXT2}});
    // The preparation's outcome stays the call's, whatever the build query left.
    return dwRecordOutcome(transport, &prepared);
}

int CZavroInterface::dwCheckPrintStation(unsigned char* text1, unsigned char* text2, int mode) {
    if (dwIsSLIPCommandsAlloweded() != 0 ||
        dwCheckArguments({{1, text1, RULE_NOT_EMPTY}, {2, text2, RULE_NOT_EMPTY}}) != 0)
        return 1;
    if (mode < STATION_MODE_FIRST || mode > STATION_MODE_LAST) {
        vSetInternalState(VALIDATION_BAD_STATION_MODE, 0, 0, 0, 0);
        return 1;
    }
    return dwSend(*this, SLIP_SELECT_STATION, {mode, {psz(text1), psz(text2)}});
}

int CZavroInterface::dwCheckPrintStationEX(unsigned char* text1, unsigned char* text2, int mode,
                                           unsigned char* line) {
    return dwEndorse(*this, text1, text2, mode, line, false);
}

int CZavroInterface::dwCheckPrintStationCFG(unsigned char* text1, unsigned char* text2, int mode,
                                            unsigned char* line, bool upward) {
    return dwEndorse(*this, text1, text2, mode, line, upward);
}

int CZavroInterface::dwCheckPrintTextLine(unsigned char* text) {
    if (dwIsSLIPCommandsAlloweded() != 0 || dwCheckArguments({{1, text, RULE_NOT_EMPTY}}) != 0) return 1;
    CPrinterText<SLIP_LINE_CHARS> line(*this, text);
    // The first text is not sent.
    return dwSend(*this, SLIP_PRINT_TEXT_LINE, {0, {nullptr, line.sz}});
}

int CZavroInterface::dwCheckEjectPaper() {
    if (dwIsSLIPCommandsAlloweded() != 0) return 1;
    return dwSend(*this, SLIP_EJECT, {EJECT_NORMAL, {}});
}

int CZavroInterface::dwCheckEjectPaperUP() {
    if (dwIsSLIPCommandsAlloweded() != 0) return 1;
    return dwSend(*this, SLIP_EJECT, {EJECT_UPWARD, {}});
}

int CZavroInterface::dwCheckCancel() {
    if (dwIsSLIPCommandsAlloweded() != 0) return 1;
    return dwSend(*this, SLIP_CANCEL, {0, {}});
}

// ---------------------------------------------------------------------------
// The MICR line

int CZavroInterface::dwCheckReadMICR(unsigned char* out) {
    if (dwIsSLIPCommandsAlloweded() != 0 || dwCheckArguments({{1, out, RULE_PRESENT}}) != 0) return 1;
    STCOMMAND_INPUT start = {0, {MICR_START_TEXTS[0], MICR_START_TEXTS[1], MICR_START_TEXTS[2]}};
    STCOMMAND_REPLY started;
    const int transport = iExchange(SLIP_MICR_START, start, &started, sizeof started);
    dwRecordOutcome(transport, &started);
    if (transport != 0) return 1;
    if (dwCheckBuild() != 0) return 1;
    if (firmware::bWaitsForMICRInStatus(iFirmwareBuild)) {
        const auto ready = [](uint16_t word) { return (word & MICR_STATE_BITS) == MICR_READY; };
        if (eWaitForStatus(*this, false, ready) != StatusWait::Ready) return 1;
    } else if (started.usReturnCode != 0) {
        return dwRecordOutcome(transport, &started);
    }

    STREPLY_MICR_LINE line;
    int read = iExchange(SLIP_MICR_READ, line);
    if (read == 0 && line.stStatus.usReturnCode == RETURN_CODE_MICR_NOT_READY) read = iExchange(SLIP_MICR_READ, line);
    if (dwRecordOutcome(read, &line) != 0) return 1;
    std::snprintf(psz(out), sizeof line.szLine, "%s", line.szLine);

    STCOMMAND_REPLY ejected;
    const int eject = iExchange(SLIP_MICR_EJECT, ejected);
    dwRecordOutcome(eject, &ejected);
    if (eject != 0) return 1;
    dwCheckCancel();
    return 0;
}

// ---------------------------------------------------------------------------
// The customer display

int CZavroInterface::dwDisplaySendText(unsigned char* text) {
    if (dwCheckArguments({{1, text, RULE_PRESENT}}) != 0) return 1;
    return dwSend(*this, DISPLAY_SEND_TEXT, {0, {psz(text)}});
}

int CZavroInterface::dwDisplayCursor(int mode, int row, int column) {
    const CDisplayNumber line(row);
    const CDisplayNumber place(column);
    return dwSend(*this, DISPLAY_CURSOR, {mode, {line.sz, place.sz}});
}

int CZavroInterface::dwDisplayClear(int mode) { return dwSend(*this, DISPLAY_CLEAR, {mode, {}}); }

// The first value with option 0, the second with 1, the third with 2; a
// value outside 0 to 16 sends nothing.
int CZavroInterface::dwDisplayConfig(int first, int second, int third) {
    const int values[] = {first, second, third};
    for (int option = 0; option < 3; ++option) {
        const int value = values[option];
        if (value < 0 || value > DISPLAY_SETTING_MAX) continue;
        char text[DISPLAY_NUMBER_SIZE];
        std::snprintf(text, sizeof text, "%d", value);
        if (dwSend(*this, DISPLAY_CONFIG, {option, {text}}) != 0) return 1;
    }
    return 0;
}

int CZavroInterface::dwDisplayStart(int mode) { return dwSend(*this, DISPLAY_START, {mode, {}}); }
