// The fiscal-memory reading through ZAVRO_RelatorioFiscal_Leitura_MF over
// the emulated printer: the text of the parts into the caller's buffer of a
// given capacity and into a signed file, the printed reading recorded in the
// day journal, the closing lines that build 269 leaves out, and the result
// line.
#include <cstdio>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "document_fixture.h"

namespace {

using namespace documenttest;
using namespace zavrocmd;
using zavrotest::fileExists;
using zavrotest::readFile;
using zavrotest::ReplySpec;
using zavrotest::writeFile;

constexpr int BY_DATE = 1;
constexpr int PRINTED = 4;
constexpr int TO_BUFFER = 8;
constexpr int TO_FILE = 16;
constexpr size_t EAD_LINE = 259;

class MFReading : public NonFiscalTest {
protected:
    // A part of the reading: its lines, then the more-text flag.
    ReplySpec part(std::vector<std::string> lines, bool more) const {
        lines.push_back(more ? "S" : "N");
        return reply(lines);
    }
    void scriptParts(const std::vector<ReplySpec>& parts) {
        printer.scriptSequence(MF_READING.pszCode, "*", parts);
    }
    int reading(int flags, int capacity, const char* path = "leitura.txt") {
        std::memset(buffer, 0x7E, sizeof buffer);
        size = -5;
        return ZAVRO_RelatorioFiscal_Leitura_MF(Arg("1"), Arg("12"), flags, buffer, Arg(path), &size, capacity);
    }
    std::string bufferText(size_t n) const { return std::string(buffer, n); }

    char buffer[2048];
    int size = -5;
};

TEST_F(MFReading, TheTextOfEveryPartFillsTheBufferUpToItsCapacity) {
    const std::string text = "LEITURA DA MF\nZ 0001\nZ 0002\n";
    scriptParts({part({"LEITURA DA MF", "Z 0001"}, true), part({"Z 0002"}, false)});
    ASSERT_EQ(reading(TO_BUFFER, static_cast<int>(text.size())), 0);
    EXPECT_EQ(size, static_cast<int>(text.size()));
    EXPECT_EQ(bufferText(text.size()), text);
    EXPECT_EQ(buffer[text.size()], 0x7E);  // no room for a terminator
    // By Z report: option 4 first (extension 0008), then option 5 (000C), the two counters in front.
    const std::vector<Step> steps = stepsOf(MF_READING.pszCode);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0], (Step{MF_READING.pszCode, "0008", {"1", "12", "", ""}}));
    EXPECT_EQ(steps[1], (Step{MF_READING.pszCode, "000C", {"1", "12", "", ""}}));

    scriptParts({part({"LEITURA DA MF", "Z 0001"}, true), part({"Z 0002"}, false)});
    ASSERT_EQ(reading(TO_BUFFER, static_cast<int>(text.size()) + 1), 0);
    EXPECT_EQ(std::string(buffer), text);
}

TEST_F(MFReading, OneCharacterMoreThanTheCapacityFailsWith1799) {
    const std::string text = "LEITURA DA MF\nZ 0001\nZ 0002\n";
    for (bool withFile : {false, true}) {
        scriptParts({part({"LEITURA DA MF", "Z 0001"}, true), part({"Z 0002"}, false)});
        writeFile("leitura.txt", "before");
        EXPECT_EQ(reading(TO_BUFFER | (withFile ? TO_FILE : 0), static_cast<int>(text.size()) - 1), 1);
        EXPECT_EQ(statusRecord().substr(0, 4), "0707");
        // The first part fitted; the second was not copied, and no file was written.
        EXPECT_EQ(bufferText(21), text.substr(0, 21));
        EXPECT_EQ(buffer[21], '\0');
        EXPECT_EQ(buffer[22], 0x7E);
        EXPECT_EQ(readFile("leitura.txt"), "before");
    }
}

TEST_F(MFReading, TheFileHoldsTheWholeTextAndTheEADLine) {
    scriptParts({part({"LEITURA DA MF", "Z 0001"}, true), part({"Z 0002"}, false)});
    ASSERT_EQ(reading(TO_FILE | BY_DATE, 0), 0);
    const std::string bytes = readFile("leitura.txt");
    const std::string text = "LEITURA DA MF\nZ 0001\nZ 0002\n";
    ASSERT_EQ(bytes.size(), text.size() + EAD_LINE);
    EXPECT_EQ(bytes.substr(0, text.size()), text);
    EXPECT_TRUE(std::regex_match(bytes.substr(text.size()), std::regex("EAD[0-9A-F]{256}")));
    EXPECT_EQ(size, -5);  // nothing returned without the buffer bit
    // By date: option 2 first (extension 0009), option 3 further (000D), the dates in the last two fields.
    EXPECT_EQ(stepsOf(MF_READING.pszCode)[0], (Step{MF_READING.pszCode, "0009", {"", "", "1", "12"}}));
    EXPECT_EQ(stepsOf(MF_READING.pszCode)[1], (Step{MF_READING.pszCode, "000D", {"", "", "1", "12"}}));

    // With signing off the file ends with the text.
    clsZavroInterface.dwEnableEAD(false);
    scriptParts({part({"LEITURA DA MF", "Z 0001"}, true), part({"Z 0002"}, false)});
    ASSERT_EQ(reading(TO_FILE, 0), 0);
    EXPECT_EQ(readFile("leitura.txt"), text);
}

// A printed reading returns nothing; with an automatic file mode on (the
// CAT52 mode from loading) it is recorded in the day journal as an "MF"
// document with the current COO and the last document's date and time.
TEST_F(MFReading, APrintedReadingIsRecordedInTheDayJournal) {
    lastDocument("24", "15032024", "101530");
    scriptParts({part({"IMPRESSA"}, false)});
    ASSERT_EQ(reading(PRINTED | TO_BUFFER | TO_FILE, 100), 0);
    EXPECT_FALSE(fileExists("leitura.txt"));
    EXPECT_EQ(size, -5);
    EXPECT_EQ(buffer[0], 0x7E);
    // Printed by Z report: option 1 (extension 0000), the counters in front.
    EXPECT_EQ(lastStepOf(MF_READING.pszCode), (Step{MF_READING.pszCode, "0000", {"1", "12", "", ""}}));
    const std::vector<LogEntry> log = journalLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().tag, 'T');
    const journal::OtherDocRecord record = otherDocOf(log.back());
    EXPECT_EQ(record.coo, 101);
    EXPECT_EQ(std::string(record.type, 2), "MF");
    EXPECT_EQ(std::string(record.date, 8), "20240315");
    EXPECT_EQ(std::string(record.time, 6), "101530");
    EXPECT_FALSE(journalInconsistent());
}

TEST_F(MFReading, APrintedReadingThePrinterRefusesIsNotRecorded) {
    scriptParts({reply({"N"}, 0x0101)});
    const size_t before = journalLog().size();
    EXPECT_EQ(reading(PRINTED, 0), 1);
    EXPECT_EQ(journalLog().size(), before);
}

// Build 269 ends its reading at the part that begins with "MFD:" and without
// its closing lines, which the file gets from the printer's data.
TEST_F(MFReading, Build269GetsItsClosingLinesInTheFileOnly) {
    useBuild("269");
    printer.script(SERIALIZATION_TABLE.pszCode, "0000",
                   reply({SERIAL, "ECF-IF", "ZAVRO", "QR-P31 GXII", "MFD", "01.00.05", "0", "0", "0"}));
    printer.script(OPERATOR.pszCode, "*", reply({"JOAO"}));
    clock("05032012", "102030");
    std::vector<std::string> fiscalization(12, "");  // fields 6 to 17
    fiscalization[8] = "001";
    fiscalization[9] = "0002";
    printer.script(FISCALIZATION_TABLE.pszCode, "*", reply(fiscalization));
    std::vector<std::string> accumulators(21, "0");
    accumulators[0] = "1234567890";
    printer.script(ACCUMULATORS.pszCode, "*", reply(accumulators));
    printer.script(GRAND_TOTAL_CODE.pszCode, "*", reply({"ABCDEFGHIJ"}));
    scriptParts({part({"LEITURA"}, true), part({"MFD: 0001"}, true), part({"NAO LIDA"}, false)});

    ASSERT_EQ(reading(TO_BUFFER | TO_FILE, 1000), 0);
    EXPECT_EQ(stepsOf(MF_READING.pszCode).size(), 2u);
    const std::string text = "LEITURA\nMFD: 0001\n";
    EXPECT_EQ(std::string(buffer), text);

    char closing[1024];
    std::snprintf(closing, sizeof closing,
                  "CODIFICA\xC7\xC3O GT:                                         \n"
                  "0=%c, 1=%c, 2=%c, 3=%c, 4=%c, 5=%c, 6=%c, 7=%c, 8=%c, 9=%c\n"
                  "--------------------------------------------------------\n"
                  "%-20.20s                %20.20s\n"
                  "ECF-IF VERS\xC3O:%8.8s %s%s                   %s%s%s%s\n"
                  "%s                   %2.2s/%2.2s/%4.4s %2.2s:%2.2s:%2.2s\n"
                  "FAB:%20.20s                              BR",
                  'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', "ZAVRO", "QR-P31 GXII", "01.00.05", "ECF:", "001",
                  "LJ:", "0002", "\nOPR:", "JOAO", "AAAAAAAABCDEFGHIJA", "05", "03", "2012", "10", "20", "30",
                  SERIAL);
    const std::string bytes = readFile("leitura.txt");
    ASSERT_GE(bytes.size(), EAD_LINE);
    EXPECT_EQ(bytes.substr(0, bytes.size() - EAD_LINE), text + closing);
}

TEST_F(MFReading, TheResultLineShowsTheAnswerOnlyWhenItWasReturned) {
    logAt(1);
    const std::string shortText = "Z 0001\n";
    scriptParts({part({"Z 0001"}, false)});
    ASSERT_EQ(reading(TO_BUFFER, 100), 0);
    std::string longText;
    std::vector<std::string> lines;
    for (int i = 0; i < 30; ++i) lines.push_back("LINHA " + std::to_string(100 + i));
    for (const std::string& line : lines) longText += line + "\n";
    scriptParts({part(lines, false)});
    ASSERT_EQ(reading(TO_BUFFER, 1000), 0);
    scriptParts({part({"Z 0001"}, false)});
    ASSERT_EQ(reading(TO_BUFFER, 3), 1);
    scriptParts({part({"Z 0001"}, false)});
    ASSERT_EQ(reading(TO_FILE, 100), 0);

    // Each answer is shown between its quotes, line ends and all.
    const std::string day = dayFileText();
    EXPECT_NE(day.find("HLO {\"0\", \"" + shortText + "\", \"7\"}\n"), std::string::npos);
    EXPECT_NE(day.find("HLO {\"0\", \"" + longText.substr(0, 100) +
                       "\n.. LOG TRUNCADO. GRAVADO SOMENTE OS 100 PRIMEIROS E OS 100 ULTIMOS BYTES DA RESPOSTA. ..\n" +
                       longText.substr(longText.size() - 100) + "\", \"" + std::to_string(longText.size()) +
                       "\"}\n"),
              std::string::npos);
    // The failed call and the file reading show the result alone.
    std::vector<std::string> results;
    for (const std::string& line : dayFileLines())
        if (line.rfind("HLO", 0) == 0) results.push_back(line);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[2], "HLO {\"1\"}");
    EXPECT_EQ(results[3], "HLO {\"0\"}");
}

}  // namespace
