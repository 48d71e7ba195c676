// The printer's setup and its paper: tax rates, payment means, managerial
// reports and non-fiscal totalizers (added and erased), clock, daylight-saving
// time, currency symbol, spacing, owner data and header lines, logo,
// signature key, fiscalization, decimal places, rounding, ISS discount, paper
// cut, the printer's port speed, automatic Z report and operator; the paper
// feed and cut and the commands written as text lines; and the PAF-ECF and
// Sintegra data that the generated files carry.
//
// Each setting: its texts checked (a null one refused with validation word
// 256 + its number, nothing sent), its command run and its outcome recorded.
// The settings that print a document keep the segmented journal file in step
// through the download's hooks.
#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "interface/FirmwareBuilds.h"
#include "interface/FiscalDocumentSteps.h"
#include "interface/ReplyNumbers.h"
#include "interface/ZavroInterface.h"
#include "link/utils.h"

namespace {

using namespace fiscalsteps;
using namespace zavrocmd;

// ---------------------------------------------------------------------------
// Options, codes and widths

constexpr int VAT_ICMS = 1;
constexpr int VAT_ISS = 2;
constexpr int OFF = 0;
constexpr int ON = 1;
// Logo printing: off, on (older builds), on and its second mode (newer builds).
constexpr int LOGO_OFF = 0;
constexpr int LOGO_ON_OLD = 1;
constexpr int LOGO_ON = 3;
constexpr int LOGO_SECOND_MODE = 5;

// Codes the library puts into the status record itself.
constexpr int RETURN_CODE_BAD_CLOCK = 524;
constexpr int RETURN_CODE_PAYMENT_TABLE_FULL = 1292;
constexpr int VALIDATION_NO_SPEED = 1537;

// Names of reports, payment means and totalizers; header lines by generation;
// the operator.
constexpr size_t SETUP_NAME_CHARS = 40;
constexpr size_t HEADER_LINE_CHARS = 40;
constexpr size_t WIDE_HEADER_LINE_CHARS = 56;
constexpr int WIDE_HEADER_GENERATION = 3;
constexpr size_t OPERATOR_NAME_CHARS = 20;

// The payment-means table: 20 slots of 44 characters, the slot's number (2)
// and its name (15) first.
constexpr int PAYMENT_SLOTS = 20;
constexpr size_t PAYMENT_SLOT_CHARS = 44;
constexpr size_t PAYMENT_NUMBER_CHARS = 2;

// The printer's port speeds and the option of each.
struct STPRINTERSPEED {
    const char* pszSpeed;
    int iOption;
};
constexpr STPRINTERSPEED PRINTER_SPEEDS[] = {
    {"9600", 2}, {"19200", 1}, {"38400", 0}, {"57600", 3}, {"115200", 4}};

// The answers of the signature key and the fiscalization, as the outputs hold
// them: right-aligned and cut to these widths.
constexpr int KEY_FIELD_WIDTHS[] = {32, 20, 20, 10, 8, 8};
constexpr int KEY_GENERATION = 3;

// The PAF-ECF identification's eighth text is reported as argument 10.
constexpr int PAF_REQUIREMENTS_ARGUMENT = 10;

// ---------------------------------------------------------------------------
// Running a setting

// Runs the command with the option and texts (in the order the input block
// holds them) and records its outcome; 1 when the transport or the return
// code failed.
template <typename Reply>
int dwSetting(CZavroInterface& z, STZAVROCOMMAND command, Reply& reply, int option,
              std::initializer_list<const char*> texts = {}) {
    STCOMMAND_INPUT input = {};
    input.iOption = option;
    int member = 0;
    for (const char* text : texts) input.pszText[member++] = text;
    return z.dwRunQuery(command, input, &reply, sizeof reply);
}

int dwStatusSetting(CZavroInterface& z, STZAVROCOMMAND command, int option,
                    std::initializer_list<const char*> texts = {}) {
    STCOMMAND_REPLY reply;
    return dwSetting(z, command, reply, option, texts);
}

// A text that must be given, with its argument number.
STARGUMENTCHECK stGiven(int argument, unsigned char* text) { return {argument, text, RULE_PRESENT}; }

// A setting of one text that must be given (argument 1).
int dwTextSetting(CZavroInterface& z, STZAVROCOMMAND command, unsigned char* text, int option = OFF) {
    if (z.dwCheckArguments({stGiven(1, text)}) != 0) return 1;
    return dwStatusSetting(z, command, option, {psz(text)});
}

// A setting that prints a document: the segmented file is brought up to date
// before it, and its journal data appended after the printer accepted it.
template <typename Send>
int dwWithSpreadHooks(CZavroInterface& z, Send send) {
    z.clsSpreadDownload.vBeforeDocument();
    const int result = send();
    if (result == 0) z.clsSpreadDownload.vAfterDocument();
    return result;
}

// ---------------------------------------------------------------------------
// Caches that a change makes stale

template <size_t N>
void vMarkTableUnread(char (&cache)[N]) {
    cache[0] = CACHE_UNREAD;
    cache[1] = '\0';
}

void vRemovePrinterFolderFile(const CZavroInterface& z, const char* name) {
    char path[ZAVRO_PATH_SIZE + 32];
    if (z.bPrinterFolderFile(path, sizeof path, name)) std::remove(path);
}

// The tax-rate table is read again, here and (in agent mode) by every process
// that shares the printer folder.
void vForgetVatTable(CZavroInterface& z) {
    vMarkTableUnread(z.szVatTable);
    if (z.bAgentMode) vRemovePrinterFolderFile(z, VAT_TABLE_CACHE);
}

void vForgetDecimalPlaces(CZavroInterface& z) {
    z.bDecimalsKnown = false;
    if (z.bAgentMode) vRemovePrinterFolderFile(z, DECIMAL_PLACES_CACHE);
}

// ---------------------------------------------------------------------------
// Texts

// A setup name: cut and in the printer's code page.
template <size_t Width>
struct CPrinterName {
    CCutText<Width> text;
    CPrinterName(CZavroInterface& z, const unsigned char* name) : text(name) { vToPrinterCode(z, text.sz); }
    const char* psz() const { return text.sz; }
};

// A slot of the payment-means table: its number and its name without
// trailing blanks; a slot beyond the table's text reads as empty.
struct STPAYMENTSLOT {
    char szNumber[PAYMENT_NUMBER_CHARS + 1];
    PaymentName szName;
};

STPAYMENTSLOT stPaymentSlot(const char* table, int slot) {
    STPAYMENTSLOT found = {};
    const size_t length = std::strlen(table);
    const size_t at = static_cast<size_t>(slot - 1) * PAYMENT_SLOT_CHARS;
    if (at >= length) return found;
    std::snprintf(found.szNumber, sizeof found.szNumber, "%.*s", static_cast<int>(PAYMENT_NUMBER_CHARS), table + at);
    const size_t nameAt = at + PAYMENT_NUMBER_CHARS;
    if (nameAt < length)
        std::snprintf(found.szName, sizeof found.szName, "%.*s", static_cast<int>(PAYMENT_NAME_CHARS), table + nameAt);
    vTrimR(found.szName);
    return found;
}

// The operator's name: cut at 20, in the printer's code page, without blanks
// at either end.
struct COperatorName {
    char sz[OPERATOR_NAME_CHARS + 1];
    COperatorName(CZavroInterface& z, const unsigned char* name) {
        std::snprintf(sz, sizeof sz, "%.*s", static_cast<int>(OPERATOR_NAME_CHARS), pszOrEmpty(name));
        vToPrinterCode(z, sz);
        vTrimR(sz);
        vTrimL(sz);
    }
};

const STPRINTERSPEED* pPrinterSpeed(const char* text) {
    for (const STPRINTERSPEED& speed : PRINTER_SPEEDS)
        if (std::strcmp(text, speed.pszSpeed) == 0) return &speed;
    return nullptr;
}

// Reply fields into outputs, each right-aligned and cut to its width.
void vWriteKeyFields(std::initializer_list<const char*> fields, std::initializer_list<unsigned char*> outputs) {
    const char* const* field = fields.begin();
    const int* width = KEY_FIELD_WIDTHS;
    for (unsigned char* out : outputs) {
        std::snprintf(psz(out), static_cast<size_t>(*width) + 1, "%*.*s", *width, *width, *field);
        ++field;
        ++width;
    }
}

// Texts or outputs that must be given, numbered from first on.
int dwCheckGiven(CZavroInterface& z, int first, std::initializer_list<unsigned char*> pointers) {
    int argument = first;
    for (unsigned char* pointer : pointers)
        if (z.dwCheckArguments({stGiven(argument++, pointer)}) != 0) return 1;
    return 0;
}

// Copies the text cut to the member's width (the member holds one byte more).
template <size_t N>
void vCopyCut(char (&member)[N], const char* text) {
    std::snprintf(member, N, "%.*s", static_cast<int>(N - 1), text);
}

// The fiscalization's six texts, each to be given (arguments 1 to 6), then
// the option chosen.
template <typename ChooseOption>
int dwSendFiscalization(CZavroInterface& z, ChooseOption chooseOption, const std::array<unsigned char*, 6>& texts) {
    if (dwCheckGiven(z, 1, {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]}) != 0) return 1;
    return dwStatusSetting(z, SETUP_FISCALIZE, chooseOption(),
                           {psz(texts[0]), psz(texts[1]), psz(texts[2]), psz(texts[3]), psz(texts[4]), psz(texts[5])});
}

// ---------------------------------------------------------------------------
// Command lines with an answer as text

// The command line and the caller's reply text in its reply block; the
// outcome is recorded from the block's status words.
int dwRunLineWithReply(CZavroInterface& z, char* line, unsigned char* replyText, size_t replySize) {
    STCOMMAND_INPUT input = {};
    input.pszText[0] = line;
    STREPLY_COMMAND_LINE block = {};
    block.pszReplyText = psz(replyText);
    block.uiReplyTextSize = static_cast<uint32_t>(replySize);
    z.clsSelector.iAddCommandType(COMMAND_LINE_WITH_REPLY.iType);
    z.clsSelector.iAddCommandDescription(COMMAND_LINE_WITH_REPLY.iDescription);
    z.clsSelector.iAddInputData(&input);
    z.clsSelector.iAddOutputData(&block);
    return z.dwRecordOutcome(z.clsSelector.iStartProcess(), &block.stStatus);
}

// A bounded copy of the caller's line: one character more than a line may
// hold, so that the command group refuses a longer one.
struct CLineCopy {
    char sz[COMMAND_LINE_CHARS + 2];
    explicit CLineCopy(const unsigned char* line) {
        std::snprintf(sz, sizeof sz, "%.*s", static_cast<int>(COMMAND_LINE_CHARS + 1), pszOrEmpty(line));
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Tables of the printer

int CZavroInterface::dwAddVat(unsigned char* rate, bool iss) {
    if (dwCheckArguments({stGiven(1, rate)}) != 0) return 1;
    STREPLY_TEXT reply;
    const int result = dwWithSpreadHooks(
        *this, [&] { return dwSetting(*this, SETUP_ADD_VAT, reply, iss ? VAT_ISS : VAT_ICMS, {psz(rate)}); });
    if (result == 0) vForgetVatTable(*this);
    return result;
}

int CZavroInterface::dwEraseVat(unsigned char* rate) {
    const int result = dwTextSetting(*this, SETUP_ERASE_VAT, rate);
    if (result == 0) vForgetVatTable(*this);
    return result;
}

int CZavroInterface::dwAddManagerReport(unsigned char* name) {
    if (dwCheckArguments({stGiven(1, name)}) != 0) return 1;
    const CPrinterName<SETUP_NAME_CHARS> report(*this, name);
    STREPLY_TEXT reply;
    return dwWithSpreadHooks(*this,
                             [&] { return dwSetting(*this, SETUP_ADD_MANAGER_REPORT, reply, OFF, {report.psz()}); });
}

int CZavroInterface::dwEraseManagerReport(unsigned char* name) {
    return dwTextSetting(*this, SETUP_ERASE_MANAGER_REPORT, name);
}

int CZavroInterface::dwAddPayment(bool flag, unsigned char* index, unsigned char* name) {
    if (dwCheckArguments({stGiven(1, index), stGiven(2, name)}) != 0) return 1;
    const CPrinterName<SETUP_NAME_CHARS> payment(*this, name);
    const int result = dwWithSpreadHooks(*this, [&] {
        return dwStatusSetting(*this, SETUP_ADD_PAYMENT, flag ? ON : OFF, {psz(index), payment.psz()});
    });
    if (result == 0) vMarkTableUnread(szPaymentTable);
    return result;
}

int CZavroInterface::dwAddPaymentEX(bool flag, unsigned char* name) {
    char table[PAYMENT_TABLE_SIZE] = {};
    const int read = dwGetPaymentTable(uch(table));
    if (read != 0) return read;
    for (int slot = 1; slot <= PAYMENT_SLOTS; ++slot) {
        STPAYMENTSLOT found = stPaymentSlot(table, slot);
        if (found.szName[0] == '\0') return dwAddPayment(flag, uch(found.szNumber), name);
    }
    vSetInternalState(RETURN_CODE_PAYMENT_TABLE_FULL);
    return 1;
}

int CZavroInterface::dwErasePayment(unsigned char* index) {
    const int result = dwTextSetting(*this, SETUP_ERASE_PAYMENT, index);
    if (result == 0) vMarkTableUnread(szPaymentTable);
    return result;
}

int CZavroInterface::dwAddNonFiscalTotalizer(unsigned char* name, int* index) {
    if (dwCheckArguments({stGiven(1, name), {2, index, RULE_PRESENT}}) != 0) return 1;
    const CPrinterName<SETUP_NAME_CHARS> totalizer(*this, name);
    STREPLY_TEXT reply;
    const int result = dwWithSpreadHooks(
        *this, [&] { return dwSetting(*this, SETUP_ADD_NONFISCAL_TOTALIZER, reply, OFF, {totalizer.psz()}); });
    if (result != 0) return result;
    *index = iReplyNumber32(reply.szText);
    vMarkTableUnread(szNonFiscalTable);
    return 0;
}

int CZavroInterface::dwEraseNonFiscalTotalizer(unsigned char* index) {
    const int result = dwTextSetting(*this, SETUP_ERASE_NONFISCAL_TOTALIZER, index);
    if (result == 0) vMarkTableUnread(szNonFiscalTable);
    return result;
}

// ---------------------------------------------------------------------------
// Clock and daylight-saving time

int CZavroInterface::dwSetClock(unsigned char* date, unsigned char* time, bool flag) {
    if (dwCheckArguments({stGiven(1, date), stGiven(2, time)}) != 0) return 1;
    char fullDate[DATE_TEXT_SIZE];
    char fullTime[TIME_TEXT_SIZE];
    // The date is looked at first: its text is rewritten before the time is read.
    if (iConvertDate(date, DATE_DDMMYYYY, fullDate, sizeof fullDate) != 0) {
        vSetInternalState(RETURN_CODE_BAD_CLOCK);
        return 1;
    }
    iConvertDate(date, DATE_DDMMYYYY);
    if (iConvertTime(time, TIME_HHMMSS, fullTime, sizeof fullTime) != 0) {
        vSetInternalState(RETURN_CODE_BAD_CLOCK);
        return 1;
    }
    iConvertTime(time, TIME_HHMMSS);
    return dwStatusSetting(*this, SETUP_CLOCK, flag ? ON : OFF, {fullDate, fullTime});
}

int CZavroInterface::dwDayLightSavingMode() {
    const int result = dwStatusSetting(*this, SETUP_SUMMER_TIME, OFF);
    if (result == 0) clsSpreadDownload.vAfterDocument();
    return result;
}

// ---------------------------------------------------------------------------
// Printing

int CZavroInterface::dwSetCurrencySymbol(unsigned char* symbol) {
    return dwTextSetting(*this, SETUP_CURRENCY_SYMBOL, symbol);
}

int CZavroInterface::dwSetLinesBetweenTickets(unsigned char* lines) {
    return dwTextSetting(*this, SETUP_LINES_BETWEEN_TICKETS, lines);
}

int CZavroInterface::dwSetSpacesBetweenLines(unsigned char* spacing, int mode) {
    return dwTextSetting(*this, SETUP_SPACES_BETWEEN_LINES, spacing, mode == 1 ? ON : OFF);
}

// The header lines take 56 characters on third-generation boards, 40 on the
// others (an unknown model among them).
int CZavroInterface::dwSetUserData(unsigned char* line1, unsigned char* line2, unsigned char* line3,
                                   unsigned char* line4, unsigned char* text5, unsigned char* text6,
                                   unsigned char* text7) {
    if (dwCheckGiven(*this, 1, {line1, line2, line3, line4, text5, text6, text7}) != 0) return 1;
    const size_t width = dwGetDovanModel() == WIDE_HEADER_GENERATION ? WIDE_HEADER_LINE_CHARS : HEADER_LINE_CHARS;
    char lines[4][WIDE_HEADER_LINE_CHARS + 1];
    const unsigned char* given[4] = {line1, line2, line3, line4};
    for (int i = 0; i < 4; ++i) {
        std::snprintf(lines[i], sizeof lines[i], "%.*s", static_cast<int>(width), psz(given[i]));
        vToPrinterCode(*this, lines[i]);
    }
    return dwStatusSetting(*this, SETUP_USER_DATA, OFF,
                           {lines[0], lines[1], lines[2], lines[3], psz(text5), psz(text6), psz(text7)});
}

int CZavroInterface::dwSendBitmap(unsigned char* data, int length, unsigned char* text) {
    if (dwCheckArguments({stGiven(1, data), stGiven(3, text)}) != 0) return 1;
    STCOMMAND_INPUT_BITMAP input = {OFF, psz(data), length, psz(text)};
    STCOMMAND_REPLY reply;
    return dwRunCommand(*this, SETUP_SEND_BITMAP, &input, &reply, sizeof reply);
}

int CZavroInterface::dwPrintBitmap(bool on) {
    if (dwCheckBuild() != 0) return 1;
    int option = LOGO_OFF;
    if (on) option = firmware::bHasNewLogoOptions(iFirmwareBuild) ? LOGO_ON : LOGO_ON_OLD;
    return dwStatusSetting(*this, SETUP_PRINT_BITMAP, option);
}

int CZavroInterface::dwPrintBitmapEx(int mode) {
    if (dwCheckBuild() != 0) return 1;
    int option = LOGO_OFF;
    if (mode != 0 && !firmware::bHasNewLogoOptions(iFirmwareBuild))
        option = LOGO_ON_OLD;
    else if (mode != 0)
        option = mode == 1 ? LOGO_ON : LOGO_SECOND_MODE;
    return dwStatusSetting(*this, SETUP_PRINT_BITMAP, option);
}

int CZavroInterface::dwSetReportZAuto(bool on) {
    clsSpreadDownload.vBeforeDocument();
    return dwStatusSetting(*this, Z_REPORT_AUTO, on ? ON : OFF);
}

int CZavroInterface::dwConfigISSDiscount(bool on) { return dwStatusSetting(*this, SETUP_ISS_DISCOUNT, on ? ON : OFF); }

int CZavroInterface::dwSetupPaperCut(bool on) { return dwStatusSetting(*this, SETUP_PAPER_CUT, on ? ON : OFF); }

// ---------------------------------------------------------------------------
// Operator

int CZavroInterface::dwSetOperator(unsigned char* name, bool checkFirst) {
    if (dwCheckArguments({stGiven(1, name)}) != 0) return 1;
    clsSpreadDownload.vBeforeDocument();
    const COperatorName prepared(*this, name);
    if (checkFirst) {
        STREPLY_TEXT current;
        if (dwQuery(OPERATOR, current) != 0) return 1;
        if (std::strcmp(current.szText, prepared.sz) == 0) return 0;
    }
    if (dwStatusSetting(*this, OPERATOR_SET, OFF, {prepared.sz}) != 0) return 1;
    clsSpreadDownload.vAfterDocument();
    return 0;
}

// ---------------------------------------------------------------------------
// Port speed, decimal places, rounding

int CZavroInterface::dwConfigSerialPort(unsigned char* speed) {
    if (speed == nullptr) {
        vSetInternalState(VALIDATION_NO_SPEED, 0, 0, 0, 0);
        return 1;
    }
    const STPRINTERSPEED* chosen = pPrinterSpeed(psz(speed));
    if (chosen == nullptr) return 1;
    return dwStatusSetting(*this, SETUP_PORT_SPEED, chosen->iOption);
}

int CZavroInterface::dwConfigDecimalPlaces(unsigned char* quantity, unsigned char* price) {
    if (dwCheckArguments({stGiven(1, quantity), stGiven(2, price)}) != 0) return 1;
    const int result = dwStatusSetting(*this, SETUP_DECIMAL_PLACES, OFF, {psz(quantity), psz(price)});
    if (result == 0) vForgetDecimalPlaces(*this);
    return result;
}

// The first text only chooses the option: "T..." truncates, anything else rounds.
int CZavroInterface::dwConfigRoundTruncManufact(unsigned char* roundTrunc, unsigned char* manufactured) {
    if (dwCheckArguments({stGiven(1, roundTrunc), stGiven(2, manufactured)}) != 0) return 1;
    const int option = roundTrunc[0] == 'T' ? OFF : ON;
    return dwStatusSetting(*this, SETUP_ROUND_TRUNC_MANUFACTURE, option, {psz(roundTrunc), psz(manufactured)});
}

// ---------------------------------------------------------------------------
// Signature key and fiscalization

int CZavroInterface::dwSetDigitalKey(unsigned char* key) {
    if (dwCheckArguments({stGiven(1, key)}) != 0) return 1;
    STREPLY_DS_KEY_SETUP reply;
    return dwSetting(*this, SETUP_DS_KEY, reply, OFF, {psz(key)});
}

int CZavroInterface::dwSetDigitalKeyEX(unsigned char* key, unsigned char* out1, unsigned char* out2,
                                       unsigned char* out3, unsigned char* out4, unsigned char* out5) {
    if (dwCheckGiven(*this, 1, {key, out1, out2, out3, out4, out5}) != 0) return 1;
    STREPLY_DS_KEY_SETUP reply;
    if (dwSetting(*this, SETUP_DS_KEY, reply, OFF, {psz(key)}) != 0) return 1;
    if (dwGetDovanModel() == KEY_GENERATION && reply.szField6[0] != '\0')
        vWriteKeyFields({reply.szField6, reply.szField7, reply.szField8, reply.szField9, reply.szField10},
                        {out1, out2, out3, out4, out5});
    return 0;
}

// The key is required on the boards of the second and third generations.
int CZavroInterface::dwEnableDigitalKey(unsigned char* key) {
    const int generation = dwGetDovanModel();
    if ((generation == 2 || generation == 3) && dwCheckArguments({stGiven(1, key)}) != 0) return 1;
    return dwStatusSetting(*this, SETUP_ENABLE_DS_KEY, OFF, {psz(key)});
}

int CZavroInterface::dwSetNewMFD() { return dwStatusSetting(*this, SETUP_NEW_MFD, OFF); }

int CZavroInterface::dwConfirmFiscalize() {
    STREPLY_CONFIRM_FISCALIZE reply;
    return dwSetting(*this, SETUP_CONFIRM_FISCALIZE, reply, OFF);
}

int CZavroInterface::dwConfirmFiscalizeEX(unsigned char* out1, unsigned char* out2, unsigned char* out3,
                                          unsigned char* out4, unsigned char* out5, unsigned char* out6) {
    if (dwCheckGiven(*this, 1, {out1, out2, out3, out4, out5, out6}) != 0) return 1;
    STREPLY_CONFIRM_FISCALIZE reply;
    if (dwSetting(*this, SETUP_CONFIRM_FISCALIZE, reply, OFF) != 0) return 1;
    vWriteKeyFields({reply.szField6, reply.szField7, reply.szField8, reply.szField9, reply.szField10,
                     reply.szField11},
                    {out1, out2, out3, out4, out5, out6});
    return 0;
}

int CZavroInterface::dwFiscalize(unsigned char* text1, unsigned char* text2, unsigned char* text3,
                                 unsigned char* text4, unsigned char* text5, unsigned char* text6) {
    return dwSendFiscalization(*this, [] { return OFF; }, {text1, text2, text3, text4, text5, text6});
}

// The option follows the board's generation; the command sends the same
// extension for both.
int CZavroInterface::dwFiscalizeEX(unsigned char* text1, unsigned char* text2, unsigned char* text3,
                                   unsigned char* text4, unsigned char* text5, unsigned char* text6) {
    return dwSendFiscalization(
        *this, [this] { return dwGetDovanModel() == KEY_GENERATION ? ON : OFF; },
        {text1, text2, text3, text4, text5, text6});
}

int CZavroInterface::dwEnableFiscalize(unsigned char* text) { return dwTextSetting(*this, SETUP_ENABLE_FISCALIZE, text); }

int CZavroInterface::dwConfigIM(unsigned char* text) { return dwTextSetting(*this, SETUP_IM, text); }

int CZavroInterface::dwConfigRegisterValue(unsigned char*, unsigned char*) { return 0; }

// ---------------------------------------------------------------------------
// Paper and command lines

int CZavroInterface::dwCutPaper() { return dwStatusSetting(*this, PAPER_CUT, OFF); }

int CZavroInterface::dwFeedPaper(int lines) {
    char count[16];
    std::snprintf(count, sizeof count, "%d", lines % 100);
    return dwStatusSetting(*this, PAPER_FEED, OFF, {count});
}

int CZavroInterface::dwSendFromFile(unsigned char* line) {
    return dwStatusSetting(*this, COMMAND_LINE, OFF, {psz(line)});
}

int CZavroInterface::dwSendFromFileBin(unsigned char* line) {
    return dwStatusSetting(*this, COMMAND_LINE, ON, {psz(line)});
}

// The line goes in the printer's code page (a copy: the caller's line stays);
// only the part of the reply text this answer appended is converted back.
int CZavroInterface::dwSendFromFileEX(unsigned char* line, unsigned char* replyText, size_t replySize) {
    if (dwCheckGiven(*this, 2, {replyText}) != 0) return 1;
    CLineCopy copy(line);
    vToPrinterCode(*this, copy.sz);
    const size_t before = strnlen(psz(replyText), replySize);
    if (dwRunLineWithReply(*this, line != nullptr ? copy.sz : nullptr, replyText, replySize) != 0) return 1;
    vConvertFromPrinter(psz(replyText) + before);
    return 0;
}

int CZavroInterface::dwSendFromFileEXX(unsigned char* line, unsigned char* statusText, unsigned char* replyText,
                                       size_t replySize) {
    if (dwCheckGiven(*this, 2, {statusText, replyText}) != 0) return 1;
    CLineCopy copy(line);
    const size_t before = strnlen(psz(replyText), replySize);
    const int result = dwRunLineWithReply(*this, line != nullptr ? copy.sz : nullptr, replyText, replySize);
    vFormatStatusRecord(psz(statusText), STATUS_TEXT_SIZE);
    if (result != 0) return 1;
    vConvertFromPrinter(psz(replyText) + before);
    return 0;
}

// ---------------------------------------------------------------------------
// Data the generated files carry

int CZavroInterface::dwConfigPAFECFData(unsigned char* cnpj, unsigned char* stateRegistration,
                                        unsigned char* cityRegistration, unsigned char* developer,
                                        unsigned char* application, unsigned char* version, unsigned char* md5,
                                        unsigned char* requirementsVersion) {
    if (dwCheckGiven(*this, 1, {cnpj, stateRegistration, cityRegistration, developer, application, version, md5}) !=
            0 ||
        dwCheckGiven(*this, PAF_REQUIREMENTS_ARGUMENT, {requirementsVersion}) != 0)
        return 1;
    stPAFECFData = STPAFECFDATA{};
    vCopyCut(stPAFECFData.szCNPJ, psz(cnpj));
    vCopyCut(stPAFECFData.szStateRegistration, psz(stateRegistration));
    vCopyCut(stPAFECFData.szCityRegistration, psz(cityRegistration));
    vCopyCut(stPAFECFData.szDeveloperName, psz(developer));
    vCopyCut(stPAFECFData.szApplicationName, psz(application));
    vCopyCut(stPAFECFData.szApplicationVersion, psz(version));
    vCopyCut(stPAFECFData.szMD5, psz(md5));
    vCopyCut(stPAFECFData.szRequirementsVersion, psz(requirementsVersion));
    if (bPAFECFAuto && dwGetZavroPrinterPath() == 0)
        clsDayJournal.iConfigPAFECFData(psz(cnpj), psz(stateRegistration), psz(cityRegistration), psz(developer),
                                        psz(application), psz(version), psz(md5), psz(requirementsVersion));
    return 0;
}

int CZavroInterface::dwConfigSintegraData(const char* companyName, const char* street, const char* number,
                                          const char* complement, const char* district, const char* city,
                                          const char* zipCode, const char* state, const char* fax,
                                          const char* telephone, const char* contact) {
    const int refused = companyName[0] == '\0' || city[0] == '\0' || state[0] == '\0' ? 1 : 0;
    if (refused == 0) {
        STSINTEGRADATA& s = stSintegraData;
        vCopyCut(s.name, companyName);
        vCopyCut(s.street, street);
        vCopyCut(s.number, number);
        vCopyCut(s.complement, complement);
        vCopyCut(s.district, district);
        vCopyCut(s.city, city);
        vCopyCut(s.state, state);
        vCopyCut(s.postalCode, zipCode);
        vCopyCut(s.fax, fax);
        vCopyCut(s.phone, telephone);
        vCopyCut(s.contact, contact);
    }
    clsDayJournal.iConfigSintegraData(companyName, street, number, complement, district, city, zipCode, state, fax,
                                      telephone, contact);
    return refused;
}
