// A journal of the older generations from its dump to the legal files: the
// initial documents and the fiscalization, a receipt of the day before, a
// day opening, tickets with an increase, payments and a void of an earlier
// item (which the older reader replays), a voided ticket, a credit/debit
// slip, a manager report with free lines, an X and a Z report;
// built through the flash store (second generation, also compressed) and as
// a card image (first generation); read by journal date, whole by document
// date and by COO through the dump bridge. Each reading's MFD image equals
// its golden dump (and the compressed dump's), leaves the dumps unchanged,
// and the older analyser turns it into the legal files without a derail.
#include <gtest/gtest.h>

#include <string>

#include "endtoend_fixture.h"
#include "endtoend_journals.h"

namespace {

class OlderGenerations : public e2etest::EndToEndTest {
protected:
    // Nine documents: the receipt, the day opening, two tickets (the second
    // also named by its void), the void, the slip, the manager report, the
    // X and the Z report; three non-fiscal documents (receipt, slip,
    // manager report); the fiscalization's CNPJ.
    static void vCheckDocuments(const e2etest::Reading&, const gentest::JobFiles& files) {
        const std::string& mirror = files.mirror();
        for (int coo = 1; coo <= 9; ++coo)
            EXPECT_EQ(1u, e2etest::occurrences(mirror, "COO:00000" + std::to_string(coo))) << coo;
        EXPECT_EQ(1u, e2etest::occurrences(mirror, "CCF:000001"));
        EXPECT_EQ(2u, e2etest::occurrences(mirror, "CCF:000002"));
        EXPECT_EQ(3u, e2etest::occurrences(mirror, "GNF:0000"));
        EXPECT_NE(std::string::npos, mirror.find("CNPJ:      11222333000144"));
    }
    // The day's COOs are 2 to 9; as no Z report closes an earlier day, the
    // reading by its date starts at the journal's first COO.
    static std::vector<e2etest::Reading> Readings() {
        const char* files = "older";
        return {
            {"by_journal_date", DUMP_RANGE_DATES, "22082024", "22082024", files, {2, 9}},
            {"whole", DUMP_RANGE_ALL, "", "", files, {}},
            {"by_coo", DUMP_RANGE_COO, "1", "9", files, {}},
        };
    }
};

TEST_F(OlderGenerations, EveryReadingOfASecondGenerationDumpBecomesTheGoldenImageAndTheLegalFiles) {
    ASSERT_EQ(journaltest::writeJournalImage("flat.img", e2etest::OlderJournal(false, false)), "");
    checkEveryReading<MFDCORE>("older", 2, Readings(), vCheckDocuments);
}

// The card holds the same documents as the store's journal: the readings
// give the same images and files.
TEST_F(OlderGenerations, EveryReadingOfAFirstGenerationCardBecomesTheGoldenImageAndTheLegalFiles) {
    ASSERT_TRUE(e2etest::writeCardImage("flat.img", e2etest::OlderJournal(true, false)));
    checkEveryReading<MFDCORE>("older", 1, Readings(), vCheckDocuments);
}

}  // namespace
