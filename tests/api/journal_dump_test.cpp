// The journal-memory dump over the emulated printer: the dump file compared
// byte for byte with one built here from the blocks the printer was scripted
// with (each block after its u32 little-endian number on builds of 1056- and
// 4224-byte blocks, alone on builds of 528-byte blocks, then the 404-byte
// closing block), the special return codes, what a failure leaves on disk,
// the progress and the transport's log level.
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "interface/DownloadProgress.h"
#include "link/serial_l.h"

namespace {

using namespace apitest;
using namespace zavrocmd;
using zavrotest::fileExists;
using zavrotest::listDir;
using zavrotest::readFile;
using zavrotest::ReplySpec;

// The extensions of the dump's requests.
constexpr char BY_NUMBER[] = "0000";
constexpr char NEXT[] = "0001";
constexpr char START[] = "0002";
constexpr char CLOSING[] = "0003";

std::string u32(uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
    return bytes;
}

// A block of size bytes whose content depends on its seed and holds the
// bytes the frame must escape and zero bytes.
std::string blockData(size_t size, int seed) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + static_cast<size_t>(seed) * 31) % 256);
    return data;
}

ReplySpec block(const std::string& data, char more, const std::string& position, uint16_t returnCode = 0) {
    return reply({data, std::string(1, more), position}, returnCode);
}

const std::string CLOSING_BLOCK = std::string(400, 'c') + "END!";

class JournalDump : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        clsZavroInterface.dwZavroEnableCAT52(0);
        ASSERT_EQ(openByPath(), 0);
        printer.script(DAYLIGHT_SAVING_MODE.pszCode, "*", reply({"N"}));
        printer.script(DUMP_MFD.pszCode, START, statusWords(0, 0));
        printer.script(DUMP_MFD.pszCode, CLOSING, reply({"x", CLOSING_BLOCK}));
        useBuild("300", "000100000");
    }

    // The firmware build and the journal memory's usage (6/24 fields 19 and 23).
    void useBuild(const std::string& build, const std::string& usage) {
        std::vector<std::string> data(17, "0");
        data[13] = usage;
        data.push_back(build);
        printer.script(INTERNAL_DATA.pszCode, "*", reply(data));
        clsZavroInterface.iFirmwareBuild = -1;
        clsZavroInterface.szBuildText[0] = CACHE_UNREAD;
    }
    void scriptBlocks(const ReplySpec& first, const std::vector<ReplySpec>& further) {
        printer.script(DUMP_MFD.pszCode, BY_NUMBER, first);
        printer.scriptSequence(DUMP_MFD.pszCode, NEXT, further);
    }
    int dump(const std::string& name) { return ZAVRO_Obter_Arquivo_Binario_MFD(texts(name)); }

    // Only the test's own files: no temporary file left beside the name.
    void expectNothingLeftFor(const std::string& name) {
        EXPECT_FALSE(fileExists(name));
        for (const std::string& entry : listDir("."))
            EXPECT_EQ(entry.find(name), std::string::npos) << entry;
    }

    Texts texts;
};

struct BlockCase {
    const char* build;
    size_t size;
    bool numbered;
};

TEST_F(JournalDump, EachBuildWritesItsBlocksThenTheClosingBlock) {
    const BlockCase cases[] = {{"279", 528, false}, {"280", 1056, true}, {"299", 1056, true}, {"300", 4224, true}};
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.build);
        useBuild(c.build, "000100000");
        const std::vector<std::string> data = {blockData(c.size, 1), blockData(c.size, 2), blockData(c.size, 3)};
        scriptBlocks(block(data[0], 'S', "000000"),
                     {block(data[1], 'S', "000001"), block(data[2], 'N', "000002")});
        const std::string name = std::string("dump") + c.build + ".bin";
        ASSERT_EQ(dump(name), 0);
        std::string expected;
        for (uint32_t n = 0; n < data.size(); ++n) expected += (c.numbered ? u32(n) : "") + data[n];
        expected += CLOSING_BLOCK;
        EXPECT_EQ(readFile(name), expected);
        struct stat info = {};
        ASSERT_EQ(stat(name.c_str(), &info), 0);
        EXPECT_EQ(static_cast<size_t>(info.st_size), 3 * (c.size + (c.numbered ? 4 : 0)) + 404);
    }
}

TEST_F(JournalDump, TheDumpStartsWithTheStartRequestAndBlockZeroAndEndsWithTheClosingRequest) {
    scriptBlocks(block(blockData(4224, 1), 'N', "000000"), {});
    ASSERT_EQ(dump("start.bin"), 0);
    std::vector<std::string> dumpRequests;
    for (const zavrotest::ReceivedFrame& f : printer.frames())
        if (f.commandCode() == DUMP_MFD.pszCode) dumpRequests.push_back(f.extension() + ":" + f.fields.at(2));
    EXPECT_EQ(dumpRequests, (std::vector<std::string>{"0002:", "0000:0", "0003:"}));
}

TEST_F(JournalDump, AnEmptyBlockIsZerosNumberedZeroAndANamedBlockKeepsItsNumber) {
    const std::string first = blockData(4224, 1);
    const std::string named = blockData(4224, 5);
    scriptBlocks(block(first, 'S', "000000"),
                 {block("", 'S', "000001", 0xFF07), block(named, 'N', "000077", 0xFF05)});
    ASSERT_EQ(dump("special.bin"), 0);
    EXPECT_EQ(readFile("special.bin"),
              u32(0) + first + u32(0) + std::string(4224, '\0') + u32(77) + named + CLOSING_BLOCK);
    // After the empty block the dump goes on with the next one.
    EXPECT_EQ(framesOf(DUMP_MFD.pszCode, NEXT), 2u);
    EXPECT_EQ(framesOf(DUMP_MFD.pszCode, BY_NUMBER), 1u);
}

TEST_F(JournalDump, AFailedRequestForTheNextOrTheClosingBlockLeavesNoFile) {
    scriptBlocks(block(blockData(4224, 1), 'S', "000000"),
                 {block(blockData(4224, 2), 'S', "000001"), statusWords(0, 0, 0x0102)});
    EXPECT_EQ(dump("next.bin"), 1);
    expectNothingLeftFor("next.bin");

    printer.clearLog();
    scriptBlocks(block(blockData(4224, 1), 'S', "000000"), {block(blockData(4224, 2), 'N', "000001")});
    printer.script(DUMP_MFD.pszCode, CLOSING, statusWords(0, 0, 0x0102));
    EXPECT_EQ(dump("closing.bin"), 1);
    expectNothingLeftFor("closing.bin");
}

TEST_F(JournalDump, AnEarlierFileIsKeptWhenTheDumpFails) {
    zavrotest::writeFile("kept.bin", "earlier dump");
    scriptBlocks(statusWords(0, 0, 0x0102), {});
    EXPECT_EQ(dump("kept.bin"), 1);
    EXPECT_EQ(readFile("kept.bin"), "earlier dump");
}

TEST_F(JournalDump, APrinterThatFallsSilentEndsTheDumpWithoutAFile) {
    CLK_Set_Transport_Waits(10, 100);
    ReplySpec silent;
    silent.fault = zavrotest::Fault::Silence;
    scriptBlocks(block(blockData(4224, 1), 'S', "000000"), {silent});
    EXPECT_EQ(dump("silent.bin"), 1);
    expectNothingLeftFor("silent.bin");
    EXPECT_EQ(framesOf(DUMP_MFD.pszCode, CLOSING), 0u);
}

TEST_F(JournalDump, TheProgressCountsBlockNumbersAgainstTheMemorysSize) {
    struct ProgressCase {
        const char* usage;
        const char* progress;
    };
    const ProgressCase cases[] = {{"500000", "5000"}, {"500001", "1250"}};
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.usage);
        useBuild("300", c.usage);
        scriptBlocks(block(blockData(4224, 1), 'S', "000000"), {block(blockData(4224, 2), 'N', "016384")});
        char progress[PROGRESS_TEXT_SIZE] = "";
        ASSERT_EQ(clsZavroInterface.dwGetDumpMFDFile("progress.bin", progress), 0);
        EXPECT_STREQ(progress, c.progress);
    }
}

TEST_F(JournalDump, TheFrameLogIsOffDuringTheDumpAndAtTheLibrarysLevelAfterIt) {
    logAt(1);
    _vSerial_Set_Log(nullptr, 2);
    scriptBlocks(block(blockData(4224, 1), 'S', "000000"), {block(blockData(4224, 2), 'N', "016384")});
    ASSERT_EQ(dump("logged.bin"), 0);
    const std::vector<std::string> lines = dayFileLines();
    bool inCall = false;
    bool progressLogged = false;
    for (const std::string& line : lines) {
        if (line.rfind("HLI ZAVRO_Obter_Arquivo_Binario_MFD", 0) == 0) inCall = true;
        if (inCall) {
            EXPECT_EQ(line.find("LLO"), std::string::npos) << line;
        }
        if (line.find("MFD dump: ") != std::string::npos) progressLogged = true;
        if (line.rfind("HLO", 0) == 0) inCall = false;
    }
    EXPECT_TRUE(progressLogged);
    // Frames are logged again, into the day file, once the call is over:
    // the transport is back at the library's level, not at the 2 it had.
    ASSERT_EQ(ZAVRO_Obter_Contadores(texts(std::string(100, ' '))), 0);
    EXPECT_NE(dayFileText().find("LLO"), std::string::npos);
}

}  // namespace
