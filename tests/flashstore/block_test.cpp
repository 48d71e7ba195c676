// The block layer over a formatted image: the next good block, remap
// chains, the table sectors it reads, the allocation fronts and the
// arithmetic of stream 192 over a bad block.
#include "journal_fixture.h"
#include "flashstore/SectorSpare.h"

using namespace flashtest;
using namespace flashstore;

namespace {

// Test addresses are written as block * S + offset, so 40 * S + 0x1234 is byte 0x1234 of block 40;
// the split test below shows S/2 = 0x10000 here.
constexpr uint32_t S = SECTORS_PER_BLOCK * DATA;  // bytes of an erase block in the journal's space

// Each started() call builds a new store and replaces the held one, so the journal side it returns
// belongs to the image just built.
class BlockTest : public JournalTest {
protected:
    // The generation-3 formatted image with this bad-block table and these
    // remap pairs {spare, replaced} (the rest of the 40 spares free), the
    // link and the block layer started on it.
    CJournalSide& started(const std::vector<uint16_t>& bad, const std::vector<std::pair<uint16_t, uint16_t>>& pairs = {},
                          Image built = formattedImageIII()) {
        // Sector 0 of block 1 holds the bad-block list. Every call rewrites it, so a table placed
        // there by the caller's image is replaced; later sectors are kept.
        built.put(1 * SECTORS_PER_BLOCK, tableSlot(1 * SECTORS_PER_BLOCK, bad));
        // The remap table is laid out as flat pairs: spare, then the block it replaces.
        std::vector<uint16_t> remap;
        for (const auto& pair : pairs) {
            remap.push_back(pair.first);
            remap.push_back(pair.second);
        }
        // The unused spares count down from 4095 - pairs.size() to 4056, each marked free with
        // 0xFFFF. With two pairs this adds 4093..4056, giving 40 spares in all. The used spares
        // are assumed to be the top ones.
        for (uint16_t spare = static_cast<uint16_t>(4095 - pairs.size()); spare >= 4056; --spare) {
            remap.push_back(spare);
            remap.push_back(0xFFFF);
        }
        built.put(2 * SECTORS_PER_BLOCK, tableSlot(2 * SECTORS_PER_BLOCK, remap));
        store = on<CZavroBiosHIII>(built);
        // The flash layer is started first, then the block layer, which reads the two tables
        // written above.
        EXPECT_EQ(store->journal().ejflash_init(0), 0);
        EXPECT_EQ(store->journal().ejblock_init(0), 0);
        return store->journal();
    }
    std::unique_ptr<CZavroBiosHIII> store;
};

// Returns count consecutive numbers from first; range(100, 256) is 100..355.
std::vector<uint16_t> range(uint16_t first, uint16_t count) {
    std::vector<uint16_t> out;
    for (uint16_t k = 0; k < count; ++k) out.push_back(static_cast<uint16_t>(first + k));
    return out;
}

}  // namespace

TEST_F(BlockTest, TheNextGoodBlockStepsOverTheListedOnes) {
    // Given unsorted; the layer keeps them sorted as 10, 11, 13, 4053, as the next checks show.
    CJournalSide& j = started({13, 4053, 10, 11});
    EXPECT_EQ(j.wBadBlockCount(), 4);
    EXPECT_EQ(j.wBadBlock(0), 10) << "sorted";
    EXPECT_EQ(j.wBadBlock(3), 4053);
    const struct {
        uint16_t block;
        scandir direction;
        uint16_t next;
    } cases[] = {
        {9, SCAN_UP, 12}, {12, SCAN_UP, 14}, {14, SCAN_DOWN, 12}, {12, SCAN_DOWN, 9},
        {4054, SCAN_DOWN, 4052}, {4052, SCAN_UP, 4054}, {20, SCAN_UP, 21},
    };
    // From 9 upward the run 10 and 11 is skipped to 12. From 4054 downward 4053 is skipped. Block
    // 20 has no listed neighbour, so it just steps by one.
    for (const auto& c : cases) EXPECT_EQ(j.getnextgood(c.block, nullptr, c.direction), c.next) << c.block;
    // At the start the index log's blocks are laid out again from the first
    // one, stepping over the listed blocks.
    EXPECT_EQ(j.wIndexBlock(6), 9);
    EXPECT_EQ(j.wIndexBlock(7), 12);
    EXPECT_EQ(j.wIndexBlock(8), 14);
    // A cursor carries the position in the list from one call to the next.
    uint16_t cursor = 0xFFFF;
    EXPECT_EQ(j.getnextgood(9, &cursor, SCAN_UP), 12);
    // After reaching 12 the cursor is 2, the sorted index of 13, the next listed block above.
    // After 14 it is 3, the index of 4053.
    EXPECT_EQ(cursor, 2);
    EXPECT_EQ(j.getnextgood(12, &cursor, SCAN_UP), 14);
    EXPECT_EQ(cursor, 3);
}

TEST_F(BlockTest, EmptyAndFullBadBlockLists) {
    CJournalSide& empty = started({});
    EXPECT_EQ(empty.wBadBlockCount(), 0);
    EXPECT_EQ(empty.getnextgood(5, nullptr, SCAN_UP), 6);
    EXPECT_EQ(empty.getnextgood(5, nullptr, SCAN_DOWN), 4);
    uint16_t cursor = 0xFFFF;
    // A cursor over an empty list gives the same plain neighbour.
    EXPECT_EQ(empty.getnextgood(5, &cursor, SCAN_DOWN), 4);

    CJournalSide& full = started(range(100, 256));
    EXPECT_EQ(full.wBadBlockCount(), 256);
    // The whole run 100..355 is skipped in one step each way; blocks outside it move by one.
    EXPECT_EQ(full.getnextgood(99, nullptr, SCAN_UP), 356);
    EXPECT_EQ(full.getnextgood(356, nullptr, SCAN_DOWN), 99);
    EXPECT_EQ(full.getnextgood(50, nullptr, SCAN_UP), 51);
    EXPECT_EQ(full.getnextgood(400, nullptr, SCAN_DOWN), 399);
}

TEST_F(BlockTest, ARemapChainLeadsToTheLastSpare) {
    Image built = formattedImageIII();
    built.put(4094 * SECTORS_PER_BLOCK + 2, dataSlot(40 * SECTORS_PER_BLOCK + 2, "moved twice", 1));
    // Chain: 4095 replaced 40, then 4094 replaced 4095, so block 40 resolves to 4094. wRemapLast
    // is the index of the second pair.
    CJournalSide& j = started({}, {{4095, 40}, {4094, 4095}}, built);
    EXPECT_EQ(j.wRemapLast(), 1);
    // The offset inside the block is kept across the remap; block 41 has no pair and maps to
    // itself.
    EXPECT_EQ(j.ejblock_remapped(40 * S + 0x1234), 4094 * S + 0x1234);
    EXPECT_EQ(j.ejblock_remapped(4095 * S), 4094 * S);
    EXPECT_EQ(j.ejblock_remapped(41 * S + 7), 41 * S + 7);
    std::string read(SLOT, '\0');
    EXPECT_EQ(j.ejflash_readsection(40 * S + 2 * DATA, bytesOfString(read)), 0);
    EXPECT_EQ(read.substr(0, 11), "moved twice") << "block 40 is read from its last spare";
}

TEST_F(BlockTest, TheLastTableSectorIsFoundAndFollowed) {
    Image built = formattedImageIII();
    const uint32_t table = 1 * SECTORS_PER_BLOCK;
    built.put(table + 1, tableSlot(table + 1, {500}));
    built.put(table + 2, tableSlot(table + 2, {600, 500}));
    CJournalSide& j = started({}, {}, built);
    // Sector 0 holds an empty list after started(), so the last written sector, 2, with {600,
    // 500}, is the one used.
    EXPECT_EQ(j.wTableBlocks(), 1);
    EXPECT_EQ(j.badBlockTableBlocks()[0], 1);
    EXPECT_EQ(j.remapTableBlocks()[0], 2);
    EXPECT_EQ(j.dwBadBlockPosition(), 1 * S + 2 * DATA);
    EXPECT_EQ(j.dwRemapPosition(), 2 * S);
    EXPECT_EQ(j.wBadBlockCount(), 2);
    EXPECT_EQ(j.wBadBlock(0), 500);
    // The module appends a sector; a reread follows the table to it.
    placeSlot(*store, table + 3, tableSlot(table + 3, {700, 600, 500}));
    EXPECT_EQ(j.ejblock_reread(), 0);
    EXPECT_EQ(j.dwBadBlockPosition(), 1 * S + 3 * DATA);
    EXPECT_EQ(j.wBadBlockCount(), 3);
    EXPECT_EQ(j.wBadBlock(2), 700);
    uint8_t buffer[SLOT];
    uint32_t position = 50 * S;
    const uint16_t elsewhere[1] = {1};
    // The read is refused because position 50 * S lies outside the only listed table block, 1.
    EXPECT_EQ(j.ejblock_readnextsect(elsewhere, 1, buffer, &position), JOURNAL_INTERNAL_ERROR);
    EXPECT_EQ(store->uchErrorDetail(), DETAIL_TABLE_POSITION);
}

TEST_F(BlockTest, TheLastWrittenSectorOfABlockIsFoundByHalving) {
    // The chosen counts cover the first, middle and last sectors, so each branch of the halving
    // search is reached.
    for (uint16_t last : {0, 1, 127, 128, 200, 254, 255}) {
        Image built = formattedImageIII();
        for (uint32_t k = 0; k <= last; ++k) built.put(60 * SECTORS_PER_BLOCK + k, dataSlot(60 * SECTORS_PER_BLOCK + k, "t", 1));
        CJournalSide& j = started({}, {}, built);
        uint8_t buffer[SLOT];
        uint32_t address = 0;
        const uint16_t blocks[2] = {60, 61};
        EXPECT_EQ(j.ejblock_readlastsect(blocks, 2, buffer, &address), 0) << last;
        EXPECT_EQ(address, 60 * S + last * DATA) << last;
    }
    CJournalSide& j = started({});
    uint8_t buffer[SLOT];
    uint32_t address = 0;
    const uint16_t unwritten[1] = {70};
    // A block with no written sector reports JOURNAL_UNFORMATTED and leaves the address at the
    // block's start.
    EXPECT_EQ(j.ejblock_readlastsect(unwritten, 1, buffer, &address), JOURNAL_UNFORMATTED);
    EXPECT_EQ(address, 70 * S);
}

TEST_F(BlockTest, AllocationStopsAtTheOtherFrontAndAtSixteenMegabytesAboveStream128) {
    CJournalSide& j = started({99});
    EXPECT_EQ(j.dwFront192(), 4055 * S);
    EXPECT_EQ(j.dwFrontUp(), START128_BLOCK * S);
    // An address inside a sector allocates the start of the next sector of the same block.
    EXPECT_EQ(j.ejblock_allocate(4055 * S + 7 * DATA + 9), 4055 * S + 8 * DATA) << "the next sector of the block";

    // Upward: the block at start128 + 16 MiB is not given.
    j.ejblock_initalloc(FILE_SHARED, (START128_BLOCK + 127) * S + 100);
    EXPECT_EQ(j.dwFrontUp(), (START128_BLOCK + 127) * S);
    // Block START128_BLOCK + 128 is 16 MiB above stream 128's start, so it is refused with 0. The
    // front still moves, as the next line checks.
    EXPECT_EQ(j.ejblock_allocate((START128_BLOCK + 127) * S + S - DATA), 0u);
    EXPECT_EQ(j.dwFrontUp(), (START128_BLOCK + 128) * S) << "the front keeps its new value";

    // Downward over the bad block 99 down to the upward front.
    j.ejblock_initalloc(FILE_RECORDS, 100 * S + 4000);
    j.ejblock_initalloc(FILE_SHARED, 90 * S);
    EXPECT_EQ(j.dwFrontUp(), (START128_BLOCK + 128) * S) << "an upward front only rises";
    CJournalSide& k = started({99});
    // Block 99 is bad, so stepping down from 100 lands on 98. The shared front at 97 marks the
    // limit below.
    k.ejblock_initalloc(FILE_RECORDS, 100 * S + 4000);
    k.ejblock_initalloc(FILE_SHARED, 97 * S);
    k.ejblock_watermark(FILE_RECORDS);
    EXPECT_EQ(k.ejblock_allocate(100 * S + S - DATA), 98 * S);
    // Backout returns the downward front to the value saved by the watermark.
    k.ejblock_backout(FILE_RECORDS);
    EXPECT_EQ(k.dwFront192(), 100 * S) << "given back";
    EXPECT_EQ(k.ejblock_allocate(100 * S + S - DATA), 98 * S);
    EXPECT_EQ(k.ejblock_allocate(98 * S + S - DATA), 0u) << "block 97 is the upward front's";
    EXPECT_EQ(k.dwFront192(), 97 * S);
    // Upward into the downward front.
    k.ejblock_initalloc(FILE_RECORDS, 98 * S);
    EXPECT_EQ(k.ejblock_allocate(97 * S + S - DATA), 0u);
}

TEST_F(BlockTest, StreamArithmeticStepsOverABadBlock) {
    // Stream 192 runs from block 4055 down; block 4053 is bad.
    CJournalSide& j = started({4053});
    const uint32_t a = 4054 * S + 0x1000, b = 4052 * S + 0x3000;
    // From a, the rest of 4054 is S - 0x1000 bytes. Bad block 4053 is skipped, and 0x3000 bytes of
    // 4052 follow, giving S + 0x2000 instead of 2S + 0x2000.
    EXPECT_EQ(j.ejblock_transdiff(a, b), static_cast<int32_t>(S + 0x2000)) << "one erase block less than plain";
    EXPECT_EQ(j.ejblock_transdiff(4055 * S + 10, 4054 * S + 20), static_cast<int32_t>(S + 10)) << "adjacent blocks";
    EXPECT_EQ(j.ejblock_transdiff(4054 * S + 300, 4054 * S + 100), -200) << "a later than b";
    // 200 bytes back: 100 bytes in 4052, then past bad 4053 to 100 bytes before the end of 4054.
    EXPECT_EQ(j.ejblock_transback(4052 * S + 100, 200), 4054 * S + S - 100) << "100 bytes in 4052, 100 at the end of 4054";
    EXPECT_EQ(j.ejblock_transback(4054 * S + 500, 200), 4054 * S + 300);
    EXPECT_EQ(j.ejblock_transback(4055 * S + 100, 200), 0xFFFFFFFFu) << "before the start of the stream";
    EXPECT_EQ(j.ejblock_transback(4055 * S + 100, 100), 4055 * S);
    uint32_t half = 0;
    // Half of S + 0x2000 is 0x11000; 0x1000 + 0x11000 from the start of 4054 gives offset 0x12000.
    EXPECT_EQ(j.ejblock_transsplit(a, b, &half), 4054 * S + 0x12000) << "halfway over the stream's bytes";
    EXPECT_EQ(half, 0x11000u);
    EXPECT_EQ(j.ejblock_transsplit(4055 * S + 0x100, 4054 * S + 0x300, &half), 4055 * S + 0x10200);
    EXPECT_EQ(half, 0x10100u);
}
