#include "api_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <sstream>

#include "link/LogUtils.h"
#include "link/serial_l.h"

namespace apitest {

namespace {

// Lines of a log file without the "HH:MM:SS  " in front; with onlyCalls,
// only the call log's "HLI" and "HLO" lines.
std::vector<std::string> logLines(const std::string& path, bool onlyCalls) {
    std::istringstream in(zavrotest::readFile(path));
    std::vector<std::string> lines;
    constexpr size_t TIME_PREFIX = 10;
    for (std::string line; std::getline(in, line);) {
        if (line.size() < TIME_PREFIX || line[2] != ':' || line[5] != ':') continue;
        const std::string text = line.substr(TIME_PREFIX);
        if (!onlyCalls || text.rfind("HLI", 0) == 0 || text.rfind("HLO", 0) == 0) lines.push_back(text);
    }
    return lines;
}

std::string dayFileName() {
    const time_t now = CLK_Now();
    struct tm local = {};
    localtime_r(&now, &local);
    char name[32];
    std::snprintf(name, sizeof name, "zalog_%02d.txt", local.tm_mday);
    return name;
}

}  // namespace

void ApiTest::SetUp() {
    TransportTest::SetUp();
    printer.script(zavrocmd::SERIALIZATION_TABLE.pszCode, "0000", serializationReply(SERIAL));
}

int ApiTest::openByPath() {
    return ZAVRO_Serial_Abrir_Porta_Full_Add(115200, const_cast<char*>(printer.devicePath().c_str()));
}

void ApiTest::pointNumberedPorts(const std::vector<int>& printerPorts) {
    vSerial_Set_Port_Formats((workDir() + "ttyS%d").c_str(), (workDir() + "usblp%d").c_str());
    for (int port : printerPorts) {
        const std::string name = port == 0 ? "usblp0" : "ttyS" + std::to_string(port - 1);
        ASSERT_EQ(symlink(printer.devicePath().c_str(), (workDir() + name).c_str()), 0) << name;
    }
}

void ApiTest::logAt(int level) { ASSERT_EQ(ZAVRO_Sys_Log(const_cast<char*>(workDir().c_str()), level), 0); }

std::vector<std::string> ApiTest::dayLogLines() const { return logLines(workDir() + dayFileName(), true); }

std::vector<std::string> ApiTest::tempLogLines() const { return logLines(workDir() + "temp.txt", true); }

std::vector<std::string> ApiTest::dayFileLines() const { return logLines(workDir() + dayFileName(), false); }

std::string ApiTest::dayFileText() const { return zavrotest::readFile(workDir() + dayFileName()); }

std::string ApiTest::statusRecord() const {
    char text[STATUS_TEXT_SIZE];
    clsZavroInterface.vFormatStatusRecord(text, sizeof text);
    return text;
}

size_t ApiTest::framesOf(const std::string& code, const std::string& extension) const {
    size_t count = 0;
    for (const zavrotest::ReceivedFrame& frame : printer.frames())
        if (frame.commandCode() == code && frame.extension() == extension) ++count;
    return count;
}

}  // namespace apitest
