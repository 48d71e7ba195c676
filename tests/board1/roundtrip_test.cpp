// Journals written through the board's own writer (templates registered,
// records packed and sent through the controller, data blocks added) read
// back after a restart exactly as written, and as the same journal laid out
// by the independent builder reads; readings of different images in one
// process each read their own.
#include <gtest/gtest.h>

#include "journal_fixture.h"

namespace board1test {
namespace {

constexpr uint16_t INSIDE_ID = 3101;

// One document as the writer gets it: each record's template and values at
// full widths, and the last-record flag on the closing one.
struct WrittenRecord {
    uint8_t type;
    uint16_t id;
    Bytes values;
    Bytes walked;       // as the walk gives it (texts padded with 0xEE)
    Bytes recordPart;   // as the record stores it
    Bytes shared;       // the shared part of an item record
};

class RoundTripTest : public JournalTest {
protected:
    static std::vector<Field> insideFields() { return {{5, 0, 12}, {6, 0, 3}}; }

    // A document: opening, items (the same texts come back, sharing their
    // shared parts), an inside record, closing.
    static std::vector<WrittenRecord> documentOf(uint32_t coo, size_t items) {
        std::vector<WrittenRecord> doc;
        const std::string name = "document " + std::to_string(coo);
        doc.push_back({OPENING, StandardTemplates::OPENING_ID, concat({keyOf(coo), padded(name, 20, 'z'), {1, 2, 3, 4}}),
                       concat({keyOf(coo), padded(name, 20, 0xEE), {1, 2, 3, 4}}),
                       concat({keyOf(coo), stored(name, 20), {1, 2, 3, 4}}), {}});
        for (size_t i = 0; i < items; ++i) {
            const std::string item = "item " + std::to_string(i % 5);
            const Bytes amount{0, 0, 0, 0, 0, 1, static_cast<uint8_t>(i), static_cast<uint8_t>(i % 5)};
            const Bytes number{static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)};
            doc.push_back({ITEM, StandardTemplates::ITEM_ID, concat({padded(item, 20, 'q'), amount, number}),
                           concat({padded(item, 20, 0xEE), amount, number}), number, concat({stored(item, 20), amount})});
        }
        doc.push_back({INSIDE, INSIDE_ID, concat({padded("inside", 12, 'w'), {7, 8, 9}}),
                       concat({padded("inside", 12, 0xEE), {7, 8, 9}}), concat({stored("inside", 12), {7, 8, 9}}), {}});
        doc.push_back({CLOSING, StandardTemplates::CLOSING_ID, concat({padded("total", 10, 'r'), {9, 9, 9, 9}}),
                       concat({padded("total", 10, 0xEE), {9, 9, 9, 9}}), concat({stored("total", 10), {9, 9, 9, 9}}), {}});
        return doc;
    }

    // Documents 1..count; every seventh has 400 items, so that its records
    // run over 2,048 bytes and go on in further receipts.
    static std::vector<std::vector<WrittenRecord>> documents(uint32_t count) {
        std::vector<std::vector<WrittenRecord>> docs;
        for (uint32_t coo = 1; coo <= count; ++coo) docs.push_back(documentOf(coo, coo % 7 == 0 ? 400 : coo % 4));
        return docs;
    }

    static std::vector<WalkedRecord> walkedOf(const std::vector<std::vector<WrittenRecord>>& docs, size_t first = 0) {
        std::vector<WalkedRecord> out;
        for (size_t d = first; d < docs.size(); ++d)
            for (const WrittenRecord& r : docs[d]) out.push_back({r.id, r.type, r.walked});
        return out;
    }

    void registerTemplates() {
        struct Registered {
            uint8_t type;
            uint16_t id;
            std::vector<Field> fields;
        };
        const Registered all[] = {
            {OPENING, StandardTemplates::OPENING_ID, StandardTemplates::openingFields()},
            {ITEM, StandardTemplates::ITEM_ID, StandardTemplates::itemFields()},
            {CLOSING, StandardTemplates::CLOSING_ID, StandardTemplates::closingFields()},
            {INSIDE, INSIDE_ID, insideFields()},
        };
        for (const Registered& r : all)
            ASSERT_EQ(board->register_template_H1(cfimage::templateBytes(r.id, r.fields).data(), r.type), 1) << r.id;
    }

    void writeDocuments(const std::vector<std::vector<WrittenRecord>>& docs) {
        for (const std::vector<WrittenRecord>& doc : docs) {
            for (size_t i = 0; i < doc.size(); ++i) {
                ASSERT_EQ(board->select_template_H1(doc[i].id, doc[i].type), 0);
                ASSERT_EQ(board->compress_data_structure_H1(doc[i].values.data(), i + 1 == doc.size() ? 1 : 0), 0);
            }
        }
    }

    // The same documents laid out by the builder, each document's records
    // in receipts closed where the writer closes them.
    void buildDocuments(const std::vector<std::vector<WrittenRecord>>& docs) {
        journal.addTemplate(OPENING, StandardTemplates::OPENING_ID, StandardTemplates::openingFields());
        journal.addTemplate(ITEM, StandardTemplates::ITEM_ID, StandardTemplates::itemFields());
        journal.addTemplate(CLOSING, StandardTemplates::CLOSING_ID, StandardTemplates::closingFields());
        journal.addTemplate(INSIDE, INSIDE_ID, insideFields());
        for (const std::vector<WrittenRecord>& doc : docs) {
            std::vector<Bytes> receipt;
            size_t running = 0;
            for (const WrittenRecord& r : doc) {
                const Bytes record = JournalBuilder::record(r.type, 1, r.type == ITEM ? journal.storeShared(r.shared) : Bytes{0},
                                                            r.recordPart);
                receipt.push_back(record);
                running += record.size();
                if (r.type != OPENING && r.type != CLOSING && running > 2048) {
                    journal.addReceipt(receipt);
                    receipt.clear();
                    running = 0;
                }
            }
            journal.addReceipt(receipt);
        }
    }

    void expectJournalReads(const std::vector<std::vector<WrittenRecord>>& docs) {
        board->reset_to_first_record_H1();
        EXPECT_EQ(walkToEnd(), walkedOf(docs));
        board->reset_to_last_record_H1();
        EXPECT_EQ(walkToEnd(), walkedOf(docs, docs.size() - 1));
        for (size_t d = 0; d < docs.size(); d += 4) {
            SCOPED_TRACE(d);
            EXPECT_EQ(board->search_for_record_H1(keyOf(static_cast<uint32_t>(d + 1)).data()), 0);
            EXPECT_EQ(walkToEnd(), walkedOf(docs, d));
        }
    }
};

TEST_F(RoundTripTest, WrittenJournalReadsBackAfterARestart) {
    const std::vector<std::vector<WrittenRecord>> docs = documents(30);
    startJournal();
    registerTemplates();
    writeDocuments(docs);
    Bytes block(600);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 3);
    uint16_t number = 0;
    ASSERT_EQ(board->compress_data_block_H1(text("first block").data(), 11, 0, number), 0);
    EXPECT_EQ(number, 1);
    ASSERT_EQ(board->compress_data_block_H1(block.data(), 600, 0, number), 0);
    EXPECT_EQ(number, 2);
    ASSERT_EQ(board->compress_data_block_H1(text("first block").data(), 11, 0, number), 0);
    EXPECT_EQ(number, 1);

    ASSERT_EQ(board->journal_erase_H1(), 0);
    expectJournalReads(docs);
    expectDataBlock(1, text("first block"));
    expectDataBlock(2, block);
    uint8_t buffer[8];
    uint16_t length = 0;
    EXPECT_EQ(board->decompress_data_block_H1(3, buffer, sizeof buffer, length), 2);
}

// The builder lays out the same journal: it reads to the same records, and
// its transaction area holds the same bytes as the written one.
TEST_F(RoundTripTest, BuilderJournalReadsTheSame) {
    const std::vector<std::vector<WrittenRecord>> docs = documents(30);
    buildDocuments(docs);
    startJournal();
    expectJournalReads(docs);

    const uint32_t front = image.transactionFront();
    std::vector<Sector> built;
    for (uint32_t s = front; s <= AREA_START; ++s) built.push_back(sectorAt(s));
    cfimage::ImageBuilder fresh = configuredImage(SECTORS, AREA_START);
    fresh.linkToContent();
    start(fresh);
    ASSERT_EQ(board->journal_erase_H1(), 0);
    registerTemplates();
    writeDocuments(docs);
    ASSERT_EQ(board->transaction_front(), front);
    for (uint32_t s = front; s <= AREA_START; ++s) {
        const Sector written = sectorAt(s);
        EXPECT_EQ(written, built[s - front]) << "sector " << s;
    }
}

// Two images read one after the other in one process, and the first again:
// each reading reads its own.
TEST_F(RoundTripTest, EachReadingReadsItsOwnImage) {
    const std::vector<std::vector<WrittenRecord>> first = documents(3);
    buildDocuments(first);
    image.linkToContent();
    ASSERT_TRUE(image.save("first.img"));

    cfimage::ImageBuilder secondImage = configuredImage(SECTORS, AREA_START);
    JournalBuilder second(secondImage);
    templates.addTo(second);
    Document doc = document(77, "seventy-seven", {});
    second.addReceipt(doc.records);
    secondImage.linkToContent();
    ASSERT_TRUE(secondImage.save("second.img"));

    for (const char* path : {"first.img", "second.img", "first.img"}) {
        SCOPED_TRACE(path);
        board->NAND_SetMFDFile_H1(path);
        ASSERT_EQ(board->journal_erase_H1(), 0);
        board->reset_to_first_record_H1();
        if (std::string(path) == "first.img")
            EXPECT_EQ(walkToEnd(), walkedOf(first));
        else
            EXPECT_EQ(walkToEnd(), doc.walked);
        EXPECT_EQ(board->search_for_record_H1(keyOf(77).data()), std::string(path) == "first.img" ? 1 : 0);
    }
}

}  // namespace
}  // namespace board1test
