// The mixed journal of the reading benchmarks through the data-file chain:
// a third-generation dump of two shop days (day openings, tickets with
// discounts, increases and item voids, receipts, slips, voided tickets,
// manager reports, X and Z reports) in the printer's export form, read by
// ZAVRO_Obter_Dados_Arquivos_MF_MFD into the mirror and the XML file. The
// analyser reads the whole journal with no derail, every document is in the
// mirror and every ticket becomes a coupon of the XML file. The
// second-generation journal gives the older analyser the same reading.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "endtoend_fixture.h"
#include "journal_dump.h"
#include "library_test.h"
#include "mixed_journal.h"
#include "test_files.h"
#include "zavrofiscal.h"

namespace mixed_journal_chain {

constexpr uint32_t DOCUMENTS = 60;  // a day of 54 documents, the short last day of 6
// Every document type in the mirror (low byte), the fiscal coupons (bit 1)
// in the XML file (high byte).
constexpr int DOCUMENTS_AND_COUPONS = 0x01FF;
// The range by COO.
constexpr int RANGE_OF_COOS = 2;

// The fiscal tickets among the journal's documents (opening template 1,
// in generation 2 template 21).
size_t TicketsOf(const journaltest::JournalRecipe& recipe, uint16_t opening = 1) {
    size_t tickets = 0;
    for (const journaltest::RecipeDocument& d : recipe.documents)
        if (!d.records.empty() && d.records.front().kind == 0 && d.records.front().number == opening) ++tickets;
    return tickets;
}

class MixedJournalChain : public zavrotest::LibraryTest {};

TEST_F(MixedJournalChain, TheChainReadsTheWholeJournalWithNoDerail) {
    const journaltest::MixedJournal journal = journaltest::MixedJournalOf(3, 3, DOCUMENTS, 0);
    ASSERT_EQ(journaltest::writeJournalImage("journal.img", journal.recipe), "");
    journal_dump::ReadingHeader header;
    header.serial = journaltest::MIXED_JOURNAL_SERIAL;
    header.firstCoo = 1;
    header.lastCoo = journal.lastCoo;
    ASSERT_TRUE(journal_dump::writeExportedDumpOfImage("journal.img", header, "dump.bin"));

    char start[] = "1", base[] = "mixed", mf[] = "", mfd[] = "dump.bin";
    std::string end = std::to_string(journal.lastCoo);
    ASSERT_EQ(journal.lastDay, journal.firstDay + 1) << "two days";
    ASSERT_EQ(ZAVRO_Obter_Dados_Arquivos_MF_MFD(start, &end[0], RANGE_OF_COOS, DOCUMENTS_AND_COUPONS, 0, 0, base, mf,
                                                mfd),
              0);
    const std::string folder = std::string(journaltest::MIXED_JOURNAL_SERIAL) + "/Temp/";
    for (const std::string& log : {folder + "dump_mfd.txt", std::string("dump_mfd.txt")})
        if (zavrotest::fileExists(log)) ADD_FAILURE() << "derailed:\n" << zavrotest::readFile(log);
    const std::string xml = zavrotest::readFile("mixed_.xml");
    EXPECT_EQ(TicketsOf(journal.recipe), e2etest::occurrences(xml, "<cupomFiscal"));
    // Every document of the journal is in the mirror, the last one too.
    const std::string mirror = zavrotest::readFile("mixed_ESP.txt");
    for (uint32_t coo = 1; coo <= journal.lastCoo; ++coo) {
        char key[16];
        std::snprintf(key, sizeof key, "COO:%06u", static_cast<unsigned>(coo));
        EXPECT_NE(mirror.find(key), std::string::npos) << key;
    }
}

// The second-generation journal, read through the dump bridge as the chain
// reads it and analysed by the older analyser: no derail either, every
// ticket a coupon of the XML file.
class MixedJournalOlder : public e2etest::EndToEndTest {};

TEST_F(MixedJournalOlder, TheOlderAnalyserReadsTheWholeJournalWithNoDerail) {
    const journaltest::MixedJournal journal = journaltest::MixedJournalOf(2, 3, DOCUMENTS, 0);
    ASSERT_EQ(journaltest::writeJournalImage("flat.img", journal.recipe), "");
    ejtest::PinLocalClock(2024, 8, 23, 9, 30, 0);
    int failed = -1;
    const e2etest::Image image = e2etest::readDump(
        "flat.img", 2, false, {"whole", DUMP_RANGE_COO, "1", std::to_string(journal.lastCoo), "", {}}, &failed);
    ASSERT_EQ(failed, 0);
    std::remove("dump_mfd.txt");
    const gentest::JobFiles files = runImage<MFDCORE>(std::string(image.begin(), image.end()));
    EXPECT_EQ(lastResult, MFDCORE::RUN_READ);
    EXPECT_FALSE(files.failed);
    if (zavrotest::fileExists("dump_mfd.txt")) ADD_FAILURE() << "derailed:\n" << zavrotest::readFile("dump_mfd.txt");
    EXPECT_EQ(TicketsOf(journal.recipe, 21), e2etest::occurrences(files.xml(), "<cupomFiscal"));
}

}  // namespace mixed_journal_chain
