// The receipt search by document key: the key comparison, the answers for
// keys found, between documents, above and below them all, the halving over
// a wide area and the detail scan over a narrow one, a damaged sector in the
// middle, repeated keys, and the searching flag after every answer.
#include <gtest/gtest.h>

#include "journal_fixture.h"

namespace board1test {
namespace {

class SearchTest : public JournalTest {
protected:
    void SetUp() override {
        JournalTest::SetUp();
        templates.addTo(journal);
    }

    // Documents with keys first, first + step, ...; every fifth one goes on
    // in a second receipt, so that receipts that open no document lie between.
    std::vector<Document> addDocuments(uint32_t count, uint32_t first = 10, uint32_t step = 10) {
        std::vector<Document> docs;
        for (uint32_t n = 0; n < count; ++n) {
            const uint32_t coo = first + n * step;
            docs.push_back(document(coo, "doc" + std::to_string(coo), {"item " + std::to_string(n % 7), "second item"}));
            const std::vector<Bytes>& r = docs.back().records;
            if (n % 5 == 4) {
                journal.addReceipt({r[0], r[1]});
                journal.addReceipt({r[2], r[3]});
            } else {
                journal.addReceipt(r);
            }
        }
        return docs;
    }

    // Searches the key and expects the answer, the flag cleared and, when the
    // walk was placed, the records from that document on.
    void expectSearch(uint32_t coo, uint8_t answer, const std::vector<WalkedRecord>& walked) {
        SCOPED_TRACE(coo);
        EXPECT_EQ(board->search_for_record_H1(keyOf(coo).data()), answer);
        EXPECT_EQ(board->record_walk().uchSearching, 0);
        if (answer != 2) {
            EXPECT_EQ(walkToEnd(), walked);
        }
    }

    static std::vector<WalkedRecord> from(const std::vector<Document>& docs, size_t index) {
        return walkedOf(std::vector<Document>(docs.begin() + static_cast<long>(index), docs.end()));
    }
};

TEST_F(SearchTest, CompareKey) {
    struct Case {
        Bytes key;
        Bytes record;
        uint16_t mode;
        uint8_t expected;
    };
    const Case cases[] = {
        {{1, 2}, {2, 1}, 0, 1}, {{1, 2}, {2, 1}, 1, 2}, {{1, 2}, {1, 2}, 0, 0}, {{1, 2}, {1, 2}, 1, 0},
        {{5, 9, 9}, {5, 9, 8}, 0, 2}, {{5, 9, 9}, {6, 0, 0}, 0, 1}, {{5, 9, 9}, {6, 0, 0}, 1, 2},
        {{0x80, 0}, {0x7F, 0xFF}, 0, 2}, {{0x80, 0}, {0x7F, 0xFF}, 3, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CZavroBiosHI::compare_key(c.key.data(), c.record.data(), static_cast<uint8_t>(c.key.size()), c.mode),
                  c.expected)
            << int(c.key[0]) << " mode " << c.mode;
}

// A key width of 0 or above 20 answers 2 without reading the card.
TEST_F(SearchTest, KeyWidthOutOfRange) {
    for (uint8_t width : {25, 21, 0}) {
        SCOPED_TRACE(int(width));
        cfimage::ImageBuilder other = configuredImage(SECTORS, AREA_START);
        JournalBuilder content(other);
        if (width != 0) content.addTemplate(OPENING, 1, {{6, 0, width}});
        content.addReceipt({JournalBuilder::record(OPENING, 1, {0}, Bytes(width, 1))});
        other.linkToContent();
        ASSERT_TRUE(other.save(IMAGE));
        board->NAND_SetMFDFile_H1(IMAGE);
        ASSERT_EQ(board->journal_erase_H1(), 0);
        const uint32_t reads = board->driver_sector_reads();
        EXPECT_EQ(board->search_for_record_H1(Bytes(25, 1).data()), 2);
        EXPECT_EQ(board->driver_sector_reads(), reads);
        EXPECT_EQ(board->record_walk().uchSearching, 0);
    }
}

// Within 50 sectors no halving runs: the detail scan finds every key, places
// the walk below a missing key (1) and answers 2 below the oldest key.
TEST_F(SearchTest, NarrowAreaIsScanned) {
    const std::vector<Document> docs = addDocuments(40);
    startJournal();
    ASSERT_LE(AREA_START - board->transaction_front(), 50u);
    for (size_t i = 0; i < docs.size(); i += 3) expectSearch(10 + 10 * static_cast<uint32_t>(i), 0, from(docs, i));
    expectSearch(400, 0, from(docs, 39));
    expectSearch(405, 1, from(docs, 39));
    expectSearch(99999, 1, from(docs, 39));
    expectSearch(155, 1, from(docs, 14));
    expectSearch(5, 2, {});
    expectSearch(10, 0, from(docs, 0));
}

// Over a wide area the halving narrows the window: every key is found, a
// missing one places the walk on the document below, and a search reads a
// number of sectors far below the area's size.
TEST_F(SearchTest, WideAreaIsHalved) {
    const std::vector<Document> docs = addDocuments(4000);
    startJournal();
    const uint32_t sectors = AREA_START - board->transaction_front();
    ASSERT_GT(sectors, 300u);
    for (size_t i = 0; i < docs.size(); i += 97) {
        const uint32_t reads = board->driver_sector_reads();
        EXPECT_EQ(board->search_for_record_H1(keyOf(10 + 10 * static_cast<uint32_t>(i)).data()), 0) << i;
        EXPECT_LT(board->driver_sector_reads() - reads, 60u) << i;
        EXPECT_EQ(walkRecords(docs[i].walked.size()), docs[i].walked);
    }
    expectSearch(10 + 10 * 3999, 0, from(docs, 3999));
    expectSearch(10 + 10 * 3990 + 5, 1, from(docs, 3990));
    expectSearch(10 + 10 * 3996 - 1, 1, from(docs, 3995));
    expectSearch(9, 2, {});
    expectSearch(1 << 22, 1, from(docs, 3999));
    for (size_t i : {size_t{0}, size_t{1}, size_t{733}, size_t{2004}}) {
        EXPECT_EQ(board->search_for_record_H1(keyOf(10 + 10 * static_cast<uint32_t>(i) + 3).data()), 1) << i;
        EXPECT_EQ(walkRecords(docs[i].walked.size()), docs[i].walked) << i;
    }
}

// Keys compared from their last byte (key mode 1) grow as little-endian numbers.
TEST_F(SearchTest, KeyModeFromTheLastByte) {
    std::vector<Document> docs;
    for (uint32_t n = 1; n <= 300; ++n) {
        Document doc = document(0, "le", {"i"});
        const Bytes key{static_cast<uint8_t>(n * 3), static_cast<uint8_t>((n * 3) >> 8), 0};
        std::copy(key.begin(), key.end(), doc.records[0].begin() + 2);
        std::copy(key.begin(), key.end(), doc.walked[0].values.begin());
        journal.addReceipt(doc.records);
        docs.push_back(doc);
    }
    startJournal();
    for (uint32_t n : {1u, 87u, 150u, 300u}) {
        SCOPED_TRACE(n);
        const Bytes key{static_cast<uint8_t>(n * 3), static_cast<uint8_t>((n * 3) >> 8), 0};
        EXPECT_EQ(board->search_for_record_config_H1(key.data(), 1), 0);
        EXPECT_EQ(walkRecords(docs[n - 1].walked.size()), docs[n - 1].walked);
        const Bytes between{static_cast<uint8_t>(n * 3 + 1), static_cast<uint8_t>((n * 3 + 1) >> 8), 0};
        EXPECT_EQ(board->search_for_record_config_H1(between.data(), 1), 1);
        EXPECT_EQ(walkRecords(1), std::vector<WalkedRecord>{docs[n - 1].walked[0]});
    }
}

// The newest document, in the newest receipt's sector: placed with 0 and
// marked as the newest receipt.
TEST_F(SearchTest, NewestDocument) {
    const std::vector<Document> docs = addDocuments(3);
    startJournal();
    EXPECT_EQ(board->search_for_record_H1(keyOf(30).data()), 0);
    EXPECT_EQ(board->record_walk().uchDirection, 0x55);
    EXPECT_EQ(walkToEnd(), docs[2].walked);
}

// A blank sector in the middle of a wide area ends the halving: keys newer
// than it are still found by the scan, older ones answer 2, and every
// search ends with the flag clear.
TEST_F(SearchTest, DamagedMiddleSectorEndsTheHalving) {
    const std::vector<Document> docs = addDocuments(1500);
    const uint32_t front = image.transactionFront();
    const uint32_t middle = front + (AREA_START - front) / 2;
    std::fill(image.sector(middle), image.sector(middle) + 512, 0xFF);
    startJournal();
    expectSearch(10 + 10 * 1499, 0, from(docs, 1499));
    expectSearch(10 + 10 * 1400, 0, from(docs, 1400));
    expectSearch(10 + 10 * 100, 2, {});
    expectSearch(10, 2, {});
}

// A wide area whose older half holds only receipts that open no document
// (records continuing one): a search below every key ends with 2 and the
// flag clear.
TEST_F(SearchTest, OlderHalfWithoutADocument) {
    const uint16_t inside = journal.addTemplate(INSIDE, 3001, {{7, 0, 200}});
    for (uint16_t n = 0; n < 300; ++n) journal.addReceipt({JournalBuilder::record(INSIDE, inside, {0}, Bytes(200, static_cast<uint8_t>(n)))});
    const std::vector<Document> docs = addDocuments(3);
    startJournal();
    ASSERT_GT(AREA_START - board->transaction_front(), 100u);
    expectSearch(5, 2, {});
    expectSearch(20, 0, from(docs, 1));
}

// An opening record that repeats its key field: its receipt is skipped
// while the repeat copy holds nothing, and compared with the copy once a
// walk filled it.
TEST_F(SearchTest, RepeatedKeyField) {
    const uint16_t opening = journal.addTemplate(OPENING, 1700, {{6, 1, 3}, {7, 0, 1}});
    journal.addReceipt({JournalBuilder::record(OPENING, opening, {0}, concat({keyOf(1), {1}}))});
    journal.addReceipt({JournalBuilder::record(OPENING, opening, {1}, {2})});
    journal.addReceipt({JournalBuilder::record(OPENING, opening, {0}, concat({keyOf(3), {3}}))});
    startJournal();
    // Slot 0 of the opening templates keeps the standard template (key width 3).
    EXPECT_EQ(board->search_for_record_H1(keyOf(2).data()), 1);
    EXPECT_EQ(walkRecords(1), (std::vector<WalkedRecord>{{1700, OPENING, concat({keyOf(1), {1}})}}));

    board->reset_to_first_record_H1();
    walkRecords(1);
    EXPECT_EQ(board->search_for_record_H1(keyOf(1).data()), 0);
    EXPECT_EQ(walkToEnd(), (std::vector<WalkedRecord>{{1700, OPENING, concat({keyOf(1), {2}})},
                                                      {1700, OPENING, concat({keyOf(3), {3}})}}));
}

TEST_F(SearchTest, EmptyAreaIsNotFound) {
    startJournal();
    EXPECT_EQ(board->search_for_record_H1(keyOf(1).data()), 2);
    EXPECT_EQ(board->record_walk().uchSearching, 0);
}

}  // namespace
}  // namespace board1test
