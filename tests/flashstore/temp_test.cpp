// The module's temp streams through its commands: temp sectors written as
// the journal side sends them, the switch of primary and secondary, Flush,
// Compress, Migrate, reading temp sectors back, and what start-up rebuilds.
#include "flash_fixture.h"
#include "flashstore/SectorSpare.h"

using namespace flashtest;
using namespace flashstore;

namespace {

// Stream codes and the temp blocks the formatted image gives them: stream s
// takes the list entries 2s (A, primary) and 2s + 1, from block 4053 down.
constexpr uint8_t S0 = 0, S64 = 1, S128 = 2, S192 = 3;
constexpr uint16_t blockA(uint8_t s) { return static_cast<uint16_t>(TEMP_TOP_III - 2 * s); }
constexpr uint16_t blockB(uint8_t s) { return static_cast<uint16_t>(TEMP_TOP_III - 2 * s - 1); }
// Target sectors in stream 192's first block and in the upward streams' area.
constexpr uint32_t T192 = FIRST192_III * 256;
constexpr uint32_t T64 = 40 * 256;

using Slots = std::vector<std::pair<uint32_t, std::string>>;

class TempTest : public FlashStoreTest {
protected:
    // A started store on the formatted image, read-only, with `slots` put
    // into it first (into memory: the temp area lies half a gigabyte in).
    CZavroBiosHIII& started(const Slots& slots = {}, uint8_t expectedInit = 0) {
        formattedImageIII().write(image);
        store = storeIII(ImageMode::ReadOnly);
        for (const auto& [sector, bytes] : slots) placeSlot(*store, sector, bytes);
        EXPECT_EQ(send(*store, CMD_INIT).reply, expectedInit);
        return *store;
    }
    CFlashModule& m() { return store->module(); }
    Answer writeTemp(uint32_t target, uint32_t offset, const std::string& bytes, uint8_t stream, uint32_t toCome) {
        return send(*store, CMD_WRTMPSECT, tempSlot(target, offset, bytes, stream, toCome, 0xFF));
    }
    Answer command(uint8_t number, uint8_t stream) { return send(*store, number, std::string(1, static_cast<char>(stream))); }
    // A temp sector of a stream's primary as the journal side reads it back.
    std::string tempSector(uint8_t stream, uint8_t sector) {
        EXPECT_EQ(send(*store, CMD_SETRDTEMPSECT, bytesOf({stream, sector})).reply, 0);
        std::string out(SLOT, '\0');
        store->ejflash_readdatafast(reinterpret_cast<uint8_t*>(&out[0]), SLOT);
        send(*store, CMD_SETRDEND);
        return out;
    }
    std::unique_ptr<CZavroBiosHIII> store;
};

std::string filled(char c, size_t n = DATA) { return std::string(n, c); }
const uint8_t* bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

}  // namespace

TEST_F(TempTest, TheLastSectorOfAWriteThatCompletedATargetOpensANewPrimary) {
    started();
    EXPECT_EQ(writeTemp(T192, 0, filled('1'), S192, 2).reply, 0);
    EXPECT_TRUE(m().tempStream(S192).flags & TEMP_SECTOR_COMPLETED) << "set by the first sector";
    EXPECT_EQ(writeTemp(T192 + 1, 0, filled('2'), S192, 1).reply, 0);
    EXPECT_EQ(m().GetPrimaryBlock(S192), blockA(S192));
    EXPECT_EQ(writeTemp(T192 + 2, 0, filled('3'), S192, 0).reply, 0);

    EXPECT_EQ(m().GetPrimaryBlock(S192), blockB(S192)) << "switched before the last sector";
    EXPECT_EQ(m().primaryEntry(S192).used, 1);
    EXPECT_EQ(m().secondaryEntry(S192).used, 2);
    EXPECT_EQ(m().uchSequence(S192), 1);
    EXPECT_TRUE(m().tempStream(S192).flags & TEMP_SECONDARY_PENDING);
    EXPECT_EQ(slotOf(m(), blockA(S192) * 256)[517], 0) << "old sequence";
    EXPECT_EQ(slotOf(m(), blockA(S192) * 256 + 1)[517], 0);
    EXPECT_EQ(slotOf(m(), blockB(S192) * 256)[517], 1) << "new sequence";
    EXPECT_EQ(tempSector(S192, 0).substr(0, DATA), filled('3'));

    // Flush writes the secondary's targets into the data area as committed sectors.
    EXPECT_EQ(command(CMD_FLUSH, S192).reply, 0);
    for (uint32_t k = 0; k < 2; ++k) {
        const std::string sector = readSlot(*store, T192 + k);
        EXPECT_EQ(sector.substr(0, DATA), filled(static_cast<char>('1' + k)));
        EXPECT_EQ(dwDescriptor(bytes(sector)), 0xF8000u | DATA) << "committed, stream 192, nothing to come";
        EXPECT_EQ(sector[517], '\xFF');
    }
    EXPECT_EQ(m().SECT_ReadHdr(T192 + 2), ERASED) << "the open target stays in the temp block";
    EXPECT_EQ(m().SECT_ReadHdr(blockA(S192) * 256), ERASED) << "the secondary was erased";
    EXPECT_EQ(m().tempStream(S192).flags & (TEMP_SECTOR_COMPLETED | TEMP_SECONDARY_PENDING), 0);
}

TEST_F(TempTest, FlushAndCompressOfEmptyBlocks) {
    started();
    EXPECT_EQ(command(CMD_FLUSH, S0).reply, 0);
    EXPECT_EQ(m().SECT_ReadHdr(blockB(S0) * 256), ERASED);
    EXPECT_EQ(command(CMD_COMPRESS, S0).reply, 0);
    EXPECT_EQ(m().uchSequence(S0), 1) << "the sequence advances all the same";
    EXPECT_EQ(m().GetPrimaryBlock(S0), blockA(S0));
    EXPECT_EQ(command(CMD_FLUSH, 4).reply, REPLY_REFUSED);
    EXPECT_EQ(command(CMD_COMPRESS, 4).reply, REPLY_REFUSED);
}

TEST_F(TempTest, CompressPacksTheFragmentsOfTheOpenTarget) {
    started();
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(writeTemp(T64, 10 * k, filled(static_cast<char>('a' + k), 10), S64, 0).reply, 0);
    EXPECT_EQ(m().primaryEntry(S64).used, 3);
    EXPECT_EQ(command(CMD_COMPRESS, S64).reply, 0);
    EXPECT_EQ(m().GetPrimaryBlock(S64), blockB(S64));
    EXPECT_EQ(m().primaryEntry(S64).used, 1);
    const std::string packed = tempSector(S64, 0);
    EXPECT_EQ(packed.substr(0, 30), filled('a', 10) + filled('b', 10) + filled('c', 10));
    EXPECT_EQ(packed.substr(30, DATA - 30), filled('\xFF', DATA - 30));
    EXPECT_EQ(dwTag(bytes(packed)), T64 * 512);
    EXPECT_EQ(dwBytesUsed(bytes(packed)), 30u);
    EXPECT_EQ(packed[517], 1) << "the new sequence";
    EXPECT_EQ(m().SECT_ReadHdr(blockA(S64) * 256), ERASED);
    // More fragments follow the packed sector.
    EXPECT_EQ(writeTemp(T64, 30, filled('d', 5), S64, 0).reply, 0);
    EXPECT_EQ(m().primaryEntry(S64).used, 2);
}

TEST_F(TempTest, MigrateMovesTheHighestTempBlockBelowTheLowest) {
    started();
    EXPECT_EQ(writeTemp(T64, 0, filled('m', 20), S64, 0).reply, 0);
    EXPECT_EQ(writeTemp(T64, 20, filled('n', 20), S64, 0).reply, 0);
    const struct {
        uint16_t from, to;
        uint8_t reply;  // twice the mask of streams whose primary moved
    } moves[] = {
        {blockA(S0), TEMP_BOTTOM_III - 1, 2 * 0x1},
        {blockB(S0), TEMP_BOTTOM_III - 2, 0},
        {blockA(S64), TEMP_BOTTOM_III - 3, 2 * 0x2},
    };
    for (const auto& move : moves) {
        EXPECT_EQ(send(*store, CMD_MIGRATE, "").reply, move.reply) << move.from;
        EXPECT_EQ(m().TLST_GetBlockPtr(move.from), nullptr);
        ASSERT_NE(m().TLST_GetBlockPtr(move.to), nullptr) << move.to;
        EXPECT_EQ(m().SECT_ReadHdr(move.from * 256), ERASED);
    }
    EXPECT_EQ(m().GetPrimaryBlock(S64), TEMP_BOTTOM_III - 3);
    EXPECT_EQ(m().primaryEntry(S64).used, 1);
    EXPECT_EQ(tempSector(S64, 0).substr(0, 40), filled('m', 20) + filled('n', 20));
}

TEST_F(TempTest, StartUpCompressesAPrimaryOfSeveralSectors) {
    Slots slots;
    for (uint32_t k = 0; k < 5; ++k)
        slots.emplace_back(TEMP_TOP_III * 256 + k, tempSlot(T64, 8 * k, filled(static_cast<char>('p' + k), 8), S128, 0, 0));
    started(slots);
    // The written block is stream 128's A; the others were free and go in list order.
    EXPECT_EQ(m().blockListEntry(0).stream, S128);
    EXPECT_EQ(m().blockListEntry(0).block, TEMP_TOP_III);
    EXPECT_EQ(m().GetPrimaryBlock(S128), TEMP_TOP_III - 5);
    EXPECT_EQ(m().primaryEntry(S128).used, 1);
    std::string expected;
    for (uint32_t k = 0; k < 5; ++k) expected += filled(static_cast<char>('p' + k), 8);
    EXPECT_EQ(tempSector(S128, 0).substr(0, 40), expected);
    EXPECT_EQ(m().SECT_ReadHdr(TEMP_TOP_III * 256), ERASED);
}

TEST_F(TempTest, StartUpChoosesThePrimaryBySequence) {
    const struct {
        uint8_t sequenceA, sequenceB;  // 0xFF: an erased (free) block
        uint8_t init;
        bool primaryIsA;
        uint8_t sequence;
    } cases[] = {
        {0, 3, 0, true, 0},      // 0 follows 3
        {3, 0, 0, false, 0},
        {1, 2, 0, false, 2},
        {2, 0xFF, 0, true, 2},
        {0, 0, REPLY_INIT_FAILED, true, 0},  // equal sequences are inconsistent
        {0, 2, REPLY_INIT_FAILED, true, 0},
    };
    for (const auto& c : cases) {
        Slots slots = {{TEMP_TOP_III * 256, tempSlot(T64, 0, "A", S64, 0, c.sequenceA)}};
        if (c.sequenceB != 0xFF) slots.emplace_back((TEMP_TOP_III - 1) * 256, tempSlot(T64 + 1, 0, "B", S64, 0, c.sequenceB));
        started(slots, c.init);
        if (c.init != 0) continue;
        EXPECT_EQ(m().GetPrimaryBlock(S64), c.primaryIsA ? TEMP_TOP_III : TEMP_TOP_III - 1)
            << int(c.sequenceA) << " " << int(c.sequenceB);
        EXPECT_EQ(m().uchSequence(S64), c.sequence);
    }
}

TEST_F(TempTest, StartUpFinishesAnInterruptedFlush) {
    // Secondary (sequence 0) with two completed targets, primary (sequence 1)
    // with the open one; the first target was flushed before the power loss.
    started({{TEMP_TOP_III * 256, tempSlot(T192, 0, filled('x'), S192, 1, 0)},
             {TEMP_TOP_III * 256 + 1, tempSlot(T192 + 1, 0, filled('y'), S192, 0, 0)},
             {(TEMP_TOP_III - 1) * 256, tempSlot(T192 + 2, 0, filled('z', 12), S192, 0, 1)},
             {T192, dataSlot(T192, filled('x'), S192)}});
    EXPECT_EQ(m().GetPrimaryBlock(S192), TEMP_TOP_III - 1);
    EXPECT_EQ(readSlot(*store, T192 + 1).substr(0, DATA), filled('y')) << "the run after the flushed one";
    EXPECT_EQ(readSlot(*store, T192).substr(0, DATA), filled('x'));
    EXPECT_EQ(m().SECT_ReadHdr(TEMP_TOP_III * 256), ERASED);
}

TEST_F(TempTest, AFlushIntoTheTempAreaKeepsEveryUnflushedSector) {
    // A target that lies in a temp block cannot be written (68): nothing is
    // erased, and the next Flush resumes at that run.
    started();
    const uint32_t inTemp = TEMP_BOTTOM_III * 256 + 5;
    EXPECT_EQ(writeTemp(T64, 0, filled('k'), S64, 2).reply, 0);
    EXPECT_EQ(writeTemp(inTemp, 0, filled('l'), S64, 1).reply, 0);
    EXPECT_EQ(writeTemp(T64 + 2, 0, filled('o', 7), S64, 0).reply, 0);
    EXPECT_EQ(command(CMD_FLUSH, S64).reply, REPLY_NO_FREE_BLOCK);
    EXPECT_EQ(readSlot(*store, T64).substr(0, DATA), filled('k')) << "the run before it was flushed";
    EXPECT_EQ(m().secondaryEntry(S64).used, 2);
    EXPECT_EQ(slotOf(m(), blockA(S64) * 256 + 1).substr(0, DATA), filled('l')) << "kept";
    EXPECT_EQ(tempSector(S64, 0).substr(0, 7), filled('o', 7)) << "the open target kept";
    // Compress cannot pack while the secondary holds data: it flushes first and is refused the same way.
    EXPECT_EQ(command(CMD_COMPRESS, S64).reply, REPLY_NO_FREE_BLOCK);
    EXPECT_EQ(tempSector(S64, 0).substr(0, 7), filled('o', 7));
    EXPECT_EQ(slotOf(m(), blockA(S64) * 256 + 1).substr(0, DATA), filled('l'));
}

TEST_F(TempTest, AFullPrimaryRefusesTheNextSector) {
    started();
    for (uint32_t k = 0; k < 256; ++k) ASSERT_EQ(writeTemp(T64, 0, "f", S0, 0).reply, 0) << k;
    EXPECT_EQ(writeTemp(T64, 0, "f", S0, 0).reply, REPLY_WRTMPSECT_FAILED);
}
