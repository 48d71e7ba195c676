// Readings through the dump bridge that must not borrow from each other or
// succeed without their documents: two different compressed dumps expanded
// one after the other into the same work folder each give their own image,
// and a journal without one of its initial documents fails its reading
// rather than answer the header alone.
#include <gtest/gtest.h>

#include <string>

#include "endtoend_fixture.h"
#include "endtoend_journals.h"
#include "journal/ejcommand.h"

namespace {

using e2etest::Image;

// The journal of a generation (2 or 3), with or without the long documents.
journaltest::JournalRecipe JournalOf(int generation, bool longDocuments) {
    return generation == 3 ? e2etest::ThirdGenerationJournal(longDocuments)
                           : e2etest::OlderJournal(false, longDocuments);
}

class JournalFaults : public zavrotest::LibraryTest {
protected:
    // The reading of COOs 1 to last of a dump; the failing code to *failed.
    static Image ReadByCoo(const std::string& dump, int generation, bool compressed, const std::string& last,
                           int* failed) {
        ejtest::PinLocalClock(2024, 8, 23, 9, 30, 0);
        return e2etest::readDump(dump, generation, compressed, {"by_coo", DUMP_RANGE_COO, "1", last, "", {}}, failed);
    }
};

// The first dump holds nine COOs, the second eleven (a ticket of 2,000 items
// and a manager report of 400 lines after the nine). Both expand to the same
// file of the work folder; the second reading must see its own journal's
// limits, not the first's.
TEST_F(JournalFaults, SuccessiveCompressedDumpsInOneWorkFolderEachGiveTheirOwnImage) {
    for (int generation : {3, 2}) {
        SCOPED_TRACE(generation);
        ASSERT_EQ(journaltest::writeJournalImage("short.img", JournalOf(generation, false)), "");
        ASSERT_EQ(journaltest::writeJournalImage("long.img", JournalOf(generation, true)), "");
        ASSERT_TRUE(e2etest::writeCompressed("short.img", generation, "short.cmp"));
        ASSERT_TRUE(e2etest::writeCompressed("long.img", generation, "long.cmp"));
        int failed = -1;
        const Image shortImage = ReadByCoo("short.cmp", generation, true, "11", &failed);
        ASSERT_EQ(0, failed);
        const Image longImage = ReadByCoo("long.cmp", generation, true, "11", &failed);
        ASSERT_EQ(0, failed);
        const std::string shortText(shortImage.begin(), shortImage.end()), longText(longImage.begin(), longImage.end());
        EXPECT_EQ(0u, e2etest::occurrences(shortText, "LONGA "));
        EXPECT_EQ(static_cast<size_t>(e2etest::LONG_REPORT_LINES), e2etest::occurrences(longText, "LONGA "));
        EXPECT_EQ(static_cast<size_t>(e2etest::LONG_TICKET_ITEMS), e2etest::occurrences(longText, "\xC9TEM"));
        // And back: the short dump after the long one reads as it did first.
        EXPECT_TRUE(ReadByCoo("short.cmp", generation, true, "11", &failed) == shortImage);
        EXPECT_EQ(0, failed);
        // Each compressed reading equals the flat reading of its own image.
        EXPECT_TRUE(ReadByCoo("long.img", generation, false, "11", &failed) == longImage);
        EXPECT_TRUE(ReadByCoo("short.img", generation, false, "11", &failed) == shortImage);
    }
}

// User 0's documents 0, 1 and 2 open the journal; without document 2 the
// reading cannot start and must not answer success with no documents. The
// whole journal read (by COO and by date, flat and compressed) fails with
// the missing-initial-documents code and leaves no expansion behind.
TEST_F(JournalFaults, AJournalWithoutItsThirdInitialDocumentFailsItsReading) {
    for (int generation : {3, 2}) {
        SCOPED_TRACE(generation);
        journaltest::JournalRecipe recipe = JournalOf(generation, false);
        // The third document of the recipe is user 0's document 2.
        recipe.documents.erase(recipe.documents.begin() + 2);
        ASSERT_EQ(journaltest::writeJournalImage("flat.img", recipe), "");
        ASSERT_TRUE(e2etest::writeCompressed("flat.img", generation, "dump.cmp"));
        for (bool compressed : {false, true}) {
            SCOPED_TRACE(compressed);
            const std::string dump = compressed ? "dump.cmp" : "flat.img";
            int failed = -1;
            const Image byCoo = ReadByCoo(dump, generation, compressed, "9", &failed);
            EXPECT_EQ(ejfw::READ_INITIAL_DOCUMENTS_MISSING, failed);
            EXPECT_TRUE(byCoo.empty());
            ejtest::PinLocalClock(2024, 8, 23, 9, 30, 0);
            const Image whole =
                e2etest::readDump(dump, generation, compressed, {"whole", DUMP_RANGE_ALL, "", "", "", {}}, &failed);
            EXPECT_EQ(ejfw::READ_INITIAL_DOCUMENTS_MISSING, failed);
            EXPECT_TRUE(whole.empty());
            EXPECT_FALSE(zavrotest::fileExists(std::string("work/") + DUMP_IMAGE_NAME));
        }
    }
}

}  // namespace
