// Which printer is connected and in what state: serialization data, board
// type and generation, firmware build, header lines, decimal places,
// counters, the status record as text, settings read as flags, the last
// document, firmware blocks, and the journal-dump work-around flag. The
// answers that almost every operation needs are cached in the object.
//
// Each query: the outputs checked, the command run through the selector and
// its outcome recorded (dwQuery), then the reply formatted into the outputs,
// each within its documented width.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "interface/FirmwareBuilds.h"
#include "interface/OutputText.h"
#include "interface/ReplyNumbers.h"
#include "interface/ZavroInterface.h"
#include "link/Versions.h"
#include "link/serial_l.h"
#include "link/utils.h"
#include "mfreaders/UtilsMFMFD.h"

namespace {

using namespace zavrocmd;

// The printer data text: five fields of 20 characters (serial number first,
// the model fourth), then the firmware version in 8.
constexpr size_t DATA_FIELD_WIDTH = 20;
constexpr size_t MODEL_AT = 3 * DATA_FIELD_WIDTH;
constexpr size_t FIRMWARE_VERSION_AT = 5 * DATA_FIELD_WIDTH;

// Models by board generation; names are compared whole and case-sensitively.
struct ModelGeneration {
    const char* pszName;
    int iGeneration;
};
constexpr ModelGeneration MODEL_GENERATIONS[] = {
    {"QR-P31 GX", 1},    {"QR-P38 GX", 1},    {"QR-V5100 GX", 1},
    {"QR-P31 GXII", 2},  {"QR-P38 GXII", 2},  {"QR-V5100 GXII", 2},
    {"QR-P31 GXIII", 3}, {"QR-P38 GXIII", 3}, {"QR-V5100 GXIII", 3},
};

// The status text's character that carries bits 7 to 4 of the fiscal status word.
constexpr size_t WORK_AROUND_STATUS_DIGIT = 14;

// The printer's return code for a command it does not know.
constexpr int RETURN_CODE_INVALID_COMMAND = 514;

// Four hex digits of a 16-bit word as 16 characters '0' and '1'.
constexpr int STATUS_BITS = 16;

// The text from position `at`, or an empty text when it is shorter.
const char* pszFrom(const char* text, size_t at) { return at <= std::strlen(text) ? text + at : ""; }

// Board type from characters 3 and 4 of the serial number: 01 to 03 the
// first type, 04 to 07 the second, anything else (not a number included)
// the third.
int iBoardTypeOfSerial(const char* serial) {
    int pair = 0;
    if (strnlen(serial, 4) == 4 && bIsAsciiDigit(static_cast<unsigned char>(serial[2])) &&
        bIsAsciiDigit(static_cast<unsigned char>(serial[3])))
        pair = (serial[2] - '0') * 10 + (serial[3] - '0');
    if (pair >= 1 && pair <= 3) return 1;
    if (pair >= 4 && pair <= 7) return 2;
    return 3;
}

// A decimal-places text as the printer and "decimal_places.dat" hold it:
// one to three digits, terminated within its four bytes.
bool bIsDecimalsText(const char (&text)[4]) {
    const void* end = std::memchr(text, '\0', sizeof text);
    if (end == nullptr || text[0] == '\0') return false;
    for (const char* c = text; *c != '\0'; ++c)
        if (!bIsAsciiDigit(static_cast<unsigned char>(*c))) return false;
    return true;
}

void vWriteBits(unsigned char* out, uint16_t word) {
    for (int bit = 0; bit < STATUS_BITS; ++bit) out[bit] = (word & (0x8000u >> bit)) != 0 ? '1' : '0';
    out[STATUS_BITS] = '\0';
}

}  // namespace

// ---------------------------------------------------------------------------
// Serialization data, board type and generation

int CZavroInterface::dwGetPrinterData(unsigned char* out) {
    STREPLY_SERIALIZATION_TABLE reply;
    if (dwCheckOutputs({out}) != 0 || dwQuery(SERIALIZATION_TABLE, reply, 1) != 0) return 1;
    const auto& field = reply.aszFields6To10;
    std::snprintf(pszOf(out), PRINTER_DATA_SIZE, "%20.20s%20.20s%20.20s%20.20s%20.20s%8.8s", field[0], field[1],
                  field[2], field[3], field[4], reply.szField11);
    return 0;
}

int CZavroInterface::dwGetPrinterSerialNumber(unsigned char* out) {
    unsigned char data[PRINTER_DATA_SIZE];
    if (dwCheckOutputs({out}) != 0 || dwGetPrinterData(data) != 0) return 1;
    char serial[SERIAL_NUMBER_SIZE];
    std::snprintf(serial, sizeof serial, "%.20s", pszOf(data));
    vTrimL(serial);
    std::snprintf(pszOf(out), SERIAL_NUMBER_SIZE, "%s", serial);
    return serial[0] == '\0' ? 1 : 0;
}

int CZavroInterface::dwGetECFBoardType(int* type) {
    unsigned char serial[SERIAL_NUMBER_SIZE];
    if (dwCheckOutputs({type}) != 0 || dwGetPrinterSerialNumber(serial) != 0) return 1;
    *type = iBoardTypeOfSerial(pszOf(serial));
    return 0;
}

// The model is read once per load.
int CZavroInterface::dwGetPrinterModel(unsigned char* out) {
    if (dwCheckOutputs({out}) != 0) return 1;
    if (szModel[0] == CACHE_UNREAD) {
        unsigned char data[PRINTER_DATA_SIZE];
        const int result = dwGetPrinterData(data);
        if (result != 0) return result;
        std::snprintf(szModel, sizeof szModel, "%20.20s", pszOf(data) + MODEL_AT);
        vTrimR(szModel);
        vTrimL(szModel);
    }
    std::snprintf(pszOf(out), MODEL_NAME_SIZE, "%s", szModel);
    return 0;
}

int CZavroInterface::dwGetDovanModel() {
    unsigned char model[MODEL_NAME_SIZE];
    if (dwGetPrinterModel(model) != 0) return 0;
    for (const ModelGeneration& known : MODEL_GENERATIONS)
        if (std::strcmp(pszOf(model), known.pszName) == 0) return known.iGeneration;
    return 0;
}

int CZavroInterface::dwGetUserCliche(unsigned char* out) {
    STREPLY_FISCALIZATION_TABLE reply;
    if (dwCheckOutputs({out}) != 0 || dwQuery(FISCALIZATION_TABLE, reply, 1) != 0) return 1;
    auto& line = reply.aszFields6To10;
    for (int i = 0; i < 4; ++i) vConvertFromPrinter(line[i]);
    std::snprintf(pszOf(out), USER_CLICHE_SIZE, "%-40.40s%-40.40s%-40.40s%-40.40s", line[0], line[1], line[2],
                  line[3]);
    return 0;
}

int CZavroInterface::dwGetDLLVersion(unsigned char* out) {
    if (dwCheckOutputs({out}) != 0) return 1;
    std::snprintf(pszOf(out), DLL_VERSION_SIZE, "%s", LIBRARY_VERSION_TEXT);
    return 0;
}

int CZavroInterface::dwSetLogFirmwareVersion() {
    if (!bAgentMode) return 0;
    unsigned char data[PRINTER_DATA_SIZE];
    const int result = dwGetPrinterData(data);
    if (result != 0) return result;
    std::snprintf(szFirmwareVersion, sizeof szFirmwareVersion, "%8.8s", pszOf(data) + FIRMWARE_VERSION_AT);
    return 0;
}

// ---------------------------------------------------------------------------
// Firmware build

// The build (6/29) and whether the printer knows the signature key (6/35).
// On failure the build text is marked unread again.
int CZavroInterface::dwReadBuild() {
    STREPLY_FIRMWARE_BUILD build;
    STREPLY_TEXT key;
    if (dwQuery(FIRMWARE_BUILD, build) == 0) {
        std::snprintf(szBuildText, sizeof szBuildText, "%.3s", build.szBuild);
        // The key query's answer is not recorded: only whether it was accepted counts.
        if (iExchange(DS_KEY, key) == 0) {
            bDSKey = key.stStatus.usReturnCode == 0;
            return 0;
        }
    }
    szBuildText[0] = CACHE_UNREAD;
    return 1;
}

int CZavroInterface::dwGetFWBuild(unsigned char* out, bool* dsKey) {
    if (dwCheckOutputs({out, dsKey}) != 0) return 1;
    if (szBuildText[0] == CACHE_UNREAD && dwReadBuild() != 0) return 1;
    std::snprintf(pszOf(out), BUILD_TEXT_SIZE, "%3.3s", szBuildText);
    *dsKey = bDSKey;
    return 0;
}

int CZavroInterface::dwGetBuild() {
    unsigned char text[BUILD_TEXT_SIZE];
    bool dsKey = false;
    const int result = dwGetFWBuild(text, &dsKey);
    if (result == 0) iFirmwareBuild = iReplyNumber32(pszOf(text));
    return result;
}

int CZavroInterface::dwCheckBuild() { return iFirmwareBuild == -1 ? dwGetBuild() : 0; }

// ---------------------------------------------------------------------------
// Decimal places

void CZavroInterface::vFormatDecimalPlaces(unsigned char* out) const {
    std::snprintf(pszOf(out), DECIMAL_PLACES_SIZE, "%03d%03d", iReplyNumber32(stDecimals.szQuantityDecimals),
                  iReplyNumber32(stDecimals.szPriceDecimals));
}

int CZavroInterface::dwGetDecimalPlaces(unsigned char* out) {
    STREPLY_DECIMAL_PLACES reply;
    if (dwCheckOutputs({out}) != 0 || dwQuery(DECIMAL_PLACES, reply, iDecimalsOption) != 0) return 1;
    stDecimals = reply;
    vFormatDecimalPlaces(out);
    return 0;
}

// In agent mode the decimal places are asked once and then kept in
// "decimal_places.dat" of the printer folder; outside it they are asked at
// every use.
int CZavroInterface::dwGetDecimalPlacesFromMem(unsigned char* out) {
    if (dwCheckOutputs({out}) != 0) return 1;
    if (bDecimalsKnown || (bAgentMode && bReadDecimalsFile())) {
        bDecimalsKnown = true;
        vFormatDecimalPlaces(out);
        return 0;
    }
    if (dwGetDecimalPlaces(out) != 0) {
        bDecimalsKnown = false;
        return 1;
    }
    if (bAgentMode) {
        bDecimalsKnown = true;
        vWriteDecimalsFile();
    }
    return 0;
}

// Takes the two texts of "decimal_places.dat" when the file holds two valid ones.
bool CZavroInterface::bReadDecimalsFile() {
    char path[ZAVRO_PATH_SIZE + sizeof DECIMAL_PLACES_CACHE];
    if (!bPrinterFolderFile(path, sizeof path, DECIMAL_PLACES_CACHE)) return false;
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    STREPLY_DECIMAL_PLACES stored = stDecimals;
    const bool read = std::fread(stored.szQuantityDecimals, 1, sizeof stored.szQuantityDecimals, file) ==
                          sizeof stored.szQuantityDecimals &&
                      std::fread(stored.szPriceDecimals, 1, sizeof stored.szPriceDecimals, file) ==
                          sizeof stored.szPriceDecimals;
    std::fclose(file);
    if (!read || !bIsDecimalsText(stored.szQuantityDecimals) || !bIsDecimalsText(stored.szPriceDecimals))
        return false;
    stDecimals = stored;
    return true;
}

// A file that cannot be made is skipped: the printer is asked again next time.
void CZavroInterface::vWriteDecimalsFile() {
    char path[ZAVRO_PATH_SIZE + sizeof DECIMAL_PLACES_CACHE];
    if (!bPrinterFolderFile(path, sizeof path, DECIMAL_PLACES_CACHE)) return;
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return;
    std::fwrite(stDecimals.szQuantityDecimals, 1, sizeof stDecimals.szQuantityDecimals, file);
    std::fwrite(stDecimals.szPriceDecimals, 1, sizeof stDecimals.szPriceDecimals, file);
    std::fclose(file);
}

// ---------------------------------------------------------------------------
// Counters, status and settings

int CZavroInterface::dwGetCounters(unsigned char* out) {
    STREPLY_COUNTERS reply;
    if (dwCheckOutputs({out}) != 0 || dwQuery(COUNTERS, reply) != 0) return 1;
    COutputText text(out, COUNTERS_SIZE);
    for (const char* counter : reply.aszFields6To18) text.vAdd("%06d", iReplyNumber32(counter));
    text.vAdd("%06d", iReplyNumber32(reply.szField19));
    return 0;
}

// The status query: on an answer, transport word 0 and the two status words
// are recorded; the validation and return-code words stay those of the last
// operation. Nothing is recorded when the transport fails.
int CZavroInterface::dwGetStatusWords(STCOMMAND_REPLY& reply) {
    if (iExchange(PRINTER_STATUS, reply) != 0) return 1;
    vSetInternalState(0, reply.usPrinterStatus, reply.usFiscalStatus);
    return 0;
}

int CZavroInterface::dwGetPrinterStatus(unsigned char* out) {
    STCOMMAND_REPLY reply;
    if (dwCheckOutputs({out}) != 0 || dwGetStatusWords(reply) != 0) return 1;
    vFormatStatusRecord(pszOf(out), STATUS_TEXT_SIZE);
    return 0;
}

int CZavroInterface::dwGetPrinterStatusEX(unsigned char* printerBits, unsigned char* fiscalBits,
                                          unsigned char* returnCode) {
    STCOMMAND_REPLY reply;
    if (dwCheckOutputs({printerBits, fiscalBits, returnCode}) != 0 || dwGetStatusWords(reply) != 0) return 1;
    vWriteBits(printerBits, reply.usPrinterStatus);
    vWriteBits(fiscalBits, reply.usFiscalStatus);
    std::snprintf(pszOf(returnCode), RETURN_CODE_TEXT_SIZE, "%04x", static_cast<unsigned>(iReturnCode) & 0xFFFFu);
    return 0;
}

void CZavroInterface::vCheckPrinterIsOn(bool* on) {
    if (on != nullptr) *on = _iSerial_Get_Comm_Status() == SERIAL_SUCCESS;
}

// A refusal still gives the digit (an empty answer reads 0); only a failed
// exchange fails.
int CZavroInterface::dwGetCOOOverflow(unsigned char* out, unsigned char* crz) {
    if (dwCheckArguments({{1, crz, RULE_NOT_EMPTY}, {2, out, RULE_PRESENT}}) != 0) return 1;
    STREPLY_TEXT reply;
    const int transport = iExchange(COO_OVERFLOW, reply, 0, pszOf(crz));
    dwRecordOutcome(transport, &reply);
    if (transport != 0) return 1;
    std::snprintf(pszOf(out), COO_OVERFLOW_SIZE, "%1.1d", iReplyNumber32(reply.szText));
    return 0;
}

int CZavroInterface::dwIsCOOOverflow(bool* overflow) {
    if (dwCheckOutputs({overflow}) != 0 || dwCheckBuild() != 0) return 1;
    if (!firmware::bHasCOOOverflowQuery(iFirmwareBuild)) {
        *overflow = false;
        return 0;
    }
    unsigned char ceiling[12];
    unsigned char digit[COO_OVERFLOW_SIZE];
    std::snprintf(pszOf(ceiling), sizeof ceiling, "%04d", iCRZCeiling);
    if (dwGetCOOOverflow(digit, ceiling) != 0) return 1;
    *overflow = iReplyNumber32(pszOf(digit)) > 0;
    return 0;
}

int CZavroInterface::dwGetLastDocInfo(unsigned char* out) {
    STREPLY_LAST_DOCUMENT reply;
    if (dwCheckOutputs({out}) != 0 || dwQuery(LAST_DOCUMENT, reply) != 0) return 1;
    std::snprintf(pszOf(out), LAST_DOCUMENT_SIZE, "%02d%08d%06d%014d", iReplyNumber32(reply.szField6),
                  iReplyNumber32(reply.szField7), iReplyNumber32(reply.szField8), iReplyNumber32(reply.szField9));
    return 0;
}

// The date of the last document as YYYYMMDD (from DDMMYYYY) and its time;
// the answer is not recorded.
int CZavroInterface::dwGetDateTimeFromLastDoc(unsigned char* date, unsigned char* time) {
    STREPLY_LAST_DOCUMENT reply;
    if (dwCheckOutputs({date, time}) != 0) return 1;
    if (iExchange(LAST_DOCUMENT, reply) != 0 || reply.stStatus.usReturnCode != 0) return 1;
    const char* day = reply.szField7;
    std::snprintf(pszOf(date), DATE_OUTPUT_SIZE, "%4.4s%2.2s%2.2s", pszFrom(day, 4), pszFrom(day, 2), day);
    std::snprintf(pszOf(time), TIME_OUTPUT_SIZE, "%6.6s", reply.szField8);
    return 0;
}

int CZavroInterface::dwGetFlag(STZAVROCOMMAND command, bool* on) {
    STREPLY_FLAG reply;
    if (on == nullptr || dwQuery(command, reply) != 0) return 1;
    *on = reply.uchFlag != 0;
    return 0;
}

int CZavroInterface::dwGetPaperCutStatus(bool* on) { return dwGetFlag(PAPER_CUT_STATUS, on); }

int CZavroInterface::dwGetDayLightSavingMode(bool* on) { return dwGetFlag(DAYLIGHT_SAVING_MODE, on); }

int CZavroInterface::dwGetReportZAutoStatus(bool* on) { return dwGetFlag(REPORT_Z_AUTO_STATUS, on); }

int CZavroInterface::dwGetOperationalTime(unsigned char* out) {
    STREPLY_OPERATIONAL_TIMES reply;
    if (dwCheckOutputs({out}) != 0 || dwQuery(OPERATIONAL_TIMES, reply) != 0) return 1;
    std::snprintf(pszOf(out), OPERATIONAL_TIME_SIZE, "%s%s", reply.szField6, reply.szField7);
    return 0;
}

int CZavroInterface::dwGetGTCode(unsigned char* out) {
    STREPLY_TEXT reply;
    if (dwCheckOutputs({out}) != 0 || dwQuery(GRAND_TOTAL_CODE, reply) != 0) return 1;
    std::snprintf(pszOf(out), GT_CODE_SIZE, "%.10s", reply.szText);
    return 0;
}

// A printer without the query answers "invalid command": neither setting is
// there, which reads as "N" and "N" and is no failure.
int CZavroInterface::dwGetRoundTruncManufact(unsigned char* roundTrunc, unsigned char* manufactured) {
    STREPLY_ROUND_TRUNC reply;
    if (dwCheckOutputs({roundTrunc, manufactured}) != 0) return 1;
    if (dwQuery(ROUND_TRUNC_MANUFACTURE, reply) == 0) {
        std::snprintf(pszOf(roundTrunc), SETTING_TEXT_SIZE, "%.1s", reply.szField6);
        std::snprintf(pszOf(manufactured), SETTING_TEXT_SIZE, "%.1s", reply.szField7);
        return 0;
    }
    if (iCommError != 0 || iReturnCode != RETURN_CODE_INVALID_COMMAND) return 1;
    std::snprintf(pszOf(roundTrunc), SETTING_TEXT_SIZE, "N");
    std::snprintf(pszOf(manufactured), SETTING_TEXT_SIZE, "N");
    vSetInternalState(0);
    return 0;
}

// ---------------------------------------------------------------------------
// The journal-dump work-around

// The builds that may need it, with daylight saving on and bits 7 to 4 of
// the fiscal status word clear, need the journal dump restarted after every
// command.
int CZavroInterface::dwSetLMFFirmwareBug() {
    bLMFFirmwareBug = false;
    if (dwCheckBuild() != 0) return 1;
    if (!firmware::bMayNeedJournalDumpRestart(iFirmwareBuild)) return 0;
    bool daylightSaving = false;
    if (dwGetDayLightSavingMode(&daylightSaving) != 0) return 1;
    if (!daylightSaving) return 0;
    unsigned char status[STATUS_TEXT_SIZE];
    if (dwGetPrinterStatus(status) != 0) return 1;
    int digit = 0;
    HexToDecimal(pszOf(status) + WORK_AROUND_STATUS_DIGIT, 1, &digit);
    if (digit == '0') {
        bLMFFirmwareBug = true;
        // With the flag set, this query is followed by the work-around's dump requests at once.
        dwGetPrinterStatus(status);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Firmware and H8 blocks

int CZavroInterface::dwStartGetFirmwareDS() {
    STREPLY_FIRMWARE reply;
    return dwQuery(FIRMWARE, reply, 2, "0");
}

int CZavroInterface::dwGetFirmware(unsigned char* block, unsigned char* out) {
    STREPLY_FIRMWARE reply;
    if (dwCheckOutputs({block, out}) != 0 || dwQuery(FIRMWARE, reply, 1, pszOf(block)) != 0) return 1;
    std::memcpy(out, reply.uchBlock, FIRMWARE_COPY_SIZE);
    return 0;
}

// The answer gives the length (field 6) and the data (field 7); no more
// than the data slot holds is copied, whatever the length says.
int CZavroInterface::dwGetFirmwareDS(unsigned char* out) {
    STREPLY_FIRMWARE reply;
    if (dwCheckOutputs({out}) != 0 || dwQuery(FIRMWARE, reply, 3, "0") != 0) return 1;
    const int32_t length = iReplyNumber32(reply.szSecond);
    const size_t count = length <= 0 ? 0 : std::min(static_cast<size_t>(length), sizeof reply.uchBlock);
    std::memcpy(out, reply.uchBlock, count);
    return 0;
}

int CZavroInterface::dwGetBinH8(unsigned char* out, bool first, bool* more) {
    STREPLY_BIN_H8 reply;
    if (dwCheckOutputs({out, more}) != 0 || dwQuery(BIN_H8, reply, first ? 0 : 1) != 0) return 1;
    std::memcpy(out, reply.szField6, FIRMWARE_COPY_SIZE);
    *more = reply.uchField7 == 'S';
    return 0;
}
