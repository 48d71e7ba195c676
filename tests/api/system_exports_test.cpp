// The system exports: the call log's folder and level, waiting for a file,
// the input block and agent mode.
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <thread>

#include "api_fixture.h"
#include "link/serial_l.h"

using namespace apitest;
using Lines = std::vector<std::string>;

namespace {

class SystemExports : public ApiTest {};

// The opening line carries the level exactly as passed; only levels 1 and 2 expect it, so there
// the given and stored levels are equal.
std::string openingLine(int level) {
    return "Log Ativado (" + std::to_string(level) + ") - Biblioteca libzavrofiscal ver 3.1.0";
}

// Processor time of the whole process, from std::clock over CLOCKS_PER_SEC; taken before and after
// a wait to show it sleeps instead of spinning.
double cpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

// The opening line goes to the day file at levels 1 and 2 and is not
// written for 0, 1000 and 2000.
TEST_F(SystemExports, LogLevelsAndTheOpeningLine) {
    // Each case gives the level passed, the value chLoggerAction must then hold, and whether one
    // opening line is added; for example 1000 leaves level 1 with no line.
    struct Case {
        int given;
        char level;
        bool opening;
    };
    const Case cases[] = {{1, 1, true}, {2, 2, true}, {1000, 1, false}, {2000, 2, false}, {0, 0, false}};
    for (const Case& c : cases) {
        // The day file grows across cases, so only the count added by this call is checked.
        const size_t before = dayFileLines().size();
        ASSERT_EQ(ZAVRO_Sys_Log(const_cast<char*>(workDir().c_str()), c.given), 0) << c.given;
        EXPECT_EQ(chLoggerAction, c.level) << c.given;
        const Lines lines = dayFileLines();
        ASSERT_EQ(lines.size(), before + (c.opening ? 1 : 0)) << c.given;
        if (c.opening) {
            EXPECT_EQ(lines.back(), openingLine(c.given));
        }
        EXPECT_TRUE(tempLogLines().empty()) << c.given;
    }
}

TEST_F(SystemExports, ARefusedLevelChangesNothing) {
    logAt(1);
    // Both a level of 3 and a null folder return 1; the level set by logAt(1) and the work folder
    // must survive them.
    EXPECT_EQ(ZAVRO_Sys_Log(const_cast<char*>(workDir().c_str()), 3), 1);
    EXPECT_EQ(ZAVRO_Sys_Log(nullptr, 2), 1);
    EXPECT_EQ(chLoggerAction, 1);
    EXPECT_STREQ(clsLog.szFolder(), workDir().c_str());
}

// A relative folder is taken as "./".
TEST_F(SystemExports, RelativeFolderLogsIntoTheCurrentFolder) {
    // The relative folder exists, yet the log goes to "./" and the folder stays empty.
    ASSERT_EQ(mkdir("logs", 0777), 0);
    ASSERT_EQ(ZAVRO_Sys_Log(const_cast<char*>("logs/"), 1), 0);
    EXPECT_STREQ(clsLog.szFolder(), "./");
    EXPECT_EQ(dayFileLines(), (Lines{openingLine(1)}));
    EXPECT_TRUE(zavrotest::listDir("logs").empty());
}

// Level 0 switches the transport's frame log off as well.
TEST_F(SystemExports, LevelZeroSwitchesBothLogsOff) {
    logAt(1);
    ASSERT_EQ(openByPath(), 0);
    char status[32];
    ASSERT_EQ(ZAVRO_Obter_Estado_Impressora(status), 0);
    logAt(0);
    const size_t before = dayFileLines().size();
    // At level 0 this second status query adds no day-file line, which would appear if the frame
    // log were still on.
    ASSERT_EQ(ZAVRO_Obter_Estado_Impressora(status), 0);
    EXPECT_EQ(dayFileLines().size(), before);
}

TEST_F(SystemExports, WaitingForAFile) {
    zavrotest::writeFile("there.txt", "x");
    struct Case {
        const char* path;
        int seconds;
        bool noWait;
        int result;
    };
    // A zero or negative time returns 1 even for a file that exists, while noWait returns 0 for an
    // absent file.
    const Case cases[] = {
        {"absent.txt", 5, true, 0},  // told not to wait
        {"there.txt", 0, false, 1},  // no time at all
        {"there.txt", -1, false, 1},
        {"there.txt", 5, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZAVRO_Sys_Aguardar_Arquivo(const_cast<char*>(c.path), c.seconds, false, c.noWait), c.result)
            << c.path << " " << c.seconds;
    // A null path returns 1, and the status record is read after this last call.
    EXPECT_EQ(ZAVRO_Sys_Aguardar_Arquivo(nullptr, 5, false, false), 1);
    EXPECT_EQ(statusRecord(), "01010000000000000000");
}

// The wait sleeps between its looks: a second of waiting costs little processor time.
TEST_F(SystemExports, WaitingSleepsUntilTheFileAppearsOrTimeRunsOut) {
    // The file never appears, so the one-second wait must run out: at least one second of wall
    // time, under three, and under 0.3 seconds of processor time.
    const double cpuBefore = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ZAVRO_Sys_Aguardar_Arquivo(const_cast<char*>("late.txt"), 1, false, false), 1);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::seconds(1));
    EXPECT_LT(waited, std::chrono::seconds(3));
    EXPECT_LT(cpuSeconds() - cpuBefore, 0.3);

    // The file appears after 200 ms of a 10-second wait; the 5-second bound, counted from the
    // first wait's start, shows the wait ends on arrival, not on timeout.
    std::thread writer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        zavrotest::writeFile("late.txt", "x");
    });
    EXPECT_EQ(ZAVRO_Sys_Aguardar_Arquivo(const_cast<char*>("late.txt"), 10, false, false), 0);
    writer.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(SystemExports, BlockingInputIsAcceptedWithoutEffect) {
    logAt(1);
    EXPECT_EQ(ZAVRO_Sys_Bloquear_Entradas(false), 0);
    // The C-prefixed export logs under the ZAVRO_ name, with its flag as "T" and a return of "0",
    // like the plain call with "F".
    EXPECT_EQ(CZAVRO_Sys_Bloquear_Entradas(true), 0);
    EXPECT_EQ(dayLogLines(), (Lines{"HLI ZAVRO_Sys_Bloquear_Entradas", "HLI {\"F\"}", "HLO {\"0\"}",
                                    "HLI ZAVRO_Sys_Bloquear_Entradas", "HLI {\"T\"}", "HLO {\"0\"}"}));
}

// Agent mode through its export: mode 1 switches it on and touches no file;
// mode 0 writes "za_linux.dat" (the time, then the 1025-byte printer
// folder). Neither writes a call-log line.
TEST_F(SystemExports, AgentModeThroughItsExport) {
    logAt(1);
    ASSERT_EQ(openByPath(), 0);
    const Lines calls = dayLogLines();
    const std::vector<std::string> files = zavrotest::listDir(".");
    ASSERT_EQ(files.size(), 1u);
    // After opening, the work folder holds only the call log, whose name and content are kept to
    // prove mode 1 touches neither.
    ASSERT_EQ(files[0].rfind("zalog_", 0), 0u);
    const std::string log = zavrotest::readFile(files[0]);
    EXPECT_EQ(ZAVRO_ZAAgente_Linux(1), 0);
    EXPECT_TRUE(clsZavroInterface.bAgentMode);
    EXPECT_EQ(zavrotest::listDir("."), files);
    EXPECT_EQ(zavrotest::readFile(files[0]), log);

    const time_t before = time(nullptr);
    EXPECT_EQ(ZAVRO_ZAAgente_Linux(0), 0);
    const std::string agent = zavrotest::readFile("za_linux.dat");
    // 1029 bytes are the 4-byte time plus the 1025-byte folder field.
    ASSERT_EQ(agent.size(), 1029u);
    uint32_t stored = 0;
    std::memcpy(&stored, agent.data(), sizeof stored);
    EXPECT_GE(static_cast<time_t>(stored), before);
    EXPECT_LE(static_cast<time_t>(stored), time(nullptr));
    EXPECT_EQ(std::string(agent.c_str() + 4), PRINTER_FOLDER);
    // Past the folder's text the field is all zero bytes.
    EXPECT_EQ(agent.find_first_not_of('\0', 4 + PRINTER_FOLDER.size()), std::string::npos);
    EXPECT_EQ(dayLogLines(), calls);
}
