// The legal files a shop gets through the exports, from one fiscal-memory
// record stream and one working day of a journal of each generation, given
// once as the journal's dump (generation III: the dump export's file;
// generation II: its compressed dump; generation I: the card's image) and
// once as that day's journal reading: both roads write the same documents
// and figures for the day; the files pass the official layouts and carry the
// day's two coupons in the XML as in E14; the Sintegra file keeps the dates
// asked for; every register names the printer's model and additional-MF
// letter and the fiscal memory's current user; the COTEPE file splits with
// the library's own splitter into day files that pass the official layouts;
// every EAD line verifies with openssl and the public half of the key that
// signed it. A journal that holds a day but not its opening still gives a
// Sintegra file that begins with records 10 and 11.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "crypto_helpers.h"
#include "endtoend_fixture.h"
#include "endtoend_journals.h"
#include "journal_dump.h"
#include "library_test.h"
#include "mf_files.h"
#include "mfd_image.h"
#include "register_layout_checker.h"
#include "sintegra_layout_checker.h"
#include "sintegra_xml_fixture.h"
#include "test_files.h"
#include "interface/ZavroInterface.h"
#include "zavrofiscal.h"

namespace legalroads {

using zavrotest::fileExists;
using zavrotest::readFile;

constexpr char ROAD_SERIAL[] = "ZA010000000000054321";
// The additional-MF number 1, written as the letter A.
constexpr uint8_t ROAD_MF_ADDITIONAL = 1;
constexpr uint32_t ROAD_DAY = 9000;  // 22/08/2024, the journals' day
constexpr char ROAD_DATE[] = "22082024";
// Every document type in the mirror (low byte) and fiscal coupons in the
// XML (high byte); the whole COTEPE file with the PAF-ECF file; every
// Sintegra record.
constexpr int ROAD_DOCUMENTS = 0x01FF;
constexpr int ROAD_COTEPE = 3 + 8;
constexpr int ROAD_SINTEGRA = 0x7F;
// Each journal's day holds two tickets (the second voided): two fiscal
// coupons.
constexpr size_t ROAD_COUPONS = 2;
// The signing key of the setting and its public half.
const std::string ROAD_KEYS = std::string(ZAVRO_TEST_SOURCE_DIR) + "/../interface/ead_keys/";
constexpr char ROAD_KEY_SETTING[] = "ZAVRO_EAD_KEY";

// A generation's printer and journal. The older journal's fiscalization
// names its user (CNPJ and IE in its data block); the fiscal memory of that
// printer names the same user.
struct RoadGeneration {
    const char* name;
    int generation;
    const char* model;
    const char* cnpj;
    const char* ie;
};

// The generation's name in the test's messages.
void PrintTo(const RoadGeneration& g, std::ostream* out) { *out << "generation " << g.name; }

const RoadGeneration ROAD_GENERATIONS[] = {
    {"III", 3, "QR-P31 GXIII", "12345678000195", "110042490114"},
    {"II", 2, "QR-P31 GXII", "11222333000144", "IE123"},
    {"I", 1, "QR-P31 GX", "11222333000144", "IE123"},
};

// A text field of the journal's serialization: the text and NULs to its width.
void vPutSerializationField(std::string& serialization, size_t at, const std::string& text) {
    constexpr size_t FIELD = 21;
    serialization.replace(at, FIELD, text + std::string(FIELD - text.size(), '\0'));
}

// The printer as the journals' serialization names it: the same serial as
// the fiscal memory, another model, type and brand.
constexpr char JOURNAL_MODEL[] = "JR-DIARIO 77";
constexpr char JOURNAL_TYPE[] = "ECF-MR";
constexpr char JOURNAL_BRAND[] = "OUTRA MARCA";
// The fiscal memory's type and brand.
constexpr char ROAD_TYPE[] = "ECF-IF";
constexpr char ROAD_BRAND[] = "ZAVRO";

// The end-to-end journal of the generation, its serialization naming this
// printer's serial (4) and a model (25), type (46) and brand (67) of its own.
journaltest::JournalRecipe RoadJournal(const RoadGeneration& g) {
    journaltest::JournalRecipe recipe =
        g.generation == 3 ? e2etest::ThirdGenerationJournal(false) : e2etest::OlderJournal(g.generation == 1, false);
    std::string& serialization = recipe.documents.at(1).records.at(1).values.at(0);
    vPutSerializationField(serialization, 4, ROAD_SERIAL);
    vPutSerializationField(serialization, 25, JOURNAL_MODEL);
    vPutSerializationField(serialization, 46, JOURNAL_TYPE);
    vPutSerializationField(serialization, 67, JOURNAL_BRAND);
    return recipe;
}

// The printer's fiscal memory: its serialization (model, type, brand and
// letter, or the letter alone), the current user and the day's Z reduction,
// CRZ 1 at COO 9.
std::string RoadFiscalMemory(const RoadGeneration& g, bool namesModel = true) {
    mftest::ZReduction z;
    z.crz = 1;
    z.coo = 9;
    z.cro = 1;
    z.gross = 468;
    z.rates = {{0x0708, 343}};  // T 18,00%
    mftest::MFStream stream(false);
    if (g.generation == 3) {
        // The third generation's stream begins with a reading header of kind 1.
        journal_dump::ReadingHeader header;
        header.serial = ROAD_SERIAL;
        header.kindDigit = '1';
        stream.append(journal_dump::readingHeader(header));
    }
    return stream
        .record(mftest::SERIALIZATION, 8800, 100,
                mftest::serializationPayload(std::string(88, 'a'), std::string(31, 'b'), ROAD_SERIAL,
                                             ROAD_MF_ADDITIONAL, namesModel ? g.model : "",
                                             namesModel ? ROAD_TYPE : "", namesModel ? ROAD_BRAND : ""))
        .record(mftest::FISCALIZATION, 8801, 200,
                mftest::fiscalizationPayload(g.cnpj, g.ie, "", "ABCDEFGHIJ", 0x22, 0))
        .record(mftest::Z_REDUCTION, ROAD_DAY, 29710, mftest::zPayload(z))
        .record(mftest::GT, ROAD_DAY, 29710, mftest::gtPayload(468))
        .endTag()
        .bytes();
}

// The journal's dump as the printer's dump export writes it (the card's
// image as it is read), written to "dump.bin" from the flat image.
bool bWriteRoadDump(int generation, const std::string& image) {
    // The card's image is its own dump: its configuration sector begins
    // "C_1.00ZA", by which the export knows a first-generation dump.
    if (generation == 1) {
        zavrotest::writeFile("dump.bin", readFile(image));
        return true;
    }
    if (generation == 2) return e2etest::writeCompressed(image, 2, "dump.bin");
    std::vector<journal_dump::Unit> units;
    if (!journal_dump::unitsOfFile(journal_dump::Generation::III, image, &units)) return false;
    journal_dump::ReadingHeader header;
    header.serial = ROAD_SERIAL;
    header.firstCoo = 1;
    header.lastCoo = 9;
    header.kindDigit = '4';
    const std::vector<uint8_t> dump = journal_dump::exportedDump(units, header);
    zavrotest::writeFile("dump.bin", std::string(dump.begin(), dump.end()));
    return true;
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

// The roads' journal files: "dump.bin" and "reading.bin".
const char* const ROAD_JOURNALS[] = {"dump", "reading"};
// The files of a road, by their endings.
const char* const ROAD_ENDINGS[] = {"_CTP.txt", "_PAF.txt", "_SIN.txt", "_ESP.txt", "_.xml"};

class LegalFileRoads : public zavrotest::LibraryTest, public ::testing::WithParamInterface<RoadGeneration> {
protected:
    void SetUp() override {
        zavrotest::LibraryTest::SetUp();
        setenv(ROAD_KEY_SETTING, (ROAD_KEYS + "test_key.txt").c_str(), 1);
        ejtest::PinLocalClock(2024, 8, 23, 9, 30, 0);
        const int generation = GetParam().generation;
        zavrotest::writeFile("mf.bin", RoadFiscalMemory(GetParam()));
        if (generation == 1)
            ASSERT_TRUE(e2etest::writeCardImage("journal.img", RoadJournal(GetParam())));
        else
            ASSERT_EQ(journaltest::writeJournalImage("journal.img", RoadJournal(GetParam())), "");
        ASSERT_TRUE(bWriteRoadDump(generation, "journal.img"));
        // The day's journal reading, read from the flat image as the printer reads it.
        const e2etest::Reading byDate{"day", DUMP_RANGE_DATES, ROAD_DATE, ROAD_DATE, "day", {}};
        int failed = -1;
        const e2etest::Image reading = e2etest::readDump("journal.img", generation, false, byDate, &failed);
        ASSERT_EQ(0, failed);
        zavrotest::writeFile("reading.bin", std::string(reading.begin(), reading.end()));
    }
    void TearDown() override {
        unsetenv(ROAD_KEY_SETTING);
        zavrotest::LibraryTest::TearDown();
    }

    // The day's files of one road under the name of its journal file.
    int Road(const std::string& journal) {
        std::vector<char> start(ROAD_DATE, ROAD_DATE + sizeof ROAD_DATE), end = start;
        std::vector<char> name(journal.begin(), journal.end());
        name.push_back('\0');
        std::vector<char> mf = {'m', 'f', '.', 'b', 'i', 'n', '\0'};
        const std::string file = journal + ".bin";
        std::vector<char> mfd(file.c_str(), file.c_str() + file.size() + 1);
        return ZAVRO_Obter_Dados_Arquivos_MF_MFD(start.data(), end.data(), 0, ROAD_DOCUMENTS, ROAD_COTEPE,
                                                 ROAD_SINTEGRA, name.data(), mf.data(), mfd.data());
    }

    static std::string Status() {
        char text[64];
        clsZavroInterface.vFormatStatusRecord(text, sizeof text);
        return text;
    }

    // The COTEPE, PAF-ECF and Sintegra files of the official layouts, the
    // XML well-formed.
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
        std::string complaint;
        EXPECT_TRUE(offlinetest::wellFormed(base + "_.xml", &complaint)) << complaint;
    }

    // The COTEPE file and the mirror end in one EAD line, and no file of the
    // road holds another; each line verifies with the key's public half.
    static void ExpectSigned(const std::string& base) {
        for (const char* ending : ROAD_ENDINGS) {
            const bool signedKind = std::strcmp(ending, "_CTP.txt") == 0 || std::strcmp(ending, "_ESP.txt") == 0;
            ExpectSignedFile(base + ending, signedKind);
        }
    }
    // One EAD line ends the file, verified with the key's public half; or
    // the file holds none.
    static void ExpectSignedFile(const std::string& file, bool signedKind) {
        SCOPED_TRACE(file);
        const std::string text = readFile(file);
        EXPECT_EQ(e2etest::occurrences(text, "\nEAD"), signedKind ? 1u : 0u);
        if (signedKind) {
            EXPECT_TRUE(cryptotest::bSignedWithEAD(file, ROAD_KEYS + "test_public.pem"));
        }
    }
    // Every register of the road's COTEPE and PAF-ECF files names the printer:
    // the serial (4-23), the additional-MF letter A (24) and the model
    // (25-44); E01 and R01 hold the type (25-31), the brand (32-51) and the
    // model (52-71).
    static void ExpectPrinterNamed(const std::string& base, std::string model, std::string type,
                                   std::string brand) {
        model.resize(20, ' ');
        type.resize(7, ' ');
        brand.resize(20, ' ');
        for (const char* ending : {"_CTP.txt", "_PAF.txt"}) {
            const std::vector<std::string> lines = Lines(readFile(base + ending));
            ASSERT_FALSE(lines.empty()) << base << ending;
            for (const std::string& line : lines) {
                SCOPED_TRACE(base + ending + ": " + line);
                ASSERT_GE(line.size(), 44u);
                EXPECT_EQ(line.substr(3, 20), ROAD_SERIAL);
                EXPECT_EQ(line[23], 'A');
                const bool first = line.compare(1, 2, "01") == 0;
                if (!first) {
                    EXPECT_EQ(line.substr(24, 20), model);
                    continue;
                }
                ASSERT_GE(line.size(), 71u);
                EXPECT_EQ(line.substr(24, 7), type);
                EXPECT_EQ(line.substr(31, 20), brand);
                EXPECT_EQ(line.substr(51, 20), model);
            }
        }
    }
};

std::string RoadGenerationName(const ::testing::TestParamInfo<RoadGeneration>& info) {
    return std::string("Generation") + info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Generations, LegalFileRoads, ::testing::ValuesIn(ROAD_GENERATIONS), RoadGenerationName);

TEST_P(LegalFileRoads, TheDumpAndTheJournalReadingGiveTheSameDayInSignedFilesOfTheOfficialLayouts) {
    ASSERT_EQ(Road("dump"), 0) << Status();
    ASSERT_EQ(Road("reading"), 0) << Status();
    for (const char* ending : ROAD_ENDINGS) {
        SCOPED_TRACE(ending);
        const std::string fromDump = readFile(std::string("dump") + ending);
        ASSERT_FALSE(fromDump.empty());
        EXPECT_EQ(Lines(fromDump), Lines(readFile(std::string("reading") + ending)));
    }
    for (const std::string road : ROAD_JOURNALS) {
        SCOPED_TRACE(road);
        ExpectSound(road);
        ExpectSigned(road);

        // The XML asked for by the documents word's high byte holds the
        // day's coupons, as E14 does.
        const std::string xml = readFile(road + "_.xml");
        const size_t coupons = e2etest::occurrences(xml, "<cupomFiscal ") + e2etest::occurrences(xml, "<cupomFiscal>");
        EXPECT_EQ(coupons, ROAD_COUPONS);
        EXPECT_EQ(coupons, Register(readFile(road + "_CTP.txt"), "E14").size());

        const std::string sintegra = readFile(road + "_SIN.txt");
        const std::vector<std::string> master = Register(sintegra, "10");
        ASSERT_EQ(master.size(), 1u);
        EXPECT_EQ(master[0].substr(107, 16), "2024082220240822") << "record 10 keeps the dates asked for";
        for (const char* record : {"60M", "60A", "60D", "60I", "75"})
            EXPECT_FALSE(Register(sintegra, record).empty()) << record;

        // The PAF-ECF file holds the day's Z reduction, as the COTEPE file does.
        const std::vector<std::string> reductions = Register(readFile(road + "_PAF.txt"), "R02");
        ASSERT_EQ(reductions.size(), 1u);
        EXPECT_EQ(reductions[0].substr(46, 6), "000001") << "CRZ";
        const std::vector<std::string> cotepeReductions = Register(readFile(road + "_CTP.txt"), "E12");
        ASSERT_EQ(cotepeReductions.size(), 1u);
        EXPECT_EQ(cotepeReductions[0].substr(46, 6), "000001");
    }
}

// The journals name their payment methods in the X report that opens the
// day's sales (method 1 "Dinheiro", method 2 "Cartao"), and every payment of
// the day is made in method 1: each E21 line of either road that stands for a
// payment (a COO at 47-52) names it at 65-79, and both roads give the same
// lines.
TEST_P(LegalFileRoads, EveryPaymentLineNamesItsMethod) {
    std::vector<std::string> payments[2];
    for (size_t road = 0; road < 2; ++road) {
        SCOPED_TRACE(ROAD_JOURNALS[road]);
        ASSERT_EQ(Road(ROAD_JOURNALS[road]), 0) << Status();
        for (const std::string& line : Register(readFile(std::string(ROAD_JOURNALS[road]) + "_CTP.txt"), "E21")) {
            ASSERT_GE(line.size(), 79u) << line;
            if (line.substr(46, 6) == "000000") continue;  // a placeholder
            EXPECT_NE(line.substr(64, 15), std::string(15, ' ')) << line;
            EXPECT_EQ(line.substr(64, 15), "Dinheiro       ") << line;
            payments[road].push_back(line);
        }
    }
    EXPECT_FALSE(payments[0].empty());
    EXPECT_EQ(payments[0], payments[1]);
}

// The fiscal memory's reading mirror of the day holds its Z reduction (the
// daily line of CRZ 1) and ends in an EAD line of the key.
TEST_P(LegalFileRoads, TheFiscalMemoryMirrorOfTheDayIsSigned) {
    std::vector<char> mf = {'m', 'f', '.', 'b', 'i', 'n', '\0'}, base = {'l', 'm', 'f', '\0'};
    std::vector<char> option = {'0', '\0'}, byDates = option;
    std::vector<char> start(ROAD_DATE, ROAD_DATE + sizeof ROAD_DATE), end = start;
    ASSERT_EQ(ZAVRO_Obter_Espelho_LMF(mf.data(), base.data(), option.data(), byDates.data(), start.data(), end.data()),
              0)
        << Status();
    EXPECT_NE(readFile("lmfDOC_ESP.txt").find("\n0001 "), std::string::npos) << "the daily line of CRZ 1";
    ExpectSignedFile("lmfDOC_ESP.txt", true);
}

// The journals name a model, type and brand of their own: every register of
// both roads names those of the fiscal memory's serialization, which win.
TEST_P(LegalFileRoads, EveryRegisterNamesThePrinterOfTheFiscalMemory) {
    for (const std::string road : ROAD_JOURNALS) {
        ASSERT_EQ(Road(road), 0) << Status();
        ExpectPrinterNamed(road, GetParam().model, ROAD_TYPE, ROAD_BRAND);
    }
}

// A fiscal memory whose serialization names no model, type or brand: the
// journal's fill them in, and the fiscal memory's letter stands.
TEST_P(LegalFileRoads, TheJournalNamesWhatTheFiscalMemoryLeavesBlank) {
    zavrotest::writeFile("mf.bin", RoadFiscalMemory(GetParam(), false));
    for (const std::string road : ROAD_JOURNALS) {
        ASSERT_EQ(Road(road), 0) << Status();
        ExpectPrinterNamed(road, JOURNAL_MODEL, JOURNAL_TYPE, JOURNAL_BRAND);
    }
}

// The shop's Sintegra settings: company name, street, number, complement,
// district, city, CEP, UF, fax, telephone, contact.
const char* const ROAD_SINTEGRA_SETTINGS[] = {"PADARIA BOM PAO LTDA", "RUA DAS FLORES", "123", "SALA 2",
                                              "CENTRO",               "CUIABA",         "78005000", "MT",
                                              "6533221100",           "6533221101",     "MARIA"};

int ConfigRoadSintegra() {
    std::vector<std::vector<char>> texts;
    for (const char* text : ROAD_SINTEGRA_SETTINGS) texts.emplace_back(text, text + std::strlen(text) + 1);
    return ZAVRO_Config_Dados_Sintegra(texts[0].data(), texts[1].data(), texts[2].data(), texts[3].data(),
                                       texts[4].data(), texts[5].data(), texts[6].data(), texts[7].data(),
                                       texts[8].data(), texts[9].data(), texts[10].data());
}

// No user data is given: E02 and Sintegra records 10 and 90 name the fiscal
// memory's current user, and E02 takes the establishment of the Sintegra
// settings.
TEST_P(LegalFileRoads, TheFilesNameTheFiscalMemorysCurrentUser) {
    ASSERT_EQ(ConfigRoadSintegra(), 0);
    ASSERT_EQ(Road("dump"), 0) << Status();
    std::string ie = GetParam().ie;
    ie.resize(14, ' ');
    const std::vector<std::string> user = Register(readFile("dump_CTP.txt"), "E02");
    ASSERT_EQ(user.size(), 1u);
    EXPECT_EQ(user[0].substr(44, 14), GetParam().cnpj);
    EXPECT_EQ(user[0].substr(58, 14), ie);
    EXPECT_EQ(user[0].substr(72, 40), "PADARIA BOM PAO LTDA" + std::string(20, ' '));
    const std::string address = "RUA DAS FLORES, 123, SALA 2, CENTRO, CUIABA, MT";
    EXPECT_EQ(user[0].substr(112, 120), address + std::string(120 - address.size(), ' '));

    const std::string sintegra = readFile("dump_SIN.txt");
    for (const char* record : {"10", "90"}) {
        SCOPED_TRACE(record);
        const std::vector<std::string> lines = Register(sintegra, record);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].substr(2, 14), GetParam().cnpj);
        EXPECT_EQ(lines[0].substr(16, 14), ie);
    }
    ExpectSound("dump");
}

// The text left-aligned in a field of the width, blank-padded.
std::string Padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// Records 10 and 11 of the user and of the shop's Sintegra settings, dated
// with the range asked for (YYYYMMDD), field by field from their layouts.
std::string SettingsRecord10(const std::string& cnpj, const std::string& ie, const std::string& dates) {
    const char* const* s = ROAD_SINTEGRA_SETTINGS;
    return "10" + cnpj + Padded(ie, 14) + Padded(s[0], 35) + Padded(s[5], 30) + s[7] + "6533221100" + dates + "331";
}
std::string SettingsRecord11() {
    const char* const* s = ROAD_SINTEGRA_SETTINGS;
    return "11" + Padded(s[1], 34) + "00123" + Padded(s[3], 22) + Padded(s[4], 15) + s[6] + Padded(s[10], 28) +
           "006533221101";
}

// A Sintegra file that begins with the record 10 given, the settings'
// record 11 and the day's 60M of the serial (the range holds its Z
// reduction), holds 10 and 11 once each and passes the official layout.
void ExpectFramedSintegra(const std::string& path, const std::string& record10, const std::string& serial) {
    SCOPED_TRACE(path);
    const std::string file = readFile(path);
    const std::vector<std::string> lines = Lines(file);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], record10);
    EXPECT_EQ(lines[1], SettingsRecord11());
    EXPECT_EQ(lines[2].substr(0, 3), "60M");
    EXPECT_EQ(lines[2].substr(11, 20), serial);
    EXPECT_EQ(Register(file, "10").size(), 1u);
    EXPECT_EQ(Register(file, "11").size(), 1u);
    std::string problems;
    for (const std::string& p : sintegracheck::problemsOf(file)) problems += p + "\n";
    EXPECT_EQ(problems, "");
}

// The third generation's journal reading of the day's COOs 3 to 9 holds its
// tickets, reports and Z reduction but not its day opening (COO 1). (The
// older generations' readings by COO begin with the day's opening.)
class LateReadingRoad : public LegalFileRoads {};

INSTANTIATE_TEST_SUITE_P(Generations, LateReadingRoad, ::testing::Values(ROAD_GENERATIONS[0]), RoadGenerationName);

// The whole job of that reading writes a Sintegra file that begins with
// record 10 and then record 11, naming the fiscal memory's current user and
// the shop's Sintegra settings.
TEST_P(LateReadingRoad, ASintegraFileWithoutTheDayOpeningBeginsWith10And11) {
    ASSERT_EQ(ConfigRoadSintegra(), 0);
    const e2etest::Reading late{"late", DUMP_RANGE_COO, "3", "9", "late", {}};
    int failed = -1;
    const e2etest::Image reading = e2etest::readDump("journal.img", GetParam().generation, false, late, &failed);
    ASSERT_EQ(0, failed);
    zavrotest::writeFile("late.bin", std::string(reading.begin(), reading.end()));
    ASSERT_EQ(Road("late"), 0) << Status();
    ExpectFramedSintegra("late_SIN.txt", SettingsRecord10(GetParam().cnpj, GetParam().ie, "2024082220240822"),
                         ROAD_SERIAL);
}

// An MFD image of the older generations, from its layout: the printer's
// serialization and its user's fiscalization, a coupon and the Z reduction
// of 21/01/2023; the day's opening is not in the image.
std::string OlderDayWithoutItsOpening() {
    using namespace mfdimage;
    constexpr int DAY = 8421;
    Sale rice;
    rice.unitPrice = 1000;
    rice.units = 2;
    ReportFrame z;
    z.startDate = z.endDate = DAY;
    z.startTime = 18 * 3600;
    z.endTime = z.startTime + 60;
    return ImageBuilder()
        .textHeader("MF", 'D')
        .olderSerialization(Serialization())
        .olderFiscalization(Fiscalization(), true)
        .olderCouponStart(9 * 3600, 0, DAY)
        .olderSale(rice)
        .payment(1, 2000)
        .olderCouponEnd(9 * 3600 + 60, 0, DAY)
        .olderZReduction(z, "MARIA", 0, true)
        .str();
}

using OlderImageRoad = zavrotest::LibraryTest;

// The Sintegra file alone (no fiscal memory) of that image begins with
// record 10 and then record 11: the journal's serialization and
// fiscalization name the printer and its user.
TEST_F(OlderImageRoad, ASintegraFileWithoutTheDayOpeningBeginsWith10And11) {
    ASSERT_EQ(ConfigRoadSintegra(), 0);
    zavrotest::writeFile("older.bin", OlderDayWithoutItsOpening());
    std::vector<char> start = {'0', '1', '0', '1', '2', '0', '2', '3', '\0'};
    std::vector<char> end = {'3', '1', '0', '1', '2', '0', '2', '3', '\0'};
    std::vector<char> base = {'o', 'u', 't', '\0'}, mf = {'\0'};
    std::vector<char> mfd = {'o', 'l', 'd', 'e', 'r', '.', 'b', 'i', 'n', '\0'};
    ASSERT_EQ(ZAVRO_Obter_Dados_Arquivos_MF_MFD(start.data(), end.data(), 0, 0, 0, ROAD_SINTEGRA, base.data(),
                                                mf.data(), mfd.data()),
              0);
    const mfdimage::Fiscalization user;
    const std::string cnpj = "12345678000195";  // the fiscalization's "12.345.678/0001-95" as a number
    ExpectFramedSintegra("out_SIN.txt", SettingsRecord10(cnpj, user.ie, "2023010120230131"),
                         mfdimage::Serialization().serial);
}

// The library splits the COTEPE file of either road: the day of CRZ 1 gets
// a file of its own that passes the official layouts, every register the
// whole file requires (E01 to E21) stands in it, and the whole file's E17
// placeholder (CRZ 000000, no day) is left out for the day's own, which is
// the same line (the same printer, letter and user number).
TEST_P(LegalFileRoads, TheCotepeFileSplitsIntoDayFilesOfTheOfficialLayouts) {
    for (const std::string road : ROAD_JOURNALS) {
        SCOPED_TRACE(road);
        ASSERT_EQ(Road(road), 0) << Status();
        const std::string whole = readFile(road + "_CTP.txt");
        const std::string copy = road + "_copy_CTP.txt";
        zavrotest::writeFile(copy, whole);
        std::vector<char> path(copy.c_str(), copy.c_str() + copy.size() + 1);
        ASSERT_EQ(ZAVRO_Obter_AtoCOTEPE_Separado_EX(path.data(), 0), 0);
        const std::string dayFile = road + "_copy_CTP_0001.txt";
        ASSERT_TRUE(fileExists(dayFile));
        EXPECT_FALSE(fileExists(road + "_copy_CTP_0000.txt"));
        const std::string day = readFile(dayFile);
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
        EXPECT_EQ(Register(day, "E17"), Register(whole, "E17")) << "the whole file's placeholder line";
        // The day's own lines: its coupons, items and payments.
        for (const char* code : {"E14", "E15", "E16", "E19", "E20", "E21"})
            EXPECT_EQ(Register(day, code).size(), Register(whole, code).size()) << code;
        EXPECT_EQ(Register(day, "E14").size(), ROAD_COUPONS);
    }
}

}  // namespace legalroads
