// The printer facts of the day's files over the emulated printer: the
// national ECF code and the PAF-ECF file name, the basic software's version
// and the current user read at their places in the fiscal-memory reading
// (whose texts the printer sends in code page 850), the signed-reading
// reset, and the last Z report's gross amount.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "interface_fixture.h"

namespace {

using namespace interfacetest;

// Printer texts in code page 850: Á is 0xB5, Ç 0x80, õ 0xE4.
const std::string BASIC_SOFTWARE = "SOFTWARE B\xB5SICO";
const std::string USERS = "USU\xB5RIOS";
const std::string DAILY_REDUCTIONS = "REDU\x80\xE4" "ES DI\xB5RIAS";

constexpr char SERIAL[] = "ZA0109BR000000001234";

// A part of the fiscal-memory reading: its lines, then the more-text flag.
zavrotest::ReplySpec readingPart(std::vector<std::string> lines, bool more, uint16_t returnCode = 0) {
    lines.push_back(more ? "S" : "N");
    return reply(lines, returnCode);
}

// A user line as the reading prints it: the number at 16, the date at 37,
// the time at 48.
std::string userLine(const std::string& number, const std::string& date, const std::string& time) {
    std::string line(56, ' ');
    line.replace(0, 9, "USUARIO: ");
    line.replace(16, 3, number);
    line.replace(37, 10, date);
    line.replace(48, 8, time);
    return line;
}

template <size_t N>
void fill(unsigned char (&buffer)[N]) {
    std::memset(buffer, 0x7E, N);
    buffer[N - 1] = '\0';
}

// The three outputs of the basic software's queries, filled with a mark
// that shows what was written.
struct BasicSoftware {
    unsigned char version[SB_VERSION_SIZE];
    unsigned char date[SB_DATE_SIZE];
    unsigned char time[SB_TIME_SIZE];
    BasicSoftware() { mark(); }
    void mark() {
        fill(version);
        fill(date);
        fill(time);
    }
    bool untouched() const { return version[0] == 0x7E && date[0] == 0x7E && time[0] == 0x7E; }
    std::string text() const { return textOf(version) + " " + textOf(date) + " " + textOf(time); }
};

class PrinterFacts : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        scriptPrinterData(SERIAL, "QR-P38 GXIII");
        scriptBuild("310");
        printer.script(REAL_TIME_CLOCK.pszCode, "*", reply({"05032012", "102030"}));
    }
    void useBuild(int build) {
        zavro.szBuildText[0] = CACHE_UNREAD;
        zavro.iFirmwareBuild = -1;
        scriptBuild(std::to_string(build));
    }
    void scriptReading(const std::vector<zavrotest::ReplySpec>& parts) {
        printer.scriptSequence(MF_READING.pszCode, "*", parts);
    }

    unsigned char code[NATIONAL_CODE_SIZE + 4];
    unsigned char name[PAF_FILE_NAME_SIZE + 4];
};

TEST_F(PrinterFacts, TheNationalCodeComesFromTheBuildAndTheModel) {
    struct Case {
        int build;
        const char* model;
        const char* code;
    };
    const Case cases[] = {
        {310, "QR-P38 GXIII", "972602"},  {310, "  QR-V5100 GXIII ", "972802"}, {310, "QR-P31 GXIII", "972702"},
        {300, "QR-P38 GXIII", "000000"},  {300, "QR-P31 GXII", "000000"},       {279, "QR-V5100 GX", "972104"},
        {279, "QR-P38 GX", "972203"},     {279, "QR-P31 GX", "000000"},         {279, "QR-V5100 GXII", "000000"},
        {244, "QR-P31 GXII", "972303"},   {269, "QR-V5100 GXII", "972402"},     {292, "QR-P38 GXII", "972503"},
        {297, "QR-P31 GXII", "972306"},   {298, "QR-V5100 GXII", "972405"},     {310, "QR-P38 GXII", "000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.build) + " " + c.model);
        useBuild(c.build);
        scriptPrinterData(SERIAL, c.model);
        ASSERT_EQ(zavro.dwGetNationalECFCode(code, nullptr), 0);
        EXPECT_EQ(textOf(code), c.code);
    }
}

TEST_F(PrinterFacts, ThePAFECFFileNameIsTheCodeTheSerialsTailAndThePrintersDate) {
    ASSERT_EQ(zavro.dwGetNationalECFCode(code, name), 0);
    EXPECT_EQ(textOf(code), "972602");
    EXPECT_EQ(textOf(name), "972602BR00000000123405032012.txt");
    EXPECT_EQ(textOf(name).size(), 32u);

    // Without outputs the build and the printer data are read, the clock not.
    useBuild(310);
    printer.clearLog();
    ASSERT_EQ(zavro.dwGetNationalECFCode(nullptr, nullptr), 0);
    EXPECT_EQ(sentCodes(), (std::vector<std::string>{INTERNAL_DATA.pszCode, DS_KEY.pszCode,
                                                     SERIALIZATION_TABLE.pszCode}));

    // A clock that does not answer fails the name.
    printer.script(REAL_TIME_CLOCK.pszCode, "*", reply({}, 0x0101));
    fill(name);
    EXPECT_EQ(zavro.dwGetNationalECFCode(code, name), 1);
    EXPECT_EQ(name[0], 0x7E);
}

TEST_F(PrinterFacts, TheBasicSoftwareIsReadOncePerLoad) {
    const std::string line = BASIC_SOFTWARE + ": 01.00.05 05/03/2012 10:20:30";
    scriptReading({readingPart({"LEITURA DA MF"}, true), readingPart({"CABECALHO", line}, true)});
    BasicSoftware sb;
    ASSERT_EQ(zavro.dwGetBasicSWVesionAndDateFromMem(sb.version, sb.date, sb.time), 0);
    EXPECT_EQ(sb.text(), "01.00.05 05032012 102030");
    // By Z report from 1 to 1: option 4 (extension 0008), then option 5 (000C).
    std::vector<std::string> extensions;
    for (const zavrotest::ReceivedFrame& frame : printer.frames()) {
        if (frame.commandCode() != MF_READING.pszCode) continue;
        extensions.push_back(frame.extension());
        EXPECT_EQ(std::vector<std::string>(frame.fields.begin() + 2, frame.fields.begin() + 4),
                  (std::vector<std::string>{"1", "1"}));
    }
    EXPECT_EQ(extensions, (std::vector<std::string>{"0008", "000C"}));

    printer.clearLog();
    sb.mark();
    ASSERT_EQ(zavro.dwGetBasicSWVesionAndDateFromMem(sb.version, sb.date, sb.time), 0);
    EXPECT_EQ(sb.text(), "01.00.05 05032012 102030");
    EXPECT_EQ(sent(MF_READING.pszCode), 0u);
}

TEST_F(PrinterFacts, ASummerTimeMarkMovesTheVersionLineByOne) {
    scriptReading({readingPart({BASIC_SOFTWARE + ": 01.00.06 31/12/2011 23:59:58V"}, true)});
    BasicSoftware sb;
    ASSERT_EQ(zavro.dwGetBasicSWVesionAndDate(sb.version, sb.date, sb.time), 0);
    EXPECT_EQ(sb.text(), "01.00.06 31122011 235958");
}

// A part that ends the reading, a refusal, or a version line too short to
// hold the places fails, with the outputs as they were; a failed reading is
// tried again at the next call.
TEST_F(PrinterFacts, AReadingWithoutAFittingVersionLineFailsAndIsTriedAgain) {
    const std::vector<std::vector<zavrotest::ReplySpec>> readings = {
        {readingPart({"LEITURA"}, false)},
        {readingPart({BASIC_SOFTWARE + ": 01.00.05 05/03/2012 10:20:30"}, false)},
        {readingPart({"LEITURA"}, true, 0x0101)},
        {readingPart({BASIC_SOFTWARE}, true)},
    };
    BasicSoftware sb;
    for (const auto& reading : readings) {
        scriptReading(reading);
        sb.mark();
        EXPECT_EQ(zavro.dwGetBasicSWVesionAndDateFromMem(sb.version, sb.date, sb.time), 1);
        EXPECT_TRUE(sb.untouched());
        EXPECT_EQ(zavro.szSBVersion[0], CACHE_UNREAD);
    }
    scriptReading({readingPart({BASIC_SOFTWARE + ": 01.00.05 05/03/2012 10:20:30"}, true)});
    ASSERT_EQ(zavro.dwGetBasicSWVesionAndDateFromMem(sb.version, sb.date, sb.time), 0);
    EXPECT_EQ(sb.text(), "01.00.05 05032012 102030");
}

// The users' section: the first user line at 57 of the part that holds
// "USUÁRIOS", every further one at 1 of its own part, up to the part that
// holds the daily reductions. The last one is the current user.
TEST_F(PrinterFacts, TheCurrentUserIsTheLastLineBeforeTheDailyReductions) {
    const std::string head = USERS + std::string(56 - USERS.size(), ' ');
    scriptReading({readingPart({"LEITURA DA MF"}, true),
                   readingPart({head, userLine("001", "01/02/2010", "08:00:00")}, true),
                   readingPart({"*" + userLine("002", "05/03/2012", "10:20:30")}, true),
                   readingPart({DAILY_REDUCTIONS}, false)});
    unsigned char date[DATE_OUTPUT_SIZE];
    unsigned char time[TIME_OUTPUT_SIZE];
    unsigned char user[USER_REGISTRATION_SIZE];
    ASSERT_EQ(zavro.dwGetUserDateTime(date, time, user), 0);
    EXPECT_EQ(textOf(date), "05032012");
    EXPECT_EQ(textOf(time), "102030");
    EXPECT_EQ(textOf(user), "000002");
    EXPECT_EQ(sent(MF_READING.pszCode), 4u);
}

TEST_F(PrinterFacts, AUserSectionWithoutAFittingLineLeavesTheOutputs) {
    const std::string head = USERS + std::string(56 - USERS.size(), ' ');
    struct Case {
        std::vector<zavrotest::ReplySpec> parts;
        int result;
    };
    const Case cases[] = {
        // The reductions in the users' part: no user line, nothing written.
        {{readingPart({head, DAILY_REDUCTIONS}, true)}, 0},
        // A user line cut short.
        {{readingPart({head, userLine("001", "01/02/2010", "08:00:00").substr(0, 50)}, true)}, 1},
        // The reading ends before the reductions.
        {{readingPart({head, userLine("001", "01/02/2010", "08:00:00")}, false)}, 1},
        // A later part refused.
        {{readingPart({head, userLine("001", "01/02/2010", "08:00:00")}, true), readingPart({}, false, 0x0101)}, 1},
    };
    for (const Case& c : cases) {
        scriptReading(c.parts);
        unsigned char date[DATE_OUTPUT_SIZE];
        unsigned char time[TIME_OUTPUT_SIZE];
        unsigned char user[USER_REGISTRATION_SIZE];
        fill(date);
        fill(time);
        fill(user);
        EXPECT_EQ(zavro.dwGetUserDateTime(date, time, user), c.result);
        EXPECT_EQ(date[0], 0x7E);
        EXPECT_EQ(time[0], 0x7E);
        EXPECT_EQ(user[0], 0x7E);
    }
}

TEST_F(PrinterFacts, TheSignedReadingStateIsResetWithAReadingOfTheLastDocument) {
    std::vector<std::string> counters(14, "0");
    counters[0] = "123";
    printer.script(COUNTERS.pszCode, "*", reply(counters));
    printer.script(MFD_READING.pszCode, "*", reply({"N", "0", ""}));

    useBuild(291);
    ASSERT_EQ(zavro.dwResetFirmwareDSFlag(), 0);
    EXPECT_EQ(sent(MFD_READING.pszCode), 0u);

    useBuild(292);
    printer.script(DS_KEY.pszCode, "*", reply({}, 0x0200));  // no signature key
    ASSERT_EQ(zavro.dwResetFirmwareDSFlag(), 0);
    EXPECT_EQ(sent(MFD_READING.pszCode), 0u);

    useBuild(292);
    ASSERT_EQ(zavro.dwResetFirmwareDSFlag(), 0);
    const zavrotest::ReceivedFrame frame = printer.frames().back();
    EXPECT_EQ(frame.commandCode(), MFD_READING.pszCode);
    EXPECT_EQ(frame.extension(), "0001");
    EXPECT_EQ(std::vector<std::string>(frame.fields.begin() + 2, frame.fields.end()),
              (std::vector<std::string>{"000122", "000123"}));

    printer.script(MFD_READING.pszCode, "*", reply({"N", "0", ""}, 0x0101));
    EXPECT_EQ(zavro.dwResetFirmwareDSFlag(), 1);
}

// Builds up to 243 take the last Z report's gross amount from the
// fiscal-memory reading of that Z report: the line that begins with its
// CRZ (the counter's last 4 digits) ends in the amount.
TEST_F(PrinterFacts, OlderBuildsReadTheLastGrossAmountFromTheReading) {
    useBuild(243);
    std::vector<std::string> counters(14, "0");
    counters[1] = "000012";
    printer.script(COUNTERS.pszCode, "*", reply(counters));
    scriptReading({readingPart({"LEITURA DA MF", "0011  04/03/2012        99999,99",
                                "0012  05/03/2012        12345,67", "0012  outra"},
                               false)});
    unsigned char out[LAST_GROSS_SIZE];
    ASSERT_EQ(zavro.dwGetLastBrutAmount(out), 0);
    EXPECT_EQ(textOf(out), "1234567");
    const zavrotest::ReceivedFrame frame = printer.frames()[printer.frames().size() - 1];
    EXPECT_EQ(frame.commandCode(), MF_READING.pszCode);
    EXPECT_EQ(frame.extension(), "0008");
    EXPECT_EQ(std::vector<std::string>(frame.fields.begin() + 2, frame.fields.begin() + 4),
              (std::vector<std::string>{"0012", "0012"}));

    // No line of that Z report, a line too short for the amount, or one
    // whose amount is no number: 1, the output as it was.
    const std::vector<std::vector<std::string>> readings = {
        {"0011  04/03/2012        99999,99"}, {"0012  1,00"}, {"0012  05/03/2012   TOTAL  AB,CD"}};
    for (const auto& lines : readings) {
        scriptReading({readingPart(lines, false)});
        fill(out);
        EXPECT_EQ(zavro.dwGetLastBrutAmount(out), 1);
        EXPECT_EQ(out[0], 0x7E);
    }
}

TEST_F(PrinterFacts, LaterBuildsTakeTheLastGrossAmountFromTheGrossAmountsQuery) {
    useBuild(244);
    printer.script(BRUT_AMOUNT.pszCode, "*", reply({"100000", "90000", "855"}));
    unsigned char out[LAST_GROSS_SIZE];
    ASSERT_EQ(zavro.dwGetLastBrutAmount(out), 0);
    EXPECT_EQ(textOf(out), "90000");
    EXPECT_EQ(sent(MF_READING.pszCode), 0u);
}

}  // namespace
