// The interface object as the library builds it at load, its status record
// and the end-of-call log step. Each test runs in its own process, so the
// global object is the one built at load.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "interface/ZavroInterface.h"
#include "library_test.h"

namespace {

using zavrotest::LibraryTest;

// status() formats the five state words into a STATUS_TEXT_SIZE buffer; zavro is only a shorter
// name for the global object.
class InterfaceObjectTest : public LibraryTest {
protected:
    std::string status() {
        char text[STATUS_TEXT_SIZE];
        zavro.vFormatStatusRecord(text, sizeof text);
        return text;
    }
    CZavroInterface& zavro = clsZavroInterface;
};

TEST_F(InterfaceObjectTest, RightAfterLoadEveryCacheIsUnreadAndTheSwitchesHaveTheirDefaults) {
    // A leading '#' marks a text cache that has not yet been read from the printer.
    for (const char* cache : {zavro.szVatTable, zavro.szPaymentTable, zavro.szNonFiscalTable, zavro.szPrinterFolder,
                              zavro.szModel, zavro.szBuildText, zavro.szFirmwareVersion, zavro.szSBVersion,
                              zavro.szSBDate, zavro.szSBTime})
        EXPECT_EQ(cache[0], '#');
    EXPECT_EQ(zavro.iFirmwareBuild, -1);
    EXPECT_STREQ(zavro.stDecimals.szQuantityDecimals, "3");
    EXPECT_STREQ(zavro.stDecimals.szPriceDecimals, "2");
    EXPECT_TRUE(zavro.bEAD);
    EXPECT_TRUE(zavro.bCAT52Auto);
    EXPECT_FALSE(zavro.bPAFECFAuto || zavro.bSintegraAuto || zavro.bRJSSER16Auto || zavro.bCupomManiaMessage);
    EXPECT_FALSE(zavro.bAgentMode || zavro.bPerCallPort || zavro.clsSpreadDownload.bIsActive());
    EXPECT_FALSE(zavro.bDecimalsKnown || zavro.bLMFFirmwareBug || zavro.bDSKey || zavro.bItemInfoChecked);
    EXPECT_TRUE(zavro.bFirstCall && zavro.bPathsPending && zavro.bFirmwareBanner);
    EXPECT_EQ(zavro.iBoardType, 0);
    EXPECT_EQ(status(), "00000000000000000000");
    // The spread-download helper points back to the global object it belongs to.
    EXPECT_EQ(zavro.clsSpreadDownload.pOwner(), &clsZavroInterface);
    EXPECT_EQ(zavro.clsConversion.sSourceCode(), CCodeConversion::CODE_HOST);
    EXPECT_EQ(zavro.clsConversion.sTargetCode(), CCodeConversion::CODE_PRINTER);
    // The object leaves the C library in the "C" locale.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    EXPECT_EQ(chLoggerAction, 0);
    EXPECT_FALSE(clsLog.bIsOn());
}

// Five overloads each write a fixed set of words. All five words gives everything. Four words
// writes transport through return code and zeroes validation. Three words writes transport,
// printer and fiscal status only. One word writes only the return code.
TEST_F(InterfaceObjectTest, EachOverloadWritesOnlyItsWords) {
    struct Case {
        const char* name;
        void (*set)(CZavroInterface&);
        const char* record;
    };
    // The record starts as 1111 2222 3333 4444 5555 (validation, transport,
    // printer status, fiscal status, return code).
    const Case cases[] = {
        {"five", [](CZavroInterface& z) { z.vSetInternalState(0xa, 0xb, 0xc, 0xd, 0xe); },
         "000a000b000c000d000e"},
        {"four", [](CZavroInterface& z) { z.vSetInternalState(0xb, 0xc, 0xd, 0xe); }, "0000000b000c000d000e"},
        {"three", [](CZavroInterface& z) { z.vSetInternalState(0xb, 0xc, 0xd); }, "1111000b000c000d5555"},
        {"one", [](CZavroInterface& z) { z.vSetInternalState(0xe); }, "1111222233334444000e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is refilled before each case, so any word an overload leaves alone shows as
        // its 1111 to 5555 pattern.
        zavro.vSetInternalState(0x1111, 0x2222, 0x3333, 0x4444, 0x5555);
        c.set(zavro);
        EXPECT_EQ(status(), c.record);
    }
}

TEST_F(InterfaceObjectTest, TheStatusTextKeepsEachWordToFourDigits) {
    // Only the low four hex digits of each word are shown: 0x10102 becomes "0102" and -1 becomes
    // "ffff". That gives twenty characters for five words.
    zavro.vSetInternalState(0x10102, 0, 0xffff, 0x0405, -1);
    EXPECT_EQ(status(), "01020000ffff0405ffff");
}

TEST_F(InterfaceObjectTest, AFailedCheckLeavesItsWordAndZerosAndStopsAtTheFirstFailure) {
    // Nines everywhere show which words a failed check zeroes.
    zavro.vSetInternalState(9, 9, 9, 9, 9);
    unsigned char empty[] = "";
    unsigned char date[] = "31/12/2024";
    unsigned char given[] = "x";
    // Arguments are checked in list order and the call stops at the third, so the date rule never
    // runs.
    EXPECT_EQ(zavro.dwCheckArguments({{1, given, RULE_PRESENT}, {2, given, RULE_NOT_EMPTY},
                                      {3, empty, RULE_NOT_EMPTY}, {4, date, RULE_DATE}}),
              1);
    EXPECT_EQ(status(), "06030000000000000000");  // 1539: rule code 6, argument 3
    // The date after the failing argument is left as the caller wrote it.
    EXPECT_STREQ(reinterpret_cast<char*>(date), "31/12/2024");

    // On success the date rule rewrites DD/MM/YYYY in place as DDMMYYYY.
    EXPECT_EQ(zavro.dwCheckArguments({{1, date, RULE_DATE}}), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(date), "31122024");

    // A DDMMYY date cannot become DDMMYYYY in the caller's six characters.
    unsigned char shortDate[] = "311224";
    EXPECT_EQ(zavro.dwCheckArguments({{2, shortDate, RULE_DATE}}), 1);
    // Rule code 2 is the date rule, here failing argument 2.
    EXPECT_EQ(status(), "02020000000000000000");
    EXPECT_STREQ(reinterpret_cast<char*>(shortDate), "311224");
}

TEST_F(InterfaceObjectTest, AMissingOutputIsReportedWithItsPosition) {
    unsigned char out[4];
    bool flag = false;
    // The null pointer is the third output, so the validation word is 0x0103: code 1, position 3.
    EXPECT_EQ(zavro.dwCheckOutputs({out, &flag, nullptr}), 1);
    EXPECT_EQ(zavro.iValidationError, 0x0103);
    EXPECT_EQ(zavro.dwCheckOutputs({out, &flag}), 0);
    // A success leaves the record as it was.
    EXPECT_EQ(zavro.iValidationError, 0x0103);
}

TEST_F(InterfaceObjectTest, TheCodePageTablesCanBeTurnedAndTurnedBack) {
    char text[] = "\x87";  // c-cedilla in code page 850
    // Converting from the printer turns 0x87 into 0xE7.
    zavro.vConvertFromPrinter(text);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), 0xE7);  // c-cedilla in Latin-1
    EXPECT_EQ(zavro.clsConversion.sSourceCode(), CCodeConversion::CODE_HOST);
    // vSwitchTables swaps source and target, and vSetTables(1, 3) puts the host back as the
    // source.
    zavro.vSwitchTables();
    EXPECT_EQ(zavro.clsConversion.sSourceCode(), CCodeConversion::CODE_PRINTER);
    zavro.vSetTables(1, 3);
    EXPECT_EQ(zavro.clsConversion.sSourceCode(), CCodeConversion::CODE_HOST);
}

// ---------------------------------------------------------------------------
// The end-of-call step

class EndOfCallLogTest : public InterfaceObjectTest {
protected:
    // Logging is switched on by giving it a fresh folder under the working directory; that folder
    // must not exist beforehand.
    void SetUp() override {
        InterfaceObjectTest::SetUp();
        logDir = workDir() + "log/";
        ASSERT_EQ(mkdir(logDir.c_str(), 0755), 0);
        clsLog.SetPath(logDir.c_str());
        ASSERT_TRUE(clsLog.bIsOn());
    }
    // Turns the global logger off and resets its action level before the base tear-down.
    void TearDown() override {
        clsLog.SetPath("");
        chLoggerAction = 0;
        InterfaceObjectTest::TearDown();
    }
    // The day file's text (its name carries today's day).
    std::string dayFile() const {
        // rfind(prefix, 0) == 0 is a prefix test. An empty result means no day file has been
        // written yet.
        for (const std::string& name : zavrotest::listDir(logDir))
            if (name.rfind("zalog_", 0) == 0) return zavrotest::readFile(logDir + name);
        return "";
    }
    bool tempFileExists() const { return zavrotest::fileExists(logDir + "temp.txt"); }
    static size_t count(const std::string& text, const std::string& what) {
        size_t n = 0;
        // The search restarts one past each match, so overlapping occurrences count too.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    std::string logDir;
};

TEST_F(EndOfCallLogTest, AtTheTemporaryLevelAFailingCallKeepsItsLinesAndASuccessfulOneDropsThem) {
    // At level 2 lines go to temp.txt first. A failing call (nonzero) moves them into the day
    // file; a successful one discards them. Either way temp.txt is removed.
    chLoggerAction = 2;
    clsLog.LogLine("HLI failing call", 2);
    zavro.vCheckLog(1);
    EXPECT_FALSE(tempFileExists());
    EXPECT_NE(dayFile().find("HLI failing call"), std::string::npos);

    clsLog.LogLine("HLI successful call", 2);
    zavro.vCheckLog(0);
    EXPECT_FALSE(tempFileExists());
    EXPECT_EQ(dayFile().find("HLI successful call"), std::string::npos);
}

TEST_F(EndOfCallLogTest, AtOtherLevelsTheTemporaryFileIsLeftAlone) {
    // At levels 0 and 1 vCheckLog neither moves nor deletes the temporary file. Its "pending"
    // lines pile up across the four passes and none reaches the day file.
    for (char level : {0, 1}) {
        for (int result : {0, 1}) {
            SCOPED_TRACE(std::to_string(level) + "/" + std::to_string(result));
            chLoggerAction = level;
            clsLog.LogLine("pending", 2);
            zavro.vCheckLog(result);
            EXPECT_TRUE(tempFileExists());
            EXPECT_EQ(dayFile().find("pending"), std::string::npos);
        }
    }
}

TEST_F(EndOfCallLogTest, TheFirmwareBannerIsWrittenOnceAndOnlyAfterTheVersionIsKnown) {
    const std::string rule(50, '-');
    chLoggerAction = 1;
    // The version is still unread ('#'), so no banner is written and bFirmwareBanner stays set,
    // leaving the banner still due.
    zavro.vCheckLog(0);
    EXPECT_EQ(count(dayFile(), rule), 0u);
    EXPECT_TRUE(zavro.bFirmwareBanner);

    std::snprintf(zavro.szFirmwareVersion, sizeof zavro.szFirmwareVersion, "01.02.03");
    // Two calls after the version is known write the banner only once. The 50-dash rule appears
    // twice, the first before the version line, which is padded with blanks.
    zavro.vCheckLog(0);
    zavro.vCheckLog(1);
    const std::string text = dayFile();
    EXPECT_EQ(count(text, rule + "\n"), 2u);
    EXPECT_EQ(count(text, "  SB 01.02.03" + std::string(39, ' ') + "\n"), 1u);
    EXPECT_LT(text.find(rule), text.find("SB 01.02.03"));
}

TEST_F(EndOfCallLogTest, AtTheTemporaryLevelTheBannerGoesStraightToTheDayFile) {
    chLoggerAction = 2;
    std::snprintf(zavro.szFirmwareVersion, sizeof zavro.szFirmwareVersion, "01.02.03");
    // At level 2 the banner bypasses temp.txt, so even a successful call keeps it.
    zavro.vCheckLog(0);
    EXPECT_FALSE(tempFileExists());
    EXPECT_EQ(count(dayFile(), "SB 01.02.03"), 1u);
}

}  // namespace
