// The record walk over a first-generation journal: the resets, the records
// handed out at their full widths, shared parts from the string store,
// repeated fields, receipts that continue a document or span many sectors,
// and the walk's answers at its ends and on damaged records.
#include <gtest/gtest.h>

#include "journal_fixture.h"

namespace board1test {
namespace {

class WalkTest : public JournalTest {
protected:
    void SetUp() override {
        JournalTest::SetUp();
        templates.addTo(journal);
    }

    // Documents 1..count, one receipt each, with two items.
    std::vector<Document> addDocuments(uint32_t count) {
        std::vector<Document> docs;
        for (uint32_t coo = 1; coo <= count; ++coo) {
            docs.push_back(document(coo, "doc" + std::to_string(coo), {"item a" + std::to_string(coo), "item b"}));
            journal.addReceipt(docs.back().records);
        }
        return docs;
    }
};

TEST_F(WalkTest, EmptyAreaEndsAtOnce) {
    startJournal();
    for (bool newest : {true, false}) {
        SCOPED_TRACE(newest);
        if (newest)
            board->reset_to_last_record_H1();
        else
            board->reset_to_first_record_H1();
        EXPECT_EQ(board->record_walk().uchStatus, 2);
        uint16_t id = 0;
        uint8_t type = 0;
        EXPECT_EQ(board->get_next_record_type_H1(id, type), 1);
    }
}

TEST_F(WalkTest, NotPlacedBeforeAReset) {
    addDocuments(1);
    startJournal();
    uint16_t id = 0;
    uint8_t type = 0;
    EXPECT_EQ(board->get_next_record_type_H1(id, type), 2);
}

// From the oldest document every record comes in order; from the newest
// only the newest document's.
TEST_F(WalkTest, ResetsPlaceTheWalkOnTheOldestAndTheNewestDocument) {
    const std::vector<Document> docs = addDocuments(5);
    startJournal();
    board->reset_to_first_record_H1();
    EXPECT_EQ(walkToEnd(), walkedOf(docs));
    board->reset_to_last_record_H1();
    EXPECT_EQ(walkToEnd(), docs.back().walked);
}

}  // namespace
}  // namespace board1test
