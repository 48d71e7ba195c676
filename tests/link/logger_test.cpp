// Daily rotating log: day and temporary files, line and dump formats, the
// folder check and the archiving of the other days' files through zip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "library_test.h"
#include "link/LogUtils.h"
#include "link/zipmain.h"

// Declared for posix_spawnp, which hands the child this process's current environment, so the PATH
// set by fakeZip and realZip and the ZIPOPT set in a test reach the programs run here.
extern char** environ;

namespace {

using zavrotest::fileExists;
using zavrotest::listDir;
using zavrotest::readFile;
using zavrotest::writeFile;
using Names = std::vector<std::string>;

// The time the fake clock reports; SetUp installs fixedClock through CLK_Set_Now, so every time
// the logger reads is gNow, and a test moves the logger's day or second by changing it (setClock,
// or gNow += 1).
time_t gNow = 0;
time_t fixedClock() { return gNow; }

// Local time, as the logger reads it back with localtime_r.
void setClock(int year, int month, int dayOfMonth, int hour, int minute, int second) {
    // Value-initialised so that the fields not set below start at zero.
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = dayOfMonth;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative tm_isdst lets mktime work out daylight saving itself, so the wall-clock fields
    // given here are what localtime_r gives back: setClock(2024, 3, 5, 14, 7, 9) stores tm_year
    // 124 and tm_mon 2, and the logger then stamps lines "14:07:09" and writes zalog_05.txt.
    t.tm_isdst = -1;
    gNow = mktime(&t);
}

// Each byte position of a dump row takes three columns, two hex digits and a space, so a row short
// of n bytes is padded with 3n spaces: nine sent bytes leave seven positions, blanks(7), 21
// spaces.
std::string blanks(int positions) { return std::string(3 * positions, ' '); }

// Runs a program found on PATH and returns its standard output; the exit
// status goes to *status.
std::string runProgram(const std::vector<std::string>& args, int* status) {
    *status = -1;
    std::vector<char*> argv;
    // The pointers borrow the strings in args, which outlive the spawn; the const_cast only fits
    // posix_spawnp's argument type, and the list ends with the null pointer exec expects.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    // If no pipe can be made the output is empty and *status stays -1.
    if (pipe(fds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's write end and the child's copy of the read
    // end is closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid;
    // posix_spawnp looks argv[0] up on PATH, which is how fakeZip's script or the real program
    // gets chosen.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end before reading; while any writer stays open, read never
    // returns 0 and the loop below would not end.
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    // Reads until end of file (0) or an error other than EINTR; an interrupted read appends
    // nothing and is retried.
    while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    // Only a spawned child is waited for; otherwise pid holds nothing, out is empty and *status
    // stays -1.
    if (spawned == 0) {
        int ws;
        // waitpid is retried when a signal interrupts it; a child ended by a signal gives -1
        // rather than an exit code.
        while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
        }
        *status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    }
    return out;
}

// Names of the entries of a ZIP archive, one a line.
std::string zipEntries(const std::string& archive) {
    int status;
    // unzip -Z1 prints the bare entry names; on any failure the marker text cannot match the
    // expected names, so the assertion shows the failure.
    std::string out = runProgram({"unzip", "-Z1", archive}, &status);
    return status == 0 ? out : "unzip failed";
}

// Content of the only entry of a ZIP archive.
std::string zipContent(const std::string& archive) {
    int status;
    // unzip -p writes the entry's contents to standard output with nothing added, so the result
    // compares directly with the text file's bytes.
    std::string out = runProgram({"unzip", "-p", archive}, &status);
    return status == 0 ? out : "unzip failed";
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The size check comes first so that s.size() - tail.size() cannot wrap around.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class LoggerTest : public zavrotest::LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        const char* path = getenv("PATH");
        // PATH is kept so TearDown can restore it after fakeZip replaces it; an unset PATH is
        // restored as a fixed default.
        savedPath_ = path != nullptr ? path : "/usr/bin:/bin";
        // Every test starts on 5 March 2024 at 14:07:09, so today's file is zalog_05.txt and lines
        // start with "14:07:09".
        setClock(2024, 3, 5, 14, 7, 9);
        CLK_Set_Now(fixedClock);
    }
    void TearDown() override {
        // TearDown undoes what SetUp and the helpers changed: the clock hook, PATH, and ZIPOPT,
        // which one test sets for zip.
        CLK_Set_Now(nullptr);
        setenv("PATH", savedPath_.c_str(), 1);
        unsetenv("ZIPOPT");
        LibraryTest::TearDown();
    }

    std::string makeDir(const std::string& name) {
        const std::string path = workDir() + name;
        // EXPECT rather than ASSERT, since a function returning a value cannot use ASSERT; the
        // returned path ends with "/" like the logger's szFolder.
        EXPECT_EQ(mkdir(path.c_str(), 0755), 0) << path;
        return path + "/";
    }

    // Puts a "zip" running the given shell lines first on PATH (alone on it
    // when alone is set).
    void fakeZip(const std::string& body, bool alone) {
        const std::string bin = workDir() + "bin";
        // The mkdir result is ignored because a test may call fakeZip more than once and bin then
        // already exists; the script itself is overwritten each time.
        mkdir(bin.c_str(), 0755);
        writeFile(bin + "/zip", "#!/bin/sh\n" + body + "\n");
        ASSERT_EQ(chmod((bin + "/zip").c_str(), 0755), 0);
        // With alone set, PATH holds only bin, so no other zip can be found; the script still
        // runs, since its interpreter is named by absolute path.
        setenv("PATH", alone ? bin.c_str() : (bin + ":" + savedPath_).c_str(), 1);
    }
    void realZip() { setenv("PATH", savedPath_.c_str(), 1); }

    std::string savedPath_;
};

TEST_F(LoggerTest, DayFileHasOneHeaderLineAndTimedLines) {
    Logger log;
    log.SetPath(workDir().c_str());
    ASSERT_TRUE(log.bIsOn());
    log.LogLine("primeira", 1);
    // One second later, so the second line's stamp is 14:07:10; the text after its embedded
    // newline gets no stamp.
    gNow += 1;
    log.LogLine("segunda\ncontinua sem hora", 1);

    EXPECT_EQ(readFile("zalog_05.txt"),
              "Arquivo criado em 05/03/2024 \n"
              "14:07:09  primeira\n"
              "14:07:10  segunda\ncontinua sem hora\n");
    // Level 1 lines go only to the day file: no temp.txt exists.
    EXPECT_EQ(listDir(workDir()), Names({"zalog_05.txt"}));
}

TEST_F(LoggerTest, LevelZeroWritesNothingAndLeavesTheDayChangePending) {
    Logger log;
    log.SetPath(workDir().c_str());
    writeFile("zalog_04.txt", "ontem\n");
    // The clock moves to the next day, but the level-0 calls below neither write nor archive
    // zalog_04.txt.
    setClock(2024, 3, 6, 0, 0, 5);
    const unsigned char frame[] = {0x41, 0x42, 0x43};
    log.LogLine("nada", 0);
    log.LogData("LLO", frame, 3, 0);
    EXPECT_EQ(listDir(workDir()), Names({"zalog_04.txt"}));

    // The first line that is written still sees the new day.
    log.LogLine("agora", 1);
    // The day change is handled at this first written line: yesterday's text file is zipped and
    // removed, then the new day file is created.
    EXPECT_EQ(listDir(workDir()), Names({"zalog_04.zip", "zalog_06.txt"}));
    EXPECT_EQ(zipContent("zalog_04.zip"), "ontem\n");
}

TEST_F(LoggerTest, TemporaryLinesAreCopiedToTheDayFileOrDiscarded) {
    Logger log;
    log.SetPath(workDir().c_str());
    log.LogLine("dia", 1);
    const std::string longLine(2500, 'x');  // copied in more than one block
    // Levels 2 and 7 go to temp.txt while level 1 went to the day file; both temporary lines carry
    // the same stamp.
    log.LogLine("HLI chamada", 2);
    log.LogLine(longLine.c_str(), 7);

    const std::string tempLines = "14:07:09  HLI chamada\n14:07:09  " + longLine + "\n";
    EXPECT_EQ(readFile("temp.txt"), tempLines);

    // LogTemp appends temp.txt to the day file, after the lines already there, and removes it.
    log.LogTemp();
    const std::string dayLines = "Arquivo criado em 05/03/2024 \n14:07:09  dia\n" + tempLines;
    EXPECT_EQ(readFile("zalog_05.txt"), dayLines);
    EXPECT_FALSE(fileExists("temp.txt"));

    log.LogLine("descartada", 2);
    EXPECT_TRUE(fileExists("temp.txt"));
    // FlushTemp removes temp.txt without copying it: the day file is as before.
    log.FlushTemp();
    EXPECT_FALSE(fileExists("temp.txt"));
    EXPECT_EQ(readFile("zalog_05.txt"), dayLines);
}

TEST_F(LoggerTest, DayFileStartedByTheTemporaryCopyHasNoHeader) {
    Logger log;
    log.SetPath(workDir().c_str());
    log.LogTemp();  // nothing to copy: no day file appears
    EXPECT_EQ(listDir(workDir()), Names());

    // Here temp.txt is copied into a day file that did not exist, which gets no header, and the
    // level-1 line after it finds the file there and adds none either.
    log.LogLine("falhou", 2);
    log.LogTemp();
    log.LogLine("depois", 1);
    EXPECT_EQ(readFile("zalog_05.txt"), "14:07:09  falhou\n14:07:09  depois\n");
    EXPECT_EQ(listDir(workDir()), Names({"zalog_05.txt"}));
}

TEST_F(LoggerTest, HexDumpRows) {
    // These bytes straddle the printable range: 0x20, 0x41, 0x7E and 0x7A print as themselves,
    // while 0x1F, 0x7F, 0x80, 0x00 and 0xFF print as '.'.
    const std::vector<unsigned char> mixed = {0x20, 0x41, 0x7E, 0x7F, 0x80, 0x00, 0x1F, 0xFF, 0x7A};
    const std::string sixteen = "0123456789ABCDEF";
    const std::string thirtyTwo = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    struct Case {
        const char* what;
        const char* tag;
        std::vector<unsigned char> bytes;
        std::string dump;
    };
    // Rows hold 16 bytes, each row begun with a tab and a decimal offset of at least three digits
    // ("016"), with newlines between rows and none after the last.
    const Case cases[] = {
        {"9 bytes received: STX shown first", "LLI", mixed,
         "\t000: 02 20 41 7E 7F 80 00 1F FF 7A " + blanks(6) + " . A~.....z"},
        {"9 bytes sent", "LLO", mixed,
         "\t000: 20 41 7E 7F 80 00 1F FF 7A " + blanks(7) + "  A~.....z"},
        {"8 bytes received: no STX", "LLI", std::vector<unsigned char>(mixed.begin(), mixed.end() - 1),
         "\t000: 20 41 7E 7F 80 00 1F FF " + blanks(8) + "  A~....."},
        {"16 bytes sent: one full row", "LLO", std::vector<unsigned char>(sixteen.begin(), sixteen.end()),
         "\t000: 30 31 32 33 34 35 36 37 38 39 41 42 43 44 45 46  0123456789ABCDEF"},
        {"16 bytes received: STX pushes one byte to a second row", "LLI",
         std::vector<unsigned char>(sixteen.begin(), sixteen.end()),
         "\t000: 02 30 31 32 33 34 35 36 37 38 39 41 42 43 44 45  .0123456789ABCDE\n"
         "\t016: 46 " + blanks(15) + " F"},
        {"32 bytes sent: two full rows", "LLO", std::vector<unsigned char>(thirtyTwo.begin(), thirtyTwo.end()),
         "\t000: 30 31 32 33 34 35 36 37 38 39 41 42 43 44 45 46  0123456789ABCDEF\n"
         "\t016: 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 54 55 56  GHIJKLMNOPQRSTUV"},
    };
    Logger log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The buffer is zeroed and starts with the tag and a newline; ConvertDatatoText appends
        // the dump after that text, and the tag decides the leading STX: after "LLI" a 02 byte is
        // shown first, after "LLO" none.
        std::vector<char> text(Logger::DUMP_TEXT_SIZE, '\0');
        const std::string head = std::string(c.tag) + "\n";
        std::memcpy(text.data(), head.c_str(), head.size());
        log.ConvertDatatoText(text.data(), c.bytes.data(), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(std::string(text.data()), head + c.dump);
    }
}

TEST_F(LoggerTest, LogDataWritesTagAndDumpAsOneLine) {
    Logger log;
    log.SetPath(workDir().c_str());
    const unsigned char frame[] = {0x80, 0x00, 0x30, 0x41, 0x1C, 0x1B, 0x03, 0x31, 0x32};
    // The received tag puts a 02 byte before the frame's nine, and the dump joins the tag's line
    // in the day file under one stamp.
    log.LogData("LLI", frame, sizeof frame, 1);
    EXPECT_EQ(readFile("zalog_05.txt"),
              "Arquivo criado em 05/03/2024 \n"
              "14:07:09  LLI\n"
              "\t000: 02 80 00 30 41 1C 1B 03 31 32 " + blanks(6) + " ...0A...12\n");
}

TEST_F(LoggerTest, DumpIsCutAtItsLimits) {
    Logger log;
    const std::vector<unsigned char> bytes(12000, 0x41);
    constexpr size_t guard = 16;

    // More than 10,000 bytes: the STX and the first 10,000 bytes, 626 rows.
    std::vector<char> text(Logger::DUMP_TEXT_SIZE, '\0');
    std::memcpy(text.data(), "LLI\n", 4);
    log.ConvertDatatoText(text.data(), bytes.data(), static_cast<int>(bytes.size()));
    const std::string dump(text.data());
    size_t rows = 0;
    // Rows are counted by their tabs: the STX and 10,000 bytes make 10,001 shown, 625 full rows of
    // 16 and one row holding the last byte at offset 10000, which is the tail checked next.
    for (char ch : dump) rows += ch == '\t';
    EXPECT_EQ(rows, 626u);
    EXPECT_TRUE(endsWith(dump, "\n\t10000: 41 " + blanks(15) + " A")) << dump.substr(dump.size() - 80);

    // A text that nearly fills the buffer: the dump stops at its end.
    std::vector<char> full(Logger::DUMP_TEXT_SIZE + guard, 'G');
    std::memset(full.data(), 'x', Logger::DUMP_TEXT_SIZE - 100);
    std::memcpy(full.data(), "LLI\n", 4);
    full[Logger::DUMP_TEXT_SIZE - 100] = '\0';
    log.ConvertDatatoText(full.data(), bytes.data(), 100);
    // A length of DUMP_TEXT_SIZE - 1 means the dump filled the buffer and its last byte is the
    // zero; the guard bytes after it still hold 'G', so nothing was written past DUMP_TEXT_SIZE.
    EXPECT_EQ(strnlen(full.data(), full.size()), static_cast<size_t>(Logger::DUMP_TEXT_SIZE - 1));
    EXPECT_EQ(std::string(full.end() - guard, full.end()), std::string(guard, 'G'));
}

TEST_F(LoggerTest, SetPathLeavesAnExistingDayFileUntouched) {
    writeFile("zalog_05.txt", "de outro mes\n");
    // An old modification time makes any write or touch by SetPath show in st_mtime; the inode
    // check shows the file was not replaced.
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, "zalog_05.txt", old, 0), 0);
    struct stat before;
    ASSERT_EQ(stat("zalog_05.txt", &before), 0);

    Logger log;
    log.SetPath(workDir().c_str());
    EXPECT_TRUE(log.bIsOn());
    struct stat after;
    ASSERT_EQ(stat("zalog_05.txt", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtime, before.st_mtime);
    EXPECT_EQ(readFile("zalog_05.txt"), "de outro mes\n");
}

TEST_F(LoggerTest, SetPathRemovesItsProbe) {
    Logger log;
    // The probe SetPath makes leaves nothing behind, and no day file is made before a line is
    // logged.
    log.SetPath(workDir().c_str());
    EXPECT_TRUE(log.bIsOn());
    EXPECT_EQ(std::string(log.szFolder()), workDir());
    EXPECT_EQ(listDir(workDir()), Names());
}

TEST_F(LoggerTest, SetPathOnAFolderThatCannotHoldFilesTurnsLoggingOff) {
    writeFile("plain.txt", "");
    const std::string missing = workDir() + "missing/";
    const std::string underFile = workDir() + "plain.txt/sub/";
    const char* folders[] = {missing.c_str(), underFile.c_str(), "", nullptr};
    for (const char* folder : folders) {
        SCOPED_TRACE(folder != nullptr ? folder : "(null)");
        Logger log;
        // Pointing first at a usable folder shows that a failed SetPath turns off a logger that
        // was on, not only one never set.
        log.SetPath(workDir().c_str());
        ASSERT_TRUE(log.bIsOn());
        log.SetPath(folder);
        EXPECT_FALSE(log.bIsOn());
        EXPECT_STREQ(log.szFolder(), "");
        // Once logging is off nothing is written anywhere, whether at level 1, at level 2 or
        // through LogTemp.
        log.LogLine("perdida", 1);
        log.LogLine("perdida", 2);
        log.LogTemp();
        EXPECT_EQ(listDir(workDir()), Names({"plain.txt"}));
    }
}

TEST_F(LoggerTest, FolderWithoutSlashIsUsedAsAFolder) {
    // The folder's name holds "temp": the day file still gets its header.
    const std::string logs = makeDir("templogs");
    Logger log;
    log.SetPath((workDir() + "templogs").c_str());
    // The missing final slash is added.
    EXPECT_EQ(std::string(log.szFolder()), logs);
    log.LogLine("um", 1);
    log.LogLine("dois", 1);
    EXPECT_EQ(readFile(logs + "zalog_05.txt"), "Arquivo criado em 05/03/2024 \n14:07:09  um\n14:07:09  dois\n");
    // Nothing lands in the parent folder.
    EXPECT_EQ(listDir(workDir()), Names({"templogs"}));
    EXPECT_EQ(listDir(logs), Names({"zalog_05.txt"}));
}

// zip reads an argument beginning with "-" as options: the paths it gets
// from such a folder begin with "./".
TEST_F(LoggerTest, AFolderBeginningWithADashReachesZipBehindDotSlash) {
    const std::string logs = makeDir("-logs");
    for (const char* given : {"-logs/", "-logs"}) {
        SCOPED_TRACE(given);
        setClock(2024, 3, 4, 10, 0, 0);
        Logger log;
        log.SetPath(given);
        ASSERT_TRUE(log.bIsOn());
        // Both spellings become "./-logs/", and that prefix is kept in the paths zip is given.
        EXPECT_STREQ(log.szFolder(), "./-logs/");
        log.LogLine("dia 4", 1);

        setClock(2024, 3, 5, 10, 0, 0);
        log.LogLine("dia 5", 1);
        EXPECT_EQ(listDir(logs), Names({"zalog_04.zip", "zalog_05.txt"}));
        EXPECT_EQ(zipContent(logs + "zalog_04.zip"), "Arquivo criado em 04/03/2024 \n10:00:00  dia 4\n");
        EXPECT_EQ(listDir(workDir()), Names({"-logs"}));
        // Removing both files empties the folder, so the second spelling starts as the first did.
        std::remove((logs + "zalog_04.zip").c_str());
        std::remove((logs + "zalog_05.txt").c_str());
    }
}

TEST_F(LoggerTest, LongFolderIsCutTo1030Characters) {
    // A folder whose path without the final "/" is exactly 1030 characters.
    std::string folder = workDir();
    ASSERT_LT(folder.size(), 800u);
    // Each pass adds a 200-character folder and its slash, 201 characters, keeping each name under
    // the usual 255-byte limit; the loop stops once 201 or fewer are left, and 'e's then pad the
    // path to exactly FOLDER_MAX.
    while (Logger::FOLDER_MAX - folder.size() > 201) {
        folder += std::string(200, 'd');
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        folder += "/";
    }
    folder += std::string(Logger::FOLDER_MAX - folder.size(), 'e');
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(folder.size(), static_cast<size_t>(Logger::FOLDER_MAX));

    Logger log;
    // Everything past FOLDER_MAX characters is dropped, and the added slash makes szFolder
    // FOLDER_MAX + 1 characters.
    log.SetPath((folder + "/ignored/beyond/the/limit/").c_str());
    ASSERT_TRUE(log.bIsOn());
    EXPECT_EQ(std::string(log.szFolder()), folder + "/");
    log.LogLine("longe", 1);
    EXPECT_EQ(readFile(folder + "/zalog_05.txt"), "Arquivo criado em 05/03/2024 \n14:07:09  longe\n");
}

TEST_F(LoggerTest, NewDayArchivesAndErasesTheOtherDaysFiles) {
    // Each level runs in its own folder, since the files left by the first would change the
    // second's listing.
    for (char level : {char(1), char(2)}) {
        SCOPED_TRACE(level == 1 ? "level 1" : "level 2");
        const std::string logs = makeDir(level == 1 ? "nivel1" : "nivel2");
        setClock(2024, 3, 4, 23, 59, 58);
        writeFile(logs + "zalog_01.txt", "dia 1\n");

        Logger log;
        log.SetPath(logs.c_str());  // pointing the logger compacts too
        // zalog_01.txt, from an earlier day, is already an archive and its text file is gone.
        EXPECT_EQ(listDir(logs), Names({"zalog_01.zip"}));
        log.LogLine("dia 4", 1);
        writeFile(logs + "zalog_03.txt", "dia 3\n");
        writeFile(logs + "zalog_05.txt", "mes passado\n");  // today's number from an earlier month

        setClock(2024, 3, 5, 0, 0, 1);
        // The day change zips every text file but today's: zalog_03 and zalog_04 become archives,
        // while zalog_05.txt, though written in another month, has today's name and is kept.
        log.LogLine("virou", level);

        Names expected = {"zalog_01.zip", "zalog_03.zip", "zalog_04.zip", "zalog_05.txt"};
        if (level == 2) expected.insert(expected.begin(), "temp.txt");
        // The archiving runs whatever the level; at level 2 the line goes to temp.txt and the day
        // file keeps its old text.
        EXPECT_EQ(listDir(logs), expected);
        EXPECT_EQ(zipContent(logs + "zalog_01.zip"), "dia 1\n");
        EXPECT_EQ(zipContent(logs + "zalog_03.zip"), "dia 3\n");
        EXPECT_EQ(zipContent(logs + "zalog_04.zip"), "Arquivo criado em 04/03/2024 \n23:59:58  dia 4\n");
        const std::string entries = zipEntries(logs + "zalog_03.zip");
        // Each archive holds a single entry, named with its folder path.
        EXPECT_TRUE(endsWith(entries, "/zalog_03.txt\n")) << entries;
        EXPECT_EQ(std::count(entries.begin(), entries.end(), '\n'), 1);

        if (level == 1) {
            // The existing file gets the line appended and no header.
            EXPECT_EQ(readFile(logs + "zalog_05.txt"), "mes passado\n00:00:01  virou\n");
        } else {
            EXPECT_EQ(readFile(logs + "zalog_05.txt"), "mes passado\n");
            EXPECT_EQ(readFile(logs + "temp.txt"), "00:00:01  virou\n");
        }
    }
}

TEST_F(LoggerTest, TextFileStaysWhenZipFails) {
    const std::string calls = workDir() + "zip-calls.txt";
    // The fake zip writes each argument on its own line to the calls file and exits with 12, a
    // failure.
    fakeZip("printf '%s\\n' \"$@\" >> '" + calls + "'\nexit 12", false);
    const std::string logs = makeDir("logs");
    setClock(2024, 3, 4, 10, 0, 0);
    Logger log;
    log.SetPath(logs.c_str());
    log.LogLine("dia 4", 1);
    writeFile(logs + "zalog_03.txt", "dia 3\n");

    setClock(2024, 3, 5, 10, 0, 0);
    log.LogLine("dia 5", 1);
    // Each other day's file is handed over as "-q", the archive path, then the text path, here 03
    // before 04.
    EXPECT_EQ(readFile(calls), "-q\n" + logs + "zalog_03.zip\n" + logs + "zalog_03.txt\n" +
                                   "-q\n" + logs + "zalog_04.zip\n" + logs + "zalog_04.txt\n");
    // With zip failing, no archive remains and every text file stays; the new day's file is still
    // made.
    EXPECT_EQ(listDir(logs), Names({"zalog_03.txt", "zalog_04.txt", "zalog_05.txt"}));
    EXPECT_EQ(readFile(logs + "zalog_03.txt"), "dia 3\n");

    // The next compaction takes the files zip left.
    realZip();
    setClock(2024, 3, 6, 10, 0, 0);
    log.LogLine("dia 6", 1);
    // The real zip archives all three text files left over.
    EXPECT_EQ(listDir(logs), Names({"zalog_03.zip", "zalog_04.zip", "zalog_05.zip", "zalog_06.txt"}));
    EXPECT_EQ(zipContent(logs + "zalog_03.zip"), "dia 3\n");
}

TEST_F(LoggerTest, ZipmainReturnsTheExitStatus) {
    struct Case {
        const char* script;  // null: no zip on PATH
        int status;
    };
    // A program that cannot be started is -1 whether the spawn fails in the
    // parent or the child ends with 127 (as under a user-mode emulator).
    const Case cases[] = {{"exit 0", 0}, {"exit 12", 12}, {"kill -KILL $$", -1}, {"exit 127", -1}, {nullptr, -1}};
    const char* const args[] = {"zip", "-q", "a.zip", "a.txt"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script != nullptr ? c.script : "no zip");
        if (c.script != nullptr) {
            // Alone on PATH, so only the script can answer to "zip".
            fakeZip(c.script, true);
        } else {
            // An empty folder as the whole of PATH leaves no zip to start; makeDir runs once, as
            // this case comes last.
            setenv("PATH", makeDir("empty").c_str(), 1);
        }
        EXPECT_EQ(zipmain(4, args), c.status);
    }
}

TEST_F(LoggerTest, ZipmainPassesTheEnvironmentToZip) {
    makeDir("sub");
    writeFile("sub/a.txt", "conteudo\n");
    const char* const args[] = {"zip", "-q", "plain.zip", "sub/a.txt"};
    // Without ZIPOPT the entry keeps its folder.
    ASSERT_EQ(zipmain(4, args), 0);
    EXPECT_EQ(zipEntries("plain.zip"), "sub/a.txt\n");

    setenv("ZIPOPT", "-j", 1);  // store names without their folders
    const char* const junked[] = {"zip", "-q", "junked.zip", "sub/a.txt"};
    ASSERT_EQ(zipmain(4, junked), 0);
    EXPECT_EQ(zipEntries("junked.zip"), "a.txt\n");
    EXPECT_EQ(zipContent("junked.zip"), "conteudo\n");
}

}  // namespace
