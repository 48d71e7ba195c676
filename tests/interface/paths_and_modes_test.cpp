// Working folders, file names, the automatic file modes and agent mode, over
// the emulated printer.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "interface_fixture.h"

namespace {

using namespace interfacetest;
using zavrotest::fileExists;
using zavrotest::listDir;
using zavrotest::readFile;
using zavrotest::writeFile;

// The serial that the emulated printer reports in these tests. FOLDER is the printer folder the
// library builds from it: the base folder "./", then the serial, then a slash.
constexpr char SERIAL[] = "ZA0512345678901234AB";
constexpr char FOLDER[] = "./ZA0512345678901234AB/";

// True only when stat succeeds and the path is a directory. A missing path or a plain file gives
// false.
bool isFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

using PathsTest = InterfaceTest;

// Modes 0 and 1 give the same result here. An absolute name is kept as it is, and a relative one
// is put below the base folder "./".
TEST_F(PathsTest, FileNamesAreAbsoluteOrBelowTheBaseFolderInEitherMode) {
    char out[ZAVRO_PATH_SIZE];
    for (int mode : {0, 1}) {
        zavro.dwGetFileNameWithPath(out, "/tmp/a.txt", mode);
        EXPECT_STREQ(out, "/tmp/a.txt");
        zavro.dwGetFileNameWithPath(out, "a.txt", mode);
        EXPECT_STREQ(out, "./a.txt");
    }
    // A name as long as the path width is cut to it.
    const std::string longName(2000, 'n');
    // The 2000-character name is longer than the output, so at most ZAVRO_PATH_SIZE - 1 characters
    // plus the terminator are written.
    zavro.dwGetFileNameWithPath(out, longName.c_str(), 0);
    EXPECT_EQ(std::strlen(out), ZAVRO_PATH_SIZE - 1);
}

TEST_F(PathsTest, ARelativeLogFolderBecomesTheBaseFolder) {
    char relative[] = "logs/";
    char absolute[] = "/var/log/";
    // sizeof counts the terminator, so "logs/" passes 6. The relative folder is rewritten in place
    // to "./", and the absolute one stays as it was.
    zavro.dwZavroLogPath(relative, sizeof relative);
    zavro.dwZavroLogPath(absolute, sizeof absolute);
    EXPECT_STREQ(relative, "./");
    EXPECT_STREQ(absolute, "/var/log/");
    // A buffer without room for "./" is left alone.
    char tiny[] = "a";
    // tiny holds 2 bytes, but "./" needs 3 bytes with its terminator, so nothing is written.
    zavro.dwZavroLogPath(tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "a");
}

// The base folder gets a Temp subfolder, and the printer folder (named from the serial) gets one
// too. Both are made on disk below the work directory.
TEST_F(PathsTest, TheFourWorkingFoldersComeFromTheSerialNumber) {
    scriptPrinterData(SERIAL);
    STZAVROPATHS paths;
    ASSERT_EQ(zavro.dwGetZavroPathsStructureFromPrinter(&paths), 0);
    EXPECT_STREQ(paths.szBase, "./");
    EXPECT_STREQ(paths.szBaseTemp, "./Temp/");
    EXPECT_STREQ(paths.szPrinter, FOLDER);
    EXPECT_STREQ(paths.szPrinterTemp, "./ZA0512345678901234AB/Temp/");
    EXPECT_TRUE(isFolder(workDir() + "Temp"));
    EXPECT_TRUE(isFolder(workDir() + "ZA0512345678901234AB/Temp"));
}

// The leading blanks are dropped, so "   ZA01" gives "./ZA01/". The second call finds
// szPrinterFolder already filled, and the serialization query is still counted only once.
TEST_F(PathsTest, ThePrinterFolderIsReadOnceAndLosesTheSerialsLeadingBlanks) {
    scriptPrinterData("   ZA01");
    ASSERT_EQ(zavro.dwGetZavroPrinterPath(), 0);
    EXPECT_STREQ(zavro.szPrinterFolder, "./ZA01/");
    EXPECT_TRUE(isFolder(workDir() + "ZA01"));
    ASSERT_EQ(zavro.dwGetZavroPrinterPath(), 0);
    EXPECT_EQ(sent(SERIALIZATION_TABLE.pszCode), 1u);
}

// An empty serial leaves '#' as the first character, which marks the folder as unread, and the
// call returns 1.
TEST_F(PathsTest, WithoutASerialNumberThePrinterFolderStaysUnread) {
    scriptPrinterData("");
    EXPECT_EQ(zavro.dwGetZavroPrinterPath(), 1);
    EXPECT_EQ(zavro.szPrinterFolder[0], '#');
    // The query itself succeeded.
    EXPECT_EQ(statusText(), "00000000000000000000");

    // With the port closed the printer cannot be asked, so the folder stays unread and no
    // directory appears in the work directory.
    _iSerial_Close_Port();
    EXPECT_EQ(zavro.dwGetZavroPrinterPath(), 1);
    EXPECT_EQ(zavro.szPrinterFolder[0], '#');
    EXPECT_TRUE(listDir(workDir()).empty());
}

// The pid in the name keeps this run from matching a folder left outside the work directory by
// another run.
TEST_F(PathsTest, ASerialThatCannotNameAFolderMakesNoFolderAnywhere) {
    const std::string escape = "zavro_escape_" + std::to_string(getpid());
    // The literals are split after \x01 and \xC7 so that the following "01" is not read as more
    // hex digits of the escape.
    const std::vector<std::string> serials = {"../" + escape, "..", ".", "ZA/01", "ZA\x01" "01", "ZA\xC7" "01"};
    for (const std::string& serial : serials) {
        SCOPED_TRACE(serial);
        scriptPrinterData(serial);
        STZAVROPATHS paths;
        EXPECT_EQ(zavro.dwGetZavroPrinterPath(), 1);
        EXPECT_EQ(zavro.szPrinterFolder[0], '#');
        // All three path getters refuse each serial with 1. The next checks show that nothing was
        // made in the work directory or in its parent.
        EXPECT_EQ(zavro.dwGetZavroPathsStructureFromPrinter(&paths), 1);
        EXPECT_EQ(zavro.dwGetZavroPathsStructure(serial.c_str(), &paths), 1);
        EXPECT_TRUE(listDir(workDir()).empty());
        EXPECT_FALSE(fileExists(workDir() + "../" + escape));
    }
}

// The fixture starts with CAT52 on. Turning RJSSER16 on turns CAT52 off, and with both off the
// automatic file mode reports false.
TEST_F(PathsTest, ModeSwitchesAndRJSSER16TakingThePlaceOfCAT52) {
    ASSERT_TRUE(zavro.bCAT52Auto);
    EXPECT_TRUE(zavro.bAutoFileMode());
    zavro.dwZavroEnableRJSSER16(1);
    EXPECT_TRUE(zavro.bRJSSER16Auto);
    EXPECT_FALSE(zavro.bCAT52Auto);
    zavro.dwZavroEnableRJSSER16(0);
    EXPECT_FALSE(zavro.bRJSSER16Auto || zavro.bCAT52Auto);
    EXPECT_FALSE(zavro.bAutoFileMode());

    // Each entry pairs an enabling member function with the flag it sets, so that all four
    // switches go through the same loop.
    struct Switch {
        int (CZavroInterface::*enable)(int);
        bool CZavroInterface::*flag;
    };
    for (const Switch& s : {Switch{&CZavroInterface::dwZavroEnableCAT52, &CZavroInterface::bCAT52Auto},
                            Switch{&CZavroInterface::dwZavroEnablePAFECF, &CZavroInterface::bPAFECFAuto},
                            Switch{&CZavroInterface::dwZavroEnableSintegra, &CZavroInterface::bSintegraAuto},
                            Switch{&CZavroInterface::dwZavroEnableCupomManiaMessage,
                                   &CZavroInterface::bCupomManiaMessage}}) {
        CZavroInterface& z = clsZavroInterface;
        // A nonzero argument such as 7 sets the flag and returns 0, and 0 clears the flag.
        EXPECT_EQ((z.*s.enable)(7), 0);
        EXPECT_TRUE(z.*s.flag);
        (z.*s.enable)(0);
        EXPECT_FALSE(z.*s.flag);
    }
    zavro.dwEnableEAD(false);
    EXPECT_FALSE(zavro.bEAD);
    EXPECT_EQ(zavro.dwZavroActiveMFDSpreadDownload(true), 0);
    EXPECT_TRUE(zavro.clsSpreadDownload.bIsActive());
    // With null outputs the register query returns 1. None of the calls in this test sent a frame
    // to the printer.
    EXPECT_EQ(zavro.dwGetRegisterValue(nullptr, nullptr), 1);
    EXPECT_TRUE(printer.frames().empty());
}

// ---------------------------------------------------------------------------
// Agent mode

constexpr time_t AGENT_TIME = 0x5F302010;
// This is the time the installed test clock returns. Tests move it to put the file's stored time
// inside or outside the window.
time_t gNow = AGENT_TIME;
time_t testClock() { return gNow; }

// "za_linux.dat" as the library writes it: the time (4 bytes, least
// significant first) and the 1025-byte folder member.
std::string agentFile(uint32_t time, const std::string& folder) {
    // The time is written least significant byte first, so 0x01020304 is written as 04 03 02 01.
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((time >> (8 * i)) & 0xFF);
    std::string field = folder;
    // The folder is padded with zero bytes to ZAVRO_PATH_SIZE, which makes the file 4 +
    // ZAVRO_PATH_SIZE bytes long. The tests check that length as 1029.
    field.resize(ZAVRO_PATH_SIZE, '\0');
    return bytes + field;
}

class AgentModeTest : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        // gNow is global and the tests change it, so every test starts from AGENT_TIME again.
        gNow = AGENT_TIME;
        CLK_Set_Now(testClock);
        scriptPrinterData(SERIAL);
    }
    // The two cache files of the printer folder.
    void makeCaches(const std::string& folder) {
        // The mkdir result is ignored because the folder can remain from an earlier case of the
        // same loop.
        mkdir((workDir() + folder).c_str(), 0755);
        writeFile(workDir() + folder + "/vat_table.dat", "vat");
        writeFile(workDir() + folder + "/decimal_places.dat", "dec");
    }
    // This is true if either file remains, so false means both caches were removed.
    bool cachesExist(const std::string& folder) {
        return fileExists(workDir() + folder + "/vat_table.dat") ||
               fileExists(workDir() + folder + "/decimal_places.dat");
    }
};

TEST_F(AgentModeTest, ModeOneSwitchesAgentModeOnWithoutTheFile) {
    // Mode 1 only sets the flag: it writes no file and sends nothing to the printer.
    EXPECT_EQ(zavro.dwSetZAAgeteLinux(1), 0);
    EXPECT_TRUE(zavro.bAgentMode);
    EXPECT_FALSE(fileExists(workDir() + "za_linux.dat"));
    EXPECT_TRUE(printer.frames().empty());
}

TEST_F(AgentModeTest, TheFirstRefreshAsksThePrinterWritesTheFileAndDropsTheCaches) {
    makeCaches("ZA0512345678901234AB");
    // With no file present, mode 0 asks for the serial once, writes the current time and folder to
    // the file, and deletes the printer folder's caches.
    ASSERT_EQ(zavro.dwSetZAAgeteLinux(0), 0);
    EXPECT_TRUE(zavro.bAgentMode);
    EXPECT_EQ(sent(SERIALIZATION_TABLE.pszCode), 1u);
    EXPECT_STREQ(zavro.szPrinterFolder, FOLDER);
    const std::string file = readFile(workDir() + "za_linux.dat");
    ASSERT_EQ(file.size(), 1029u);
    EXPECT_EQ(file, agentFile(AGENT_TIME, FOLDER));
    EXPECT_FALSE(cachesExist("ZA0512345678901234AB"));
}

TEST_F(AgentModeTest, WithinTheWindowTheStoredFolderIsTakenAndTheTimeRenewed) {
    writeFile(workDir() + "za_linux.dat", agentFile(AGENT_TIME, "./ZASTORED/"));
    makeCaches("ZASTORED");
    // The stored time is 179 seconds old, which is inside the window; case 328 shows that 180
    // seconds is refreshed. The folder is taken without a frame, only the time is rewritten, and
    // the caches stay.
    gNow = AGENT_TIME + 179;
    ASSERT_EQ(zavro.dwSetZAAgeteLinux(0), 0);
    EXPECT_TRUE(printer.frames().empty());
    EXPECT_STREQ(zavro.szPrinterFolder, "./ZASTORED/");
    EXPECT_EQ(readFile(workDir() + "za_linux.dat"), agentFile(AGENT_TIME + 179, "./ZASTORED/"));
    EXPECT_TRUE(cachesExist("ZASTORED"));
}

TEST_F(AgentModeTest, AnOldOrUnusableFileIsRefreshedFromThePrinter) {
    struct Case {
        const char* name;
        std::string file;
    };
    // The folder field is filled with 'Z' after "./", so the whole field holds no zero byte.
    const std::string unterminated = std::string(4, '\0') + "./" + std::string(ZAVRO_PATH_SIZE - 2, 'Z');
    const std::vector<Case> cases = {
        {"180 seconds old", agentFile(AGENT_TIME - 180, "./ZASTORED/")},
        {"from a clock set back", agentFile(AGENT_TIME + 5, "./ZASTORED/")},
        {"folder outside the base", agentFile(AGENT_TIME, "./../ZASTORED/")},
        {"folder not read", agentFile(AGENT_TIME, "#/")},
        {"folder not terminated", unterminated},
        {"short file", agentFile(AGENT_TIME, "./ZASTORED/").substr(0, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the folder and the log lets each case start with nothing cached and count only
        // its own frames.
        zavro.szPrinterFolder[0] = '#';
        printer.clearLog();
        writeFile(workDir() + "za_linux.dat", c.file);
        makeCaches("ZA0512345678901234AB");
        ASSERT_EQ(zavro.dwSetZAAgeteLinux(0), 0);
        EXPECT_EQ(sent(SERIALIZATION_TABLE.pszCode), 1u);
        EXPECT_STREQ(zavro.szPrinterFolder, FOLDER);
        EXPECT_EQ(readFile(workDir() + "za_linux.dat"), agentFile(AGENT_TIME, FOLDER));
        EXPECT_FALSE(cachesExist("ZA0512345678901234AB"));
    }
}

TEST_F(AgentModeTest, AFileThatCanBeNeitherOpenedNorCreatedFailsWithAgentModeOn) {
    // A directory under the file's name blocks both opening and creating the file. The call
    // returns 1, yet agent mode stays on.
    ASSERT_EQ(mkdir((workDir() + "za_linux.dat").c_str(), 0755), 0);
    EXPECT_EQ(zavro.dwSetZAAgeteLinux(0), 1);
    EXPECT_TRUE(zavro.bAgentMode);
}

TEST_F(AgentModeTest, ASilentPrinterLeavesTheFolderUnreadInTheFile) {
    _iSerial_Close_Port();
    // A silent printer still gives 0. The file is written with '#' at offset 4, which is the first
    // byte of the folder field.
    ASSERT_EQ(zavro.dwSetZAAgeteLinux(0), 0);
    EXPECT_EQ(zavro.szPrinterFolder[0], '#');
    const std::string file = readFile(workDir() + "za_linux.dat");
    ASSERT_EQ(file.size(), 1029u);
    EXPECT_EQ(file[4], '#');

    // Within the window the unread folder is not taken: the printer is asked.
    ASSERT_EQ(openLine(), 0);
    // Ten seconds later is inside the window, yet the unread folder is not taken: the printer is
    // asked once and the folder is filled.
    gNow += 10;
    ASSERT_EQ(zavro.dwSetZAAgeteLinux(0), 0);
    EXPECT_EQ(sent(SERIALIZATION_TABLE.pszCode), 1u);
    EXPECT_STREQ(zavro.szPrinterFolder, FOLDER);
}

}  // namespace
