// The store's start-up and the whole-journal queries: an empty file and a
// formatted image come up ready, an image that cannot be opened answers no
// flash, a full journal comes up for reading, a layer that fails stops the
// start, a garbage image does not come up, the erase is refused, and a start
// repeated on the same open image writes nothing again.
#include <cstring>
#include <random>

#include "journal_fixture.h"
#include "flashstore/SectorSpare.h"

using namespace flashtest;
using namespace flashstore;

namespace {

constexpr uint32_t KB_PER_BLOCK = 131072 >> 10;

// What the queries answer.
struct Answers {
    uint8_t status, noDevice;
    std::string version, id;
    uint32_t total, free;
};

template <class Store>
Answers answersOf(Store& store) {
    Answers a{store.journal_status(0), store.journal_status(1), "", "", 0xDEAD, 0xBEEF};
    uint8_t text[32];
    std::memset(text, 0x5A, sizeof text);
    store.journal_version(text);
    a.version = reinterpret_cast<const char*>(text);
    std::memset(text, 0x5A, sizeof text);
    store.get_CF_ID(text);
    a.id = reinterpret_cast<const char*>(text);
    store.journal_size(&a.total, &a.free);
    return a;
}

void expectAnswers(const Answers& got, const Answers& expected, const char* what) {
    EXPECT_EQ(got.status, expected.status) << what;
    EXPECT_EQ(got.noDevice, expected.noDevice) << what;
    EXPECT_EQ(got.version, expected.version) << what;
    EXPECT_EQ(got.id, expected.id) << what;
    EXPECT_EQ(got.total, expected.total) << what;
    EXPECT_EQ(got.free, expected.free) << what;
}

// The free kilobytes of a fresh journal: from the start of stream 128's
// erase block (30) up to stream 192's end, four bytes into its first block,
// less 9 erase blocks and the two bytes used in block 30.
constexpr uint32_t freshFree(uint32_t first192) { return (first192 - 30 - 9) * KB_PER_BLOCK - 1; }

const char* const MODULE_ID = "EJ-QT7M-CJUU_ZAV";  // of the pinned clock's creation time

// Flips two bits of one half of a sector's data so that its code cannot
// correct it.
std::string uncorrectable(std::string slotBytes) {
    slotBytes[10] = static_cast<char>(slotBytes[10] ^ 0x03);
    return slotBytes;
}

class StartupTest : public JournalTest {
protected:
    // A store of the generation whose stream 0 spans two stream blocks, the
    // sixth sector of its first one unreadable.
    template <class Store>
    std::unique_ptr<Store> withUnreadableTemplates() {
        auto store = startedBlank<Store>();
        for (uint16_t n = 0; n < 80; ++n) {
            std::string t(250, static_cast<char>(n));
            t[0] = static_cast<char>(n);
            t[1] = 0x01;
            EXPECT_EQ(writeRecord(store->journal(), 8 + n % 7, 0, t), 0);
        }
        const uint32_t sector = START0_BLOCK * SECTORS_PER_BLOCK + 5;
        placeSlot(*store, sector, uncorrectable(slotOf(store->module(), sector)));
        return store;
    }
};

}  // namespace

TEST_F(StartupTest, AnEmptyFileIsFormattedAndComesUpReady) {
    auto third = startedBlank<CZavroBiosHIII>();
    expectAnswers(answersOf(*third), {0, 0, "02.13", MODULE_ID, 4096 * KB_PER_BLOCK, freshFree(FIRST192_III)},
                  "generation 3");
    EXPECT_NE(third->recordCursor(), nullptr);
    EXPECT_EQ(third->recordCursor()->file, uint32_t{FILE_RECORDS});
    auto second = startedBlank<CZavroBiosHII>();
    expectAnswers(answersOf(*second), {0, 0, "02.13", MODULE_ID, 1024 * KB_PER_BLOCK, freshFree(FIRST192_II)},
                  "generation 2");
    EXPECT_NE(second->recordCursor(), nullptr);
}

TEST_F(StartupTest, AFormattedImageComesUpReady) {
    // The header of the builder's image holds module id "EJ-QT7M-0000_ZAV".
    auto third = on<CZavroBiosHIII>(formattedImageIII());
    EXPECT_EQ(startAll(*third), 0);
    expectAnswers(answersOf(*third),
                  {0, 0, "02.13", "EJ-QT7M-0000_ZAV", 4096 * KB_PER_BLOCK, freshFree(FIRST192_III)}, "generation 3");
    EXPECT_EQ(third->index().wNodeCount(), 2) << "a fresh index";
    auto second = on<CZavroBiosHII>(formattedImageII());
    EXPECT_EQ(startAll(*second), 0);
    expectAnswers(answersOf(*second),
                  {0, 0, "02.13", "EJ-QT7M-0000_ZAV", 1024 * KB_PER_BLOCK, freshFree(FIRST192_II)}, "generation 2");
}

TEST_F(StartupTest, AnImageThatCannotBeOpenedAnswersNoFlash) {
    auto third = std::make_unique<CZavroBiosHIII>();
    third->NAND_SetMFDFile("no/such/folder/journal.img");
    EXPECT_EQ(startAll(*third), JOURNAL_FLASH_MISSING);
    expectAnswers(answersOf(*third), {JOURNAL_FLASH_MISSING, 1, "", "", 0, 0}, "generation 3");
    EXPECT_EQ(third->recordCursor(), nullptr);
    EXPECT_EQ(third->journal_erase(), JOURNAL_FLASH_MISSING);
    auto second = std::make_unique<CZavroBiosHII>();
    second->NAND_SetMFDFile("journal.img", ImageMode::ExistingOnly);
    EXPECT_EQ(startAll(*second), JOURNAL_FLASH_MISSING);
    expectAnswers(answersOf(*second), {JOURNAL_FLASH_MISSING, 1, "", "", 0, 0}, "generation 2");
}

TEST_F(StartupTest, AFullJournalComesUpForReading) {
    auto third = startedBlank<CZavroBiosHIII>();
    auto second = startedBlank<CZavroBiosHII>();
    for (CJournalIndex* index : {&third->index(), &second->index()}) {
        ASSERT_EQ(indexAdd(*index, 1, 0x77, 0x1234), 0);
        EXPECT_EQ(index->ejindex_markfull(), JOURNAL_FULL);
    }
    EXPECT_EQ(startAll(*third), JOURNAL_FULL);
    expectAnswers(answersOf(*third), {JOURNAL_FULL, 0, "02.13", MODULE_ID, 4096 * KB_PER_BLOCK, 0}, "generation 3");
    EXPECT_EQ(startAll(*second), JOURNAL_FULL);
    expectAnswers(answersOf(*second), {JOURNAL_FULL, 0, "02.13", MODULE_ID, 1024 * KB_PER_BLOCK, 0}, "generation 2");
    for (CJournalIndex* index : {&third->index(), &second->index()})
        EXPECT_EQ(indexValues(*index, 1, 0x77), std::vector<uint32_t>{0x1234}) << "the index is read";
    EXPECT_NE(third->recordCursor(), nullptr);
    EXPECT_NE(second->recordCursor(), nullptr);
}

TEST_F(StartupTest, TheEraseIsRefused) {
    auto store = startedBlank<CZavroBiosHIII>();
    EXPECT_EQ(store->journal_erase(), JOURNAL_INTERNAL_ERROR);
    EXPECT_EQ(store->uchErrorDetail(), 109);
    EXPECT_EQ(store->uchRecordPending(), 0);
    EXPECT_EQ(store->journal_status(0), 0) << "the journal stays ready";
}

TEST_F(StartupTest, ALayerThatFailsStopsTheStart) {
    // An index log whose only section holds a count of 101: generation 3
    // stops with the index's failure, generation 2 takes over only a full
    // journal from its index.
    NodeSection count101 = leafNode(0, SECTION_LEAF | SECTION_ROOT0, 0, 0, {});
    count101.count = 101;
    Image damagedIndex = formattedImageIII();
    damagedIndex.put(indexSector(0), indexNodeSlot(0, count101));
    auto third = on<CZavroBiosHIII>(damagedIndex);
    EXPECT_EQ(startAll(*third), JOURNAL_INTERNAL_ERROR);
    EXPECT_EQ(third->uchErrorDetail(), 82);
    EXPECT_EQ(third->recordCursor(), nullptr);
    Image damagedIndexII = formattedImageII();
    damagedIndexII.put(indexSector(0), indexNodeSlot(0, count101));
    auto second = on<CZavroBiosHII>(damagedIndexII);
    EXPECT_EQ(startAll(*second), 0);
    EXPECT_NE(second->recordCursor(), nullptr);
}

TEST_F(StartupTest, AnUnreadableTemplateStopsTheStartOfGenerationThreeOnly) {
    auto third = withUnreadableTemplates<CZavroBiosHIII>();
    EXPECT_EQ(startAll(*third), EJ_UNCORRECTABLE);
    EXPECT_EQ(third->journal_status(0), EJ_UNCORRECTABLE);
    EXPECT_EQ(third->recordCursor(), nullptr);
    uint32_t total = 1, free = 1;
    third->journal_size(&total, &free);
    EXPECT_EQ(total, 4096 * KB_PER_BLOCK);
    EXPECT_EQ(free, 0u);
    auto second = withUnreadableTemplates<CZavroBiosHII>();
    EXPECT_EQ(startAll(*second), 0);
    EXPECT_NE(second->recordCursor(), nullptr);
}

TEST_F(StartupTest, AGarbageImageDoesNotComeUp) {
    std::mt19937 random(7);
    for (uint32_t blocks : {1u, 3u, 40u}) {
        std::string garbage(blocks * BLOCK_BYTES, '\0');
        for (char& c : garbage) c = static_cast<char>(random());
        zavrotest::writeFile(image, garbage);
        for (int generation : {2, 3}) {
            const uint8_t status = generation == 3 ? startAll(*storeIII(ImageMode::ReadOnly))
                                                   : startAll(*storeII(ImageMode::ReadOnly));
            EXPECT_NE(status, 0) << blocks << " blocks, generation " << generation;
            EXPECT_NE(status, JOURNAL_FULL) << blocks << " blocks, generation " << generation;
        }
    }
}

TEST_F(StartupTest, AStartRepeatedOnTheOpenImageWritesNothingAgain) {
    zavrotest::writeFile(image, "");
    auto store = storeIII();
    ASSERT_EQ(startAll(*store), 0);
    for (uint16_t n = 0; n < 40; ++n) {
        ASSERT_EQ(writeRecord(store->journal(), 9, 0, std::string(100, static_cast<char>(n))), 0);
        ASSERT_EQ(writeRecord(store->journal(), FILE_RECORDS, 10, std::string(300, static_cast<char>(n))), 0);
        ASSERT_EQ(indexAdd(store->index(), n % 2, n, n), 0);
    }
    // The first restart closes the open transaction of stream 192, the one
    // after it lets the module pack the temp block that the closing marker
    // went to; from then on a start has nothing to write.
    ASSERT_EQ(startAll(*store), 0);
    ASSERT_EQ(startAll(*store), 0);
    const CJournalImage& file = store->module().image();
    const uint64_t written = file.counters().qwBytesWritten;
    const uint8_t windows = file.uchWindowCount();
    const uint16_t head = store->index().wWritePos();
    for (int again = 0; again < 3; ++again) {
        ASSERT_EQ(startAll(*store), 0);
        EXPECT_EQ(file.counters().qwBytesWritten, written) << again;
        EXPECT_GE(file.uchWindowCount(), windows) << again;
        EXPECT_EQ(store->index().wWritePos(), head) << again;
        EXPECT_EQ(store->cache().wTemplatesOf(9), 40) << again;
        EXPECT_EQ(indexValues(store->index(), 1, 39), std::vector<uint32_t>{39}) << again;
    }
}

TEST_F(StartupTest, AModuleThatRefusesItsStartDoesNotComeUp) {
    // A refused command leaves its status in the module's state byte, so the
    // Init that follows is refused (not ready); the block layer then cannot
    // read the format header either, and the start ends there. The queries
    // answer from the header copy as the start left it: the geometry of the
    // chip the link takes (1,024 blocks of 128 KB), nothing free, and the
    // erased version and id bytes.
    for (const Image& built : {formattedImageIII(), Image()}) {
        auto store = on<CZavroBiosHIII>(built);
        EXPECT_EQ(send(*store, CMD_SETRDSECT, sector24(0xFFFFFF)).reply, REPLY_REFUSED);
        EXPECT_EQ(startAll(*store), JOURNAL_INTERNAL_ERROR);
        EXPECT_EQ(store->uchErrorDetail(), 19);
        expectAnswers(answersOf(*store),
                      {JOURNAL_INTERNAL_ERROR, 0, "0\xFF\xFF\xFF\xFF", std::string(16, '\xFF'), 1024 * KB_PER_BLOCK, 0},
                      "refused Init");
        EXPECT_EQ(store->recordCursor(), nullptr);
    }
}

// Generation 2 comes up over the damaged template sector but does not check
// the skips of its template scan: a record whose template is not cached
// (sub-file 8, reference 10, past the damaged sector) gets the read's
// failure instead of a scan that never ends.
TEST_F(StartupTest, ARecordWhoseTemplateLiesPastAnUnreadableSectorGetsTheReadFailure) {
    auto second = withUnreadableTemplates<CZavroBiosHII>();
    ASSERT_EQ(writeRecord(second->journal(), FILE_RECORDS, 8, std::string(1, '\x0A'), true), 0);
    ASSERT_EQ(startAll(*second), 0);
    ASSERT_EQ(second->reset_to_first_record(), 0);
    uint16_t number = 0;
    uint8_t kind = 0;
    EXPECT_EQ(second->get_next_record_type(&number, &kind), EJ_UNCORRECTABLE);
}
