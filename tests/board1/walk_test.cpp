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
        EXPECT_EQ(nextRecordType(), 1);
    }
}

TEST_F(WalkTest, NotPlacedBeforeAReset) {
    addDocuments(1);
    startJournal();
    EXPECT_EQ(nextRecordType(), 2);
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

// A document whose items go on in a second receipt (which begins with an
// item record): the reset to the newest document steps back to the receipt
// that opened it and the walk goes on into the continuation.
TEST_F(WalkTest, ReceiptContinuingADocument) {
    std::vector<Document> docs = addDocuments(2);
    Document last = document(3, "doc3", {"first", "second", "third"});
    journal.addReceipt({last.records[0], last.records[1]});
    journal.addReceipt({last.records[2], last.records[3], last.records[4]});
    docs.push_back(last);
    startJournal();
    board->reset_to_last_record_H1();
    EXPECT_EQ(walkToEnd(), last.walked);
    board->reset_to_first_record_H1();
    EXPECT_EQ(walkToEnd(), walkedOf(docs));
}

// The shared part's length byte at offset 500: 11 bytes come from its
// sector, the other 9 from byte 2 of the chain's next sector.
TEST_F(WalkTest, SharedPartRunsIntoTheNextSectorOfItsChain) {
    const Bytes shared = concat({text("twenty bytes shared"), {0}});
    ASSERT_EQ(shared.size(), 20u);
    const uint8_t bucket = cfimage::bucketOf(shared);
    image.appendFileRecord(bucket, Bytes(254, 'x'));
    image.appendFileRecord(bucket, Bytes(242, 'y'));
    const Bytes reference = journal.storeShared(shared);
    ASSERT_EQ(reference[0] | ((reference[2] >> 7) << 8), 500);
    const Field wide[] = {{0, 0, 20}};
    const uint16_t ordinal = journal.addTemplate(ITEM, 2002, {wide[0]});
    Document doc = document(1, "doc", {});
    journal.addReceipt({doc.records[0], JournalBuilder::record(ITEM, ordinal, reference, {}), doc.records[1]});
    startJournal();
    board->reset_to_last_record_H1();
    const std::vector<WalkedRecord> walked = walkToEnd();
    ASSERT_EQ(walked.size(), 3u);
    EXPECT_EQ(walked[1], (WalkedRecord{2002, ITEM, shared}));
}

// Repeat-map bits: a field with nonzero flags repeats the same field of the
// previous record of its type (opening and closing records), walked in
// order or placed on by a search; a field with flags 0, and every field of a
// type-3 record, reads its value from the record. With nothing before it to
// repeat, the value is the unfilled copy's 0xFF bytes.
TEST_F(WalkTest, RepeatMaps) {
    const uint16_t inside = journal.addTemplate(INSIDE, 3001, {{5, 1, 8}});
    Document first = document(1, "name one", {"a"});
    journal.addReceipt(first.records);
    // Document 2 repeats the name (bit 1) and the closing text (bit 0); its
    // key (bit 0, flags 0) stays in the record.
    const Bytes opening2 = JournalBuilder::record(OPENING, templates.opening, {0x03}, concat({keyOf(2), {5, 6, 7, 8}}));
    const Bytes closing2 = JournalBuilder::record(CLOSING, templates.closing, {0x01}, {1, 1, 1, 1});
    const Bytes inside2 = JournalBuilder::record(INSIDE, inside, {0x01}, stored("own", 8));
    journal.addReceipt({opening2, inside2, closing2});
    startJournal();

    const std::vector<WalkedRecord> expected2 = {
        {StandardTemplates::OPENING_ID, OPENING, concat({keyOf(2), padded("name one", 20, 0xEE), {5, 6, 7, 8}})},
        {3001, INSIDE, padded("own", 8, 0xEE)},
        {StandardTemplates::CLOSING_ID, CLOSING, concat({padded("total", 10, 0xEE), {1, 1, 1, 1}})},
    };
    board->reset_to_first_record_H1();
    std::vector<WalkedRecord> all = walkedOf({first});
    all.insert(all.end(), expected2.begin(), expected2.end());
    EXPECT_EQ(walkToEnd(), all);

    // Placed on document 2 afresh: the rebuild fills the copies first.
    ASSERT_EQ(board->journal_erase_H1(), 0);
    EXPECT_EQ(board->search_for_record_H1(keyOf(2).data()), 0);
    EXPECT_EQ(walkToEnd(), expected2);
}

TEST_F(WalkTest, RepeatWithNothingBeforeItReadsTheUnfilledCopy) {
    journal.addReceipt({JournalBuilder::record(OPENING, templates.opening, {0x02}, concat({keyOf(7), {5, 6, 7, 8}}))});
    startJournal();
    board->reset_to_last_record_H1();
    const std::vector<WalkedRecord> walked = walkToEnd();
    ASSERT_EQ(walked.size(), 1u);
    EXPECT_EQ(walked[0].values, concat({keyOf(7), Bytes(20, 0xFF), {5, 6, 7, 8}}));
}

// A text field of width 20 followed by another field needs its whole width
// in the buffer; as the last field only its text and NUL. Too small a
// buffer answers 3 and leaves the walk on the record.
TEST_F(WalkTest, BufferTooSmall) {
    const uint16_t twoFields = journal.addTemplate(INSIDE, 3002, {{5, 0, 20}, {7, 0, 2}});
    const uint16_t oneField = journal.addTemplate(INSIDE, 3003, {{5, 0, 20}});
    Document doc = document(1, "doc", {});
    journal.addReceipt({doc.records[0], JournalBuilder::record(INSIDE, twoFields, {0}, concat({stored("sixsix", 20), {4, 2}})),
                        JournalBuilder::record(INSIDE, oneField, {0}, stored("sixsix", 20)), doc.records[1]});
    startJournal();
    board->reset_to_last_record_H1();
    uint16_t id = 0;
    uint8_t type = 0;
    uint8_t buffer[64];
    ASSERT_EQ(board->get_next_record_type_H1(id, type), 0);
    ASSERT_EQ(board->goto_next_record_H1(), 0);
    ASSERT_EQ(board->get_next_record_type_H1(id, type), 0);
    ASSERT_EQ(id, 3002);
    EXPECT_EQ(board->retrieve_next_record_H1(buffer, 10), 3);
    EXPECT_EQ(board->retrieve_next_record_H1(buffer, 21), 3);
    std::memset(buffer, 0xEE, sizeof buffer);
    EXPECT_EQ(board->retrieve_next_record_H1(buffer, 22), 0);
    EXPECT_EQ(Bytes(buffer, buffer + 22), concat({padded("sixsix", 20, 0xEE), {4, 2}}));

    ASSERT_EQ(board->get_next_record_type_H1(id, type), 0);
    ASSERT_EQ(id, 3003);
    EXPECT_EQ(board->retrieve_next_record_H1(buffer, 6), 3);
    std::memset(buffer, 0xEE, sizeof buffer);
    EXPECT_EQ(board->retrieve_next_record_H1(buffer, 10), 0);
    EXPECT_EQ(Bytes(buffer, buffer + 10), padded("sixsix", 10, 0xEE));
}

// A receipt of about 6,000 bytes (13 sectors) between two small ones reads
// back intact on every road: walking on from the oldest document (the
// read-ahead towards newer receipts), as the newest receipt, and loaded as
// an older receipt by the search.
TEST_F(WalkTest, ReceiptLongerThan4096Bytes) {
    std::vector<Field> wide(8, Field{7, 0, 255});
    const uint16_t big = journal.addTemplate(INSIDE, 3004, wide);
    std::vector<Document> docs = addDocuments(1);
    Document large = document(2, "large", {});
    std::vector<Bytes> records{large.records[0]};
    std::vector<WalkedRecord> walked{large.walked[0]};
    for (uint8_t r = 0; r < 3; ++r) {
        Bytes values(8 * 255);
        for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint8_t>(i * 7 + r);
        records.push_back(JournalBuilder::record(INSIDE, big, {0}, values));
        walked.push_back({3004, INSIDE, values});
    }
    records.push_back(large.records[1]);
    walked.push_back(large.walked[1]);
    journal.addReceipt(records);
    startJournal();
    board->reset_to_last_record_H1();
    EXPECT_EQ(walkToEnd(), walked);

    Document after = document(3, "after", {"x"});
    journal.addReceipt(after.records);
    startJournal();
    std::vector<WalkedRecord> all = walkedOf(docs);
    all.insert(all.end(), walked.begin(), walked.end());
    all.insert(all.end(), after.walked.begin(), after.walked.end());
    board->reset_to_first_record_H1();
    EXPECT_EQ(walkToEnd(), all);
    ASSERT_EQ(board->search_for_record_H1(keyOf(2).data()), 0);
    walked.insert(walked.end(), after.walked.begin(), after.walked.end());
    EXPECT_EQ(walkToEnd(), walked);
}

// The longest receipt a trailer can state (16,383 bytes, over 33 sectors)
// reads back whole as the oldest receipt, between others and as the newest.
TEST_F(WalkTest, LongestReceipt) {
    std::vector<Field> wide(8, Field{7, 0, 255});
    const uint16_t big = journal.addTemplate(INSIDE, 3006, wide);
    const uint16_t small = journal.addTemplate(INSIDE, 3007, {{7, 0, 1}});
    auto longest = [&](uint32_t coo) {
        Document doc = document(coo, "long", {});
        std::vector<Bytes> records{doc.records[0]};
        std::vector<WalkedRecord> walked{doc.walked[0]};
        size_t size = doc.records[0].size() + doc.records[1].size();
        for (uint8_t r = 0; size + 2042 <= 16383; ++r, size += 2042) {
            Bytes values(2040);
            for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint8_t>(i * 13 + r + coo);
            records.push_back(JournalBuilder::record(INSIDE, big, {0}, values));
            walked.push_back({3006, INSIDE, values});
        }
        for (; size + 3 <= 16383; size += 3) {
            records.push_back(JournalBuilder::record(INSIDE, small, {0}, {static_cast<uint8_t>(size)}));
            walked.push_back({3007, INSIDE, {static_cast<uint8_t>(size)}});
        }
        records.push_back(doc.records[1]);
        walked.push_back(doc.walked[1]);
        EXPECT_EQ(size, 16383u);
        journal.addReceipt(records);
        return walked;
    };
    std::vector<WalkedRecord> all = longest(1);
    for (uint32_t coo : {2u, 3u}) {
        const Document doc = document(coo, "between", {"x"});
        journal.addReceipt(doc.records);
        all.insert(all.end(), doc.walked.begin(), doc.walked.end());
    }
    const std::vector<WalkedRecord> last = longest(9);
    all.insert(all.end(), last.begin(), last.end());
    startJournal();
    board->reset_to_first_record_H1();
    EXPECT_EQ(walkToEnd(), all);
    board->reset_to_last_record_H1();
    EXPECT_EQ(walkToEnd(), last);
    ASSERT_EQ(board->search_for_record_H1(keyOf(1).data()), 0);
    EXPECT_EQ(walkToEnd(), all);
}

// Placed on the newest receipt, the walk ends after its last record without
// reading a sector.
TEST_F(WalkTest, NewestReceiptEndsWithoutASectorRead) {
    const std::vector<Document> docs = addDocuments(3);
    startJournal();
    board->reset_to_last_record_H1();
    for (size_t n = 0; n + 1 < docs.back().walked.size(); ++n) {
        ASSERT_EQ(nextRecordType(), 0);
        ASSERT_EQ(board->goto_next_record_H1(), 0);
    }
    ASSERT_EQ(nextRecordType(), 0);
    const uint32_t reads = board->driver_sector_reads();
    EXPECT_EQ(board->goto_next_record_H1(), 0);
    EXPECT_EQ(board->record_walk().uchStatus, 2);
    EXPECT_EQ(nextRecordType(), 1);
    EXPECT_EQ(board->driver_sector_reads(), reads);
}

// A record running past its receipt answers 2, one whose template is not on
// the card (or whose lead byte names none) answers 3, a shared part marked
// missing 1; the walk goes on with the next receipt (the next record for a
// missing shared part).
TEST_F(WalkTest, DamagedRecordsMoveTheWalkOn) {
    const uint16_t wide = journal.addTemplate(INSIDE, 3005, {{7, 0, 40}});
    image.appendFileRecord(9, {1, 2, 3});
    image.sector(19)[6] = 255;   // a second record of bucket 9 marked missing
    image.sector(19)[0] = 0x80;
    image.sector(19)[1] = 5;
    std::vector<Document> docs = addDocuments(1);
    Document doc = document(2, "doc", {});
    journal.addReceipt({doc.records[0], JournalBuilder::record(INSIDE, wide, {0}, Bytes(10, 1))});
    Document unknown = document(3, "unknown", {});
    journal.addReceipt({unknown.records[0], JournalBuilder::record(INSIDE, 9, {0}, {1}), unknown.records[1]});
    Document lead = document(4, "lead", {});
    journal.addReceipt({lead.records[0], {250, 1, 2}});
    Document shared = document(5, "shared", {});
    journal.addReceipt({shared.records[0], JournalBuilder::record(ITEM, templates.item, JournalBuilder::reference(19, 6), {1, 0}),
                        shared.records[1]});
    startJournal();
    board->reset_to_first_record_H1();
    const std::vector<WalkedRecord> first = walkRecords(docs[0].walked.size());
    EXPECT_EQ(first, docs[0].walked);

    struct Step {
        uint8_t query;
        uint16_t id;
        uint8_t retrieve;
    };
    const Step steps[] = {
        {0, StandardTemplates::OPENING_ID, 0}, {0, 3005, 2},                        // runs past its receipt
        {0, StandardTemplates::OPENING_ID, 0}, {3, 0, 0},                           // ordinal 9 of type 3
        {0, StandardTemplates::OPENING_ID, 0}, {3, 0, 0},                           // lead byte 250
        {0, StandardTemplates::OPENING_ID, 0}, {0, StandardTemplates::ITEM_ID, 1},  // missing shared part
        {0, StandardTemplates::CLOSING_ID, 0},
    };
    uint8_t buffer[256];
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(n++);
        uint16_t id = 0;
        uint8_t type = 0;
        ASSERT_EQ(board->get_next_record_type_H1(id, type), step.query);
        if (step.query != 0) continue;
        EXPECT_EQ(id, step.id);
        EXPECT_EQ(board->retrieve_next_record_H1(buffer, sizeof buffer), step.retrieve);
    }
    EXPECT_EQ(nextRecordType(), 1);
}

// The backward scan: from a document's start to the previous document's;
// inside a document (a record taken) back to that document's start and on
// to the one before; on the newest receipt with a record taken, back to the
// newest document's start; at the oldest document nothing earlier (2).
TEST_F(WalkTest, ScanToPreviousTransaction) {
    const std::vector<Document> docs = addDocuments(4);
    startJournal();
    EXPECT_EQ(board->scan_to_prev_transaction(), 1);
    board->reset_to_last_record_H1();
    ASSERT_EQ(nextRecordType(), 0);
    ASSERT_EQ(board->goto_next_record_H1(), 0);
    EXPECT_EQ(board->scan_to_prev_transaction(), 0);
    EXPECT_EQ(walkRecords(docs[3].walked.size()), docs[3].walked);

    board->reset_to_last_record_H1();
    for (size_t previous : {2, 1, 0}) {
        SCOPED_TRACE(previous);
        EXPECT_EQ(board->scan_to_prev_transaction(), 0);
        EXPECT_EQ(walkRecords(1), std::vector<WalkedRecord>{docs[previous].walked[0]});
    }
    // At the oldest document, with a record taken: back to its start, and 2.
    EXPECT_EQ(board->scan_to_prev_transaction(), 2);
    EXPECT_EQ(board->scan_to_prev_transaction(), 2);
    EXPECT_EQ(walkToEnd(), walkedOf(docs));
}

// Placed on the oldest document by stepping back (loaded as an older
// receipt, the note set), a further older-receipt load finds nothing: 0,
// no sector read, the note kept and the walk where it stood.
TEST_F(WalkTest, NothingLoadsPastTheOldestReceipt) {
    const std::vector<Document> docs = addDocuments(2);
    startJournal();
    board->reset_to_last_record_H1();
    ASSERT_EQ(board->scan_to_prev_transaction(), 0);
    ASSERT_EQ(board->record_walk().uchOldestNote, 1);
    const uint32_t reads = board->driver_sector_reads();
    EXPECT_EQ(board->get_older_receipt(), 0);
    EXPECT_EQ(board->driver_sector_reads(), reads);
    EXPECT_EQ(board->record_walk().uchOldestNote, 1);
    EXPECT_EQ(walkToEnd(), walkedOf(docs));
}

// The next record's template is copied out; the current template stays.
TEST_F(WalkTest, NextRecordTemplate) {
    addDocuments(1);
    startJournal();
    board->reset_to_last_record_H1();
    const board1::tCurrentTemplate before = board->current_template();
    uint8_t buffer[256] = {};
    uint16_t id = 0;
    uint8_t type = 9;
    EXPECT_EQ(board->get_next_record_template_H1(buffer, id, type), 0);
    EXPECT_EQ(id, StandardTemplates::OPENING_ID);
    EXPECT_EQ(type, OPENING);
    EXPECT_EQ(Bytes(buffer, buffer + 12), cfimage::templateBytes(StandardTemplates::OPENING_ID, StandardTemplates::openingFields()));
    EXPECT_EQ(board->current_template().pchBytes, before.pchBytes);
}

// Size, version and status as the controller reports them: free sectors
// between the fronts less 40, and the card's sectors, both halved.
TEST_F(WalkTest, JournalSizeVersionAndStatus) {
    startJournal();
    uint32_t total = 0;
    uint32_t free = 0;
    board->journal_size_H1(total, free);
    EXPECT_EQ(total, SECTORS / 2);
    EXPECT_EQ(free, (AREA_START - 274 - 40) / 2);
    uint8_t version[8] = {};
    board->sub_journal_version(version);
    EXPECT_STREQ(reinterpret_cast<const char*>(version), "000.1");
    EXPECT_EQ(board->journal_status_H1(1), 0);
    EXPECT_EQ(board->journal_status_H1(0), 0);
    EXPECT_EQ(board->get_sector_num(), 0);
}

// Data blocks by number: whole, cut to the buffer (the block's length comes
// back), none for 0 or a number past the last block.
TEST_F(WalkTest, DataBlocksByNumber) {
    Bytes block(600);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i);
    journal.addDataBlock(text("first"));
    journal.addDataBlock(block);
    startJournal();
    uint8_t buffer[700];
    uint16_t length = 0;
    EXPECT_EQ(board->decompress_data_block_H1(2, buffer, sizeof buffer, length), 0);
    EXPECT_EQ(length, 600);
    EXPECT_EQ(Bytes(buffer, buffer + 600), block);
    std::memset(buffer, 0xEE, sizeof buffer);
    EXPECT_EQ(board->decompress_data_block_H1(2, buffer, 100, length), 1);
    EXPECT_EQ(length, 600);
    EXPECT_EQ(Bytes(buffer, buffer + 100), Bytes(block.begin(), block.begin() + 100));
    EXPECT_EQ(buffer[100], 0xEE);
    EXPECT_EQ(board->decompress_data_block_H1(0, buffer, sizeof buffer, length), 2);
    EXPECT_EQ(board->decompress_data_block_H1(3, buffer, sizeof buffer, length), 2);
}

}  // namespace
}  // namespace board1test
