// The journal side's flash link: the module start and its replies, the chip
// identification, whole-sector fetches, corrected sectors and the repair
// request, index announcements, a temp write sent again, runs of sectors and
// a refused format.
#include "journal_fixture.h"
#include "flashstore/SectorSpare.h"

using namespace flashtest;
using namespace flashstore;

namespace {

constexpr uint32_t BLOCK40 = 40 * SECTORS_PER_BLOCK;  // a data-area block above the index log
constexpr uint32_t ERASE_BLOCK = SECTORS_PER_BLOCK * DATA;  // bytes of an erase block in the journal's space

// A data sector whose first data byte has one bit flipped after coding.
std::string correctedSlot(uint32_t sector) {
    std::string s = dataSlot(sector, std::string(300, 'r'), 1);
    s[0] ^= 0x10;
    return s;
}

class LinkTest : public JournalTest {
protected:
    // A store on the built image with the module started by the link.
    template <class Store>
    std::unique_ptr<Store> linked(const Image& built, uint8_t expected = 0) {
        auto store = on<Store>(built);
        EXPECT_EQ(store->journal().ejflash_init(0), expected);
        return store;
    }
    // The link and the block layer started on the built image.
    template <class Store>
    std::unique_ptr<Store> started(const Image& built) {
        auto store = linked<Store>(built);
        EXPECT_EQ(store->journal().ejblock_init(0), 0);
        return store;
    }
    // Leaves the module's state byte at 67 (a refused command), so that the
    // next Init is refused and the link does not start ready.
    template <class Store>
    void refuseOnce(Store& store) {
        send(store, CMD_SETRDSECT, sector24(BLOCKS_III * SECTORS_PER_BLOCK));
    }
    // Starts the link again after a refused command: Init refused, the link
    // not ready, the format header read.
    template <class Store>
    void startNotReady(Store& store) {
        refuseOnce(store);
        EXPECT_EQ(store.journal().ejblock_init(store.journal().ejflash_init(0)), JOURNAL_NOT_READY);
        EXPECT_EQ(store.journal().uchLinkState(), 2);
    }
};

}  // namespace

TEST(LinkInit, EachReplyGivesItsStatusAndLinkState) {
    const struct {
        uint8_t reply, status, linkstate;
    } cases[] = {
        {'G', 129, 1}, {'E', 136, 2}, {'Q', 137, 2}, {'K', 243, 3}, {0, 0, 4}, {0xFE, 132, 2}, {67, 132, 2}, {129, 132, 2},
    };
    for (const auto& c : cases) {
        uint8_t linkstate = 0;
        EXPECT_EQ(CJournalSide::uchInitOutcome(c.reply, &linkstate), c.status) << int(c.reply);
        EXPECT_EQ(linkstate, c.linkstate) << int(c.reply);
    }
}

TEST_F(LinkTest, InitOverModulesInEachCondition) {
    Image otherVersion = formattedImageIII();
    FormatHeader header = formatLayout(BLOCKS_III, 40);
    header.version = "2.12";
    otherVersion.put(0, formatHeaderSlot(header));
    Image full = formattedImageIII();  // committed data where the module's temp area would lie
    full.put((TEMP_TOP_III - 2) * SECTORS_PER_BLOCK, dataSlot((TEMP_TOP_III - 2) * SECTORS_PER_BLOCK, "x", 0));

    auto blank = linked<CZavroBiosHIII>(Image(), 136);
    EXPECT_EQ(blank->journal().uchLinkState(), 2);
    auto ready = linked<CZavroBiosHIII>(formattedImageIII(), 0);
    EXPECT_EQ(ready->journal().uchLinkState(), 4);
    auto other = linked<CZavroBiosHIII>(otherVersion, 137);
    EXPECT_EQ(other->journal().uchLinkState(), 2);
    auto noRoom = linked<CZavroBiosHIII>(full, 243);
    EXPECT_EQ(noRoom->journal().uchLinkState(), 3);
    refuseOnce(*ready);
    EXPECT_EQ(ready->journal().ejflash_init(0), 132) << "Init refused by the module";
    EXPECT_EQ(ready->journal().uchLinkState(), 2);

    CZavroBiosHIII missing;
    missing.NAND_SetMFDFile("no/such/folder/journal.img", ImageMode::ExistingOnly);
    EXPECT_EQ(missing.journal().ejflash_init(0), 129);
    EXPECT_EQ(missing.journal().uchLinkState(), 1);
}

TEST_F(LinkTest, TheChipIsTheOneTheModuleIdentified) {
    const struct {
        bool third;
        uint16_t id;
        uint32_t blocks;
    } cases[] = {{true, 0xECDC, 4096}, {false, 0xECF1, 1024}};
    for (const auto& c : cases) {
        auto third = linked<CZavroBiosHIII>(formattedImageIII());
        auto second = linked<CZavroBiosHII>(formattedImageII());
        CJournalSide& j = c.third ? third->journal() : second->journal();
        uint16_t id = 0, tables = 0;
        uint32_t page = 0, size = 0, blocks = 0;
        EXPECT_EQ(j.ejflash_readid(&id, &page, &size, &blocks, &tables), 0);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(page, 2048u);
        EXPECT_EQ(size, 131072u);
        EXPECT_EQ(blocks, c.blocks);
        EXPECT_EQ(tables, 1);
        EXPECT_TRUE(j.bLargePage());
    }
    // Before any module start no chip is identified: the fixed 0xEC 0xF1.
    CZavroBiosHIII fresh;
    uint16_t id = 0, tables = 0;
    uint32_t page = 0, size = 0, blocks = 0;
    EXPECT_EQ(fresh.journal().ejflash_readid(&id, &page, &size, &blocks, &tables), 0);
    EXPECT_EQ(id, 0xECF1);
    EXPECT_EQ(blocks, 1024u);
}

TEST_F(LinkTest, ALargePageSectorFetchedInTwoPiecesEqualsItsWholeSlot) {
    Image built = formattedImageIII();
    const std::string written = dataSlot(BLOCK40 + 7, std::string("journal data ") + std::string(400, 'd'), 1);
    built.put(BLOCK40 + 7, written);
    auto store = started<CZavroBiosHIII>(built);
    ASSERT_TRUE(store->journal().bLargePage());
    std::string read(SLOT, '\0');
    EXPECT_EQ(store->journal().ejflash_readsection((BLOCK40 + 7) * DATA, bytesOfString(read)), 0);
    EXPECT_EQ(read, written);
    EXPECT_EQ(read, slotOf(store->module(), BLOCK40 + 7));
    // A temp sector comes the same way: data, then its spare after SetRdTempHdr.
    const std::string temp = tempSlot(BLOCK40 + 9, 0, "fragment", CODE_64, 0, 0xFF);
    EXPECT_EQ(send(*store, CMD_WRTMPSECT, temp).reply, 0);
    std::string fromTemp(SLOT, '\0');
    EXPECT_EQ(store->journal().ejflash_readtempsect(CODE_64, 0, bytesOfString(fromTemp)), 0);
    EXPECT_EQ(fromTemp, slotOf(store->module(), store->module().GetPrimaryBlock(CODE_64) * SECTORS_PER_BLOCK));
    EXPECT_EQ(fromTemp.substr(0, 8), "fragment");
}

TEST_F(LinkTest, SparesAloneAreReadAndCheckedForTagAndDescriptor) {
    Image built = formattedImageIII();
    std::string sector = dataSlot(BLOCK40 + 4, "data", 1);
    sector[514] ^= 0x02;  // one bit of the tag
    sector[100] ^= 0x01;  // and one of the data, which a spare read does not see
    built.put(BLOCK40 + 4, sector);
    auto store = started<CZavroBiosHIII>(built);
    uint8_t read[SLOT];  // the spare goes after the data bytes, where the fields are read
    EXPECT_EQ(store->journal().ejflash_readheader((BLOCK40 + 4) * DATA, read + DATA), JOURNAL_INTERNAL_ERROR);
    EXPECT_EQ(store->uchErrorDetail(), DETAIL_SETRDHDR) << "the module takes SetRdHdr only while its state byte is not 0";
    refuseOnce(*store);
    EXPECT_EQ(store->journal().ejflash_readheader((BLOCK40 + 4) * DATA, read + DATA), EJ_CORRECTED);
    EXPECT_EQ(dwTag(read), (BLOCK40 + 4) * DATA) << "the tag corrected";
    const std::string temp = tempSlot(BLOCK40 + 9, 0, "fragment", CODE_64, 0, 0xFF);
    EXPECT_EQ(send(*store, CMD_WRTMPSECT, temp).reply, 0);
    EXPECT_EQ(store->journal().ejflash_readtempheader(CODE_64, 0, read + DATA), 0);
    EXPECT_EQ(dwTag(read), (BLOCK40 + 9) * DATA);
    EXPECT_EQ(dwBytesUsed(read), 8u);
}

TEST_F(LinkTest, ACorrectedSectorIsRepairedOnlyWhenTheModuleDidNotStartReady) {
    const struct {
        bool startReady;
        uint32_t sector;
        bool repaired;
        const char* why;
    } cases[] = {
        {true, BLOCK40, false, "a ready start asks for no repair"},
        {false, BLOCK40, true, "otherwise the block is repaired"},
        {false, 1 * SECTORS_PER_BLOCK + 5, false, "the module repairs no table block: nothing is asked"},
    };
    for (const auto& c : cases) {
        Image built = formattedImageIII();
        const std::string damaged = correctedSlot(c.sector);
        built.put(c.sector, damaged);
        auto store = started<CZavroBiosHIII>(built);
        if (!c.startReady) startNotReady(*store);
        std::string read(SLOT, '\0');
        EXPECT_EQ(store->journal().ejflash_readsection(c.sector * DATA, bytesOfString(read)), EJ_CORRECTED) << c.why;
        EXPECT_EQ(read.substr(0, 300), std::string(300, 'r')) << "corrected in the buffer";
        const std::string after = slotOf(store->module(), c.sector);
        EXPECT_EQ(after.substr(0, 300) == std::string(300, 'r'), c.repaired) << c.why;
    }
}

TEST_F(LinkTest, AFailedRepairReplacesTheCorrectedStatusInGenerationThreeOnly) {
    // The remap table becomes unreadable after the start, so the module's
    // repair fails (147): a link error for generation 3, 253 still for 2.
    const std::string brokenRemap = [] {
        std::string s = tableSlot(2 * SECTORS_PER_BLOCK, {1023, 0xFFFF});
        s[0] ^= 0x03;
        return s;
    }();
    const struct {
        bool third;
        uint8_t status;
    } cases[] = {{true, JOURNAL_INTERNAL_ERROR}, {false, EJ_CORRECTED}};
    for (const auto& c : cases) {
        Image built = c.third ? formattedImageIII() : formattedImageII();
        built.put(BLOCK40 + 3, correctedSlot(BLOCK40 + 3));
        std::string read(SLOT, '\0');
        uint8_t status = 0, detail = 0;
        if (c.third) {
            auto store = started<CZavroBiosHIII>(built);
            startNotReady(*store);
            placeSlot(*store, 2 * SECTORS_PER_BLOCK, brokenRemap);
            status = store->journal().ejflash_readsection((BLOCK40 + 3) * DATA, bytesOfString(read));
            detail = store->uchErrorDetail();
        } else {
            auto store = started<CZavroBiosHII>(built);
            startNotReady(*store);
            placeSlot(*store, 2 * SECTORS_PER_BLOCK, brokenRemap);
            status = store->journal().ejflash_readsection((BLOCK40 + 3) * DATA, bytesOfString(read));
        }
        EXPECT_EQ(status, c.status) << (c.third ? "generation 3" : "generation 2");
        if (c.third) {
            EXPECT_EQ(detail, DETAIL_REPAIR);
        }
    }
}

TEST_F(LinkTest, AnIndexBlockIsAnnouncedOncePerBlock) {
    auto store = started<CZavroBiosHIII>(formattedImageIII());
    CJournalSide& j = store->journal();
    const uint32_t block5 = 5 * ERASE_BLOCK;
    EXPECT_EQ(j.ejflash_checkindex(block5 + 512), 0);
    EXPECT_EQ(j.wAnnouncedIndexBlock(), 5);
    // ChkNdx stores its status in the module's state byte: a byte left at 67
    // shows that no command went out.
    refuseOnce(*store);
    EXPECT_EQ(j.ejflash_checkindex(block5 + 9000), 0);
    EXPECT_EQ(store->module().uchModuleState(), REPLY_REFUSED) << "same block: nothing sent";
    EXPECT_EQ(j.ejflash_checkindex(block5 + ERASE_BLOCK), 0);
    EXPECT_EQ(store->module().uchModuleState(), 0) << "block 6: announced";
    EXPECT_EQ(j.wAnnouncedIndexBlock(), 6);
    // A block outside the index log is refused by the module.
    EXPECT_EQ(j.ejflash_checkindex(40 * ERASE_BLOCK), JOURNAL_INTERNAL_ERROR);
    EXPECT_EQ(store->uchErrorDetail(), DETAIL_CHKNDX);
}

TEST_F(LinkTest, ATempSectorTheModuleFailedToWriteIsSentAgain) {
    auto store = blank<CZavroBiosHIII>();
    CJournalSide& j = store->journal();
    EXPECT_EQ(j.wBadBlockCount(), 0);
    store->module().vFailNextWrites(1);
    EXPECT_EQ(writeRecord(j, FILE_SHARED, 0, "kept after a failed write"), 0);
    EXPECT_EQ(j.wBadBlockCount(), 1) << "the module retired the temp block; the link reread its tables";
    const std::vector<Item> items = readAll(j, FILE_SHARED);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].data, "kept after a failed write");
}

TEST_F(LinkTest, RunsOfSectorsSkipErasedBatchesUpToTheFlashEnd) {
    Image built = formattedImageIII();
    built.put(BLOCK40 + 10, dataSlot(BLOCK40 + 10, "written", 1));
    built.put(BLOCK40 + 30, correctedSlot(BLOCK40 + 30));
    auto store = started<CZavroBiosHIII>(built);
    std::vector<uint8_t> buffer(4 * SLOT);
    uint32_t start = 0;
    EXPECT_EQ(store->ejflash_readsection_skip(BLOCK40 * DATA, buffer.data(), 4, &start), 0);
    EXPECT_EQ(start, (BLOCK40 + 8) * DATA) << "the batch holding the written sector";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&buffer[2 * SLOT]), 7), "written");
    EXPECT_EQ(store->ejflash_readsection_skip((BLOCK40 + 12) * DATA, buffer.data(), 4, &start), EJ_CORRECTED);
    EXPECT_EQ(start, (BLOCK40 + 28) * DATA) << "a corrected sector ends the walk at once";
    const uint32_t end = BLOCKS_III * ERASE_BLOCK;
    EXPECT_EQ(store->ejflash_readsection_skip(end - 4 * DATA, buffer.data(), 4, &start), 0);
    EXPECT_EQ(start, end - 4 * DATA) << "the last batch ends the walk, erased as it is";
    EXPECT_EQ(store->ejflash_readsection_large(BLOCK40 * DATA + 9 * DATA, buffer.data(), 3), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&buffer[SLOT]), 7), "written");
}

TEST_F(LinkTest, AFormatTheModuleRefusesLeavesTheFlashUnformatted) {
    auto store = linked<CZavroBiosHIII>(formattedImageIII());
    std::string header = formatHeaderSlot(formatLayout(BLOCKS_III, 40));
    EXPECT_EQ(store->journal().ejflash_format(bytesOfString(header)), JOURNAL_UNFORMATTED)
        << "sector 0 is written: the module refuses";
}

TEST_F(LinkTest, VersionTextAndCodeMemorySize) {
    auto store = linked<CZavroBiosHIII>(formattedImageIII());
    char text[5] = {'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(store->journal().ejflash_version(text), 0);
    EXPECT_EQ(std::string(text, 5), std::string("0.00\0", 5)) << "the module replies 0 to both";
    uint32_t size = 0;
    EXPECT_EQ(store->journal().ejflash_romstart(&size), 0);
    EXPECT_EQ(size, 1u) << "2 to the power of the reply 0";
}
