// The legal files a shop gets through the exports, from one fiscal-memory
// record stream and one working day of a third-generation journal, given
// once as the journal's dump and once as that day's journal reading: both
// roads write the same documents and figures for the day; the Sintegra file
// keeps the dates asked for; every register names the printer's model and
// additional-MF letter and the fiscal memory's current user; the COTEPE file
// splits with the library's own splitter into day files that pass the
// official layouts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "endtoend_fixture.h"
#include "endtoend_journals.h"
#include "journal_dump.h"
#include "library_test.h"
#include "mf_files.h"
#include "register_layout_checker.h"
#include "sintegra_layout_checker.h"
#include "test_files.h"
#include "interface/ZavroInterface.h"
#include "zavrofiscal.h"

namespace legalroads {

using zavrotest::fileExists;
using zavrotest::readFile;

constexpr char ROAD_SERIAL[] = "ZA010000000000054321";
constexpr char ROAD_MODEL[] = "QR-P31 GXIII";
// The additional-MF number 1, written as the letter A.
constexpr uint8_t ROAD_MF_ADDITIONAL = 1;
constexpr char ROAD_CNPJ[] = "12345678000195";
constexpr char ROAD_IE[] = "110042490114";
constexpr uint32_t ROAD_DAY = 9000;  // 22/08/2024, the journal's day
constexpr char ROAD_DATE[] = "22082024";
// Every document type in the mirror (low byte) and fiscal coupons in the
// XML (high byte); the whole COTEPE file with the PAF-ECF file; every
// Sintegra record.
constexpr int ROAD_DOCUMENTS = 0x01FF;
constexpr int ROAD_COTEPE = 3 + 8;
constexpr int ROAD_SINTEGRA = 0x7F;

// The end-to-end journal of the third generation, its serialization naming
// this printer.
journaltest::JournalRecipe RoadJournal() {
    journaltest::JournalRecipe recipe = e2etest::ThirdGenerationJournal(false);
    std::string& serialization = recipe.documents.at(1).records.at(1).values.at(0);
    serialization.replace(4, 21, std::string(ROAD_SERIAL) + std::string(1, '\0'));
    return recipe;
}

// The printer's fiscal memory: its serialization (model, letter), the
// current user and the day's Z reduction, CRZ 1 at COO 9.
std::string RoadFiscalMemory() {
    mftest::ZReduction z;
    z.crz = 1;
    z.coo = 9;
    z.cro = 1;
    z.gross = 468;
    z.rates = {{0x0708, 343}};  // T 18,00%
    // The third generation's stream begins with a reading header of kind 1.
    journal_dump::ReadingHeader header;
    header.serial = ROAD_SERIAL;
    header.kindDigit = '1';
    return mftest::MFStream(false)
        .append(journal_dump::readingHeader(header))
        .record(mftest::SERIALIZATION, 8800, 100,
                mftest::serializationPayload(std::string(88, 'a'), std::string(31, 'b'), ROAD_SERIAL,
                                             ROAD_MF_ADDITIONAL, ROAD_MODEL, "ECF-IF", "ZAVRO"))
        .record(mftest::FISCALIZATION, 8801, 200,
                mftest::fiscalizationPayload(ROAD_CNPJ, ROAD_IE, "", "ABCDEFGHIJ", 0x22, 0))
        .record(mftest::Z_REDUCTION, ROAD_DAY, 29710, mftest::zPayload(z))
        .record(mftest::GT, ROAD_DAY, 29710, mftest::gtPayload(468))
        .endTag()
        .bytes();
}

// The lines of a text file without their CR LF ends; the EAD line left out.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, 3, "EAD") != 0) lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// The text without its EAD line, which the layout checks do not read.
std::string Unsigned(const std::string& text) {
    const size_t ead = text.rfind("\r\nEAD");
    return ead == std::string::npos ? text : text.substr(0, ead + 2);
}

// The lines of a register.
std::vector<std::string> Register(const std::string& text, const std::string& code) {
    std::vector<std::string> found;
    for (const std::string& line : Lines(text))
        if (line.compare(0, code.size(), code) == 0) found.push_back(line);
    return found;
}

class LegalFileRoads : public zavrotest::LibraryTest {
protected:
    void SetUp() override {
        zavrotest::LibraryTest::SetUp();
        ejtest::PinLocalClock(2024, 8, 23, 9, 30, 0);
        zavrotest::writeFile("mf.bin", RoadFiscalMemory());
        ASSERT_EQ(journaltest::writeJournalImage("journal.img", RoadJournal()), "");
        // The dump as the printer's dump export writes it.
        std::vector<journal_dump::Unit> units;
        ASSERT_TRUE(journal_dump::unitsOfFile(journal_dump::Generation::III, "journal.img", &units));
        journal_dump::ReadingHeader header;
        header.serial = ROAD_SERIAL;
        header.firstCoo = 1;
        header.lastCoo = 9;
        header.kindDigit = '4';
        const std::vector<uint8_t> dump = journal_dump::exportedDump(units, header);
        zavrotest::writeFile("dump.bin", std::string(dump.begin(), dump.end()));
        // The day's journal reading, read from the flat image as the printer reads it.
        const e2etest::Reading byDate{"day", DUMP_RANGE_DATES, ROAD_DATE, ROAD_DATE, "day", {}};
        int failed = -1;
        const e2etest::Image reading = e2etest::readDump("journal.img", 3, false, byDate, &failed);
        ASSERT_EQ(0, failed);
        zavrotest::writeFile("reading.bin", std::string(reading.begin(), reading.end()));
    }

    // The day's files of one road under the base name.
    int Road(const char* base, const char* journal) {
        std::vector<char> start(ROAD_DATE, ROAD_DATE + sizeof ROAD_DATE), end = start;
        std::vector<char> name(base, base + std::strlen(base) + 1);
        std::vector<char> mf = {'m', 'f', '.', 'b', 'i', 'n', '\0'};
        std::vector<char> mfd(journal, journal + std::strlen(journal) + 1);
        return ZAVRO_Obter_Dados_Arquivos_MF_MFD(start.data(), end.data(), 0, ROAD_DOCUMENTS, ROAD_COTEPE,
                                                 ROAD_SINTEGRA, name.data(), mf.data(), mfd.data());
    }

    static std::string Status() {
        char text[64];
        clsZavroInterface.vFormatStatusRecord(text, sizeof text);
        return text;
    }

    static void ExpectSound(const std::string& base) {
        SCOPED_TRACE(base);
        const std::string cotepe = Unsigned(readFile(base + "_CTP.txt"));
        const std::string paf = readFile(base + "_PAF.txt");
        const std::string sintegra = readFile(base + "_SIN.txt");
        EXPECT_EQ(layoutcheck::describe(layoutcheck::problemsOf(cotepe, layoutcheck::FileKind::Cotepe)), "");
        EXPECT_EQ(layoutcheck::describe(layoutcheck::problemsOf(paf, layoutcheck::FileKind::PafEcf)), "");
        std::string sintegraProblems;
        for (const std::string& p : sintegracheck::problemsOf(sintegra)) sintegraProblems += p + "\n";
        EXPECT_EQ(sintegraProblems, "");
    }
};

TEST_F(LegalFileRoads, TheDumpAndTheJournalReadingGiveTheSameDay) {
    ASSERT_EQ(Road("dump", "dump.bin"), 0) << Status();
    ASSERT_EQ(Road("reading", "reading.bin"), 0) << Status();
    for (const char* ending : {"_CTP.txt", "_PAF.txt", "_SIN.txt", "_ESP.txt", "_.xml"}) {
        SCOPED_TRACE(ending);
        const std::string fromDump = readFile(std::string("dump") + ending);
        ASSERT_FALSE(fromDump.empty());
        EXPECT_EQ(Lines(fromDump), Lines(readFile(std::string("reading") + ending)));
    }
    ExpectSound("dump");
    ExpectSound("reading");

    const std::string sintegra = readFile("dump_SIN.txt");
    const std::vector<std::string> master = Register(sintegra, "10");
    ASSERT_EQ(master.size(), 1u);
    EXPECT_EQ(master[0].substr(107, 16), "2024082220240822") << "record 10 keeps the dates asked for";
    for (const char* record : {"60M", "60A", "60D", "60I", "75"})
        EXPECT_FALSE(Register(sintegra, record).empty()) << record;

    // The PAF-ECF file holds the day's Z reduction, as the COTEPE file does.
    const std::string paf = readFile("dump_PAF.txt");
    const std::vector<std::string> reductions = Register(paf, "R02");
    ASSERT_EQ(reductions.size(), 1u);
    EXPECT_EQ(reductions[0].substr(46, 6), "000001") << "CRZ";
    ASSERT_EQ(Register(readFile("dump_CTP.txt"), "E12").size(), 1u);
    EXPECT_EQ(Register(readFile("dump_CTP.txt"), "E12")[0].substr(46, 6), "000001");
}

// Every register of both files names the printer of the fiscal memory's
// serialization: its serial (4-23), its additional-MF letter (24) and its
// model (25-44; 52-71 on E01 and R01, whose 25-51 hold type and brand).
TEST_F(LegalFileRoads, EveryRegisterNamesThePrinterOfTheFiscalMemory) {
    ASSERT_EQ(Road("dump", "dump.bin"), 0) << Status();
    for (const char* ending : {"_CTP.txt", "_PAF.txt"}) {
        const std::vector<std::string> lines = Lines(readFile(std::string("dump") + ending));
        ASSERT_FALSE(lines.empty()) << ending;
        for (const std::string& line : lines) {
            SCOPED_TRACE(line);
            ASSERT_GE(line.size(), 44u);
            EXPECT_EQ(line.substr(3, 20), ROAD_SERIAL);
            EXPECT_EQ(line[23], 'A');
            const bool first = line.compare(1, 2, "01") == 0;
            ASSERT_GE(line.size(), first ? 71u : 44u);
            EXPECT_EQ(line.substr(first ? 51 : 24, 20), std::string(ROAD_MODEL) + std::string(8, ' '));
        }
    }
}

// The journal names no user: E02 and Sintegra records 10 and 90 name the
// fiscal memory's current user, and E02 takes the establishment of the
// Sintegra settings.
TEST_F(LegalFileRoads, TheFilesNameTheFiscalMemorysCurrentUser) {
    std::vector<std::vector<char>> texts;
    for (const char* text : {"PADARIA BOM PAO LTDA", "RUA DAS FLORES", "123", "SALA 2", "CENTRO", "CUIABA",
                             "78005000", "MT", "6533221100", "6533221101", "MARIA"})
        texts.emplace_back(text, text + std::strlen(text) + 1);
    ASSERT_EQ(ZAVRO_Config_Dados_Sintegra(texts[0].data(), texts[1].data(), texts[2].data(), texts[3].data(),
                                          texts[4].data(), texts[5].data(), texts[6].data(), texts[7].data(),
                                          texts[8].data(), texts[9].data(), texts[10].data()),
              0);
    ASSERT_EQ(Road("dump", "dump.bin"), 0) << Status();
    const std::vector<std::string> user = Register(readFile("dump_CTP.txt"), "E02");
    ASSERT_EQ(user.size(), 1u);
    EXPECT_EQ(user[0].substr(44, 14), ROAD_CNPJ);
    EXPECT_EQ(user[0].substr(58, 14), std::string(ROAD_IE) + "  ");
    EXPECT_EQ(user[0].substr(72, 40), "PADARIA BOM PAO LTDA" + std::string(20, ' '));
    const std::string address = "RUA DAS FLORES, 123, SALA 2, CENTRO, CUIABA, MT";
    EXPECT_EQ(user[0].substr(112, 120), address + std::string(120 - address.size(), ' '));

    const std::string sintegra = readFile("dump_SIN.txt");
    for (const char* record : {"10", "90"}) {
        SCOPED_TRACE(record);
        const std::vector<std::string> lines = Register(sintegra, record);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].substr(2, 14), ROAD_CNPJ);
        EXPECT_EQ(lines[0].substr(16, 14), std::string(ROAD_IE) + "  ");
    }
    ExpectSound("dump");
}

// The library splits its own COTEPE file: the day of CRZ 1 gets a file of
// its own that passes the official layouts, every register the whole file
// requires (E01 to E21) stands in it, and the whole file's E17 placeholder
// (CRZ 000000, no day) is left out for the day's own.
TEST_F(LegalFileRoads, TheCotepeFileSplitsIntoDayFilesOfTheOfficialLayouts) {
    ASSERT_EQ(Road("dump", "dump.bin"), 0) << Status();
    zavrotest::writeFile("copy_CTP.txt", readFile("dump_CTP.txt"));
    std::vector<char> path = {'c', 'o', 'p', 'y', '_', 'C', 'T', 'P', '.', 't', 'x', 't', '\0'};
    ASSERT_EQ(ZAVRO_Obter_AtoCOTEPE_Separado_EX(path.data(), 0), 0);
    ASSERT_TRUE(fileExists("copy_CTP_0001.txt"));
    const std::string day = readFile("copy_CTP_0001.txt");
    EXPECT_EQ(layoutcheck::describe(layoutcheck::problemsOf(day, layoutcheck::FileKind::Cotepe)), "");
    for (int reg = 1; reg <= 21; ++reg) {
        char code[4];
        std::snprintf(code, sizeof code, "E%02d", reg);
        EXPECT_FALSE(Register(day, code).empty()) << code;
    }
    const std::vector<std::string> reductions = Register(day, "E12");
    ASSERT_EQ(reductions.size(), 1u);
    EXPECT_EQ(reductions[0].substr(46, 6), "000001");
    EXPECT_EQ(Register(day, "E17").size(), 1u) << "the day's placeholder alone";
    // The day's own lines: its coupons, items and payments.
    const std::string whole = readFile("dump_CTP.txt");
    for (const char* code : {"E14", "E15", "E16", "E19", "E20", "E21"})
        EXPECT_EQ(Register(day, code).size(), Register(whole, code).size()) << code;
}

}  // namespace legalroads
