// The segmented journal file through the download object of the interface,
// over the emulated printer: the readers of its header and trailer on files
// cut short, the rules by which a document's journal data is appended, the
// file set aside and started anew, the reading by reference date, and the
// closing at the Z report. Every expected file is built here from the parts
// the printer was scripted to send.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "interface_fixture.h"
#include "segmented_journal.h"

namespace {

using namespace interfacetest;
using zavrotest::fileExists;
using zavrotest::listDir;
using zavrotest::readFile;
using zavrotest::ReplySpec;
using zavrotest::writeFile;

using zavrotest::readingHeader;
using zavrotest::segmentedHeader;

// The 20 characters of this serial name the journal file in the printer folder.
constexpr char SERIAL[] = "ZA0109BR000000001234";
// The file named by the serial number in the printer folder.
const std::string STEM = zavrotest::segmentedStem(SERIAL);
// The open journal file the download object works on; closed and set-aside files take other names
// built from STEM.
const std::string SEGMENTED = STEM + ".bin";
// A part of exactly this many bytes is taken whole; one byte more fails with transport code 9.
constexpr size_t READING_BUFFER = 5120;

// Journal bytes that show where they came from, with the bytes the link
// escapes and a zero byte among them.
std::string journalBytes(int coo, size_t n = 40) {
    // The length is given, so the zero byte stays inside the string rather than ending it.
    std::string bytes("\x01\x02\x1B\x1C\x00\xFF", 6);
    bytes += std::to_string(coo);
    while (bytes.size() < n) bytes += static_cast<char>('a' + bytes.size() % 26);
    return bytes;
}

class SpreadDownload : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        // Every test starts with this serial, firmware build 250, the journal dated 15 March 2024
        // with new files allowed, and the download switched on; set-aside files therefore carry
        // _20240315.
        scriptPrinterData(SERIAL);
        scriptBuild("250");
        zavro.dwZavroEnableCAT52(false);
        journalData("15032024");
        spread().iMFDSpreadDownloadActive(true);
    }

    C_MFD_SPREAD_DOWNLOAD& spread() { return zavro.clsSpreadDownload; }

    // The "*" script answers every counters query with these 14 fields, all "0" but the first,
    // which is the COO.
    void counters(int coo) {
        std::vector<std::string> fields(14, "0");
        fields[0] = std::to_string(coo);
        printer.script(COUNTERS.pszCode, "*", reply(fields));
    }
    // The printer's COO for the next queries, one each, the last staying.
    void counterSequence(const std::vector<int>& coos) {
        // Used where the COO has to move between two queries, as when an X report printed in
        // between advances it.
        std::vector<ReplySpec> replies;
        for (int coo : coos) {
            std::vector<std::string> fields(14, "0");
            fields[0] = std::to_string(coo);
            replies.push_back(reply(fields));
        }
        printer.scriptSequence(COUNTERS.pszCode, "*", replies);
    }
    // The first field is the document type the download decides on. The case labels treat "03" as
    // the X report and "27" as a credit/debit slip.
    void lastDocument(const std::string& type, const std::string& date = "15032024") {
        printer.script(LAST_DOCUMENT.pszCode, "*", reply({type, date, "101530", "0"}));
    }
    // The journal table: its date, and the state flag that forbids a new file.
    void journalData(const std::string& date, bool noNewFile = false) {
        // The eleventh field, "S" or "N", is the state flag; the date comes back as DDMMYYYY and
        // names set-aside files as YYYYMMDD.
        printer.script(JOURNAL_TABLE.pszCode, "*",
                       reply({date, "080000", date, "000000", "0", "0", "0", "0", "0", "0", noNewFile ? "S" : "N",
                              "N", "N"}));
    }
    // One reading's parts: the first, then the further ones (each with the
    // continuation mark in front).
    static ReplySpec part(const std::string& bytes, bool more) { return zavrotest::readingPart(bytes, more); }
    // Plain readings by COO go to MFD_READING; the overflow test passes MFD_READING_BY_COO
    // instead.
    void readings(const std::vector<ReplySpec>& parts, const char* code = MFD_READING.pszCode) {
        printer.scriptSequence(code, "*", parts);
    }

    // The readings the printer was asked for: first and last COO of each
    // first part.
    std::vector<std::string> rangesRead(const char* code = MFD_READING.pszCode) const {
        // Only frames with extension "0002" open a reading, and their fields 2 and 3 hold the
        // range as sent, e.g. "001241-001250", or "0-0" for the reading that starts a file.
        std::vector<std::string> ranges;
        for (const zavrotest::ReceivedFrame& frame : printer.frames())
            if (frame.commandCode() == code && frame.extension() == "0002")
                ranges.push_back(frame.fields[2] + "-" + frame.fields[3]);
        return ranges;
    }

    std::string fileBytes() const { return readFile(SEGMENTED); }
};

// ---------------------------------------------------------------------------
// Reading the file

TEST_F(SpreadDownload, HeaderReadersTakeTheCOOsOfAWholeHeaderOnly) {
    // A header is "SFD", a three-digit version, "COO" and two COOs: 21 bytes for version 001 with
    // six digits each, 23 for 002 with seven. Version 003 is read as seven digits, only the last
    // six kept: "1234567" gives 234567. A header cut short gives 1 and leaves both outputs at -1.
    struct Case {
        const char* label;
        std::string bytes;
        int result;
        int first;
        int last;
    };
    const Case cases[] = {
        {"six digits", segmentedHeader("001", 1234, 1240) + "data", 0, 1234, 1240},
        {"six digits, header only", segmentedHeader("001", 0, 0), 0, 0, 0},
        {"seven digits", segmentedHeader("002", 1234, 1240) + "data", 0, 1234, 1240},
        {"seven digits read by their last six", "SFD003COO12345679876543", 0, 234567, 876543},
        {"empty", "", 1, -1, -1},
        {"cut in the version", "SFD0", 1, -1, -1},
        {"short of its last digit", segmentedHeader("001", 1, 2).substr(0, 20), 1, -1, -1},
        {"seven-digit header of 21 bytes", segmentedHeader("002", 1, 2).substr(0, 21), 1, -1, -1},
        {"seven-digit header of 22 bytes", segmentedHeader("002", 1, 2).substr(0, 22), 1, -1, -1},
    };
    // The file name is set once here; each case then rewrites that same file.
    ASSERT_EQ(spread().iSetFileName(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeFile(SEGMENTED, c.bytes);
        int first = -1;
        int last = -1;
        EXPECT_EQ(spread().iGetFirstCOOFile(&first), c.result);
        EXPECT_EQ(spread().iGetLastCOOFile(&last), c.result);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
    // Once the file is gone, both readers fail with 1.
    ASSERT_EQ(std::remove(SEGMENTED.c_str()), 0);
    int coo = -1;
    EXPECT_EQ(spread().iGetFirstCOOFile(&coo), 1);
    EXPECT_EQ(spread().iGetLastCOOFile(&coo), 1);
}

TEST_F(SpreadDownload, TheTrailerIsReadOnlyWhenItIsWholeWithItsTags) {
    // The trailer is "GT" and 18 digits, "COUNTERS" and 14 six-digit counters, then "DATETIME" and
    // 14 digits: 2+18+8+84+8+14 = 134 bytes, with the tags at offsets 0, 20 and 112.
    const std::string grandTotal = "000000001234567890";
    std::string counterDigits;
    for (int i = 1; i <= 14; ++i) counterDigits += "00000" + std::to_string(i % 10);
    const std::string trailer = "GT" + grandTotal + "COUNTERS" + counterDigits + "DATETIME05032012235959";
    ASSERT_EQ(trailer.size(), 134u);
    // Overwrites n bytes at an offset with 'x', so one tag is lost while the length stays 134.
    auto without = [&trailer](size_t at, size_t n) {
        std::string t = trailer;
        t.replace(at, n, std::string(n, 'x'));
        return t;
    };
    struct Case {
        const char* label;
        std::string bytes;
        int result;
    };
    // Header, journal data and the two zero bytes that the Z report writes in front of the
    // trailer.
    const std::string body = segmentedHeader("001", 1, 9) + "journal" + std::string(2, '\0');
    const Case cases[] = {
        {"closed file", body + trailer, 0},
        {"the trailer alone", trailer, 0},
        {"one byte short", trailer.substr(1), 1},
        {"empty", "", 1},
        {"no GT tag", body + without(0, 2), 1},
        {"no COUNTERS tag", body + without(20, 8), 1},
        {"no DATETIME tag", body + without(112, 8), 1},
        {"an open file", body + "more journal data", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeFile("closed.bin", c.bytes);
        // The 18-character marker must survive every failing case, so a failure writes nothing
        // into the output.
        char total[19] = "untouched-untouche";
        char counters[85];
        char clock[15];
        // The 'u' fill shows which bytes a successful read writes and which it leaves.
        std::memset(counters, 'u', sizeof counters);
        std::memset(clock, 'u', sizeof clock);
        ASSERT_EQ(spread().iGetSpreadFileData("closed.bin", total, counters, clock), c.result);
        if (c.result != 0) {
            EXPECT_STREQ(total, "untouched-untouche");
            continue;
        }
        // The values without terminators: the byte after each stays.
        EXPECT_EQ(std::string(total, 18), grandTotal);
        EXPECT_EQ(std::string(counters, 84), counterDigits);
        EXPECT_EQ(counters[84], 'u');
        EXPECT_EQ(std::string(clock, 14), "05032012235959");
    }
    char total[19], counters[85], clock[15];
    // A file that cannot be opened gives 1.
    EXPECT_EQ(spread().iGetSpreadFileData("missing.bin", total, counters, clock), 1);
}

TEST_F(SpreadDownload, AFileIsMarkedByItsFirstThreeBytes) {
    // "SFD" marks a segmented file and the "MFD" of a reading does not. A two-byte file is simply
    // not one (result 0); only a missing file gives 1.
    bool spreadFile = false;
    writeFile("a.bin", segmentedHeader("001", 1, 2));
    ASSERT_EQ(spread().iIsSpreadFile(&spreadFile, "a.bin"), 0);
    EXPECT_TRUE(spreadFile);
    writeFile("b.bin", readingHeader("001", 1, 2));
    ASSERT_EQ(spread().iIsSpreadFile(&spreadFile, "b.bin"), 0);
    EXPECT_FALSE(spreadFile);
    writeFile("c.bin", "SF");
    ASSERT_EQ(spread().iIsSpreadFile(&spreadFile, "c.bin"), 0);
    EXPECT_FALSE(spreadFile);
    EXPECT_EQ(spread().iIsSpreadFile(&spreadFile, "missing.bin"), 1);
}

// ---------------------------------------------------------------------------
// Switched off, and names that cannot be made

TEST_F(SpreadDownload, SwitchedOffEveryStepReturnsAtOnce) {
    // Switched off, each of the four steps returns 0 without a single frame to the printer or a
    // file in the folder.
    spread().iMFDSpreadDownloadActive(false);
    counters(1234);
    lastDocument("03");
    // Clears the frames the scripts and setup left, so only the calls below are counted.
    printer.clearLog();
    EXPECT_EQ(spread().iCreateFile(), 0);
    EXPECT_EQ(spread().iCheckAndCreateFile(), 0);
    EXPECT_EQ(spread().iRecordBin(), 0);
    EXPECT_EQ(spread().iRenameBinFile(), 0);
    EXPECT_TRUE(printer.frames().empty());
    EXPECT_TRUE(listDir(workDir()).empty());
}

// The 20 characters that name the file must name nothing else.
TEST_F(SpreadDownload, ASerialThatCannotNameAFileStartsNothing) {
    // Both serials are 20 characters long, one with a slash and one with a control byte. Each step
    // fails with 1, no name is kept, no reading is asked for and no file is made.
    for (const std::string& serial : {std::string("ZA0109BR00/000001234"), std::string("ZA0109BR00\x01") + "000001234"}) {
        SCOPED_TRACE(serial);
        scriptPrinterData(serial);
        counters(1233);
        readings({part(readingHeader("001", 0, 0), false)});
        EXPECT_EQ(spread().iCreateFile(), 1);
        EXPECT_EQ(spread().iRecordBin(), 1);
        EXPECT_EQ(spread().iRenameBinFile(), 1);
        EXPECT_STREQ(spread().pszFileName(), "");
        EXPECT_TRUE(rangesRead().empty());
        EXPECT_TRUE(listDir(workDir()).empty());
    }
}

// ---------------------------------------------------------------------------
// Starting, continuing and setting aside

TEST_F(SpreadDownload, ANewFileTakesTheHeaderOfTheReadingOfCOOZero) {
    // The printer stands at COO 1233, so the file expects 1234 next. It gets the all-zero header
    // of the 0-0 reading: "SFD001COO" and twelve zeros.
    counters(1233);
    const std::string opening = readingHeader("001", 0, 0);
    readings({part(opening, false)});
    ASSERT_EQ(spread().iCreateFile(), 0);
    EXPECT_EQ(fileBytes(), "SFD001COO000000000000");
    EXPECT_EQ(spread().iExpectedCOO(), 1234);
    EXPECT_EQ(rangesRead(), (std::vector<std::string>{"0-0"}));
    // The reading of the moment stays beside the file.
    EXPECT_EQ(readFile(SEGMENTED + ".tmp"), opening);
}

// A started file waits for the X report of the expected COO; an open file
// takes the documents after its last COO, at most 10 of them, and the data
// of a credit/debit slip again at the same COO.
TEST_F(SpreadDownload, AfterADocumentTheRangeFromTheFilesLastCOOIsAppended) {
    // fileLast 0 starts a file at printer COO 1240, so it waits for 1241. Otherwise the file holds
    // 1230 to fileLast. The gap is printer minus file last: 1250−1240 = 10 is read, 1251−1240 = 11
    // is refused with 1.
    struct Case {
        const char* label;
        int fileLast;  // 0: a started file, expecting COO 1241
        int printer;
        const char* type;
        int result;
        const char* range;  // read and appended; "" nothing read
    };
    const Case cases[] = {
        {"the opening X report", 0, 1241, "03", 0, "001241-001241"},
        {"another document first", 0, 1241, "01", 1, ""},
        {"an X report of another COO", 0, 1242, "03", 1, ""},
        {"the next document", 1240, 1241, "01", 0, "001241-001241"},
        {"five documents on", 1240, 1245, "24", 0, "001241-001245"},
        {"ten documents on", 1240, 1250, "01", 0, "001241-001250"},
        {"eleven documents on", 1240, 1251, "01", 1, ""},
        {"a slip at the same COO", 1240, 1240, "27", 0, "001240-001240"},
        {"another document at the same COO", 1240, 1240, "01", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case begins without a file, so one case's result cannot carry into the next.
        std::remove(SEGMENTED.c_str());
        std::string before;
        if (c.fileLast == 0) {
            counters(1240);
            readings({part(readingHeader("001", 0, 0), false)});
            ASSERT_EQ(spread().iCreateFile(), 0);
            before = segmentedHeader("001", 0, 0);
        } else {
            before = segmentedHeader("001", 1230, c.fileLast) + journalBytes(1230);
            ASSERT_EQ(spread().iSetFileName(), 0);
            writeFile(SEGMENTED, before);
        }
        counters(c.printer);
        lastDocument(c.type);
        const std::string first = journalBytes(c.printer, 30);
        const std::string further = journalBytes(c.printer + 1, 50);
        // The first part carries the reading's 21-byte header, and the further part carries the
        // two 0xFF continuation bytes. Neither reaches the file.
        readings({part(readingHeader("001", c.printer, c.printer) + first, true),
                  part("\xFF\xFF" + further, false)});
        // Clears the frames of the file's start, so only this append's reading is counted.
        printer.clearLog();
        EXPECT_EQ(spread().iRecordBin(), c.result);
        // An empty range means no reading may be asked for and the file must keep every byte.
        if (c.range[0] == '\0') {
            EXPECT_TRUE(rangesRead().empty());
            EXPECT_EQ(fileBytes(), before);
            continue;
        }
        EXPECT_EQ(rangesRead(), (std::vector<std::string>{c.range}));
        const int firstCOO = c.fileLast == 0 ? c.printer : 1230;
        // The header is rewritten with the file's first COO (the printer's COO for a just-started
        // file) and the new last, followed by the old data after byte 21, the first part without
        // its header and the further part without its mark.
        EXPECT_EQ(fileBytes(), segmentedHeader("001", firstCOO, c.printer) + before.substr(21) + first + further);
    }
}

// A further part without the continuation mark is kept whole.
TEST_F(SpreadDownload, APartWithoutTheContinuationMarkIsKeptWhole) {
    ASSERT_EQ(spread().iSetFileName(), 0);
    writeFile(SEGMENTED, segmentedHeader("001", 1230, 1240));
    counters(1241);
    lastDocument("01");
    // The literal is split because "\xFFcd" would be read as one hex escape. A lone 0xFF is not
    // the two-byte mark, and "ef" has no mark, so both are appended as received.
    readings({part(readingHeader("001", 1241, 1241) + "ab", true), part("\xFF" "cd", true), part("ef", false)});
    ASSERT_EQ(spread().iRecordBin(), 0);
    EXPECT_EQ(fileBytes(), segmentedHeader("001", 1230, 1241) + "ab\xFF" "cdef");
}

TEST_F(SpreadDownload, SevenDigitCOOsAreWrittenWithSevenDigits) {
    // Version 002 writes seven-digit COOs into a 23-byte header. The first COO stays 1234 after
    // later appends; only the last moves to 1236.
    counters(1233);
    readings({part(readingHeader("002", 0, 0), false)});
    ASSERT_EQ(spread().iCreateFile(), 0);
    EXPECT_EQ(fileBytes(), "SFD002COO00000000000000");
    counters(1234);
    lastDocument("03");
    readings({part(readingHeader("002", 1234, 1234) + "x-report", false)});
    ASSERT_EQ(spread().iRecordBin(), 0);
    EXPECT_EQ(fileBytes(), "SFD002COO00012340001234x-report");
    counters(1236);
    lastDocument("01");
    readings({part(readingHeader("002", 1235, 1236) + "coupons", false)});
    ASSERT_EQ(spread().iRecordBin(), 0);
    EXPECT_EQ(fileBytes(), "SFD002COO00012340001236x-reportcoupons");
    int last = 0;
    ASSERT_EQ(spread().iGetLastCOOFile(&last), 0);
    EXPECT_EQ(last, 1236);
}

// Before an X report: a file at most 10 COOs behind is brought up to date;
// one further behind, or one still waiting for its X report, is set aside
// under the journal's date (an earlier one of that name kept under the next
// free number) and a new one is started.
TEST_F(SpreadDownload, BeforeAnXReportTheFileIsContinuedOrSetAside) {
    ASSERT_EQ(spread().iSetFileName(), 0);
    const std::string open = segmentedHeader("001", 1230, 1240) + journalBytes(1230);

    // The printer at 1240 matches the file's last COO, so nothing is read and the file stays as it
    // was.
    writeFile(SEGMENTED, open);
    counters(1240);
    printer.clearLog();
    ASSERT_EQ(spread().iCreateFile(), 0);
    EXPECT_TRUE(rangesRead().empty());
    EXPECT_EQ(fileBytes(), open);

    // Three behind (1241 to 1243): the range is read and appended before the X report.
    counters(1243);
    readings({part(readingHeader("001", 1241, 1243) + "three", false)});
    ASSERT_EQ(spread().iCreateFile(), 0);
    EXPECT_EQ(rangesRead(), (std::vector<std::string>{"001241-001243"}));
    EXPECT_EQ(fileBytes(), segmentedHeader("001", 1230, 1243) + journalBytes(1230) + "three");

    const std::string behind = fileBytes();
    const std::string errorName = STEM + "_20240315_ERROR.ERR";
    writeFile(errorName, "older");
    writeFile(errorName + ".1", "oldest");
    // 1254 − 1243 = 11 behind, so the file is set aside. The older ERROR file moves to the first
    // free number: .1 is taken, so it gets .2, and a new file expecting 1255 is started from a 0-0
    // reading.
    counters(1254);
    readings({part(readingHeader("001", 0, 0), false)});
    printer.clearLog();
    ASSERT_EQ(spread().iCreateFile(), 0);
    EXPECT_EQ(rangesRead(), (std::vector<std::string>{"0-0"}));
    EXPECT_EQ(readFile(errorName), behind);
    EXPECT_EQ(readFile(errorName + ".1"), "oldest");
    EXPECT_EQ(readFile(errorName + ".2"), "older");
    EXPECT_EQ(fileBytes(), "SFD001COO000000000000");
    EXPECT_EQ(spread().iExpectedCOO(), 1255);

    // Started and not opened by its X report: set aside at the next start.
    ASSERT_EQ(spread().iCreateFile(), 0);
    // The started file becomes the ERROR file, and the file it replaces takes .3, since .1 and .2
    // are taken.
    EXPECT_EQ(readFile(errorName), "SFD001COO000000000000");
    EXPECT_EQ(readFile(errorName + ".3"), behind);
    EXPECT_EQ(fileBytes(), "SFD001COO000000000000");
}

// The edge of the gap, at an X report and before a document: a file exactly
// 10 COOs behind is brought up to date (no X report printed, nothing set
// aside); 11 behind it is set aside.
TEST_F(SpreadDownload, TenCOOsBehindIsContinuedElevenIsSetAside) {
    const std::string errorName = STEM + "_20240315_ERROR.ERR";
    const std::string open = segmentedHeader("001", 1230, 1240) + journalBytes(1230);
    // Both the X-report step and the before-document step are run against a file 10 and 11 COOs
    // behind its last COO of 1240.
    for (const bool beforeDocument : {false, true}) {
        for (const int printerCOO : {1250, 1251}) {
            SCOPED_TRACE(std::string(beforeDocument ? "before a document, " : "at an X report, ") +
                         std::to_string(printerCOO));
            std::remove(SEGMENTED.c_str());
            std::remove(errorName.c_str());
            ASSERT_EQ(spread().iSetFileName(), 0);
            writeFile(SEGMENTED, open);
            counters(printerCOO);
            const bool continued = printerCOO == 1250;
            // A continued file gets the 1241–1250 reading. One set aside gets the opening 0-0
            // reading for its new file.
            readings({part(continued ? readingHeader("001", 1241, 1250) + "ten" : readingHeader("001", 0, 0), false)});
            printer.clearLog();
            const int result = beforeDocument ? spread().iCheckAndCreateFile() : spread().iCreateFile();
            // At 11 behind, only the set-aside copy is checked, not the result.
            if (!continued) {
                EXPECT_EQ(readFile(errorName), open);
                continue;
            }
            EXPECT_EQ(result, 0);
            EXPECT_EQ(rangesRead(), (std::vector<std::string>{"001241-001250"}));
            EXPECT_EQ(fileBytes(), segmentedHeader("001", 1230, 1250) + journalBytes(1230) + "ten");
            EXPECT_FALSE(fileExists(errorName));
            // Even before a document, bringing the file up to date prints no X report.
            EXPECT_EQ(sent(X_REPORT.pszCode), 0u);
        }
    }
}

TEST_F(SpreadDownload, AJournalThatForbidsANewFileLeavesTheFileSetAside) {
    ASSERT_EQ(spread().iSetFileName(), 0);
    writeFile(SEGMENTED, segmentedHeader("001", 1230, 1240));
    // 20 behind, the file is set aside under the journal's new date of 16 March 2024. The "S" flag
    // then stops a new file, so the step fails with 1 and no reading is asked for.
    counters(1260);
    journalData("16032024", true);
    EXPECT_EQ(spread().iCreateFile(), 1);
    EXPECT_FALSE(fileExists(SEGMENTED));
    EXPECT_EQ(readFile(STEM + "_20240316_ERROR.ERR"), segmentedHeader("001", 1230, 1240));
    EXPECT_TRUE(rangesRead().empty());
}

// Before other documents, a missing file is started by printing the X
// report, which appends itself.
TEST_F(SpreadDownload, BeforeADocumentAMissingFileIsStartedByAnXReport) {
    // The first counters query sees 1233, so the started file expects 1234. After the X report the
    // printer stands at 1234, and that report's reading opens the file.
    counterSequence({1233, 1234});
    lastDocument("03");
    readings({part(readingHeader("001", 0, 0), false), part(readingHeader("001", 1234, 1234) + "LEITURA X", false)});
    ASSERT_EQ(spread().iCheckAndCreateFile(), 0);
    EXPECT_EQ(sent(X_REPORT.pszCode), 1u);
    EXPECT_EQ(rangesRead(), (std::vector<std::string>{"0-0", "001234-001234"}));
    EXPECT_EQ(fileBytes(), "SFD001COO001234001234LEITURA X");
    // The file is there now: nothing more is printed.
    EXPECT_EQ(spread().iCheckAndCreateFile(), 0);
    EXPECT_EQ(sent(X_REPORT.pszCode), 1u);
}

// ---------------------------------------------------------------------------
// Failed readings and appends

TEST_F(SpreadDownload, AFailedReadingOrAppendLeavesTheFileAsItWas) {
    // Each failure returns 1 and the file keeps its 21-byte header and "kept". The cases are a
    // refused first part, a refused further part, a 14-byte reading shorter than its 21-byte
    // header, and a version-002 reading against a version-001 file.
    ASSERT_EQ(spread().iSetFileName(), 0);
    const std::string open = segmentedHeader("001", 1230, 1240) + "kept";
    counters(1241);
    lastDocument("01");
    struct Case {
        const char* label;
        std::vector<ReplySpec> parts;
    };
    const Case cases[] = {
        {"the first part refused", {reply({"N", "0", ""}, 0x0101)}},
        {"a further part refused", {part(readingHeader("001", 1241, 1241) + "ab", true), reply({}, 0x0101)}},
        {"a reading shorter than its header", {part("MFD001COO00124", false)}},
        {"a reading of the other version", {part(readingHeader("002", 1241, 1241) + "ab", false)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeFile(SEGMENTED, open);
        readings(c.parts);
        EXPECT_EQ(spread().iRecordBin(), 1);
        EXPECT_EQ(fileBytes(), open);
    }
}

TEST_F(SpreadDownload, APartLargerThanTheBufferFailsWithTransportCode9) {
    ASSERT_EQ(spread().iSetFileName(), 0);
    const std::string open = segmentedHeader("001", 1230, 1240);
    writeFile(SEGMENTED, open);
    counters(1241);
    lastDocument("01");
    // The part, header included, is padded to exactly READING_BUFFER bytes and is appended whole
    // after its header.
    std::string whole = readingHeader("001", 1241, 1241);
    whole.resize(READING_BUFFER, 'j');
    readings({part(whole, false)});
    ASSERT_EQ(spread().iRecordBin(), 0);
    EXPECT_TRUE(fileBytes() == segmentedHeader("001", 1230, 1241) + whole.substr(21));

    writeFile(SEGMENTED, open);
    // One byte over the buffer fails with 1, and the status text shows transport code 0009 in its
    // characters 4 to 7.
    readings({part(whole + "j", false)});
    EXPECT_EQ(spread().iRecordBin(), 1);
    EXPECT_EQ(statusText().substr(4, 4), "0009");
    EXPECT_TRUE(fileBytes() == open);
}

// ---------------------------------------------------------------------------
// The reading after a COO overflow

TEST_F(SpreadDownload, AfterACOOOverflowTheRangeIsReadWithTheReferenceDate) {
    // Build 300 is scripted, iFirmwareBuild is set to -1 and the overflow query answers 1. The
    // range 6–7 is then expected through MFD_READING_BY_COO.
    scriptBuild("300");
    zavro.iFirmwareBuild = -1;
    printer.script(COO_OVERFLOW.pszCode, "*", reply({"1"}));
    ASSERT_EQ(spread().iSetFileName(), 0);
    writeFile(SEGMENTED, segmentedHeader("001", 1, 5));
    counters(7);
    lastDocument("01", "28022024");
    readings({part(readingHeader("001", 6, 7) + "after", false)}, MFD_READING_BY_COO.pszCode);
    ASSERT_EQ(spread().iRecordBin(), 0);
    const std::vector<zavrotest::ReceivedFrame> frames = printer.frames();
    const zavrotest::ReceivedFrame* reading = nullptr;
    for (const zavrotest::ReceivedFrame& frame : frames)
        if (frame.commandCode() == MFD_READING_BY_COO.pszCode) reading = &frame;
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(reading->extension(), "0002");
    // After the extension come the first COO, the last COO and the reference date, the last
    // document's 28022024.
    EXPECT_EQ(std::vector<std::string>(reading->fields.begin() + 2, reading->fields.end()),
              (std::vector<std::string>{"000006", "000007", "28022024"}));
    EXPECT_EQ(sent(MFD_READING.pszCode), 0u);
    EXPECT_EQ(fileBytes(), segmentedHeader("001", 1, 7) + "after");

    // Without an overflow the plain reading by COO.
    printer.script(COO_OVERFLOW.pszCode, "*", reply({"0"}));
    counters(8);
    readings({part(readingHeader("001", 8, 8) + "plain", false)});
    ASSERT_EQ(spread().iRecordBin(), 0);
    EXPECT_EQ(fileBytes(), segmentedHeader("001", 1, 8) + "afterplain");
}

// ---------------------------------------------------------------------------
// The Z report

TEST_F(SpreadDownload, AtTheZReportTheFileGetsItsTrailerAndTheDaysDate) {
    ASSERT_EQ(spread().iSetFileName(), 0);
    const std::string open = segmentedHeader("001", 1234, 1240) + journalBytes(1234);
    writeFile(SEGMENTED, open);
    // The journal date 05032012 names the closed file _20120305.bin.
    journalData("05032012");
    std::vector<std::string> counterFields;
    std::string counterDigits;
    for (int i = 1; i <= 14; ++i) {
        // Each counter is padded to six digits in the trailer, e.g. 1001 becomes "001001".
        counterFields.push_back(std::to_string(1000 + i));
        counterDigits += "00" + std::to_string(1000 + i);
    }
    printer.script(COUNTERS.pszCode, "*", reply(counterFields));
    std::vector<std::string> accumulators(21, "0");
    // The first accumulator is the grand total, written into the trailer as 18 digits.
    accumulators[0] = "1234567890";
    printer.script(ACCUMULATORS.pszCode, "*", reply(accumulators));
    printer.script(REAL_TIME_CLOCK.pszCode, "*", reply({"05032012", "235959"}));
    const std::string closedName = STEM + "_20120305.bin";
    // A file of that name already there is kept as .1, not overwritten.
    writeFile(closedName, "an earlier file of the day");

    ASSERT_EQ(spread().iRenameBinFile(), 0);
    EXPECT_FALSE(fileExists(SEGMENTED));
    const std::string trailer =
        "GT000000001234567890COUNTERS" + counterDigits + "DATETIME05032012235959";
    ASSERT_EQ(trailer.size(), 134u);
    const std::string closed = readFile(closedName);
    // The closed file is the open file, two zero bytes and the 134-byte trailer.
    EXPECT_EQ(closed, open + std::string(2, '\0') + trailer);
    EXPECT_EQ(closed.substr(closed.size() - 134, 2), "GT");
    EXPECT_EQ(readFile(closedName + ".1"), "an earlier file of the day");

    // No file: nothing to close.
    printer.clearLog();
    // Without a file the step returns 0 and asks for no accumulators.
    EXPECT_EQ(spread().iRenameBinFile(), 0);
    EXPECT_EQ(sent(ACCUMULATORS.pszCode), 0u);
}

TEST_F(SpreadDownload, AFailedTrailerQueryLeavesTheFileOpenAndWithoutTrailer) {
    ASSERT_EQ(spread().iSetFileName(), 0);
    const std::string open = segmentedHeader("001", 1234, 1240) + "journal";
    writeFile(SEGMENTED, open);
    // A refused clock query gives 1. The open file keeps its bytes, and no file named by the
    // setup's date 20240315 appears.
    printer.script(REAL_TIME_CLOCK.pszCode, "*", reply({}, 0x0101));
    EXPECT_EQ(spread().iRenameBinFile(), 1);
    EXPECT_EQ(fileBytes(), open);
    EXPECT_FALSE(fileExists(STEM + "_20240315.bin"));
}

}  // namespace
