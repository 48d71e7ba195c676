// The format header: what a blank flash is formatted with, the index-log
// size, the bad-block table found past bad blocks, and the stored headers
// that the start refuses.
#include "journal_fixture.h"
#include "flashstore/SectorSpare.h"

using namespace flashtest;
using namespace flashstore;

namespace {

// The header a format of the blank image lays out, with the creation time
// of the pinned clock (15/06/2024 10:30 UTC) and its module id, whose digits
// an independent script computed from the two hashes of those five bytes.
FormatHeader pinnedLayout(uint32_t blocks) {
    FormatHeader header = formatLayout(blocks, blocks / 100);
    header.created = {15, 5, 124, 10, 30};
    header.moduleId = "EJ-QT7M-CJUU_ZAV";
    return header;
}

}  // namespace

TEST_F(JournalTest, ABlankFlashIsFormattedForTheChipTheModuleRuns) {
    auto third = blank<CZavroBiosHIII>();
    const std::string header = slotOf(third->module(), 0);
    EXPECT_EQ(header.substr(0, 20), "2.13ZAVRO Holmen    ");
    EXPECT_EQ(header.substr(28, 16), "EJ-QT7M-CJUU_ZAV");
    EXPECT_EQ(static_cast<uint8_t>(header[518]), 'X');
    EXPECT_EQ(dwDescriptor(bytesOfString(header)), 0xC8058u);
    // Byte for byte: 4,096 erase blocks of 128 KB (the chip the generation-3
    // module runs), tables in blocks 1 and 2, index blocks 3..27 (25),
    // streams 0, 64, 128 in blocks 28, 29, 30, stream 192 from block 4055
    // (below the 40 spares), the codes in the spare.
    EXPECT_EQ(header, formatHeaderSlot(pinnedLayout(BLOCKS_III)));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(third->journal().formatHeader()), SLOT), header);

    auto second = blank<CZavroBiosHII>();
    EXPECT_EQ(slotOf(second->module(), 0), formatHeaderSlot(pinnedLayout(BLOCKS_II)))
        << "1,024 blocks, stream 192 from block 1013";
    EXPECT_EQ(second->journal().wHeaderField(FORMAT_NDXCOUNT), 25);
}

TEST(IndexLogSize, FollowsTheFlashSize) {
    const struct {
        uint32_t blocks;
        uint16_t shift, count;
    } cases[] = {
        {1024, 17, 25},   // 128 MiB: 25 per 1,024 blocks
        {4096, 17, 25},   // 512 MiB: 100 scaled down by 4
        {4096, 14, 104},  // 64 MiB of 16 KB blocks: 100 rounded up to a multiple of 8
        {2048, 17, 25},   // 256 MiB: 50 halved
        {8192, 14, 200},  // 128 MiB of 16 KB blocks: 200, not above 128 MiB
        {16384, 14, 200}, // 256 MiB: 400 halved
        {500, 14, 0},     // fewer than 1,024 blocks
    };
    for (const auto& c : cases)
        EXPECT_EQ(CJournalSide::wIndexBlockCount(c.blocks, c.shift), c.count) << c.blocks << " << " << c.shift;
}

TEST_F(JournalTest, TheBadBlockTableIsFoundPastBadBlocks) {
    Image built;
    built.markBad(1);
    built.markBad(2);
    auto store = on<CZavroBiosHIII>(built);
    ASSERT_EQ(start(*store), 0);
    CJournalSide& j = store->journal();
    EXPECT_EQ(j.dwHeaderField(FORMAT_BADBADDR), 3u * 131072);
    EXPECT_EQ(j.dwHeaderField(FORMAT_RMAPADDR), 4u * 131072);
    EXPECT_EQ(j.wHeaderField(FORMAT_FIRSTNDX), 5);
    EXPECT_EQ(j.wHeaderField(FORMAT_LASTNDX), 29);
    EXPECT_EQ(j.dwHeaderField(FORMAT_START0), 30u * 131072);
}

TEST_F(JournalTest, AStoredHeaderIsUsedOnlyWhenItDescribesAFlashThatCanBe) {
    using Change = void (*)(FormatHeader&);
    const struct {
        const char* what;
        Change change;
        uint8_t status;
    } cases[] = {
        {"as formatted", [](FormatHeader&) {}, 0},
        {"as the printer formats it: 1,024 blocks named", [](FormatHeader& h) { h.blocks = 1024; }, 0},
        {"201 index blocks", [](FormatHeader& h) { h.ndxcount = 201; h.lastndx = 203; }, 134},
        {"no index block", [](FormatHeader& h) { h.ndxcount = 0; }, 134},
        {"fewer index blocks laid out than counted", [](FormatHeader& h) { h.ndxcount = 26; }, 134},
        {"page size not a power of two", [](FormatHeader& h) { h.pagesize = 2000; }, 134},
        {"erase blocks of another size than the chip's", [](FormatHeader& h) { h.blocksize = 65536; }, 134},
        {"more blocks than the chip", [](FormatHeader& h) { h.blocks = 8192; }, 134},
        {"stream 64 before stream 0", [](FormatHeader& h) { std::swap(h.start0, h.start64); }, 134},
        {"remap table before the bad-block table", [](FormatHeader& h) { std::swap(h.badbaddr, h.rmapaddr); }, 134},
        {"a stream start inside an erase block", [](FormatHeader& h) { h.start128 += 512; }, 134},
        {"stream 192's address not its block", [](FormatHeader& h) { h.start192 -= 131072; }, 134},
        {"stream 128 inside the index log", [](FormatHeader& h) { h.start128 = 20 * 131072; }, 134},
    };
    for (const auto& c : cases) {
        Image built = formattedImageIII();
        FormatHeader header = formatLayout(BLOCKS_III, 40);
        c.change(header);
        built.put(0, formatHeaderSlot(header));
        auto store = on<CZavroBiosHIII>(built);
        EXPECT_EQ(start(*store), c.status) << c.what;
    }
}

TEST_F(JournalTest, ACorrectedFormatHeaderStopsTheStart) {
    for (bool third : {true, false}) {
        Image built = third ? formattedImageIII() : formattedImageII();
        std::string header = formatHeaderSlot(formatLayout(third ? BLOCKS_III : BLOCKS_II, third ? 40 : 10));
        header[60] ^= 0x01;  // one bit of a field, which the code corrects
        built.put(0, header);
        if (third) {
            auto store = on<CZavroBiosHIII>(built);
            EXPECT_EQ(start(*store), EJ_UNCORRECTABLE);
        } else {
            auto store = on<CZavroBiosHII>(built);
            EXPECT_EQ(start(*store), EJ_UNCORRECTABLE);
        }
    }
}

TEST_F(JournalTest, AnUnreadableBadBlockTableStopsTheStartOfGenerationThreeOnly) {
    for (bool third : {true, false}) {
        Image built = third ? formattedImageIII() : formattedImageII();
        std::string table = tableSlot(1 * SECTORS_PER_BLOCK, {});
        table[0] ^= 0x03;  // two bits of one byte: uncorrectable
        built.put(1 * SECTORS_PER_BLOCK, table);
        if (third) {
            auto store = on<CZavroBiosHIII>(built);
            EXPECT_EQ(start(*store), EJ_UNCORRECTABLE);
        } else {
            auto store = on<CZavroBiosHII>(built);
            EXPECT_EQ(start(*store), 0) << "generation 2 goes on with the remap table";
            EXPECT_EQ(recordsOf(readAll(store->journal(), FILE_RECORDS)).size(), 0u);
        }
    }
}
