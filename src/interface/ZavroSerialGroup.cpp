// Opening and closing the printer port, and the two ends of every exported
// call: the preparation (the port of per-call port handling, the first-call
// work that sets up the working folders and the day journal) and the closing
// status query, which also notes a blocked printer in "LogEvent.txt".
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "crypto/clock.h"
#include "interface/OutputText.h"
#include "interface/ZavroInterface.h"
#include "link/serial_l.h"

namespace {

// Every open made here: 8 data bits, no parity, 1 stop bit.
constexpr short DATA_BITS = 8;
constexpr short PARITY_NONE = 'n';
constexpr short STOP_BITS = 1;

// The port number that asks per-call port handling for the automatic search.
constexpr short SEARCH_PORT = -1;

// Validation words of a search given no place for its answer.
constexpr int MISSING_SPEED_OUTPUT = 2305;
constexpr int MISSING_PORT_OUTPUT = 2306;

// The two search orders: speeds and ports, and which of them is the outer loop.
struct SearchPlan {
    TableSpan<int> tSpeeds;
    TableSpan<short> tPorts;
    bool bPortsOuter;
};
constexpr int WIDE_SPEEDS[] = {115200, 38400, 19200, 9600, 57600};
constexpr short WIDE_PORTS[] = {1, 2, 3, 4, 5, 6, 7, 8, 0};
constexpr int SHORT_SPEEDS[] = {115200, 38400};
constexpr short SHORT_PORTS[] = {1, 2, 3, 4, 5, 6};
constexpr SearchPlan WIDE_SEARCH = {WIDE_SPEEDS, WIDE_PORTS, false};
constexpr SearchPlan SHORT_SEARCH = {SHORT_SPEEDS, SHORT_PORTS, true};

// Z-counter ceilings by board type.
constexpr int BOARD_TYPE_OF_3000_REDUCTIONS = 2;
constexpr int CRZ_CEILING_BOARD_2 = 3000;
constexpr int CRZ_CEILING_OTHER_BOARDS = 3500;

// A printer that reads 0xFFFF in both status words is blocked.
constexpr int BLOCKED_STATUS = 0xFFFF;
constexpr char EVENT_LOG_FILE[] = "LogEvent.txt";
constexpr char DAY_JOURNAL_FILE[] = "temp_ctp.dat";

// The status record of working folders or a day journal that cannot be
// made: rule code 8 (file cannot be created) for argument 0.
constexpr int WORKING_FILES_NOT_CREATED = VALIDATION_FILE * 256;

// How often a file that is waited for is looked at.
constexpr long long WAIT_FILE_INTERVAL_NS = 50000000LL;
constexpr long long NANOS_PER_SECOND = 1000000000LL;

STSERIAL_CONFIG stLineConfig(int speed, short port, const char* device, short dataBits, short parity, short stopBits) {
    STSERIAL_CONFIG config = {};
    config.sPort = port;
    config.iBaudRate = speed;
    config.sParity = parity;
    config.sDataBits = dataBits;
    config.sStopBits = stopBits;
    // The device text keeps at most 255 characters; an empty one names the USB printer device.
    std::snprintf(config.szDevice, sizeof config.szDevice, "%s", device != nullptr ? device : "");
    return config;
}

bool bIsRegularFile(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// ---------------------------------------------------------------------------
// Opening and closing

int CZavroInterface::dwCallSerialOpenPort(STSERIAL_CONFIG* config) {
    const int code = _iSerial_Open_Port(config);
    if (code != SERIAL_SUCCESS) {
        vSetInternalState(code, 0, 0, 0);
        return code;
    }
    iSerialPort = config->sPort > 0 ? 1 : 0;
    bPathsPending = true;
    return code;
}

int CZavroInterface::dwCallSerialClosePort() {
    const int code = _iSerial_Close_Port();
    if (code != SERIAL_SUCCESS) {
        vSetInternalState(code, 0, 0, 0);
        return code;
    }
    bPathsPending = true;
    iFirmwareBuild = -1;
    return code;
}

int CZavroInterface::dwOpenLine(int speed, short port, const char* device, short dataBits, short parity,
                                short stopBits) {
    STSERIAL_CONFIG config = stLineConfig(speed, port, device, dataBits, parity, stopBits);
    return dwCallSerialOpenPort(&config) != SERIAL_SUCCESS ? 1 : 0;
}

int CZavroInterface::dwOpenSerialPort(int speed, short port, short dataBits, short parity, short stopBits) {
    return dwOpenLine(speed, port, nullptr, dataBits, parity, stopBits);
}

int CZavroInterface::dwOpenSerialPortFullAdd(int speed, const char* device, short dataBits, short parity,
                                             short stopBits) {
    return dwOpenLine(speed, 0, device, dataBits, parity, stopBits);
}

int CZavroInterface::dwCloseSerialPort() {
    const int code = dwCallSerialClosePort();
    vSetInternalState(code, 0, 0, 0);
    return code != SERIAL_SUCCESS ? 1 : 0;
}

int CZavroInterface::dwGetCommStatus() { return _iSerial_Get_Comm_Status(); }

// This platform keeps no saved port.
int CZavroInterface::dwOpenSerialPortAutoByRegister() { return 1; }

int CZavroInterface::dwReadFirmwareSettings() {
    const int result = dwSetLogFirmwareVersion();
    return result != 0 ? result : dwSetLMFFirmwareBug();
}

// ---------------------------------------------------------------------------
// Automatic search

// Opens the pair and probes it with the status query, whose answer is not
// recorded; the port stays open only when the printer answered.
bool CZavroInterface::bPrinterAnswersOn(int speed, short port) {
    STSERIAL_CONFIG config = stLineConfig(speed, port, nullptr, DATA_BITS, PARITY_NONE, STOP_BITS);
    if (dwCallSerialOpenPort(&config) != SERIAL_SUCCESS) return false;
    STCOMMAND_REPLY reply;
    if (iExchange(zavrocmd::PRINTER_STATUS, reply) == SERIAL_SUCCESS) return true;
    dwCallSerialClosePort();
    return false;
}

int CZavroInterface::dwSearchPrinter(PortSearch order, int* speed, short* port) {
    const SearchPlan& plan = order == PortSearch::Wide ? WIDE_SEARCH : SHORT_SEARCH;
    const size_t inner = plan.bPortsOuter ? plan.tSpeeds.size() : plan.tPorts.size();
    const size_t pairs = plan.tSpeeds.size() * plan.tPorts.size();
    for (size_t i = 0; i < pairs; ++i) {
        const size_t speedAt = plan.bPortsOuter ? i % inner : i / inner;
        const size_t portAt = plan.bPortsOuter ? i / inner : i % inner;
        const int trySpeed = plan.tSpeeds.begin()[speedAt];
        const short tryPort = plan.tPorts.begin()[portAt];
        if (bPrinterAnswersOn(trySpeed, tryPort)) {
            *speed = trySpeed;
            *port = tryPort;
            return 0;
        }
    }
    return 1;
}

int CZavroInterface::dwSearchPrinter(PortSearch order, unsigned char* speedOut, unsigned char* portOut) {
    if (speedOut == nullptr || portOut == nullptr) {
        vSetInternalState(speedOut == nullptr ? MISSING_SPEED_OUTPUT : MISSING_PORT_OUTPUT, 0, 0, 0, 0);
        return 1;
    }
    int speed = 0;
    short port = 0;
    if (dwSearchPrinter(order, &speed, &port) != 0) return 1;
    std::snprintf(pszOf(speedOut), PORT_SEARCH_TEXT_SIZE, "%d", speed);
    std::snprintf(pszOf(portOut), PORT_SEARCH_TEXT_SIZE, "%d", port);
    return 0;
}

int CZavroInterface::dwOpenSerialPort(unsigned char* speedOut, unsigned char* portOut) {
    return dwSearchPrinter(PortSearch::Wide, speedOut, portOut);
}

int CZavroInterface::dwOpenSerialPortEX(unsigned char* speedOut, unsigned char* portOut) {
    return dwSearchPrinter(PortSearch::Short, speedOut, portOut);
}

int CZavroInterface::dwOpenSerialPort() {
    unsigned char speed[PORT_SEARCH_TEXT_SIZE];
    unsigned char port[PORT_SEARCH_TEXT_SIZE];
    if (dwOpenSerialPort(speed, port) != 0) return 1;
    return dwReadFirmwareSettings();
}

// ---------------------------------------------------------------------------
// Per-call port handling

int CZavroInterface::dwOpenCloseSerialPortCMD(int speed, short port) {
    bPerCallPort = true;
    sSavedPort = port;
    iSavedSpeed = speed;
    // A port that was not open is no failure here.
    dwCallSerialClosePort();

    int result = 0;
    if (port == SEARCH_PORT) {
        result = dwSearchPrinter(PortSearch::Wide, &iSavedSpeed, &sSavedPort);
    } else {
        unsigned char status[STATUS_TEXT_SIZE];
        result = dwOpenSerialPort(speed, port, DATA_BITS, PARITY_NONE, STOP_BITS);
        if (result == 0) result = dwGetPrinterStatus(status);
    }
    if (result == 0) result = dwReadFirmwareSettings();
    if (result != 0) {
        bPerCallPort = false;
        return 1;
    }
    dwCallSerialClosePort();
    return 0;
}

int CZavroInterface::dwOpenSerialPortAuto() {
    if (!bPerCallPort) return 0;
    return dwOpenSerialPort(iSavedSpeed, sSavedPort, DATA_BITS, PARITY_NONE, STOP_BITS);
}

int CZavroInterface::dwCloseSerialPortAuto() {
    dwCheckBlock();
    return bPerCallPort ? dwCallSerialClosePort() : 0;
}

// ---------------------------------------------------------------------------
// The start of a call

int CZavroInterface::dwInitialProcess(bool open) {
    if (!open) return 0;
    const int savedReturnCode = iReturnCode;
    if (dwOpenSerialPortAuto() != 0) return 1;
    const FirstCall work = bFirstCall || iBoardType == 0 ? eFirstCallWork() : FirstCall::Done;
    if (work != FirstCall::Done) {
        // The port of this call is closed again, so that the next call can
        // open it and try the first-call work once more.
        if (bPerCallPort) dwCallSerialClosePort();
        if (work == FirstCall::FilesNotCreated)
            vSetInternalState(WORKING_FILES_NOT_CREATED, 0, 0, 0, 0);
        else
            vSetInternalState(savedReturnCode);
        return 1;
    }
    vSetInternalState(savedReturnCode);
    return 0;
}

// The working folders and the day journal (with an automatic file mode on),
// then the board type and the Z-counter ceiling. A board type that cannot be
// read leaves the work due for the next call without failing this one.
CZavroInterface::FirstCall CZavroInterface::eFirstCallWork() {
    if (bAutoFileMode() && bPathsPending) {
        const FirstCall files = eSetUpWorkingFiles();
        if (files != FirstCall::Done) return files;
    }
    dwGetECFBoardType(&iBoardType);
    iCRZCeiling = iBoardType == BOARD_TYPE_OF_3000_REDUCTIONS ? CRZ_CEILING_BOARD_2 : CRZ_CEILING_OTHER_BOARDS;
    clsDayJournal.vSetZCeiling(iCRZCeiling);
    bFirstCall = false;
    return FirstCall::Done;
}

// The folders named by the printer's serial number, and the day journal
// pointed at its file in the printer's "Temp/" folder, which it creates
// when missing.
CZavroInterface::FirstCall CZavroInterface::eSetUpWorkingFiles() {
    unsigned char serial[SERIAL_NUMBER_SIZE];
    if (dwGetPrinterSerialNumber(serial) != 0 || !bIsFolderSafeSerial(pszOf(serial))) return FirstCall::PrinterFailed;
    STZAVROPATHS paths;
    if (dwGetZavroPathsStructure(pszOf(serial), &paths) != 0) return FirstCall::FilesNotCreated;
    char journal[ZAVRO_PATH_SIZE];
    COutputText(journal, sizeof journal).vAdd("%s%s", paths.szPrinterTemp, DAY_JOURNAL_FILE);
    clsDayJournal.iSetPathsAndFile(paths.szBase, paths.szPrinter, paths.szPrinterTemp, journal);
    if (!bIsRegularFile(journal)) {
        vLogUncreatable(journal);
        return FirstCall::FilesNotCreated;
    }
    bPathsPending = false;
    return FirstCall::Done;
}

// ---------------------------------------------------------------------------
// The end of a call

int CZavroInterface::dwCheckBlock() {
    unsigned char status[STATUS_TEXT_SIZE];
    const int result = dwGetPrinterStatus(status);
    if (result != 0) return result;
    if (iPrinterStatus == BLOCKED_STATUS && iFiscalStatus == BLOCKED_STATUS) return dwLogEvents();
    return 0;
}

int CZavroInterface::dwLogEvents() {
    unsigned char log[COMMAND_LOG_SIZE];
    unsigned char size[COMMAND_LOG_LENGTH_SIZE];
    const int result = dwGetCommandLog(log, size);
    if (result != 0) return result;

    char path[ZAVRO_PATH_SIZE];
    dwGetFileNameWithPath(path, EVENT_LOG_FILE, 0);
    FILE* file = std::fopen(path, "a");
    if (file == nullptr) return 1;
    struct tm local = {};
    CLK_Local_Time(CLK_Now(), &local);
    std::fprintf(file, "Log de Eventos: %4.4d/%2.2d/%2.2d - %2.2d:%2.2d:%2.2d\nTamanho: %s\n", local.tm_year + 1900,
                 local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, pszOf(size));
    std::fprintf(file, "%s\n", pszOf(log));
    std::fclose(file);
    return 0;
}

// ---------------------------------------------------------------------------
// Waiting for a file, and the requests this platform accepts without effect

int CZavroInterface::dwWaitFile(unsigned char* path, int seconds, bool, bool immediate) {
    if (dwCheckArguments({{1, path, RULE_PRESENT}}) != 0) return 1;
    if (immediate) return 0;
    if (seconds <= 0) return 1;
    const long long deadline = CLK_Monotonic_Ns() + seconds * NANOS_PER_SECOND;
    for (;;) {
        if (access(pszOf(path), R_OK) == 0) return 0;
        const long long now = CLK_Monotonic_Ns();
        if (now >= deadline) return 1;
        CLK_Sleep_Ns(std::min(WAIT_FILE_INTERVAL_NS, deadline - now));
    }
}

int CZavroInterface::dwCheckFile() { return 0; }

int CZavroInterface::dwBlockInput(bool) { return 0; }
