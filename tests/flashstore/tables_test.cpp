// The module's block tables: building them on a blank flash, finding them
// on a formatted one, adding bad and remapped blocks, chains of remaps, the
// walks over good blocks and the format header check.
#include "flash_fixture.h"
#include "flashstore/SectorSpare.h"

using namespace flashtest;
using namespace flashstore;

namespace {

// Builds the word list of a remap table: the pairs of `used` come first, then each spare from
// `top` downward as the pair (spare, 0xFFFF) until the list holds `count` entries. The used pairs
// count toward `count`, so ({{4095, 50}, {4094, 4095}}, 4093, 40) gives 2 used entries and 38 free
// spares, 4093 down to 4056.
std::vector<uint16_t> remapEntries(std::initializer_list<std::pair<uint16_t, uint16_t>> used, uint16_t top,
                                   uint16_t count, std::initializer_list<uint16_t> skipped = {}) {
    std::vector<uint16_t> words;
    for (const auto& pair : used) {
        words.push_back(pair.first);
        words.push_back(pair.second);
    }
    // A skipped number adds no entry, so the free spares reach one block lower per skip. With 4090
    // skipped, the list runs 4095..4091 and then 4089..4055.
    for (uint32_t spare = top; words.size() / 2 < count; --spare) {
        if (std::find(skipped.begin(), skipped.end(), spare) != skipped.end()) continue;
        words.push_back(static_cast<uint16_t>(spare));
        words.push_back(0xFFFF);
    }
    return words;
}

class TablesTest : public FlashStoreTest {
protected:
    // Multiplying in 64 bits keeps the file offset of sectors far into the image from wrapping at
    // 32 bits.
    std::string slotAt(uint32_t sector) { return fileBytes(image, static_cast<uint64_t>(sector) * SLOT, SLOT); }
    // A module with its chip identified and both tables found on the image,
    // opened read-only: blocks near the top of the chip are written into
    // memory instead of a file of half a gigabyte.
    CFlashModule& withTables(const Image& built) {
        // Writes the image, opens it read-only, then runs chip identification, the bad-block table
        // search and the remap table search in that order. EXPECT rather than ASSERT is used so
        // the module reference is still returned after a failed step.
        built.write(image);
        tested = storeIII(ImageMode::ReadOnly);
        CFlashModule& m = tested->module();
        EXPECT_EQ(m.NAND_Initialize(), MODULE_OK);
        EXPECT_EQ(m.BADB_Initialize(), MODULE_OK);
        EXPECT_EQ(m.RMAP_Initialize(), MODULE_OK);
        return m;
    }
    // Owns the store behind the reference withTables returns. A second call replaces it, which
    // destroys the earlier module.
    std::unique_ptr<CZavroBiosHIII> tested;
};

}  // namespace

TEST_F(TablesTest, InitOnAnEmptyFileBuildsBothTablesAndAsksForAFormat) {
    auto third = storeIII();
    const Answer init = send(*third, CMD_INIT);
    EXPECT_EQ(init.status, 0);
    EXPECT_EQ(init.reply, REPLY_FORMAT_NEEDED);
    EXPECT_EQ(third->module().uchModuleState(), REPLY_FORMAT_NEEDED);
    EXPECT_EQ(slotAt(1 * 256), tableSlot(256, {})) << "bad-block table, bytes used 0";
    // Each spare entry is a pair of 16-bit words, so the 40 spares of generation 3 occupy 160
    // bytes.
    EXPECT_EQ(slotAt(2 * 256), tableSlot(512, remapEntries({}, 4095, 40))) << "spares 4095 down to 4056";
    EXPECT_EQ(dwBytesUsed(reinterpret_cast<const uint8_t*>(slotAt(512).data())), 160u);
    // A file of 513 slots means sector 512 was the last one written.
    EXPECT_EQ(fileSize(image), 513u * SLOT) << "nothing written past the remap table";
    // Closes the generation-3 store before its image is removed, so the generation-2 store starts
    // from a missing file.
    third.reset();

    std::remove(image.c_str());
    auto second = storeII();
    EXPECT_EQ(send(*second, CMD_INIT).reply, REPLY_FORMAT_NEEDED);
    EXPECT_EQ(slotAt(256), tableSlot(256, {}));
    // 1024 blocks / 100 gives 10 spares, 1023 down to 1014.
    EXPECT_EQ(slotAt(512), tableSlot(512, remapEntries({}, 1023, 10))) << "N / 100 = 10 spares";
}

TEST_F(TablesTest, BadBlocksOfABlankFlashMoveAndFillTheTables) {
    const struct {
        std::vector<uint16_t> bad;
        uint32_t badbBlock, rmapBlock;
        std::vector<uint16_t> listed;
        // Spares that are themselves bad blocks; they are left out of the free spare list, as
        // remapEntries skips them.
        std::initializer_list<uint16_t> notSpares;
    } cases[] = {
        // The table moves to block 2; block 1 is counted but not listed.
        {{1}, 2, 3, {0xFFFF}, {}},
        {{100, 4090}, 1, 2, {100, 4090}, {4090}},
        {{1, 2, 300}, 3, 4, {300, 0xFFFF, 0xFFFF}, {}},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty image.
        zavrotest::writeFile(image, "");
        auto store = storeIII(ImageMode::ReadOnly);
        // A block is made bad by putting a bad-block slot at its first sector.
        for (uint16_t block : c.bad) placeSlot(*store, block * 256, badBlockSlot());
        EXPECT_EQ(send(*store, CMD_INIT).reply, REPLY_FORMAT_NEEDED);
        CFlashModule& m = store->module();
        EXPECT_EQ(slotOf(m, c.badbBlock * 256), tableSlot(c.badbBlock * 256, c.listed)) << c.bad.size();
        EXPECT_EQ(slotOf(m, c.rmapBlock * 256), tableSlot(c.rmapBlock * 256, remapEntries({}, 4095, 40, c.notSpares)));
        EXPECT_EQ(m.dwBadBlockTableSector(), c.badbBlock * 256);
        EXPECT_EQ(m.dwRemapTableSector(), c.rmapBlock * 256);
    }
}

TEST_F(TablesTest, AddingBadBlocksAppendsTableSectors) {
    Image built = formattedImageIII();
    built.put(256, tableSlot(256, {100, 500}));
    CFlashModule& m = withTables(built);
    EXPECT_EQ(m.BADB_Add(500), MODULE_OK);
    // Sector 257 staying erased shows that no new table sector was written for an already listed
    // block.
    EXPECT_EQ(m.SECT_ReadHdr(257), ERASED) << "a listed block changes nothing";
    EXPECT_EQ(m.SECT_ReadHdr(500 * 256), ERASED);
    // An unlisted block gets a new table sector at 257 with the list kept in ascending order, and
    // the block's first sector is marked bad.
    EXPECT_EQ(m.BADB_Add(300), MODULE_OK);
    EXPECT_EQ(slotOf(m, 257), tableSlot(257, {100, 300, 500}));
    EXPECT_EQ(slotOf(m, 256), tableSlot(256, {100, 500})) << "tables are never rewritten in place";
    EXPECT_EQ(m.dwBadBlockTableSector(), 257u);
    EXPECT_EQ(m.uchBadBlockTableSectors(), 2);
    EXPECT_EQ(m.SECT_ReadHdr(300 * 256), BAD_BLOCK);
    EXPECT_EQ(slotOf(m, 300 * 256)[512], '\xF0');
}

TEST_F(TablesTest, AFullTableAcceptsNoChange) {
    Image built = formattedImageIII();
    // 4096 / 100 + 1 = 41 table sectors, 256 to 296, which fill the table's whole room. The last
    // one, 296, is the current table.
    for (uint32_t k = 0; k < 41; ++k) built.put(256 + k, tableSlot(256 + k, {100}));  // N / 100 + 1 sectors
    CFlashModule& m = withTables(built);
    EXPECT_EQ(m.uchBadBlockTableSectors(), 41);
    EXPECT_EQ(m.dwBadBlockTableSector(), 296u);
    // With no room for a new table sector the add fails, and the block is left unmarked.
    EXPECT_EQ(m.BADB_Add(200), FAILED);
    EXPECT_EQ(m.SECT_ReadHdr(200 * 256), ERASED) << "not marked";
}

TEST_F(TablesTest, RemapChainsResolveToTheLastSpare) {
    CFlashModule& m = withTables(formattedImageIII());
    // Each add writes a new remap table sector: 513 after the first add, 514 after the second.
    // Entries are stored as (spare, replaced block).
    EXPECT_EQ(m.RMAP_Add(50), MODULE_OK);    // 50 -> 4095
    EXPECT_EQ(m.RMAP_Add(4095), MODULE_OK);  // 4095 -> 4094
    EXPECT_EQ(slotOf(m, 514), tableSlot(514, remapEntries({{4095, 50}, {4094, 4095}}, 4093, 40)));
    // Chains resolve in full: 50 goes to 4095, which goes to 4094, so 50, 4095 and 4094 all
    // resolve to 4094. Unmapped block 60 keeps its own number.
    for (uint16_t block : {uint16_t{50}, uint16_t{4095}, uint16_t{4094}, uint16_t{60}}) {
        uint16_t mapped = block;
        ASSERT_EQ(m.RMAP_CheckBlock(&mapped), MODULE_OK);
        EXPECT_EQ(mapped, block == 60 ? 60 : 4094) << block;
    }
    // The sector offset within the block, 17, is kept when the block is remapped.
    uint32_t sector = 50 * 256 + 17;
    ASSERT_EQ(m.RMAP_CheckSection(&sector), MODULE_OK);
    EXPECT_EQ(sector, 4094u * 256 + 17);
    EXPECT_EQ(m.SECT_ReadHdr(50 * 256), BAD_BLOCK);
    // A block that is already remapped adds no entry, so the table stays at sector 514 with 3
    // sectors.
    EXPECT_EQ(m.RMAP_Add(50), MODULE_OK) << "already remapped";
    EXPECT_EQ(m.dwRemapTableSector(), 514u);
    EXPECT_EQ(m.uchRemapTableSectors(), 3);
}

TEST_F(TablesTest, WithoutAFreeSpareTheBlockIsStillMarkedBad) {
    Image built = formattedImageIII();
    std::vector<uint16_t> full;
    for (uint16_t spare = 4095; spare >= 4056; --spare) {
        full.push_back(spare);
        // Spare 4095 replaces block 95, and so on down to spare 4056 replacing block 56. This uses
        // all 40 spares.
        full.push_back(static_cast<uint16_t>(spare - 4000));  // replacing blocks 95..56
    }
    built.put(512, tableSlot(512, full));
    built.write(image);
    auto started = storeIII();
    EXPECT_EQ(send(*started, CMD_INIT).reply, REPLY_INIT_FAILED) << "start-up needs a free spare";
    CFlashModule& m = started->module();
    uint16_t spare = 0;
    EXPECT_EQ(m.RMAP_Get(&spare), FAILED);
    // With no free spare the add still reports MODULE_OK. The table is rewritten unchanged at the
    // next sector, and block 30 is marked bad.
    EXPECT_EQ(m.RMAP_Add(30), MODULE_OK);
    EXPECT_EQ(slotAt(513), tableSlot(513, full)) << "written unchanged";
    EXPECT_EQ(m.SECT_ReadHdr(30 * 256), BAD_BLOCK);
}

TEST_F(TablesTest, FindRelativeCountsGoodBlocksOnly) {
    Image built = formattedImageIII();
    for (uint16_t block : {11, 19, 20}) built.markBad(block);
    CFlashModule& m = withTables(built);
    const struct {
        uint16_t from, skip;
        uint8_t up;
        uint16_t stop;
    } walks[] = {{10, 1, 1, 12}, {10, 0, 1, 10}, {21, 1, 0, 18}, {11, 0, 1, 12}};
    for (const auto& w : walks) {
        uint16_t block = w.from;
        EXPECT_EQ(m.BLK_FindRelative(&block, w.skip, w.up), ERASED);
        EXPECT_EQ(block, w.stop) << "from " << w.from;
    }
    uint16_t top = 4094;
    // From 4094, a skip of 2 upward would need a block past 4095.
    EXPECT_EQ(m.BLK_FindRelative(&top, 2, 1), FAILED) << "the walk never passes the last block";
    uint16_t bottom = 2;
    EXPECT_EQ(m.BLK_FindRelative(&bottom, 2, 0), FAILED) << "nor block 0";
}

// A first-sector header with the wrong version, block numbers past the chip, or index blocks in
// the wrong order makes init fail. Only the version case gets a reply of its own.
TEST_F(TablesTest, FormatHeaderCheck) {
    const struct {
        std::string header;
        uint8_t reply;
    } cases[] = {
        {formatHeaderSlot(FIRST192_III, FIRSTNDX, LASTNDX, "2.12"), REPLY_VERSION_MISMATCH},
        {formatHeaderSlot(FIRST192_III, FIRSTNDX, LASTNDX), 0},
        // Block numbers outside the chip or index blocks out of order: wrong shape.
        {formatHeaderSlot(5000, FIRSTNDX, LASTNDX), REPLY_INIT_FAILED},
        {formatHeaderSlot(FIRST192_III, 30, 3), REPLY_INIT_FAILED},
        {slot(Sector{std::string("2.13") + std::string(84, '\0'), 0xFF, 512, 0xFF, FORMAT_DESCRIPTOR}),
         REPLY_INIT_FAILED},
    };
    for (const auto& c : cases) {
        Image built = formattedImageIII();
        built.put(0, c.header);
        built.write(image);
        auto tried = storeIII(ImageMode::ReadOnly);
        EXPECT_EQ(send(*tried, CMD_INIT).reply, c.reply);
        // Only the version case also checks what CFGB_Verify reports.
        if (c.reply == REPLY_VERSION_MISMATCH) {
            EXPECT_EQ(tried->module().CFGB_Verify(), OTHER_FORMAT_VERSION);
        }
    }
}

TEST_F(TablesTest, InitOnAFormattedImageFindsTheTablesAndTheTempArea) {
    formattedImageIII().write(image);
    auto started = storeIII(ImageMode::ReadOnly);
    EXPECT_EQ(send(*started, CMD_INIT).reply, 0);
    EXPECT_EQ(started->module().uchModuleState(), 0);
    const CFlashModule& m = started->module();
    EXPECT_EQ(m.wFirst192(), FIRST192_III);
    EXPECT_EQ(m.wFirstNdx(), FIRSTNDX);
    EXPECT_EQ(m.wLastNdx(), LASTNDX);
    EXPECT_EQ(m.dwBadBlockTableSector(), 256u);
    EXPECT_EQ(m.dwRemapTableSector(), 512u);
    // List entry i holds block TEMP_TOP_III - i for stream i / 2. For example, entry 5 holds
    // TEMP_TOP_III - 5 for stream 2.
    for (uint8_t i = 0; i < 8; ++i) {
        EXPECT_EQ(m.blockListEntry(i).block, TEMP_TOP_III - i);
        EXPECT_EQ(m.blockListEntry(i).stream, i / 2) << "each stream takes two free blocks";
    }
    for (uint8_t s = 0; s < 4; ++s) {
        EXPECT_EQ(m.GetPrimaryBlock(s), TEMP_TOP_III - 2 * s) << "A primary, sequence 0";
        EXPECT_EQ(m.uchSequence(s), 0);
    }
    // Init again on the same image runs fully (the state byte is 0).
    EXPECT_EQ(send(*started, CMD_INIT).reply, 0);
}

TEST_F(TablesTest, GenerationTwoReportsAnUnreadableStream192OnStandardOutput) {
    // Stream 192's first block (below the spares 1023..1014 of generation 2,
    // 4055 on generation 3) starts with a header that cannot be read.
    const auto unreadableAt = [](uint32_t sector) {
        std::string bad = dataSlot(sector, "x", 3);
        // Flips one bit in byte 514 and another in byte 518 of an otherwise sound data slot.
        bad[514] ^= 0x01;
        bad[518] ^= 0x02;
        return bad;
    };
    Image second;
    second.put(0, formatHeaderSlot(1013, FIRSTNDX, LASTNDX));
    second.put(256, tableSlot(256, {}));
    second.put(512, tableSlot(512, remapEntries({}, 1023, 10)));
    second.write(image);
    auto two = storeII(ImageMode::ReadOnly);
    // The slot is placed after the store is opened, so it goes into memory and not into the
    // written file.
    placeSlot(*two, 1013 * 256, unreadableAt(1013 * 256));
    testing::internal::CaptureStdout();
    EXPECT_EQ(send(*two, CMD_INIT).reply, REPLY_INIT_FAILED);
    // Both generations fail init, but only generation 2 prints this message.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERR_F_ABORT \n");

    formattedImageIII().write(image);
    auto three = storeIII(ImageMode::ReadOnly);
    placeSlot(*three, FIRST192_III * 256, unreadableAt(FIRST192_III * 256));
    testing::internal::CaptureStdout();
    EXPECT_EQ(send(*three, CMD_INIT).reply, REPLY_INIT_FAILED);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(TablesTest, TheTempAreaLiesBelowTheEndOfStream192) {
    const struct {
        std::vector<uint16_t> partly, full;  // stream-192 blocks
        uint16_t tempTop;
    } cases[] = {
        {{}, {}, TEMP_TOP_III},
        {{4055}, {}, 4053},
        {{4054}, {4055}, 4052},
        {{}, {4055, 4054}, 4051},  // the end is the erased block below the last full one
    };
    // The top of the temp area is one block below the first stream-192 block that is not full. For
    // example, with 4055 full and 4054 partly written, the top is 4052.
    for (const auto& c : cases) {
        formattedImageIII().write(image);
        auto started = storeIII(ImageMode::ReadOnly);
        for (uint16_t block : c.partly) placeSlot(*started, block * 256, dataSlot(block * 256, "p", 3));
        // A full block gets both its first and its last sector (offset 255) written. A partly
        // written one gets only its first.
        for (uint16_t block : c.full) {
            placeSlot(*started, block * 256, dataSlot(block * 256, "f", 3));
            placeSlot(*started, block * 256 + 255, dataSlot(block * 256 + 255, "f", 3));
        }
        EXPECT_EQ(send(*started, CMD_INIT).reply, 0);
        EXPECT_EQ(started->module().blockListEntry(0).block, c.tempTop);
        EXPECT_EQ(started->module().blockListEntry(7).block, c.tempTop - 7);
    }
}
