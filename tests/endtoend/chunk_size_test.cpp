// The chunk-size property over every document type of both generations:
// the end-to-end journals with a ticket of 2,000 items and a manager report
// of 400 lines after their documents, read by COO through the dump bridge
// with smaller chunks than the readers' own, give the same joined image as
// the readers' own chunk, every chunk within its size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "endtoend_fixture.h"
#include "endtoend_journals.h"

namespace {

using e2etest::Image;

class ChunkSizes : public zavrotest::LibraryTest {
protected:
    void TearDown() override {
        cEJ_III.vSetChunkLimit(ejfw::EJ_CHUNK_LIMIT);
        cEJ.vSetChunkLimit(ejfw::EJ_CHUNK_LIMIT_OLD);
        zavrotest::LibraryTest::TearDown();
    }

    // The image of the reading of COOs 1 to last with chunks of the size.
    static Image Read(int generation, uint16_t size, const std::string& last) {
        if (generation == 3)
            cEJ_III.vSetChunkLimit(size);
        else
            cEJ.vSetChunkLimit(size);
        ejtest::PinLocalClock(2024, 8, 23, 9, 30, 0);
        int failed = -1;
        const Image image = e2etest::readDump("flat.img", generation, false,
                                              {"by_coo", DUMP_RANGE_COO, "1", last, "", {}}, &failed);
        EXPECT_EQ(0, failed) << size;
        return image;
    }
    // Every size gives the image of the standard size, which holds the long ticket's items.
    static void vCheckSizes(int generation, const std::vector<uint16_t>& sizes, uint16_t standard,
                            const std::string& last, size_t items, size_t lines) {
        const Image whole = Read(generation, standard, last);
        const std::string text(whole.begin(), whole.end());
        // Each item's description keeps the mark in bit 7 of its first byte.
        EXPECT_EQ(items, e2etest::occurrences(text, "\xC9TEM"));
        EXPECT_EQ(lines, e2etest::occurrences(text, "LONGA "));
        for (uint16_t size : sizes) EXPECT_TRUE(Read(generation, size, last) == whole) << size;
    }
};

TEST_F(ChunkSizes, ThirdGenerationDocumentsComeOutTheSameForEveryChunkSize) {
    ASSERT_EQ(journaltest::writeJournalImage("flat.img", e2etest::ThirdGenerationJournal(true)), "");
    vCheckSizes(3, {1100, 2053}, ejfw::EJ_CHUNK_LIMIT, "11", e2etest::LONG_TICKET_ITEMS,
                e2etest::LONG_REPORT_LINES);
}

// The older readers' chunk is 2,048 bytes: smaller ones are compared with it.
TEST_F(ChunkSizes, SecondGenerationDocumentsComeOutTheSameForEveryChunkSize) {
    ASSERT_EQ(journaltest::writeJournalImage("flat.img", e2etest::OlderJournal(false, true)), "");
    vCheckSizes(2, {1100, 1531, 2047}, ejfw::EJ_CHUNK_LIMIT_OLD, "11", e2etest::LONG_TICKET_ITEMS,
                e2etest::LONG_REPORT_LINES);
}

// A card receipt holds at most 16,383 bytes: its long documents are shorter.
TEST_F(ChunkSizes, FirstGenerationDocumentsComeOutTheSameForEveryChunkSize) {
    ASSERT_TRUE(e2etest::writeCardImage("flat.img", e2etest::OlderJournal(true, true)));
    vCheckSizes(1, {1100, 1531, 2047}, ejfw::EJ_CHUNK_LIMIT_OLD, "11", e2etest::CARD_LONG_TICKET_ITEMS,
                e2etest::CARD_LONG_REPORT_LINES);
}

}  // namespace
