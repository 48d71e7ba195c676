// The fiscal side's driver: what each sector kind sends and reads, the walks
// over template files and the data-block file, the data-block index, the
// string store, the template load, the retry table of record sends, and a
// controller that does not answer.
#include <gtest/gtest.h>

#include "journal_fixture.h"

namespace board1test {
namespace {

using Step = CZavroBiosHI::RetryStep;

class DriverTest : public JournalTest {
protected:
    Bytes sectorBytes(uint32_t s) const { return Bytes(image.sector(s), image.sector(s) + 512); }
    Bytes driverSector() const { return Bytes(board->driver_sector(), board->driver_sector() + 512); }

    static Bytes numbered(size_t size, uint8_t seed) {
        Bytes bytes(size);
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 5);
        return bytes;
    }
};

// Kind 1 sends command 2 with the file; kind 19 sends nothing and reads the
// sector the last one named as successor (2 at the chain's last sector);
// kinds not in the table give 1 and send nothing; command 3 heads file 256
// at sector 266.
TEST_F(DriverTest, SectorKinds) {
    for (uint8_t i = 0; i < 5; ++i) image.appendFileRecord(5, Bytes(250, i));   // sectors 15, 274, 275
    startJournal();
    ASSERT_EQ(board->get_sector(1, 5), 0);
    EXPECT_EQ(board->head_sector(), 15);
    EXPECT_EQ(driverSector(), sectorBytes(15));
    const uint16_t flags = board->command_flags();
    EXPECT_EQ(board->get_sector(19, 0), 0);
    EXPECT_EQ(driverSector(), sectorBytes(274));
    EXPECT_EQ(board->command_flags(), flags);
    EXPECT_EQ(board->get_sector(19, 0), 2);
    EXPECT_EQ(driverSector(), sectorBytes(275));

    for (uint8_t kind : {0, 8, 9, 11, 14, 20}) {
        SCOPED_TRACE(int(kind));
        const uint32_t reads = board->driver_sector_reads();
        EXPECT_EQ(board->get_sector(kind, 0), 1);
        EXPECT_EQ(board->command_flags(), flags);
        EXPECT_EQ(board->driver_sector_reads(), reads);
    }
    EXPECT_EQ(board->get_sector(10, 0), 2);   // a blank head is a last sector
    EXPECT_EQ(board->head_sector(), 266);
}

// In the transaction area kind 19 reads the neighbouring sector: older after
// the newest sector (kind 12), newer after the area start (kind 13), not the
// sector that header bytes would name.
TEST_F(DriverTest, NextSectorInTheTransactionArea) {
    for (uint8_t n = 1; n <= 4; ++n) image.appendReceipt(Bytes(400, n));   // sectors 2990..2987
    startJournal();
    ASSERT_EQ(board->get_sector(12, 0), 0);
    EXPECT_EQ(board->record_sector(), 2987u);
    EXPECT_EQ(board->get_sector(19, 0), 0);
    EXPECT_EQ(board->record_sector(), 2988u);
    EXPECT_EQ(driverSector(), sectorBytes(2988));
    ASSERT_EQ(board->get_sector(13, 0), 0);
    EXPECT_EQ(board->record_sector(), 2990u);
    EXPECT_EQ(board->get_sector(19, 0), 0);
    EXPECT_EQ(board->record_sector(), 2989u);
    EXPECT_EQ(driverSector(), sectorBytes(2989));
}

// File 256 block by block: a block of 600 bytes over two sectors read whole
// by the first and the next walk, and by number cut to 100 bytes.
TEST_F(DriverTest, DataBlockWalks) {
    const Bytes first = numbered(600, 1);
    const Bytes second = numbered(600, 2);
    journal.addDataBlock(first);
    journal.addDataBlock(second);
    startJournal();
    static uint8_t buffer[16384];
    uint16_t length = 0;
    EXPECT_EQ(board->get_first_block_data(buffer, length), 1);
    EXPECT_EQ(Bytes(buffer, buffer + length), first);
    length = 600;
    EXPECT_EQ(board->get_next_block_data(buffer, length), 2);
    EXPECT_EQ(Bytes(buffer, buffer + length), second);
    EXPECT_EQ(board->get_next_block_data(buffer, length), 0);

    length = 100;
    std::memset(buffer, 0xEE, 200);
    EXPECT_EQ(board->get_block_data(buffer, 2, length), 1);
    EXPECT_EQ(length, 600);
    EXPECT_EQ(Bytes(buffer, buffer + 100), Bytes(second.begin(), second.begin() + 100));
    EXPECT_EQ(buffer[100], 0xEE);
    length = 600;
    EXPECT_EQ(board->get_block_data(buffer, 1, length), 2);
    EXPECT_EQ(Bytes(buffer, buffer + 600), first);
    EXPECT_EQ(board->get_block_data(buffer, 3, length), 0);
}

// An index entry: length, check byte (the sum of the first bytes, at most
// 30), the sector and position of the length field, the block number.
// Blocks 201 on cycle through entries 200..454, so block 456 takes entry 200.
TEST_F(DriverTest, DataBlockIndex) {
    journal.addDataBlock(text("abc"));
    for (uint16_t n = 2; n <= 456; ++n) journal.addDataBlock({static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)});
    startJournal();
    EXPECT_EQ(Bytes(board->block_index_entry(0), board->block_index_entry(0) + 9),
              Bytes({3, 0, 0x26, 0x0A, 0x01, 2, 0, 1, 0}));
    struct Entry {
        uint16_t entry;
        uint16_t number;
    };
    for (const Entry e : {Entry{199, 200}, Entry{200, 456}, Entry{201, 202}, Entry{454, 455}}) {
        SCOPED_TRACE(e.entry);
        const uint8_t* at = board->block_index_entry(e.entry);
        EXPECT_EQ(at[7] | (at[8] << 8), e.number);
        EXPECT_EQ(at[0] | (at[1] << 8), 2);
        EXPECT_EQ(at[2], static_cast<uint8_t>((e.number & 0xFF) + (e.number >> 8)));
    }
    // Block 201 left the index: found by walking the file, by number and by content.
    uint8_t buffer[8];
    uint16_t length = 8;
    EXPECT_EQ(board->get_block_data(buffer, 201, length), 2);
    EXPECT_EQ(Bytes(buffer, buffer + 2), Bytes({201, 0}));
    for (uint16_t n : {1, 201, 456}) {
        SCOPED_TRACE(n);
        const Bytes content = n == 1 ? text("abc") : Bytes{static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)};
        uint16_t number = 0;
        uint16_t count = 0;
        EXPECT_EQ(board->search_block(content.data(), static_cast<uint16_t>(content.size()), number, count), 1);
        EXPECT_EQ(number, n);
    }
}

// Blocks added since the index was built are indexed after the next closing
// record once more than 100 came; until then they are found by walking the file.
TEST_F(DriverTest, IndexGrowsAfterMoreThanAHundredBlocks) {
    templates.addTo(journal);
    journal.addDataBlock(text("first"));
    startJournal();
    uint16_t number = 0;
    for (uint16_t n = 2; n <= 102; ++n) {
        const Bytes block{static_cast<uint8_t>(n), 0xB0};
        ASSERT_EQ(board->compress_data_block_H1(block.data(), 2, 0, number), 0);
        ASSERT_EQ(number, n);
    }
    EXPECT_EQ(board->blocks_added(), 101);
    EXPECT_EQ(board->block_index_entry(1)[0], 0xFF);
    expectDataBlock(102, {102, 0xB0});
    ASSERT_EQ(board->select_template_H1(StandardTemplates::CLOSING_ID, CLOSING), 0);
    ASSERT_EQ(board->compress_data_structure_H1(concat({padded("c", 10), {1, 2, 3, 4}}).data(), 1), 0);
    EXPECT_EQ(board->blocks_added(), 0);
    for (uint16_t n : {2, 57, 102}) {
        const uint8_t* at = board->block_index_entry(static_cast<uint16_t>(n - 1));
        EXPECT_EQ(Bytes(at, at + 3), Bytes({2, 0, static_cast<uint8_t>(n + 0xB0)})) << n;
        EXPECT_EQ(at[7] | (at[8] << 8), n);
    }
    const uint32_t reads = board->driver_sector_reads();
    expectDataBlock(102, {102, 0xB0});
    EXPECT_EQ(board->driver_sector_reads() - reads, 1u);
}

// Content lookups compare blocks longer than one piece of 126 bytes whole:
// two blocks that differ only in their last byte are told apart, through
// the index and through the file walk.
TEST_F(DriverTest, BlocksLongerThanOnePieceCompareWhole) {
    Bytes a = numbered(700, 3);
    Bytes b = a;
    b.back() ^= 1;
    journal.addDataBlock(a);
    journal.addDataBlock(b);
    startJournal();
    uint16_t number = 0;
    EXPECT_EQ(board->query_data_block_H1(b.data(), 700, &number), 1);
    EXPECT_EQ(number, 2);
    Bytes c = a;
    c[400] ^= 1;
    uint16_t count = 0;
    EXPECT_EQ(board->search_block(c.data(), 700, number, count), 1);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(count, 2);
    // Added as block 3 and found again, without a second copy.
    EXPECT_EQ(board->compress_data_block_H1(c.data(), 700, 0, number), 0);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(board->compress_data_block_H1(c.data(), 700, 0, number), 0);
    EXPECT_EQ(number, 3);
    expectDataBlock(3, c);
    expectDataBlock(2, b);
}

TEST_F(DriverTest, DataBlockArguments) {
    startJournal();
    const Bytes data(16384, 1);
    uint16_t number = 0;
    EXPECT_EQ(board->compress_data_block_H1(data.data(), 16384, 0, number), 1);
    EXPECT_EQ(board->compress_data_block_H1(data.data(), 0, 0, number), 1);
    EXPECT_EQ(board->compress_data_block_H1(data.data(), 10, 2, number), 1);
    EXPECT_EQ(board->query_data_block_H1(data.data(), 10, nullptr), 2);
    uint8_t buffer[4];
    uint16_t length = 0;
    EXPECT_EQ(board->decompress_data_block_H1(0, buffer, sizeof buffer, length), 2);
}

// The string "abc" goes to bucket 0x26 (file 38, sector 48) at position 2;
// the same string again is found there and not added twice. A text that
// follows a full last sector opens the sector at the chain front.
TEST_F(DriverTest, StringStore) {
    startJournal();
    const Bytes abc = text("abc");
    ASSERT_EQ(board->search_str_add_new(abc.data(), 3), 0);
    EXPECT_EQ(board->head_sector(), 48);
    EXPECT_EQ(board->string_position(), 2);
    const Sector bucket = sectorAt(48);
    EXPECT_EQ(Bytes(bucket.begin(), bucket.begin() + 6), Bytes({0x80, 4, 3, 'a', 'b', 'c'}));
    ASSERT_EQ(board->search_str_add_new(abc.data(), 3), 0);
    EXPECT_EQ(board->head_sector(), 48);
    EXPECT_EQ(board->string_position(), 2);
    EXPECT_EQ(sectorAt(48)[1], 4);
    EXPECT_EQ(board->compare_this_string(48, 2, abc.data(), 3), 1);
    EXPECT_EQ(board->compare_this_string(48, 2, text("abd").data(), 3), 0);

    // Two texts of bucket 0x26 fill sector 48 to its end (510 data bytes).
    Bytes fill1(253, 0);
    fill1[0] = 0x26;
    Bytes fill2(251, 0);
    fill2[0] = 0x25;
    fill2[1] = 1;
    ASSERT_EQ(cfimage::bucketOf(fill1), 0x26);
    ASSERT_EQ(cfimage::bucketOf(fill2), 0x26);
    ASSERT_EQ(board->search_str_add_new(fill1.data(), 253), 0);
    EXPECT_EQ(board->string_position(), 6);
    ASSERT_EQ(board->search_str_add_new(fill2.data(), 251), 0);
    EXPECT_EQ(board->string_position(), 260);
    EXPECT_EQ(sectorAt(48)[0] | sectorAt(48)[1], 0);   // full and last
    const uint32_t front = board->chain_front();
    Bytes next = text("abc");
    next.push_back(0);
    ASSERT_EQ(board->search_str_add_new(next.data(), 4), 0);
    EXPECT_EQ(board->head_sector(), front);
    EXPECT_EQ(board->string_position(), 2);
    EXPECT_EQ(sectorAt(48)[0] << 8 | sectorAt(48)[1], static_cast<int>(front));
    EXPECT_EQ(board->compare_this_string(static_cast<uint16_t>(front), 2, next.data(), 4), 1);
}

// The template load keeps the last eight templates of a cached type in
// slots (n - 1) mod 8 and counts every type's templates; a template file
// whose head is blank holds none.
TEST_F(DriverTest, TemplateLoad) {
    for (uint16_t id = 1; id <= 10; ++id) journal.addTemplate(OPENING, static_cast<uint16_t>(100 + id), {{6, 0, static_cast<uint8_t>(id)}});
    for (uint16_t id = 1; id <= 3; ++id) journal.addTemplate(4, static_cast<uint16_t>(400 + id), {{7, 0, 1}});
    startJournal();
    const board1::tTemplateCache& cache = board->template_cache(OPENING);
    const uint16_t slotOrdinals[8] = {9, 10, 3, 4, 5, 6, 7, 8};
    for (int slot = 0; slot < 8; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(cache.aOrdinal[slot], slotOrdinals[slot]);
        EXPECT_EQ(Bytes(cache.aSlot[slot], cache.aSlot[slot] + 6),
                  cfimage::templateBytes(static_cast<uint16_t>(100 + slotOrdinals[slot]), {{6, 0, static_cast<uint8_t>(slotOrdinals[slot])}}));
    }
    EXPECT_EQ(cache.uchRotating, 0);
    EXPECT_EQ(board->registered_count(OPENING), 10);
    EXPECT_EQ(board->registered_count(4), 3);
    EXPECT_EQ(board->registered_count(5), 0);
    uint8_t buffer[256];
    uint16_t length = 0;
    EXPECT_EQ(board->get_first_template(7, buffer, length), 0);
    EXPECT_EQ(board->get_template(4, 2, buffer), 2);
    EXPECT_EQ(Bytes(buffer, buffer + 6), cfimage::templateBytes(102, {{6, 0, 2}}));
    EXPECT_EQ(board->get_template(4, 11, buffer), 0);
}

// A template file whose chain links back on itself: the start-up's walks
// end within the image's sectors.
TEST_F(DriverTest, CyclicTemplateChainEnds) {
    for (uint16_t id = 1; id <= 200; ++id) journal.addTemplate(OPENING, id, {{6, 0, 3}, {5, 0, 4}});
    const uint32_t last = image.lastSectorOf(258);
    ASSERT_NE(last, 268u);
    image.sector(last)[0] = 0x01;   // the last sector names the head as its successor
    image.sector(last)[1] = 0x0C;
    startJournal();
    EXPECT_GE(board->registered_count(OPENING), 200);
    uint16_t count = 0;
    board->num_registered_templates_H1(OPENING, count);
    EXPECT_EQ(count, board->registered_count(OPENING));
}

// The retry table, row by row as the driver's write path states it.
TEST_F(DriverTest, RetryTable) {
    struct Row {
        uint8_t result;
        Step step;
    };
    const Row rows[] = {
        {0, Step::DONE},          {1, Step::FAILED_WITH_RESULT},  {4, Step::FAILED_WITH_RESULT},
        {5, Step::FAILED_WITH_RESULT}, {6, Step::FAILED_WITH_RESULT}, {10, Step::FAILED_WITH_RESULT},
        {32, Step::FAILED_WITH_RESULT}, {2, Step::JOURNAL_FULL},  {3, Step::JOURNAL_FULL},
        {7, Step::AGAIN},         {18, Step::AGAIN},              {17, Step::RESTART_AGAIN},
        {19, Step::RESTART_AGAIN}, {20, Step::FULL_CLEAR_LINK},   {8, Step::FAILED},
        {9, Step::FAILED},        {128, Step::FAILED},            {255, Step::FAILED},
    };
    for (const Row& row : rows) EXPECT_EQ(CZavroBiosHI::retry_step(row.result), row.step) << int(row.result);
}

// A length mismatch (7) is tried once more and then gives 0x81: the
// controller restarted after a receipt began, so its running length no
// longer matches the driver's.
TEST_F(DriverTest, LengthMismatchIsTriedAgainThenFails) {
    startJournal();
    const Bytes data = numbered(5, 1);
    ASSERT_EQ(board->sending_data_to_EJ(data.data(), 5, 0, 1), 0);
    board->cop8_main();
    const uint32_t front = board->transaction_front();
    EXPECT_EQ(board->sending_data_to_EJ(data.data(), 5, 0, 2), 0x81);
    EXPECT_EQ(board->journal_full(), 0);
    EXPECT_EQ(board->transaction_front(), front);
    EXPECT_EQ(board->receipt_running_length(), 10);
}

// A full card takes no write: the send reports the journal full.
TEST_F(DriverTest, FullCardReportsTheJournalFull) {
    image.setLinkEntries(cfimage::ImageBuilder::headEntries(), 32730, AREA_START);
    ASSERT_TRUE(image.save(IMAGE));
    board->NAND_SetMFDFile_H1(IMAGE);
    ASSERT_EQ(board->journal_erase_H1(), 0);
    uint16_t number = 0;
    EXPECT_EQ(board->compress_data_block_H1(text("abc").data(), 3, 0, number), 2);
    EXPECT_EQ(board->journal_full(), 1);
    EXPECT_EQ(board->compress_data_block_H1(text("abc").data(), 3, 0, number), 2);
}

// With no image the controller gives no reply: the start-up and every
// operation report the link error.
TEST_F(DriverTest, SilentControllerIsALinkError) {
    board->NAND_SetMFDFile_H1("missing.img");
    EXPECT_EQ(board->journal_erase_H1(), 1);
    board->reset_to_last_record_H1();
    EXPECT_EQ(nextRecordType(), 129);
    EXPECT_EQ(board->search_for_record_H1(keyOf(1).data()), 129);
    uint8_t buffer[8];
    uint16_t length = 0;
    EXPECT_EQ(board->decompress_data_block_H1(1, buffer, sizeof buffer, length), 129);
    EXPECT_EQ(board->journal_status_H1(0), 128);
    EXPECT_EQ(board->journal_status_H1(1), 1);
}

}  // namespace
}  // namespace board1test
