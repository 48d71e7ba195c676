// Printer identification, status and caches over the emulated printer.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "interface_fixture.h"

namespace {

using namespace interfacetest;
using zavrotest::fileExists;
using zavrotest::readFile;
using zavrotest::writeFile;

using InformationTest = InterfaceTest;

// ---------------------------------------------------------------------------
// Serialization data, board type, generation

TEST_F(InformationTest, PrinterDataIsFiveFieldsOfTwentyAndTheFirmwareVersion) {
    const std::string longModel = "QR-V5100 GXIII-LONG-NAME";  // 24 characters, cut by the reply slot to 23
    printer.script(SERIALIZATION_TABLE.pszCode, "0000",
                   reply({"ZA01", "ZAVRO", "ECF-IF", longModel.substr(0, 23), "MFD", "01.02.03XYZ", "1", "2", "3"}));
    unsigned char out[PRINTER_DATA_SIZE + 8];
    // Filling with 0x7E lets the check on out[PRINTER_DATA_SIZE] show that nothing is written past
    // the reply's slot.
    std::memset(out, 0x7E, sizeof out);
    ASSERT_EQ(zavro.dwGetPrinterData(out), 0);
    // Only the first six reply fields reach the output. Five are right-aligned in twenty
    // characters, and the sixth is cut to eight: "01.02.03XYZ" becomes "01.02.03". The
    // 23-character model is cut again to twenty, so "QR-V5100 GXIII-LONG-NAM" loses its last three
    // characters. The three trailing fields "1", "2" and "3" do not appear.
    EXPECT_EQ(textOf(out), std::string(16, ' ') + "ZA01" + std::string(15, ' ') + "ZAVRO" + std::string(14, ' ') +
                               "ECF-IF" + "QR-V5100 GXIII-LONG-" + std::string(17, ' ') + "MFD" + "01.02.03");
    EXPECT_EQ(out[PRINTER_DATA_SIZE], 0x7E);
    // Option 1 asks with extension 0000.
    EXPECT_EQ(printer.frames().back().extension(), "0000");
}

// Leading blanks are trimmed from the serial. An empty serial makes the call return 1, yet the
// status record stays all zeros, so no error code is recorded for it.
TEST_F(InformationTest, TheSerialNumberLosesItsLeadingBlanksAndAnEmptyOneFailsWithoutAnError) {
    unsigned char serial[SERIAL_NUMBER_SIZE];
    scriptPrinterData("  ZA0512345");
    ASSERT_EQ(zavro.dwGetPrinterSerialNumber(serial), 0);
    EXPECT_EQ(textOf(serial), "ZA0512345");

    scriptPrinterData("");
    EXPECT_EQ(zavro.dwGetPrinterSerialNumber(serial), 1);
    EXPECT_EQ(statusText(), "00000000000000000000");
}

// The two characters after "ZA" choose the type. "02" and "03" give 1, while "04", "05" and "07"
// give 2. "00", "08", letters, a half-numeric "5X" and a serial too short to have them ("ZA1") all
// fall to 3. For example, "ZA05123" reads "05" and gives 2.
TEST_F(InformationTest, BoardTypeComesFromTheSerialsThirdAndFourthCharacters) {
    struct Case {
        const char* serial;
        int type;
    };
    for (const Case& c : {Case{"ZA02123", 1}, Case{"ZA03", 1}, Case{"ZA04", 2}, Case{"ZA05123", 2}, Case{"ZA07", 2},
                          Case{"ZA08123", 3}, Case{"ZA00123", 3}, Case{"ZAAB123", 3}, Case{"ZA5X", 3},
                          Case{"ZA1", 3}}) {
        SCOPED_TRACE(c.serial);
        scriptPrinterData(c.serial);
        // Starting at -1, which no case expects, proves each call wrote a value.
        int type = -1;
        ASSERT_EQ(zavro.dwGetECFBoardType(&type), 0);
        EXPECT_EQ(type, c.type);
    }
}

// With the port closed the serialization query fails. The call returns 1, leaves the caller's
// value at 2 and records SERIAL_NOT_OPEN in iCommError.
TEST_F(InformationTest, AFailedSerialReadLeavesTheBoardTypeAsItWas) {
    _iSerial_Close_Port();
    int type = 2;
    EXPECT_EQ(zavro.dwGetECFBoardType(&type), 1);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(zavro.iCommError, SERIAL_NOT_OPEN);
}

// The name is trimmed of surrounding blanks and then compared exactly and case-sensitively. "
// QR-V5100 GXII  " gives 2, but the lowercase name, the unknown suffix GXIV and a bare "QR-P31"
// each give 0.
TEST_F(InformationTest, GenerationComesFromTheExactModelName) {
    struct Case {
        const char* model;
        int generation;
    };
    const Case cases[] = {
        {"QR-P31 GX", 1},   {"QR-P38 GX", 1},     {"QR-V5100 GX", 1},   {"QR-P31 GXII", 2},
        {"  QR-V5100 GXII  ", 2}, {"QR-P38 GXIII", 3}, {"QR-V5100 GXIII", 3}, {"qr-v5100 gxii", 0},
        {"QR-P31 GXIV", 0}, {"QR-P31", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        zavro.szModel[0] = '#';  // read afresh for each name
        scriptPrinterData("ZA01", c.model);
        EXPECT_EQ(zavro.dwGetDovanModel(), c.generation);
    }
}

// A failed read reports generation 0 and leaves szModel starting with '#', the unread marker, so a
// later call retries. Once a read succeeds, the name is kept for later calls.
TEST_F(InformationTest, TheModelIsReadOnceAndAFailedReadLeavesItUnread) {
    _iSerial_Close_Port();
    EXPECT_EQ(zavro.dwGetDovanModel(), 0);
    EXPECT_EQ(zavro.szModel[0], '#');

    // The port closed above is reopened so the serialization query can reach the emulator.
    ASSERT_EQ(openLine(), 0);
    scriptPrinterData("ZA01", " QR-V5100 GXII ");
    unsigned char model[MODEL_NAME_SIZE];
    ASSERT_EQ(zavro.dwGetPrinterModel(model), 0);
    // The blanks around " QR-V5100 GXII " are trimmed before the name is stored.
    EXPECT_EQ(textOf(model), "QR-V5100 GXII");
    scriptPrinterData("ZA01", "QR-P31 GX");
    ASSERT_EQ(zavro.dwGetPrinterModel(model), 0);
    // The second script is never asked for: the cached name answers, and the count below confirms
    // a single serialization query.
    EXPECT_EQ(textOf(model), "QR-V5100 GXII");
    EXPECT_EQ(sent(SERIALIZATION_TABLE.pszCode), 1u);
}

// Each of the four reply lines fills forty characters. Short lines are padded with blanks, an
// empty one becomes forty blanks, and the 50-character line is cut to forty, giving 160 characters
// in all.
TEST_F(InformationTest, TheUserClicheIsFourHostLinesOfForty) {
    std::vector<std::string> data = {"LOJA A\x87" "U", "RUA 1", "", std::string(50, 'X')};
    // Eight filler fields follow the four cliché lines, so the reply carries the table's remaining
    // fields.
    for (int field = 10; field <= 17; ++field) data.push_back("f");
    printer.script(FISCALIZATION_TABLE.pszCode, "0000", reply(data));
    unsigned char out[USER_CLICHE_SIZE];
    ASSERT_EQ(zavro.dwGetUserCliche(out), 0);
    const std::string text = textOf(out);
    ASSERT_EQ(text.size(), 160u);
    // The printer's byte 0x87 arrives as the host's 0xE7, still one byte. Eight characters plus 32
    // blanks make forty.
    EXPECT_EQ(text.substr(0, 40), "LOJA A\xE7U" + std::string(32, ' '));
    EXPECT_EQ(text.substr(40, 40), "RUA 1" + std::string(35, ' '));
    EXPECT_EQ(text.substr(80, 40), std::string(40, ' '));
    EXPECT_EQ(text.substr(120), std::string(40, 'X'));
}

// The version is answered locally: the emulator receives no frame.
TEST_F(InformationTest, TheLibraryVersionIsThreeOneZero) {
    unsigned char out[DLL_VERSION_SIZE];
    ASSERT_EQ(zavro.dwGetDLLVersion(out), 0);
    EXPECT_EQ(textOf(out), "3.1.0");
    EXPECT_TRUE(printer.frames().empty());
}

// ---------------------------------------------------------------------------
// Firmware build

TEST_F(InformationTest, TheBuildIsAskedOnceAndTakenFromItsTextAfterAPortClose) {
    // The build number is the first three characters of the build text, so "301456" gives 301.
    scriptBuild("301456");
    ASSERT_EQ(zavro.dwGetBuild(), 0);
    EXPECT_EQ(zavro.iFirmwareBuild, 301);
    EXPECT_TRUE(zavro.bDSKey);
    zavro.iFirmwareBuild = -1;  // as a port close leaves it
    // With iFirmwareBuild reset but the text still cached, dwCheckBuild recomputes 301 from the
    // text. It sends neither query again, as both counts of one show.
    ASSERT_EQ(zavro.dwCheckBuild(), 0);
    EXPECT_EQ(zavro.iFirmwareBuild, 301);
    EXPECT_EQ(sent(INTERNAL_DATA.pszCode), 1u);
    EXPECT_EQ(sent(DS_KEY.pszCode), 1u);

    unsigned char text[BUILD_TEXT_SIZE];
    bool key = false;
    // dwGetFWBuild hands out the three-digit text and the key flag from the same cached read.
    ASSERT_EQ(zavro.dwGetFWBuild(text, &key), 0);
    EXPECT_EQ(textOf(text), "301");
    EXPECT_TRUE(key);
}

// The key query is scripted to be refused with 0x0202. The build is still read as 244, the key
// flag is false and the call succeeds.
TEST_F(InformationTest, ARefusedSignatureKeyQueryIsNoFailure) {
    scriptBuild("244", 0x0202);
    ASSERT_EQ(zavro.dwGetBuild(), 0);
    EXPECT_EQ(zavro.iFirmwareBuild, 244);
    EXPECT_FALSE(zavro.bDSKey);
    // The key query is not recorded.
    EXPECT_EQ(zavro.iReturnCode, 0);
}

// The build query itself is refused here. The call returns 1, the text keeps its '#' unread
// marker, the number stays -1 and the refusal code is kept in iReturnCode.
TEST_F(InformationTest, AFailedBuildReadKeepsTheBuildUnread) {
    printer.script(INTERNAL_DATA.pszCode, "*", reply({}, 0x0101));
    EXPECT_EQ(zavro.dwGetBuild(), 1);
    EXPECT_EQ(zavro.szBuildText[0], '#');
    EXPECT_EQ(zavro.iFirmwareBuild, -1);
    EXPECT_EQ(zavro.iReturnCode, 0x0101);

    // A key query that does not come back marks the build unread too.
    scriptBuild("290");
    // The Silence fault makes the emulator send no answer to the key query, while the build query
    // before it is answered.
    zavrotest::ReplySpec silent = reply({});
    silent.fault = zavrotest::Fault::Silence;
    printer.script(DS_KEY.pszCode, "*", silent);
    EXPECT_EQ(zavro.dwGetBuild(), 1);
    EXPECT_EQ(zavro.szBuildText[0], '#');
}

// ---------------------------------------------------------------------------
// Decimal places

TEST_F(InformationTest, DecimalPlacesAreWrittenAsThreeDigitsEachAndKept) {
    // Each reply field is zero-padded to three digits: "2" and "3" become "002003". The unpadded
    // fields are also stored in stDecimals.
    printer.script(DECIMAL_PLACES.pszCode, "0000", reply({"2", "3"}));
    unsigned char out[DECIMAL_PLACES_SIZE];
    ASSERT_EQ(zavro.dwGetDecimalPlaces(out), 0);
    EXPECT_EQ(textOf(out), "002003");
    EXPECT_STREQ(zavro.stDecimals.szQuantityDecimals, "2");
    EXPECT_STREQ(zavro.stDecimals.szPriceDecimals, "3");

    // A refusal keeps the decimals the object had.
    printer.script(DECIMAL_PLACES.pszCode, "0000", reply({}, 0x0303));
    // A refusal makes the call return 1.
    EXPECT_EQ(zavro.dwGetDecimalPlaces(out), 1);
    EXPECT_STREQ(zavro.stDecimals.szQuantityDecimals, "2");
}

// Without agent mode, each call sends its own query (two calls, two frames), and bDecimalsKnown is
// never set.
TEST_F(InformationTest, OutsideAgentModeTheDecimalPlacesAreAskedAtEveryUse) {
    printer.script(DECIMAL_PLACES.pszCode, "0000", reply({"2", "3"}));
    unsigned char out[DECIMAL_PLACES_SIZE];
    ASSERT_EQ(zavro.dwGetDecimalPlacesFromMem(out), 0);
    ASSERT_EQ(zavro.dwGetDecimalPlacesFromMem(out), 0);
    EXPECT_EQ(textOf(out), "002003");
    EXPECT_EQ(sent(DECIMAL_PLACES.pszCode), 2u);
    EXPECT_FALSE(zavro.bDecimalsKnown);
}

// The fixture scripts serial ZA05 and calls dwSetZAAgeteLinux, after which the printer folder is
// "./ZA05/". clearLog drops the frames sent so far so each test counts from zero, and a default
// decimals reply of "2" and "3" is scripted.
class AgentDecimalsTest : public InformationTest {
protected:
    void SetUp() override {
        InformationTest::SetUp();
        scriptPrinterData("ZA05");
        ASSERT_EQ(zavro.dwSetZAAgeteLinux(0), 0);
        ASSERT_STREQ(zavro.szPrinterFolder, "./ZA05/");
        printer.clearLog();
        printer.script(DECIMAL_PLACES.pszCode, "0000", reply({"2", "3"}));
    }
    // The cache file sits in the printer folder under the working directory.
    const std::string cacheFile() const { return workDir() + "ZA05/decimal_places.dat"; }
};

TEST_F(AgentDecimalsTest, TheFileOfThePrinterFolderAnswersWithoutThePrinter) {
    // Eight bytes in the layout the library itself writes (compare the test below) are accepted as
    // the decimals.
    writeFile(cacheFile(), std::string("1\0\0\0" "4\0\0\0", 8));
    unsigned char out[DECIMAL_PLACES_SIZE];
    ASSERT_EQ(zavro.dwGetDecimalPlacesFromMem(out), 0);
    ASSERT_EQ(zavro.dwGetDecimalPlacesFromMem(out), 0);
    EXPECT_EQ(textOf(out), "001004");
    // Both calls are served from the file, so no decimals query reaches the emulator, and
    // stDecimals is filled from the file's "1".
    EXPECT_EQ(sent(DECIMAL_PLACES.pszCode), 0u);
    EXPECT_STREQ(zavro.stDecimals.szQuantityDecimals, "1");
}

TEST_F(AgentDecimalsTest, WithoutTheFileThePrinterIsAskedOnceAndTheFileWritten) {
    unsigned char out[DECIMAL_PLACES_SIZE];
    ASSERT_EQ(zavro.dwGetDecimalPlacesFromMem(out), 0);
    ASSERT_EQ(zavro.dwGetDecimalPlacesFromMem(out), 0);
    EXPECT_EQ(textOf(out), "002003");
    EXPECT_EQ(sent(DECIMAL_PLACES.pszCode), 1u);
    // After one query the second call needs none, and the file holds the eight bytes for "2" and
    // "3".
    EXPECT_EQ(readFile(cacheFile()), std::string("2\0\0\0" "3\0\0\0", 8));
}

TEST_F(AgentDecimalsTest, AnUnusableFileIsReplacedFromThePrinter) {
    // Three rejected files are tried: eight digit characters, a file of only four bytes, and eight
    // zero bytes. Each is replaced by one query and a rewritten file.
    for (const std::string& bad : {std::string("12345678"), std::string("2\0\0\0", 4), std::string(8, '\0')}) {
        writeFile(cacheFile(), bad);
        // Clearing the flag makes each round start with the decimals unknown, so the file is read
        // again rather than the values kept from the previous round.
        zavro.bDecimalsKnown = false;
        printer.clearLog();
        unsigned char out[DECIMAL_PLACES_SIZE];
        ASSERT_EQ(zavro.dwGetDecimalPlacesFromMem(out), 0);
        EXPECT_EQ(textOf(out), "002003");
        EXPECT_EQ(sent(DECIMAL_PLACES.pszCode), 1u);
        EXPECT_EQ(readFile(cacheFile()), std::string("2\0\0\0" "3\0\0\0", 8));
    }
}

// A refused query returns 1, leaves the decimals unknown and writes no file.
TEST_F(AgentDecimalsTest, AFailedReadForgetsTheDecimals) {
    unsigned char out[DECIMAL_PLACES_SIZE];
    printer.script(DECIMAL_PLACES.pszCode, "0000", reply({}, 0x0303));
    EXPECT_EQ(zavro.dwGetDecimalPlacesFromMem(out), 1);
    EXPECT_FALSE(zavro.bDecimalsKnown);
    EXPECT_FALSE(fileExists(cacheFile()));
}

// ---------------------------------------------------------------------------
// Counters and status

TEST_F(InformationTest, CountersAreFourteenNumbersOfSixDigits) {
    std::vector<std::string> data;
    // Fields are 11, 22 … 154 with the first replaced by "000123". Each field is zero-padded to
    // six, so the output is fourteen six-digit groups.
    for (int i = 1; i <= 14; ++i) data.push_back(std::to_string(i * 11));
    data[0] = "000123";
    printer.script(COUNTERS.pszCode, "0000", reply(data));
    unsigned char out[COUNTERS_SIZE];
    ASSERT_EQ(zavro.dwGetCounters(out), 0);
    EXPECT_EQ(textOf(out), "000123000022000033000044000055000066000077000088000099000110000121000132000143000154");

    // A counter wider than six digits cannot push the text past its width.
    data[0] = "1234567";
    printer.script(COUNTERS.pszCode, "0000", reply(data));
    ASSERT_EQ(zavro.dwGetCounters(out), 0);
    // The seven-digit first counter is held to the output's width: the text ends one short of
    // COUNTERS_SIZE, leaving room for the terminator.
    EXPECT_EQ(textOf(out).size(), COUNTERS_SIZE - 1);
}

TEST_F(InformationTest, TheStatusTextShowsTheRecordWithTheFreshStatusWords) {
    // The status text is five four-digit lowercase hex words. Here the query's status words 0x1234
    // and 0x5678 fill the third and fourth, and its return code 0x0102 is not shown.
    printer.script(PRINTER_STATUS.pszCode, "0000", reply({}, 0x0102, 0x1234, 0x5678));
    unsigned char out[STATUS_TEXT_SIZE];
    ASSERT_EQ(zavro.dwGetPrinterStatus(out), 0);
    // The status query's own return code is not kept.
    EXPECT_EQ(textOf(out), "0000000012345678" "0000");

    // After an operation whose argument 2 was missing.
    unsigned char first[2];
    // A null second output is refused before anything is sent and sets the first word to 0102.
    EXPECT_EQ(zavro.dwGetRoundTruncManufact(first, nullptr), 1);
    // A single value sets the fifth word, which the next status query leaves in place, so the text
    // reads 0102 0000 abcd 0405 0206.
    zavro.vSetInternalState(0x0206);
    printer.script(PRINTER_STATUS.pszCode, "0000", reply({}, 0, 0xABCD, 0x0405));
    ASSERT_EQ(zavro.dwGetPrinterStatus(out), 0);
    EXPECT_EQ(textOf(out), "01020000abcd04050206");
}

TEST_F(InformationTest, AStatusQueryThatDoesNotComeBackRecordsNothing) {
    // Five values fill the five words in order, which the failed query below must leave as they
    // are.
    zavro.vSetInternalState(1, 2, 3, 4, 5);
    _iSerial_Close_Port();
    // Pre-filled text shows the output is untouched when the query gets no answer.
    unsigned char out[STATUS_TEXT_SIZE] = "unchanged";
    EXPECT_EQ(zavro.dwGetPrinterStatus(out), 1);
    EXPECT_EQ(statusText(), "00010002000300040005");
    EXPECT_EQ(textOf(out), "unchanged");
}

TEST_F(InformationTest, StatusBitsRunFromBitFifteenToBitZero) {
    zavro.vSetInternalState(0x0a0b);
    // The query's own return code 0x0999 is scripted only to show that it is not what the third
    // output reports.
    printer.script(PRINTER_STATUS.pszCode, "0000", reply({}, 0x0999, 0x8001, 0x0040));
    unsigned char printerBits[STATUS_BITS_SIZE];
    unsigned char fiscalBits[STATUS_BITS_SIZE];
    unsigned char code[RETURN_CODE_TEXT_SIZE];
    ASSERT_EQ(zavro.dwGetPrinterStatusEX(printerBits, fiscalBits, code), 0);
    // 0x8001 sets bits fifteen and zero, so the text starts and ends with 1. 0x0040 is bit six,
    // the tenth character from the left.
    EXPECT_EQ(textOf(printerBits), "1000000000000001");
    EXPECT_EQ(textOf(fiscalBits), "0000000001000000");
    // The code output is the fifth word set by vSetInternalState, not the query's 0x0999.
    EXPECT_EQ(textOf(code), "0a0b");
    // A null fiscal-bits output is argument 2, so the call returns 1 and records 0x0102 as the
    // validation error.
    EXPECT_EQ(zavro.dwGetPrinterStatusEX(printerBits, nullptr, code), 1);
    EXPECT_EQ(zavro.iValidationError, 0x0102);
}

TEST_F(InformationTest, ThePrinterIsOnOnlyWhileThePortIsOpen) {
    // The emulator's pseudo-terminal has no modem lines, which reads as on.
    bool on = false;
    zavro.vCheckPrinterIsOn(&on);
    EXPECT_TRUE(on);
    // Once the port is closed the check reports off, and neither check sends a frame.
    _iSerial_Close_Port();
    zavro.vCheckPrinterIsOn(&on);
    EXPECT_FALSE(on);
    EXPECT_TRUE(printer.frames().empty());
}

// ---------------------------------------------------------------------------
// COO overflow

TEST_F(InformationTest, BeforeBuild297ThereIsNoOverflowAndNoQuery) {
    // Below build 297 the answer is false without any query, even though the flag started true.
    scriptBuild("296");
    bool overflow = true;
    ASSERT_EQ(zavro.dwIsCOOOverflow(&overflow), 0);
    EXPECT_FALSE(overflow);
    EXPECT_EQ(sent(COO_OVERFLOW.pszCode), 0u);
}

TEST_F(InformationTest, FromBuild297TheCeilingIsAskedAbout) {
    scriptBuild("297");
    // The ceiling is sent as the frame's last field, so 3500 appears there.
    zavro.iCRZCeiling = 3500;
    printer.script(COO_OVERFLOW.pszCode, "0000", reply({"1"}));
    bool overflow = false;
    ASSERT_EQ(zavro.dwIsCOOOverflow(&overflow), 0);
    EXPECT_TRUE(overflow);
    ASSERT_EQ(sent(COO_OVERFLOW.pszCode), 1u);
    EXPECT_EQ(printer.frames().back().fields.back(), "3500");

    printer.script(COO_OVERFLOW.pszCode, "0000", reply({"0"}));
    ASSERT_EQ(zavro.dwIsCOOOverflow(&overflow), 0);
    EXPECT_FALSE(overflow);
}

TEST_F(InformationTest, ARefusedOverflowQueryStillGivesItsDigit) {
    // Even with the query refused with 0x0505, the output still gets the digit "0", the call
    // returns 0, and the refusal code is kept.
    printer.script(COO_OVERFLOW.pszCode, "0000", reply({}, 0x0505));
    unsigned char out[COO_OVERFLOW_SIZE];
    unsigned char crz[] = "0010";
    ASSERT_EQ(zavro.dwGetCOOOverflow(out, crz), 0);
    EXPECT_EQ(textOf(out), "0");
    EXPECT_EQ(zavro.iReturnCode, 0x0505);

    // An empty count is rejected before sending, with validation error 1537, so the count of sent
    // queries stays at one.
    unsigned char empty[] = "";
    EXPECT_EQ(zavro.dwGetCOOOverflow(out, empty), 1);
    EXPECT_EQ(zavro.iValidationError, 1537);
    EXPECT_EQ(sent(COO_OVERFLOW.pszCode), 1u);
}

// ---------------------------------------------------------------------------
// Last document and other single answers

TEST_F(InformationTest, TheLastDocumentsDateAndTime) {
    // The four fields are joined in order, the last zero-padded to fourteen digits: "12345"
    // becomes "00000000012345".
    printer.script(LAST_DOCUMENT.pszCode, "0000", reply({"24", "01022010", "093000", "12345"}));
    unsigned char info[LAST_DOCUMENT_SIZE];
    ASSERT_EQ(zavro.dwGetLastDocInfo(info), 0);
    EXPECT_EQ(textOf(info), "24" "01022010" "093000" "00000000012345");

    zavro.vSetInternalState(7, 7, 7, 7, 7);
    unsigned char date[DATE_OUTPUT_SIZE];
    unsigned char time[TIME_OUTPUT_SIZE];
    // The day-month-year date "01022010" is rearranged to year, month, day, giving "20100201". The
    // time is copied as given.
    ASSERT_EQ(zavro.dwGetDateTimeFromLastDoc(date, time), 0);
    EXPECT_EQ(textOf(date), "20100201");
    EXPECT_EQ(textOf(time), "093000");
    // Not recorded.
    EXPECT_EQ(statusText(), "00070007000700070007");

    // A short date gives blanks where its parts are missing.
    printer.script(LAST_DOCUMENT.pszCode, "0000", reply({"24", "0102", "930", "0"}));
    ASSERT_EQ(zavro.dwGetDateTimeFromLastDoc(date, time), 0);
    EXPECT_EQ(textOf(date), "    0201");
    EXPECT_EQ(textOf(time), "   930");
}

TEST_F(InformationTest, SettingsReadAsFlags) {
    struct Case {
        const char* code;
        // A member-function pointer lets one loop run the same checks on the three getters.
        int (CZavroInterface::*get)(bool*);
    };
    for (const Case& c : {Case{PAPER_CUT_STATUS.pszCode, &CZavroInterface::dwGetPaperCutStatus},
                          Case{DAYLIGHT_SAVING_MODE.pszCode, &CZavroInterface::dwGetDayLightSavingMode},
                          Case{REPORT_Z_AUTO_STATUS.pszCode, &CZavroInterface::dwGetReportZAutoStatus}}) {
        SCOPED_TRACE(c.code);
        CZavroInterface& z = clsZavroInterface;
        bool on = false;
        // Only an uppercase "S" reads as on. The lowercase "s" in the next step reads as off.
        printer.script(c.code, "0000", reply({"S"}));
        ASSERT_EQ((z.*c.get)(&on), 0);
        EXPECT_TRUE(on);
        printer.script(c.code, "0000", reply({"s"}));
        ASSERT_EQ((z.*c.get)(&on), 0);
        EXPECT_FALSE(on);
        // On a refusal the call returns 1 and leaves the output as it was, still false.
        printer.script(c.code, "0000", reply({"S"}, 0x0909));
        on = false;
        EXPECT_EQ((z.*c.get)(&on), 1);
        EXPECT_FALSE(on);

        // A missing output: nothing sent, nothing recorded.
        zavro.vSetInternalState(1, 2, 3, 4, 5);
        const size_t frames = printer.frames().size();
        // Unlike dwGetRoundTruncManufact, whose null argument sets the first status word, these
        // getters record nothing for a null output.
        EXPECT_EQ((z.*c.get)(nullptr), 1);
        EXPECT_EQ(statusText(), "00010002000300040005");
        EXPECT_EQ(printer.frames().size(), frames);
    }
}

TEST_F(InformationTest, RoundingAndManufactureAndAPrinterWithoutTheQuery) {
    // The two reply fields are copied as one-character texts.
    printer.script(ROUND_TRUNC_MANUFACTURE.pszCode, "0000", reply({"T", "S"}));
    unsigned char roundTrunc[2];
    unsigned char manufactured[2];
    ASSERT_EQ(zavro.dwGetRoundTruncManufact(roundTrunc, manufactured), 0);
    EXPECT_EQ(textOf(roundTrunc), "T");
    EXPECT_EQ(textOf(manufactured), "S");

    // Return code 514 is accepted: both outputs are set to "N", the call returns 0, the status
    // words 0x0011 and 0x0022 are recorded, and the return-code word stays 0000.
    printer.script(ROUND_TRUNC_MANUFACTURE.pszCode, "0000", reply({}, 514, 0x0011, 0x0022));
    ASSERT_EQ(zavro.dwGetRoundTruncManufact(roundTrunc, manufactured), 0);
    EXPECT_EQ(textOf(roundTrunc), "N");
    EXPECT_EQ(textOf(manufactured), "N");
    EXPECT_EQ(statusText(), "00000000001100220000");

    // Return code 515 is not accepted in that way: the call fails and keeps 515 in iReturnCode.
    printer.script(ROUND_TRUNC_MANUFACTURE.pszCode, "0000", reply({}, 515));
    EXPECT_EQ(zavro.dwGetRoundTruncManufact(roundTrunc, manufactured), 1);
    EXPECT_EQ(zavro.iReturnCode, 515);
}

TEST_F(InformationTest, OperatingTimeAndGrandTotalCode) {
    printer.script(OPERATIONAL_TIMES.pszCode, "0000", reply({"000123", "004567"}));
    unsigned char time[OPERATIONAL_TIME_SIZE];
    ASSERT_EQ(zavro.dwGetOperationalTime(time), 0);
    // The two six-digit fields are joined without a separator.
    EXPECT_EQ(textOf(time), "000123004567");

    printer.script(GRAND_TOTAL_CODE.pszCode, "0000", reply({"ABCDEFGHIJKLMN"}));
    unsigned char code[GT_CODE_SIZE + 4];
    // The 0x7E fill shows the fourteen-character reply is cut to ten, with nothing written at
    // GT_CODE_SIZE.
    std::memset(code, 0x7E, sizeof code);
    ASSERT_EQ(zavro.dwGetGTCode(code), 0);
    EXPECT_EQ(textOf(code), "ABCDEFGHIJ");
    EXPECT_EQ(code[GT_CODE_SIZE], 0x7E);
}

TEST_F(InformationTest, TheFirmwareVersionOfTheLogIsReadOnlyInAgentMode) {
    scriptPrinterData("ZA05", "QR-P31 GX", "01.00.07");
    // Before dwSetZAAgeteLinux is called, the call succeeds but sends nothing, and
    // szFirmwareVersion keeps its '#' marker.
    ASSERT_EQ(zavro.dwSetLogFirmwareVersion(), 0);
    EXPECT_EQ(zavro.szFirmwareVersion[0], '#');
    EXPECT_TRUE(printer.frames().empty());
    zavro.dwSetZAAgeteLinux(1);
    // After dwSetZAAgeteLinux(1) the version is taken from the printer data's firmware field.
    ASSERT_EQ(zavro.dwSetLogFirmwareVersion(), 0);
    EXPECT_STREQ(zavro.szFirmwareVersion, "01.00.07");
}

// ---------------------------------------------------------------------------
// The journal-dump work-around

TEST_F(InformationTest, TheWorkAroundFlagNeedsTheBuildDaylightSavingAndTheStatusDigit) {
    struct Case {
        const char* build;
        const char* daylightSaving;
        uint16_t fiscalStatus;
        bool flag;
        std::vector<std::string> codes;  // the frames after the build's
    };
    // With the flag set, the status query that follows is followed by the two dump requests.
    const std::vector<std::string> flagged = {DAYLIGHT_SAVING_MODE.pszCode, PRINTER_STATUS.pszCode,
                                              PRINTER_STATUS.pszCode, DUMP_MFD.pszCode, DUMP_MFD.pszCode};
    // A build from 300 to 310 starts the checks. A daylight-saving answer of "S" leads on to the
    // status query. The flag is then set only when the fiscal status's second-lowest hex digit is
    // 0: 0x0405 and 0xF00F qualify, while 0x0415 has a 1 there and does not. Builds 299 and 311
    // send nothing beyond the build's own queries.
    const std::vector<Case> cases = {
        {"301", "S", 0x0405, true, flagged},
        {"300", "S", 0xF00F, true, flagged},
        {"310", "S", 0x0405, true, flagged},
        {"301", "S", 0x0415, false, {DAYLIGHT_SAVING_MODE.pszCode, PRINTER_STATUS.pszCode}},
        {"301", "N", 0x0405, false, {DAYLIGHT_SAVING_MODE.pszCode}},
        {"299", "S", 0x0405, false, {}},
        {"311", "S", 0x0405, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.build) + " " + c.daylightSaving);
        // Marking the build unread makes every case send INTERNAL_DATA and DS_KEY again, which are
        // the first two codes expected.
        zavro.iFirmwareBuild = -1;
        zavro.szBuildText[0] = '#';
        zavro.bLMFFirmwareBug = true;  // recomputed from scratch
        scriptBuild(c.build);
        printer.script(DAYLIGHT_SAVING_MODE.pszCode, "0000", reply({c.daylightSaving}));
        printer.script(PRINTER_STATUS.pszCode, "0000", reply({}, 0, 0, c.fiscalStatus));
        printer.clearLog();
        ASSERT_EQ(zavro.dwSetLMFFirmwareBug(), 0);
        EXPECT_EQ(zavro.bLMFFirmwareBug, c.flag);
        std::vector<std::string> codes = {INTERNAL_DATA.pszCode, DS_KEY.pszCode};
        codes.insert(codes.end(), c.codes.begin(), c.codes.end());
        EXPECT_EQ(sentCodes(), codes);
    }
    zavro.bLMFFirmwareBug = false;
}

TEST_F(InformationTest, AFailedQueryOfTheWorkAroundFailsIt) {
    scriptBuild("305");
    // A refused daylight-saving query makes the whole call return 1 with the flag left false.
    printer.script(DAYLIGHT_SAVING_MODE.pszCode, "0000", reply({"S"}, 0x0101));
    EXPECT_EQ(zavro.dwSetLMFFirmwareBug(), 1);
    EXPECT_FALSE(zavro.bLMFFirmwareBug);
}

// ---------------------------------------------------------------------------
// Firmware and H8 blocks

TEST_F(InformationTest, FirmwareBlocksAreCopiedRaw) {
    std::string block(1500, '\0');
    // The i*7 byte pattern wraps through char values, so a copy from a shifted offset would not
    // match.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 7);
    printer.script(FIRMWARE.pszCode, "0000", reply({block}));
    std::vector<unsigned char> out(FIRMWARE_COPY_SIZE + 16, 0xEE);
    unsigned char address[] = "0400";
    ASSERT_EQ(zavro.dwGetFirmware(address, out.data()), 0);
    // Only the first 1024 of the 1500 reply bytes are copied, and the 0xEE after them is
    // untouched.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out.data()), FIRMWARE_COPY_SIZE), block.substr(0, 1024));
    EXPECT_EQ(out[FIRMWARE_COPY_SIZE], 0xEE);
    EXPECT_EQ(printer.frames().back().fields.back(), "0400");

    // The signed-data block copies what its length says, never past the data slot.
    struct Case {
        std::string length;
        size_t copied;
    };
    // A length of "5" copies five bytes. "5000" is held to FIRMWARE_BLOCK_SIZE, and "-3" copies
    // nothing. In each case the byte after the copy keeps its 0xEE.
    for (const Case& c : {Case{"5", 5}, Case{"5000", FIRMWARE_BLOCK_SIZE}, Case{"-3", 0}}) {
        SCOPED_TRACE(c.length);
        printer.script(FIRMWARE.pszCode, "0002", reply({c.length, std::string(3000, 'D')}));
        std::vector<unsigned char> ds(4096, 0xEE);
        ASSERT_EQ(zavro.dwGetFirmwareDS(ds.data()), 0);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(ds.data()), c.copied), std::string(c.copied, 'D'));
        EXPECT_EQ(ds[c.copied], 0xEE);
    }
    // Starting the signed-data read uses extension 0001. A refusal there returns 1 and keeps the
    // code.
    printer.script(FIRMWARE.pszCode, "0001", reply({}, 0x0101));
    EXPECT_EQ(zavro.dwStartGetFirmwareDS(), 1);
    EXPECT_EQ(zavro.iReturnCode, 0x0101);
}

TEST_F(InformationTest, H8BlocksTellWhetherMoreFollow) {
    // The extensions differ so the test can tell which one each call used: true asks with 0000,
    // false with 0001. The last field "S" means more blocks follow, and "N" means none.
    printer.script(BIN_H8.pszCode, "0000", reply({std::string(1024, 'H'), "S"}));
    printer.script(BIN_H8.pszCode, "0001", reply({std::string(1024, 'h'), "N"}));
    std::vector<unsigned char> out(FIRMWARE_COPY_SIZE, 0);
    bool more = false;
    ASSERT_EQ(zavro.dwGetBinH8(out.data(), true, &more), 0);
    EXPECT_TRUE(more);
    EXPECT_EQ(out[1023], 'H');
    ASSERT_EQ(zavro.dwGetBinH8(out.data(), false, &more), 0);
    EXPECT_FALSE(more);
    EXPECT_EQ(out[0], 'h');
}

}  // namespace
