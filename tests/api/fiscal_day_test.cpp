// The opening of the fiscal day through its two exports: the printer's
// command, the day journal's new day (date, the ECF's and the taxpayer's
// data, the CRZ the day's Z report must carry, the "LX" record), the
// fiscalization table's defaults, the name line both exports write, and the
// opening with every automatic file mode off.
#include <string>
#include <vector>

#include "day_close_fixture.h"
#include "writers/JournalLayout.h"

using namespace dayclosetest;
using documenttest::Step;

namespace {

std::string padded(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }

// A header field up to its first zero byte.
std::string headerText(const std::string& bytes, size_t at, size_t width) {
    const std::string field = bytes.substr(at, width);
    return field.substr(0, field.find('\0'));
}

class FiscalDay : public DayCloseTest {};

TEST_F(FiscalDay, OpeningStartsTheDayJournal) {
    EXPECT_EQ(ZAVRO_RelatorioFiscal_Abrir_Jornada(), 0);
    EXPECT_EQ(sent("0805"), 1u);
    EXPECT_EQ(lastStepOf("0805"), (Step{"0805", "0000", {}}));

    const std::string b = journalBytes();
    ASSERT_GT(b.size(), journal::LOG_BASE);
    const struct {
        const char* name;
        size_t at;
        size_t width;
        std::string text;
    } fields[] = {
        {"serial number", 8, 20, apitest::SERIAL},
        {"type", 30, 7, "MFD"},
        {"brand", 37, 20, "ZAVRO"},
        {"model", 57, 20, "QR-P31 GXII"},
        {"firmware version", 77, 10, "01.02.03"},
        {"ECF number", 87, 3, "001"},
        {"CNPJ", 91, 14, "12345678000190"},
        {"IE", 106, 14, "123456789"},
        {"name: the first cliche line", 121, 40, padded("LOJA ZAVRO LTDA", 40)},
        {"address: the third and fourth lines", 161, 80,
         padded("RUA DAS FLORES, 100", 40) + padded("CENTRO - SAO PAULO - SP", 40)},
        {"registration date", 281, 8, "20230201"},
        {"registration time", 290, 6, "000000"},
        {"CRO", 316, 6, "000000"},
        {"user number", 323, 2, "02"},
        {"journal date: the opening's own", 326, 8, "20240315"},
    };
    for (const auto& field : fields) EXPECT_EQ(headerText(b, field.at, field.width), field.text) << field.name;
    EXPECT_EQ(journaltest::u32At(b, 464), 123u) << "the CRZ the day's Z report carries";

    const std::vector<journaltest::LogEntry> log = journalLog();
    ASSERT_EQ(journaltest::tagsOf(log), "T");
    EXPECT_EQ(documenttest::otherDocOf(log[0]).coo, 122);
    EXPECT_EQ(documenttest::otherDocOf(log[0]).crz, 0);
    EXPECT_EQ(log[0].record.substr(20, 16), "LX20240315183000");
}

TEST_F(FiscalDay, FailingFiscalizationTableGivesItsDefaults) {
    printer.script(zavrocmd::FISCALIZATION_TABLE.pszCode, "*", reply({}, 0x0200));
    EXPECT_EQ(ZAVRO_RelatorioFiscal_Abrir_Jornada(), 0);
    const std::string b = journalBytes();
    EXPECT_EQ(headerText(b, 281, 8), "00000000");
    EXPECT_EQ(headerText(b, 323, 2), "01");
    EXPECT_EQ(headerText(b, 87, 3), "") << "nor ECF number";
    EXPECT_EQ(headerText(b, 91, 14), "") << "nor CNPJ";
    EXPECT_EQ(headerText(b, 121, 40), "") << "nor cliche";
    EXPECT_EQ(journaltest::u32At(b, 464), 123u);
}

TEST_F(FiscalDay, BothExportsWriteTheJornadaName) {
    logAt(1);
    for (auto open : {ZAVRO_RelatorioFiscal_Abrir_Dia, CZAVRO_RelatorioFiscal_Abrir_Dia,
                      ZAVRO_RelatorioFiscal_Abrir_Jornada, CZAVRO_RelatorioFiscal_Abrir_Jornada}) {
        const size_t before = dayLogLines().size();
        EXPECT_EQ(open(), 0);
        const std::vector<std::string> lines = dayLogLines();
        ASSERT_EQ(lines.size(), before + 2);
        EXPECT_EQ(lines[before], "HLI ZAVRO_RelatorioFiscal_Abrir_Jornada");
        EXPECT_EQ(lines[before + 1], "HLO {\"0\"}");
    }
    EXPECT_EQ(sent("0805"), 4u);
}

TEST_F(FiscalDay, RefusedOpeningRecordsNothing) {
    char counters[ZAVRO_COUNTERS_WIDTH + 1];
    ASSERT_EQ(ZAVRO_Obter_Contadores(counters), 0);
    const std::string journalBefore = journalBytes();
    printer.script(zavrocmd::FISCAL_DAY_OPEN.pszCode, "*", reply({}, 0x0102));
    EXPECT_EQ(ZAVRO_RelatorioFiscal_Abrir_Dia(), 1);
    EXPECT_EQ(returnCode(), 0x0102);
    EXPECT_EQ(journalBytes(), journalBefore);
}

TEST_F(FiscalDay, WithoutFileModesTheOpeningPrintsAndKeepsTheSegmentedFile) {
    const std::string journalBefore = journalWithFileModesOff();
    ASSERT_FALSE(journalBefore.empty());
    // The printer's COO before the opening (122), then its own (123).
    segmentedFileHolding(120, 122);

    EXPECT_EQ(ZAVRO_RelatorioFiscal_Abrir_Jornada(), 0);
    EXPECT_EQ(sent("0805"), 1u);
    EXPECT_EQ(journalBytes(), journalBefore);
    EXPECT_EQ(zavrotest::readFile(SEGMENTED), "SFD001COO000120000123DAYNEXT");
}

// An opening that finds the journal of an earlier day makes that day's files
// first (with the fiscal-memory increment), then starts the new day.
TEST_F(FiscalDay, OpeningWithADayDueMakesItsFilesFirst) {
    ASSERT_EQ(ZAVRO_RelatorioFiscal_Abrir_Jornada(), 0);
    ASSERT_EQ(headerText(journalBytes(), 326, 8), "20240315");
    lastDocument("05", "16032024", "080000");
    printer.clearLog();
    EXPECT_EQ(ZAVRO_RelatorioFiscal_Abrir_Jornada(), 0);
    EXPECT_EQ(framesOf(zavrocmd::MF_READING_BINARY.pszCode, "0000"), 1u) << "the increment read up to its end";
    EXPECT_TRUE(zavrotest::fileExists(apitest::PRINTER_FOLDER + "Temp/temp_mf_inc.bin"));
    const std::vector<journaltest::LogEntry> log = journalLog();
    ASSERT_EQ(journaltest::tagsOf(log), "T") << "the new day's journal holds its own opening only";
    EXPECT_EQ(log[0].record.substr(20, 16), "LX20240316080000");
    EXPECT_EQ(headerText(journalBytes(), 326, 8), "20240316");
}

// When the increment cannot be read the new day is not started.
TEST_F(FiscalDay, OpeningWithoutTheIncrementLeavesTheDueDay) {
    ASSERT_EQ(ZAVRO_RelatorioFiscal_Abrir_Jornada(), 0);
    lastDocument("05", "16032024", "080000");
    ReplySpec naks;
    naks.fault = zavrotest::Fault::Nak;
    printer.script(zavrocmd::MF_READING_BINARY.pszCode, "*", naks);
    EXPECT_EQ(ZAVRO_RelatorioFiscal_Abrir_Jornada(), 1);
    EXPECT_EQ(headerText(journalBytes(), 326, 8), "20240315");
}

}  // namespace
