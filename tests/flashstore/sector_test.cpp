// The module's sector layer: assembling a target sector from temp
// fragments, corrected and uncorrectable reads, bad blocks, stepping over
// them, and writes that touch their own slot only.
#include <cstring>

#include "flash_fixture.h"
#include "flashstore/SectorSpare.h"

using namespace flashtest;
using namespace flashstore;

namespace {

// Builds images slot by slot, opens a module on each, calls its sector layer directly and inspects
// m.buffer(): DATA bytes of data and then the spare. Fragment reads copy a temp sector's bytes
// into the buffer from a start offset onward and set the bytes used. Header and full reads report
// CORRECTED, UNCORRECTABLE, ERASED or BAD_BLOCK. Writes change only their own slot in the image
// file. Tags of TARGET's sector hold TARGET * 512 plus the offset.
constexpr uint32_t TARGET = 777;

class SectorTest : public FlashStoreTest {
protected:
    // A module on an image built from `slots`, with its chip identified.
    CFlashModule& moduleOn(const Image& built) {
        built.write(image);
        store = storeIII();
        EXPECT_EQ(store->module().NAND_Initialize(), MODULE_OK);
        return store->module();
    }
    // Copies count bytes of the module's buffer starting at from.
    std::string data(CFlashModule& m, uint32_t from, uint32_t count) {
        return std::string(reinterpret_cast<const char*>(m.buffer()) + from, count);
    }
    std::unique_ptr<CZavroBiosHIII> store;
};

}  // namespace

TEST_F(SectorTest, FragmentsAssembleTheirTargetSector) {
    Image built;
    built.put(10, tempSlot(TARGET, 100, std::string(50, 'a'), 3, 0, 1));
    built.put(11, tempSlot(TARGET, 150, std::string(30, 'b'), 3, 0, 1));
    built.put(12, tempSlot(TARGET, 0, std::string(10, 'c'), 3, 0, 1));     // wholly before 150
    built.put(13, tempSlot(TARGET, 100, std::string(100, 'd'), 3, 0, 1));  // from 100 to 199
    CFlashModule& m = moduleOn(built);
    // Filling with 'Z' shows which bytes a fragment read leaves untouched.
    std::memset(m.buffer(), 'Z', DATA);

    // Fragment 10 covers 100 to 149: bytes below 100 keep 'Z', bytes from its end to 511 become
    // 0xFF, and the bytes used become 100 + 50 = 150.
    ASSERT_EQ(m.SECT_ReadFull(10, 0), MODULE_OK);
    EXPECT_EQ(data(m, 0, 100), std::string(100, 'Z')) << "bytes before the fragment keep what the buffer held";
    EXPECT_EQ(data(m, 100, 50), std::string(50, 'a'));
    EXPECT_EQ(data(m, 150, 362), std::string(362, '\xFF'));
    EXPECT_EQ(dwTag(m.buffer()), TARGET * 512) << "offset 0, the target kept";
    EXPECT_EQ(dwBytesUsed(m.buffer()), 150u);

    ASSERT_EQ(m.SECT_ReadFull(11, 150), MODULE_OK);
    EXPECT_EQ(data(m, 100, 80), std::string(50, 'a') + std::string(30, 'b'));
    EXPECT_EQ(data(m, 180, 332), std::string(332, '\xFF'));
    EXPECT_EQ(dwBytesUsed(m.buffer()), 180u);

    // The first fragment again, from 150: nothing is added.
    ASSERT_EQ(m.SECT_ReadFull(10, 150), MODULE_OK);
    EXPECT_EQ(data(m, 100, 50), std::string(50, 'a'));
    EXPECT_EQ(data(m, 150, 362), std::string(362, '\xFF'));
    EXPECT_EQ(dwBytesUsed(m.buffer()), 150u);

    // A fragment that ends before `start` leaves the assembled bytes alone.
    ASSERT_EQ(m.SECT_ReadFull(12, 150), MODULE_OK);
    EXPECT_EQ(data(m, 100, 50), std::string(50, 'a'));
    EXPECT_EQ(dwBytesUsed(m.buffer()), 150u);

    // One that straddles `start` gives its own bytes from there.
    ASSERT_EQ(m.SECT_ReadFull(13, 150), MODULE_OK);
    EXPECT_EQ(data(m, 100, 100), std::string(50, 'a') + std::string(50, 'd'));
    EXPECT_EQ(dwBytesUsed(m.buffer()), 200u);
}

TEST_F(SectorTest, ReadsCorrectOneBitAndRefuseTwo) {
    std::string payload(512, '\0');
    // Byte i holds i * 7, so a corrected byte can be compared exactly.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 7);
    const std::string good = dataSlot(TARGET, payload, 3);
    std::string oneBit = good, twoBits = good, headerBit = good;
    oneBit[300] ^= 0x08;
    twoBits[5] ^= 0x01;
    twoBits[9] ^= 0x40;
    // Byte 514 lies in the spare, past the 512 data bytes.
    headerBit[514] ^= 0x20;  // a tag bit
    Image built;
    built.put(20, oneBit);
    built.put(21, twoBits);
    built.put(22, headerBit);
    CFlashModule& m = moduleOn(built);

    EXPECT_EQ(m.SECT_ReadFull(20, 0), CORRECTED);
    EXPECT_EQ(data(m, 0, 512), payload);
    // The corrected read fixes the buffer but leaves the flipped bit in the file.
    EXPECT_EQ(fileBytes(image, 20 * SLOT, SLOT), oneBit) << "a read never rewrites the image";
    EXPECT_EQ(m.SECT_ReadFull(21, 0), UNCORRECTABLE);
    EXPECT_EQ(m.SECT_ReadHdr(22), CORRECTED);
    EXPECT_EQ(dwTag(m.buffer()), TARGET * 512);
    EXPECT_EQ(m.SECT_ReadFull(22, 0), CORRECTED);
    EXPECT_EQ(data(m, 0, 512), payload);
}

TEST_F(SectorTest, BadMarkErasedTagAndSteppingOverBadBlocks) {
    Sector marked;
    // A bad mark of 0x00 wins over a valid tag and descriptor.
    marked.badMark = 0x00;
    marked.tag = 5 * 512;
    marked.descriptor = TABLE_DESCRIPTOR;
    Image built;
    built.put(30, slot(marked));
    built.put(5 * 256 + 255, tableSlot(5 * 256 + 255, {1}));
    built.markBad(6);
    built.put(7 * 256, tableSlot(7 * 256, {2}));
    CFlashModule& m = moduleOn(built);

    EXPECT_EQ(m.SECT_ReadHdr(30), BAD_BLOCK) << "however good the rest of the spare";
    EXPECT_EQ(m.SECT_ReadHdr(31), ERASED);
    EXPECT_EQ(m.SECT_ReadFull(31, 0), ERASED) << "an erased sector reports no code error";

    // Starting from the last sector of block 5, the next good sector skips block 6, which is
    // marked bad. From the chip's last sector there is no next block, so the call answers
    // NO_GOOD_BLOCK.
    uint32_t sector = 5 * 256 + 255;
    EXPECT_EQ(m.SECT_NextFwd(&sector), MODULE_OK);
    EXPECT_EQ(sector, 7u * 256) << "block 6 is marked bad";
    sector = m.dwSectors() - 1;
    EXPECT_EQ(m.SECT_NextFwd(&sector), NO_GOOD_BLOCK);
}

TEST_F(SectorTest, AWriteChangesItsOwnSlotOnly) {
    CFlashModule& m = moduleOn(Image());
    std::memset(m.buffer(), 'S', DATA);
    std::memset(m.buffer() + DATA, 0xFF, 16);
    vSetTag(m.buffer(), 6 * 512);
    vSetDescriptor(m.buffer(), TABLE_DESCRIPTOR | 512);
    ASSERT_EQ(m.SECT_WriteFull(6), MODULE_OK);
    const std::string sixth = fileBytes(image, 6 * SLOT, SLOT);
    // Each pair of 'S' bytes is the word 0x5353, so the expected slot is a table of 256 such
    // entries with its codes.
    EXPECT_EQ(sixth, tableSlot(6, std::vector<uint16_t>(256, 0x5353))) << "the slot with the codes of its fields";

    std::memset(m.buffer(), 'F', DATA);
    vSetTag(m.buffer(), 5 * 512);
    ASSERT_EQ(m.SECT_WriteFull(5), MODULE_OK);
    const std::string file = zavrotest::readFile(image);
    // The file grows only as far as sector 6; the unwritten sectors 0 to 4 read as 0xFF.
    ASSERT_EQ(file.size(), 7u * SLOT);
    EXPECT_EQ(file.substr(6 * SLOT), sixth) << "sector 6 intact after writing sector 5";
    EXPECT_EQ(file.substr(0, 5 * SLOT), std::string(5 * SLOT, '\xFF'));
    EXPECT_EQ(file.substr(5 * SLOT, 512), std::string(512, 'F'));

    // The spare alone: the data bytes stay.
    m.buffer()[SPARE_BAD_MARK] = 0xF0;
    ASSERT_EQ(m.SECT_WriteHdr(6), MODULE_OK);
    const std::string rewritten = fileBytes(image, 6 * SLOT, SLOT);
    EXPECT_EQ(rewritten.substr(0, 512), sixth.substr(0, 512));
    EXPECT_EQ(rewritten[512], '\xF0');
    EXPECT_EQ(m.SECT_ReadHdr(6), BAD_BLOCK);
}
