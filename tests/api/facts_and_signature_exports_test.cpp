// The exports of the printer facts (basic software, national code, gross
// sales) and of the caller-key signature over the emulated printer: what
// each sends, returns and logs; and that no key material reaches any log
// file, at either log level.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "document_fixture.h"

namespace {

using namespace documenttest;
using namespace zavrocmd;
using zavrotest::readFile;
using zavrotest::writeFile;

const std::string KEYS = std::string(ZAVRO_TEST_SOURCE_DIR) + "/../interface/ead_keys/";
constexpr char SETTING[] = "ZAVRO_EAD_KEY";
constexpr size_t EAD_LINE = 259;

// The eight numbers of the test key, one a line of its text.
std::vector<std::string> testKeyNumbers() {
    std::vector<std::string> numbers;
    std::ifstream in(KEYS + "test_key.txt");
    for (std::string line; std::getline(in, line);) numbers.push_back(line);
    return numbers;
}

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

class FactsExports : public NonFiscalTest {
protected:
    void TearDown() override {
        unsetenv(SETTING);
        NonFiscalTest::TearDown();
    }
    void scriptReading(std::vector<std::string> lines) {
        lines.push_back("S");
        printer.script(MF_READING.pszCode, "*", reply(lines));
    }
    std::vector<std::string> resultLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : dayLogLines())
            if (line.rfind("HLO", 0) == 0) lines.push_back(line);
        return lines;
    }
};

TEST_F(FactsExports, TheBasicSoftwareExportsShowTheirOutputs) {
    logAt(1);
    scriptReading({"SOFTWARE B\xB5SICO: 01.00.05 05/03/2012 10:20:30"});
    char version[16] = "";
    char date[16] = "";
    char time[16] = "";
    ASSERT_EQ(ZAVRO_Obter_Versao_SWBasico(version, date), 0);
    ASSERT_EQ(ZAVRO_Obter_Versao_SWBasicoEX(version, date, time), 0);
    EXPECT_EQ(std::string(time), "102030");
    EXPECT_EQ(stepsOf(MF_READING.pszCode).size(), 1u);  // read once, kept
    EXPECT_EQ(resultLines(), (std::vector<std::string>{"HLO {\"0\", \"01.00.05\", \"05032012\"}",
                                                       "HLO {\"0\", \"01.00.05\", \"05032012\", \"102030\"}"}));
    EXPECT_EQ(ZAVRO_Obter_Versao_SWBasico(nullptr, date), 1);
    EXPECT_EQ(statusRecord().substr(0, 4), "0101");
}

TEST_F(FactsExports, TheNationalCodeExportShowsTheCodeAndTheFileName) {
    logAt(1);
    useBuild("310");
    printer.script(SERIALIZATION_TABLE.pszCode, "0000",
                   reply({SERIAL, "ECF-IF", "ZAVRO", "QR-P38 GXIII", "MFD", "01.00.05", "0", "0", "0"}));
    clock("05032012", "102030");
    char code[8] = "";
    char name[40] = "";
    ASSERT_EQ(ZAVRO_Obter_Codigo_Nacional_ECF(code, name), 0);
    ASSERT_EQ(ZAVRO_Obter_Codigo_Nacional_ECF(nullptr, nullptr), 0);
    EXPECT_EQ(resultLines(), (std::vector<std::string>{"HLO {\"0\", \"972602\", \"972602BR00000000123405032012.txt\"}",
                                                       "HLO {\"0\", \"\", \"\"}"}));
}

// From build 244 both gross sales come from the gross amounts query; up to
// 243 the day's from the accumulators and the last Z report's from the
// fiscal-memory reading. Neither output is cleared.
TEST_F(FactsExports, TheGrossSalesComeFromTheQueriesOfTheBuild) {
    logAt(1);
    useBuild("244");
    printer.script(BRUT_AMOUNT.pszCode, "*", reply({"100000", "90000", "855"}));
    char gross[32] = "x";
    char previous[32] = "y";
    ASSERT_EQ(ZAVRO_Obter_Venda_Bruta(gross, previous), 0);
    EXPECT_EQ(std::string(gross), "100000");
    EXPECT_EQ(std::string(previous), "90000");
    EXPECT_EQ(sent(ACCUMULATORS.pszCode), 0u);

    useBuild("243");
    std::vector<std::string> accumulators(21, "0");
    accumulators[1] = "00000000005000";
    printer.script(ACCUMULATORS.pszCode, "*", reply(accumulators));
    std::vector<std::string> counters(14, "0");
    counters[1] = "0012";
    printer.script(COUNTERS.pszCode, "0000", reply(counters));
    printer.script(MF_READING.pszCode, "*", reply({"0012  05/03/2012        12345,67", "N"}));
    ASSERT_EQ(ZAVRO_Obter_Venda_Bruta(gross, previous), 0);
    EXPECT_EQ(std::string(gross), "00000000005000");
    EXPECT_EQ(std::string(previous), "1234567");

    // A reading without the Z report's line fails the call; the day's amount is written all the same.
    printer.script(MF_READING.pszCode, "*", reply({"0011  04/03/2012        12345,67", "N"}));
    std::strcpy(previous, "kept");
    EXPECT_EQ(ZAVRO_Obter_Venda_Bruta(gross, previous), 1);
    EXPECT_EQ(std::string(previous), "kept");
    EXPECT_EQ(resultLines(), (std::vector<std::string>{"HLO {\"0\", \"100000\", \"90000\"}",
                                                       "HLO {\"0\", \"00000000005000\", \"1234567\"}",
                                                       "HLO {\"1\", \"00000000005000\", \"kept\"}"}));
}

TEST_F(FactsExports, GrossSalesWithoutABuildEndWithoutAResultLine) {
    logAt(1);
    clsZavroInterface.szBuildText[0] = CACHE_UNREAD;
    clsZavroInterface.iFirmwareBuild = -1;
    printer.script(INTERNAL_DATA.pszCode, "*", reply({}, 0x0101));
    char gross[32] = "";
    char previous[32] = "";
    EXPECT_EQ(ZAVRO_Obter_Venda_Bruta(gross, previous), 1);
    EXPECT_TRUE(resultLines().empty());
    EXPECT_EQ(dayLogLines().back(), "HLI ZAVRO_Obter_Venda_Bruta");
}

TEST_F(FactsExports, TheCallersKeySignsThroughTheExportWithoutALogLine) {
    logAt(1);
    const std::vector<std::string> numbers = testKeyNumbers();
    writeFile("file.txt", "linha");
    const size_t linesBefore = dayLogLines().size();
    ASSERT_EQ(ZAVRO_Display_Antiga(Arg("file.txt"), 1, 2, Arg(numbers[0]), Arg(numbers[2]), 3), 0);
    const std::string bytes = readFile("file.txt");
    ASSERT_EQ(bytes.size(), 7 + EAD_LINE);
    EXPECT_EQ(bytes.substr(0, 7), "linha\r\n");
    EXPECT_TRUE(std::regex_match(bytes.substr(7), std::regex("EAD[0-9A-F]{256}")));
    EXPECT_EQ(dayLogLines().size(), linesBefore);

    writeFile("file.txt", "linha");
    EXPECT_EQ(ZAVRO_Display_Antiga(Arg("file.txt"), 0, 0, Arg(numbers[0].substr(1)), Arg(numbers[2]), 0), 1);
    EXPECT_EQ(readFile("file.txt"), "linha");
}

// The key of the setting and the caller's key: no part of either reaches a
// log file, at level 1 or at level 2 with a failing call kept.
TEST_F(FactsExports, NoKeyDigitReachesALogFile) {
    const std::vector<std::string> numbers = testKeyNumbers();
    std::string keyText;
    for (const std::string& number : numbers) keyText += number + "\n";
    setenv(SETTING, keyText.c_str(), 1);
    for (int level : {1, 2}) {
        logAt(level);
        printer.script(MF_READING.pszCode, "*", reply({"LEITURA", "N"}));
        char buffer[4] = "";
        int size = 0;
        EXPECT_EQ(ZAVRO_RelatorioFiscal_Leitura_MF(Arg("1"), Arg("2"), 16, buffer, Arg("leitura.txt"), &size, 0), 0);
        EXPECT_EQ(readFile("leitura.txt").size(), 8 + EAD_LINE);
        // A failing signature kept at level 2: a key of the wrong length.
        EXPECT_EQ(ZAVRO_Display_Antiga(Arg("leitura.txt"), 0, 0, Arg(numbers[0] + "0"), Arg(numbers[2]), 0), 1);
        EXPECT_EQ(ZAVRO_Display_Antiga(Arg("leitura.txt"), 0, 0, Arg(numbers[0]), Arg(numbers[2]), 0), 0);
        // A failing call at level 2 moves its lines to the day file.
        EXPECT_EQ(ZAVRO_RelatorioFiscal_Leitura_MF(Arg("1"), Arg("2"), 24, buffer, Arg("leitura.txt"), &size, 1), 1);
    }
    std::string logs;
    for (const std::string& name : zavrotest::listDir(workDir()))
        if (name.rfind("zalog_", 0) == 0 || name.rfind("temp", 0) == 0) logs += readFile(workDir() + name);
    ASSERT_FALSE(logs.empty());
    const std::string lower = lowerCase(logs);
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i == 1) continue;  // the public exponent, 010001
        for (const std::string& piece : {numbers[i].substr(0, 16), numbers[i].substr(numbers[i].size() - 16)})
            EXPECT_EQ(lower.find(lowerCase(piece)), std::string::npos) << "number " << i;
    }
}

}  // namespace
