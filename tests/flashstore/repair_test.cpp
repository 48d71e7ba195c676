// What the module does when the chip fails a program or an erase (through
// the fault seam), and when the image file fails on the host.
#include <csignal>
#include <sys/resource.h>

#include "flash_fixture.h"
#include "flashstore/SectorSpare.h"

using namespace flashtest;
using namespace flashstore;

namespace {

// Drives a formatted generation-3 image through module commands while the fault seam makes the
// next program or erase fail, then checks the reply, the bad-block table, block remapping and that
// committed data survives. Each test calls started(), or opens the store and sends Init itself,
// before m() is used, and writes a fresh image so no test inherits another's blocks. Replacement
// blocks are taken downward from BELOW_TEMP: when one fails, the next try goes to the block below
// it. The host-failure test limits the process's file size instead of using the seam. The start-up
// test places slots that an interrupted repair or migrate would leave.
constexpr uint32_t T192 = FIRST192_III * 256;
constexpr uint32_t T64 = 40 * 256;
// Tests expect this block to be handed out first and BELOW_TEMP - 1 next, once this one is listed
// bad.
constexpr uint16_t BELOW_TEMP = TEMP_BOTTOM_III - 1;  // the first new block below the temp area

class RepairTest : public FlashStoreTest {
protected:
    // Init must answer 0 here, so any later failure comes from the fault seam and not from the
    // start.
    void started() {
        formattedImageIII().write(image);
        store = storeIII(ImageMode::ReadOnly);
        ASSERT_EQ(send(*store, CMD_INIT).reply, 0);
    }
    // Dereferences store, which stays null until started() or a test assigns it.
    CFlashModule& m() { return store->module(); }
    // The toCome argument counts the sectors still to follow in the same write, so a three-sector
    // write passes 2, 1, 0; the last argument is always 0xFF.
    Answer writeTemp(uint32_t target, uint32_t offset, const std::string& bytes, uint8_t stream, uint32_t toCome) {
        return send(*store, CMD_WRTMPSECT, tempSlot(target, offset, bytes, stream, toCome, 0xFF));
    }
    Answer command(uint8_t number, const std::string& request) { return send(*store, number, request); }
    // The blocks listed in the current bad-block table.
    std::vector<uint16_t> badBlockTable() {
        // The table is a sector of little-endian 16-bit block numbers. dwBytesUsed bounds the
        // walk, and i + 1 < bytes drops an odd trailing byte: 4 bytes 14 00 FF 0F give blocks 20
        // and 4095.
        const std::string table = slotOf(m(), m().dwBadBlockTableSector());
        std::vector<uint16_t> blocks;
        const uint32_t bytes = dwBytesUsed(reinterpret_cast<const uint8_t*>(table.data()));
        for (uint32_t i = 0; i + 1 < bytes; i += 2)
            blocks.push_back(static_cast<uint16_t>(static_cast<uint8_t>(table[i]) | static_cast<uint8_t>(table[i + 1]) << 8));
        return blocks;
    }
    // RMAP_CheckBlock rewrites block in place; after a remap the tests expect it to come back as a
    // spare such as 4095.
    uint16_t mapped(uint16_t block) {
        EXPECT_EQ(m().RMAP_CheckBlock(&block), MODULE_OK);
        return block;
    }
    std::unique_ptr<CZavroBiosHIII> store;
};

// Defaults to DATA bytes, one sector's whole data area.
std::string filled(char c, size_t n = DATA) { return std::string(n, c); }

}  // namespace

TEST_F(RepairTest, AFailedTempWriteRetiresThePrimaryAndAsksForTheSectorAgain) {
    started();
    const uint16_t failing = m().GetPrimaryBlock(1);
    ASSERT_EQ(writeTemp(T64, 0, "ab", 1, 0).reply, 0);
    ASSERT_EQ(writeTemp(T64, 2, "cd", 1, 0).reply, 0);
    // Only the next program fails; the retry at the end of the test runs normally.
    m().vFailNextWrites(1);
    EXPECT_EQ(writeTemp(T64, 4, "ef", 1, 0).reply, REPLY_SEND_AGAIN);
    // The retired primary is the only entry: its header reads BAD_BLOCK, its list entry is gone,
    // and the entry now points at BELOW_TEMP.
    EXPECT_EQ(badBlockTable(), std::vector<uint16_t>{failing});
    EXPECT_EQ(m().SECT_ReadHdr(failing * 256), BAD_BLOCK);
    EXPECT_EQ(m().TLST_GetBlockPtr(failing), nullptr);
    EXPECT_NE(m().TLST_GetBlockPtr(BELOW_TEMP), nullptr) << "its entry took a new block";
    EXPECT_EQ(writeTemp(T64, 4, "ef", 1, 0).reply, 0);
    // After the retry the entry has two sectors used, and compressing it yields all three writes
    // in order.
    EXPECT_EQ(m().primaryEntry(1).used, 2);
    ASSERT_EQ(m().CompressPrimaryBlock(1), MODULE_OK);
    EXPECT_EQ(slotOf(m(), m().GetPrimaryBlock(1) * 256).substr(0, 6), "abcdef") << "nothing lost";
}

TEST_F(RepairTest, AFailedFirstWriteIntoANewPrimaryIsSentAgain) {
    // The last sector of a write opens the new primary and fails there; the
    // old primary still waits for its Flush.
    started();
    ASSERT_EQ(writeTemp(T192, 0, filled('t'), 3, 1).reply, 0);
    const uint16_t opened = m().GetSecondaryBlock(3);
    m().vFailNextWrites(1);
    EXPECT_EQ(writeTemp(T192 + 1, 0, filled('u', 20), 3, 0).reply, REPLY_SEND_AGAIN);
    EXPECT_EQ(badBlockTable(), std::vector<uint16_t>{opened});
    EXPECT_EQ(writeTemp(T192 + 1, 0, filled('u', 20), 3, 0).reply, 0);
    // The block that replaced the failed new primary is the one stream 3 now writes into.
    EXPECT_EQ(m().GetPrimaryBlock(3), BELOW_TEMP);
    EXPECT_EQ(command(CMD_FLUSH, bytesOf({3})).reply, 0);
    // The data of the first sector was still waiting for its Flush and remains readable after the
    // failure.
    EXPECT_EQ(readSlot(*store, T192).substr(0, DATA), filled('t'));
    EXPECT_EQ(slotOf(m(), BELOW_TEMP * 256).substr(0, 20), filled('u', 20));
}

TEST_F(RepairTest, AFailedDataWriteMovesTheBlockIntoASpare) {
    started();
    ASSERT_EQ(writeTemp(T192, 0, filled('1'), 3, 2).reply, 0);
    ASSERT_EQ(writeTemp(T192 + 1, 0, filled('2'), 3, 1).reply, 0);
    ASSERT_EQ(writeTemp(T192 + 2, 0, filled('3', 9), 3, 0).reply, 0);
    m().vFailNextWrites(1);
    // The Flush copies the block into a spare, and the original's header then reads BAD_BLOCK.
    // Only the two full sectors are compared, and the stream's secondary entry ends with nothing
    // used.
    EXPECT_EQ(command(CMD_FLUSH, bytesOf({3})).reply, REPLY_BLOCK_REPLACED);
    EXPECT_EQ(mapped(FIRST192_III), 4095) << "the first free spare";
    EXPECT_EQ(m().SECT_ReadHdr(T192), BAD_BLOCK);
    EXPECT_EQ(readSlot(*store, 4095 * 256).substr(0, DATA), filled('1'));
    EXPECT_EQ(readSlot(*store, 4095 * 256 + 1).substr(0, DATA), filled('2'));
    EXPECT_EQ(m().secondaryEntry(3).used, 0);
}

TEST_F(RepairTest, AFailedEraseRetiresTheTempBlockAndReplacesIt) {
    started();
    const uint16_t secondary = m().GetSecondaryBlock(0);
    // The erase in stream 0's Flush fails, so the secondary block is retired and BELOW_TEMP
    // becomes its replacement.
    m().vFailNextErases(1);
    EXPECT_EQ(command(CMD_FLUSH, bytesOf({0})).reply, REPLY_BLOCK_REPLACED);
    EXPECT_EQ(badBlockTable(), std::vector<uint16_t>{secondary});
    EXPECT_EQ(m().GetSecondaryBlock(0), BELOW_TEMP);
}

TEST_F(RepairTest, RepairTriesTheNextBlockWhenItsCopyFails) {
    started();
    const uint16_t block = 20;
    // CHKNDX with the block twice, then WRNDX, puts 60 committed bytes into index block 20 for
    // Repair to copy.
    ASSERT_EQ(command(CMD_CHKNDX, words({block, block})).reply, 0);
    ASSERT_EQ(command(CMD_WRNDX, dataSlot(block * 256, filled('n', 60), 0)).reply, 0);
    const std::string before = readSlot(*store, block * 256);
    m().vFailNextWrites(1);
    // The block number travels in a single byte, which holds only because 20 is below 256.
    EXPECT_EQ(command(CMD_REPAIR, std::string{0, static_cast<char>(block), 0}).reply, REPLY_BLOCK_REPLACED);
    EXPECT_EQ(badBlockTable(), std::vector<uint16_t>{BELOW_TEMP}) << "the failed copy block";
    EXPECT_EQ(readSlot(*store, block * 256), before);
    // The first copy block failed and is listed bad; the copy into the next one down succeeded,
    // was copied back unchanged, and that block was erased.
    EXPECT_EQ(m().SECT_ReadHdr((BELOW_TEMP - 1) * 256), ERASED) << "the copy that worked was erased";
}

TEST_F(RepairTest, RepairWithNoFreeBlockBelowTheTempAreaAnswers0AndTouchesNothing) {
    // Committed data right below the temp area: Repair finds no block for
    // its copy (68), which it answers with 0, not with 75.
    const std::string below = dataSlot(BELOW_TEMP * 256, filled('d'), 3);
    formattedImageIII().write(image);
    store = storeIII(ImageMode::ReadOnly);
    // The slot is placed before Init so the start sees the block below the temp area as committed.
    placeSlot(*store, BELOW_TEMP * 256, below);
    ASSERT_EQ(send(*store, CMD_INIT).reply, 0);
    const uint16_t block = 20;
    ASSERT_EQ(command(CMD_CHKNDX, words({block, block})).reply, 0);
    ASSERT_EQ(command(CMD_WRNDX, dataSlot(block * 256, filled('n', 60), 0)).reply, 0);
    const std::string before = readSlot(*store, block * 256);
    // Reply 0 and module state 0, with block 20, the placed sector and the bad-block table all
    // unchanged.
    EXPECT_EQ(command(CMD_REPAIR, std::string{0, static_cast<char>(block), 0}).reply, 0);
    EXPECT_EQ(m().uchModuleState(), 0);
    EXPECT_EQ(readSlot(*store, block * 256), before);
    EXPECT_EQ(slotOf(m(), BELOW_TEMP * 256), below);
    EXPECT_TRUE(badBlockTable().empty());
}

TEST_F(RepairTest, AFailedIndexEraseRemapsTheBlock) {
    started();
    const uint16_t block = 12;
    ASSERT_EQ(command(CMD_CHKNDX, words({block, block})).reply, 0);
    m().vFailNextErases(1);
    // The failed erase remaps block 12 to spare 4095, so CHKNDX then passes only when its second
    // word names 4095.
    EXPECT_EQ(command(CMD_CLRNDX, words({block})).reply, REPLY_BLOCK_REPLACED);
    EXPECT_EQ(mapped(block), 4095);
    EXPECT_EQ(m().SECT_ReadHdr(block * 256), BAD_BLOCK);
    EXPECT_EQ(command(CMD_CHKNDX, words({block, block})).reply, REPLY_CHKNDX_FAILED) << "now mapped elsewhere";
    EXPECT_EQ(command(CMD_CHKNDX, words({block, 4095})).reply, 0);
}

TEST_F(RepairTest, AFailedMigrateCopyTakesTheNextBlock) {
    started();
    ASSERT_EQ(writeTemp(T64, 0, "mig", 0, 0).reply, 0);
    m().vFailNextWrites(1);
    // The copy into BELOW_TEMP fails; that block is listed bad, and the next one down becomes
    // stream 0's primary holding the migrated bytes.
    EXPECT_EQ(send(*store, CMD_MIGRATE, "").reply, 2 * 0x1);
    EXPECT_EQ(badBlockTable(), std::vector<uint16_t>{BELOW_TEMP});
    EXPECT_EQ(m().GetPrimaryBlock(0), BELOW_TEMP - 1);
    EXPECT_EQ(slotOf(m(), (BELOW_TEMP - 1) * 256).substr(0, 3), "mig");
}

TEST_F(RepairTest, AHostWriteFailureIsAStoreFailureNotABadBlock) {
    // The file may not grow past 100,000 bytes: the bad-block table (block 1,
    // 135,168 bytes in) cannot be written.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    store = storeIII();
    const Answer init = send(*store, CMD_INIT);
    // The limit is restored right after the start, so later writes in this process are not cut
    // short.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(init.status, JOURNAL_INTERNAL_ERROR);
    EXPECT_EQ(store->uchErrorDetail(), DETAIL_HOST_IO);
    EXPECT_EQ(init.reply, REPLY_INIT_FAILED);
    EXPECT_EQ(m().uchModuleState(), REPLY_INIT_FAILED);
    const std::string file = zavrotest::readFile(image);
    EXPECT_LE(file.size(), 100000u);
    // An all-0xFF file shows that no bad-block mark reached the image.
    EXPECT_EQ(file.find_first_not_of('\xFF'), std::string::npos) << "no block was marked bad";
    // With room again, the same image starts.
    EXPECT_EQ(store->NAND_CloseMFDFile(), 0);
    store->NAND_SetMFDFile(image.c_str());
    EXPECT_EQ(send(*store, CMD_INIT).reply, REPLY_FORMAT_NEEDED);
}

TEST_F(RepairTest, StartUpFinishesOrUndoesWhatAPowerLossCutShort) {
    // The first block below the temp area holds what an interrupted repair
    // or migrate left there.
    const uint16_t repaired = 20;
    // A committed 60-byte index sector of c tagged with sector * DATA; inRepair clears
    // NOT_IN_REPAIR, which marks it as a repair copy.
    const auto indexSector = [](uint32_t sector, char c, bool inRepair) {
        const uint32_t descriptor = (TEMP_DESCRIPTOR | COMMITTED | 60) & ~(inRepair ? NOT_IN_REPAIR : 0u);
        return slot(Sector{filled(c, 60), 0xFF, sector * DATA, 0xFF, descriptor});
    };
    Sector closing;  // erased-looking, but with the not-under-repair bit 0
    closing.descriptor = 0xFFFFF & ~NOT_IN_REPAIR;
    // A temp sector holding "run", placed both in the top temp block and at BELOW_TEMP for the
    // migrate case.
    const std::string packed = tempSlot(T64, 0, "run", 0, 0, 0);
    const struct {
        const char* what;
        std::vector<std::pair<uint32_t, std::string>> slots;
        char blockHolds;  // what block 20's sectors read afterwards
    } cases[] = {
        {"a closed repair copy is copied back",
         {{repaired * 256, indexSector(repaired * 256, 'o', false)},
          {repaired * 256 + 1, indexSector(repaired * 256 + 1, 'o', false)},
          {BELOW_TEMP * 256, indexSector(repaired * 256, 'c', true)},
          {BELOW_TEMP * 256 + 1, indexSector(repaired * 256 + 1, 'c', true)},
          {BELOW_TEMP * 256 + 255, slot(closing)}},
         'c'},
        {"a copy cut short is erased",
         {{repaired * 256, indexSector(repaired * 256, 'o', false)},
          {repaired * 256 + 1, indexSector(repaired * 256 + 1, 'o', false)},
          {BELOW_TEMP * 256, indexSector(repaired * 256, 'c', true)}},
         'o'},
        {"a migrate copy replaces the highest temp block",
         {{TEMP_TOP_III * 256, packed}, {BELOW_TEMP * 256, packed}},
         '\xFF'},
    };
    // With the closing sector at 255, Init copies the repair copy back onto block 20. Without it,
    // Init erases the copy and block 20 keeps 'o'. A copy of the top temp block is adopted as
    // stream 0's primary.
    for (const auto& c : cases) {
        formattedImageIII().write(image);
        store = storeIII(ImageMode::ReadOnly);
        for (const auto& [sector, bytes] : c.slots) placeSlot(*store, sector, bytes);
        ASSERT_EQ(send(*store, CMD_INIT).reply, 0) << c.what;
        // blockHolds '\xFF' marks the migrate case; the other two cases check the copy block's
        // first and last sectors erased.
        if (c.blockHolds != '\xFF') {
            EXPECT_EQ(m().SECT_ReadHdr(BELOW_TEMP * 256), ERASED) << c.what;
            EXPECT_EQ(m().SECT_ReadHdr(BELOW_TEMP * 256 + 255), ERASED) << c.what;
            // Only the two sectors that were placed are compared, each against its expected index
            // sector.
            for (uint32_t k = 0; k < 2; ++k)
                EXPECT_EQ(slotOf(m(), repaired * 256 + k), indexSector(repaired * 256 + k, c.blockHolds, false)) << c.what;
        } else {
            EXPECT_EQ(m().GetPrimaryBlock(0), BELOW_TEMP) << "the copy is adopted";
            EXPECT_EQ(m().primaryEntry(0).used, 1);
            EXPECT_EQ(slotOf(m(), BELOW_TEMP * 256), packed);
            EXPECT_EQ(m().SECT_ReadHdr(TEMP_TOP_III * 256), ERASED);
        }
    }
}
