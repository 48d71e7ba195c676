// A journal of the older generations from its dump to the legal files: a
// receipt of the day before, a day opening, tickets with an increase,
// payments and a void of an earlier item (which the older reader replays), a
// voided ticket, a credit/debit slip and a Z report, in their dated forms;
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
    // The older image carries no COOs: the analyser counts the documents it
    // reads (the day opening and the Z report have no older rebuilders here):
    // the receipt, two tickets, the void (naming the second ticket) and the
    // slip (naming the first).
    static void vCheckDocuments(const e2etest::Reading&, const gentest::JobFiles& files) {
        const std::string& mirror = files.mirror();
        for (int coo = 1; coo <= 5; ++coo)
            EXPECT_EQ(1u, e2etest::occurrences(mirror, "COO:00000" + std::to_string(coo))) << coo;
        EXPECT_EQ(1u, e2etest::occurrences(mirror, "CCF:000001"));
        EXPECT_EQ(2u, e2etest::occurrences(mirror, "CCF:000002"));
        EXPECT_EQ(2u, e2etest::occurrences(mirror, "GNF:0000"));
    }
    // The day's COOs are 2 to 7; as no Z report closes an earlier day, the
    // reading by its date starts at the journal's first COO.
    static std::vector<e2etest::Reading> Readings() {
        const char* files = "older";
        return {
            {"by_journal_date", DUMP_RANGE_DATES, "22082024", "22082024", files, {2, 7}},
            {"whole", DUMP_RANGE_ALL, "", "", files, {}},
            {"by_coo", DUMP_RANGE_COO, "1", "7", files, {}},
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
