// A third-generation journal from its dump to the legal files: the initial
// documents, a day opening, tickets with an increase, a discount, payments
// and an item void, a voided ticket, a non-fiscal receipt, a credit/debit
// slip, a manager report with free lines, an X and a Z report, built through
// the flash store; read flat and compressed by journal date, whole by
// document date and by COO through the dump bridge. Each reading's MFD
// image equals its golden dump and the compressed dump's, leaves the dump
// unchanged, and the analyser turns it into the legal files without a
// derail.
#include <gtest/gtest.h>

#include <string>

#include "endtoend_fixture.h"
#include "endtoend_journals.h"

namespace {

class Generation3 : public e2etest::EndToEndTest {};

TEST_F(Generation3, EveryReadingOfTheDumpBecomesTheGoldenImageAndTheLegalFiles) {
    ASSERT_EQ(journaltest::writeJournalImage("flat.img", e2etest::ThirdGenerationJournal(false)), "");
    const std::vector<e2etest::Reading> readings = {
        {"by_journal_date", DUMP_RANGE_DATES, "22082024", "22082024", "third", {1, 9}},
        {"whole", DUMP_RANGE_ALL, "", "", "third", {}},
        {"by_coo", DUMP_RANGE_COO, "1", "9", "third", {}},
    };
    checkEveryReading<MFDCORE_III>("third", 3, readings, [](const e2etest::Reading&, const gentest::JobFiles& files) {
        // The mirror's documents: nine COOs, two fiscal tickets (the second
        // also named by its void), three non-fiscal documents (receipt, slip,
        // manager report), one slip and one manager report.
        const std::string& mirror = files.mirror();
        for (int coo = 1; coo <= 9; ++coo)
            EXPECT_EQ(1u, e2etest::occurrences(mirror, "COO:00000" + std::to_string(coo))) << coo;
        EXPECT_EQ(1u, e2etest::occurrences(mirror, "CCF:000001"));
        EXPECT_EQ(2u, e2etest::occurrences(mirror, "CCF:000002"));
        EXPECT_EQ(3u, e2etest::occurrences(mirror, "GNF:0000"));
        EXPECT_EQ(1u, e2etest::occurrences(mirror, "CDC:0001"));
        EXPECT_EQ(1u, e2etest::occurrences(mirror, "GRG:000001"));
    });
}

}  // namespace
