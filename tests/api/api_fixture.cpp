/*
 * Test helpers for the export tests. SetUp scripts the emulated printer to answer the
 * serialization command with SERIAL. The log readers strip each line's time and can keep only call
 * lines. expectTwoRuns snapshots the working folder, runs a job twice, and checks the result, the
 * status record and the folder listing against that snapshot.
 */
#include "api_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sstream>

#include "crypto_helpers.h"
#include "link/LogUtils.h"
#include "link/serial_l.h"

namespace apitest {

namespace {

// Lines of a log file without the "HH:MM:SS  " in front; with onlyCalls,
// only the call log's "HLI" and "HLO" lines.
std::vector<std::string> logLines(const std::string& path, bool onlyCalls) {
    std::istringstream in(zavrotest::readFile(path));
    std::vector<std::string> lines;
    // "HH:MM:SS" is eight characters, followed by two spaces.
    constexpr size_t TIME_PREFIX = 10;
    for (std::string line; std::getline(in, line);) {
        // A line is kept only if it is at least ten characters long with colons at positions 2 and
        // 5. Continuation lines of a message that holds its own line ends fail this test and are
        // dropped.
        if (line.size() < TIME_PREFIX || line[2] != ':' || line[5] != ':') continue;
        const std::string text = line.substr(TIME_PREFIX);
        // rfind(prefix, 0) == 0 is a starts-with test.
        if (!onlyCalls || text.rfind("HLI", 0) == 0 || text.rfind("HLO", 0) == 0) lines.push_back(text);
    }
    return lines;
}

std::string dayFileName() {
    // The name comes from the local day of the month of the time CLK_Now gives; on day 7 it is
    // "zalog_07.txt".
    const time_t now = CLK_Now();
    struct tm local = {};
    localtime_r(&now, &local);
    char name[32];
    std::snprintf(name, sizeof name, "zalog_%02d.txt", local.tm_mday);
    return name;
}

// Every name below the folder (ending in '/'), with its path from there.
std::vector<std::string> namesBelow(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& name : zavrotest::listDir(folder)) {
        names.push_back(name);
        struct stat st;
        // lstat does not follow a symlink, so only real folders are descended into. A folder's own
        // name is listed before the names below it.
        if (lstat((folder + name).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        for (const std::string& below : namesBelow(folder + name + "/")) names.push_back(name + "/" + below);
    }
    return names;
}

// The file name of a path.
std::string fileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

bool bListed(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

void ApiTest::SetUp() {
    TransportTest::SetUp();
    // The printer answers the serialization command with code "0000" and a reply carrying SERIAL.
    printer.script(zavrocmd::SERIALIZATION_TABLE.pszCode, "0000", serializationReply(SERIAL));
}

int ApiTest::openByPath() {
    return ZAVRO_Serial_Abrir_Porta_Full_Add(115200, const_cast<char*>(printer.devicePath().c_str()));
}

void ApiTest::pointNumberedPorts(const std::vector<int>& printerPorts) {
    vSerial_Set_Port_Formats((workDir() + "ttyS%d").c_str(), (workDir() + "usblp%d").c_str());
    for (int port : printerPorts) {
        // Port 0 maps to usblp0 and port n to ttyS(n-1); for example, port 2 becomes ttyS1.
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

std::vector<size_t> baseLengthsAround(size_t longest, bool fileName) {
    std::vector<size_t> lengths = {longest, longest + 1};
    // For a file name, lengths 220 to 260 are appended, so longest and longest + 1 may appear
    // twice.
    for (size_t length = 220; fileName && length <= 260; ++length) lengths.push_back(length);
    return lengths;
}

void ApiTest::expectTwoRuns(const BaseNameJob& job, const std::string& base, bool accepted) {
    // An accepted job is compared only on the folder's top level; a refused one is compared on
    // every name below it.
    const std::vector<std::string> before = accepted ? zavrotest::listDir(workDir()) : namesBelow(workDir());
    std::vector<std::string> outputs;
    for (const std::string& suffix : job.suffixes) outputs.push_back(fileNameOf(base) + suffix);
    std::vector<std::string> expected = before;
    if (accepted) expected.insert(expected.end(), outputs.begin(), outputs.end());
    std::sort(expected.begin(), expected.end());
    // Both runs are held to the same expected list, so the second run must replace the outputs
    // rather than add new names.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        const int result = job.run(base);
        if (accepted) {
            EXPECT_EQ(result, 0) << statusRecord();
            EXPECT_EQ(zavrotest::listDir(workDir()), expected);
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(statusRecord().substr(0, 4), job.refusal);
            EXPECT_EQ(namesBelow(workDir()), expected);
        }
        char status[32] = "";
        if (!accepted && job.statusExportGivesTheRecord) {
            EXPECT_EQ(ZAVRO_Obter_Estado_Impressora(status), 1);
            EXPECT_EQ(std::string(status).substr(0, 4), job.refusal);
        }
    }
    // Only accepted outputs are checked. Each must match its "out" reference in size only, and
    // carry the EAD signature exactly when its suffix is in signedSuffixes. It is then removed, so
    // the folder returns to how it was before.
    for (size_t o = 0; accepted && o < outputs.size(); ++o) {
        const std::string path = workDir() + outputs[o];
        const std::string reference = workDir() + "out" + job.suffixes[o];
        EXPECT_EQ(zavrotest::readFile(path).size(), zavrotest::readFile(reference).size()) << outputs[o];
        EXPECT_EQ(cryptotest::bSignedWithEAD(path, BUILT_IN_PUBLIC), bListed(job.signedSuffixes, job.suffixes[o]))
            << outputs[o];
        std::remove(path.c_str());
    }
}

}  // namespace apitest
