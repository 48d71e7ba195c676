// The journal image as an emulated NAND chip: identification and geometry,
// erase and padding, the erased tail past the end of the file, the opening
// modes and the read windows.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "flash_fixture.h"

using namespace flashtest;
using namespace flashstore;

namespace {

// A file of `bytes` bytes, each the low byte of its offset divided by 528
// (so every slot is recognisable).
void writePatternFile(const std::string& path, uint32_t bytes) {
    std::string content(bytes, '\0');
    // Byte i holds the low byte of its slot number, so offset 1000 (slot 1) holds 0x01, and slot
    // 256 wraps back to 0x00.
    for (uint32_t i = 0; i < bytes; ++i) content[i] = static_cast<char>((i / SLOT) & 0xFF);
    zavrotest::writeFile(path, content);
}

// A large file without writing it (its bytes read as zeros).
void writeSparseFile(const std::string& path, off_t bytes) {
    // ftruncate extends the new file without writing its bytes, so the hole reads back as zeros; a
    // failed ASSERT here returns from this helper only, and the calling test then goes on.
    const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, bytes), 0);
    ::close(fd);
}

class ImageTest : public FlashStoreTest {
protected:
    // Identification has to succeed before the geometry or an erase is used; the expectation
    // records a failure but still hands back the module.
    CFlashModule& identified(CZavroBiosHIII& store) {
        EXPECT_EQ(store.module().NAND_Initialize(), MODULE_OK);
        return store.module();
    }
    // Reads at an exact byte address through the image's windows.
    std::string readAt(CFlashModule& m, uint32_t address, uint16_t count) {
        std::string out(count, '\0');
        // bRead goes straight to the image at a byte address, so it leaves the module's own
        // read/write address as it was.
        m.image().bRead(address, reinterpret_cast<uint8_t*>(&out[0]), count);
        return out;
    }
};

}  // namespace

TEST_F(ImageTest, EachGenerationIdentifiesItsOwnChipWhateverTheImageHolds) {
    // The file holds identification bytes of another chip; each generation still reports its own
    // chip, so the file's content never chooses the geometry.
    zavrotest::writeFile(image, bytesOf({0x98, 0x79, 0x20, 0xF1}));
    CZavroBiosHIII third;
    third.NAND_SetMFDFile(image.c_str());
    ASSERT_EQ(third.module().NAND_Initialize(), MODULE_OK);
    const ChipRow* chip = third.module().pChip();
    EXPECT_EQ(chip->uchMaker, 0xEC);
    EXPECT_EQ(chip->uchDevice, 0xDC);
    EXPECT_EQ(third.module().wBlocks(), 4096);
    EXPECT_EQ(third.module().dwSectorsPerBlock(), 256u);
    EXPECT_EQ(third.module().dwSectorsPerPage(), 4u);
    // 4,096 blocks × 256 sectors × 528 bytes = 553,648,128; four 528-byte sectors make one
    // 2,112-byte page.
    EXPECT_EQ(third.module().qwFullImageSize(), 553648128u);

    CZavroBiosHII second;
    second.NAND_SetMFDFile(image.c_str());
    ASSERT_EQ(second.module().NAND_Initialize(), MODULE_OK);
    EXPECT_EQ(second.module().pChip()->uchDevice, 0xF1);
    EXPECT_EQ(second.module().wBlocks(), 1024);
    // 1,024 blocks × 256 sectors × 528 bytes = 138,412,032.
    EXPECT_EQ(second.module().qwFullImageSize(), 138412032u);
    EXPECT_EQ(zavrotest::readFile(image), bytesOf({0x98, 0x79, 0x20, 0xF1})) << "identification writes nothing";
}

TEST_F(ImageTest, EraseOfBlock3WritesItsSlotsOnlyAndKeepsTheAddress) {
    writePatternFile(image, 5 * BLOCK_BYTES);
    const std::string before = zavrotest::readFile(image);
    auto store = storeIII();
    CFlashModule& m = identified(*store);
    // The read address is set to slot 77 (byte 40,656) first, so the test can show that the erase
    // leaves it there.
    m.NAND_CfgRdFull(77);
    EXPECT_EQ(m.NAND_EraseBlock(3), MODULE_OK);
    EXPECT_EQ(m.dwAddress(), 77u * SLOT);
    const std::string after = zavrotest::readFile(image);
    ASSERT_EQ(after.size(), before.size());
    // Block 3 covers bytes 405,504 to 540,671 (3 × 135,168 and one block on); the bytes before it,
    // and the fifth block after it, must match the pattern.
    EXPECT_EQ(after.substr(0, 405504), before.substr(0, 405504));
    EXPECT_EQ(after.substr(405504, 135168), std::string(135168, '\xFF'));
    EXPECT_EQ(after.substr(405504 + 135168), before.substr(405504 + 135168));
}

TEST_F(ImageTest, PaddingKeepsTheAddressSoDataLandsWherePaddingBegan) {
    writePatternFile(image, 4 * SLOT);
    auto store = storeIII();
    CFlashModule& m = identified(*store);
    m.NAND_CfgWrFull(2);
    // The padding writes 40 bytes of 0xFF from byte 1,056 but leaves the address at 1,056, so the
    // next put overwrites the padding from its start.
    EXPECT_EQ(m.NAND_PadBytesLocal(40), MODULE_OK);
    EXPECT_EQ(m.dwAddress(), 2u * SLOT);
    const std::string data = "written after the padding";
    EXPECT_EQ(m.NAND_PutBytesLocal(reinterpret_cast<const uint8_t*>(data.data()), static_cast<uint16_t>(data.size())),
              MODULE_OK);
    const std::string file = zavrotest::readFile(image);
    EXPECT_EQ(file.substr(2 * SLOT, data.size()), data);
    // The 25 data bytes cover the start of the padding; the other 15 bytes stay 0xFF, and byte 40
    // still holds slot 2's pattern value.
    EXPECT_EQ(file.substr(2 * SLOT + data.size(), 40 - data.size()), std::string(40 - data.size(), '\xFF'));
    EXPECT_EQ(file[2 * SLOT + 40], '\x02');
}

TEST_F(ImageTest, PastTheEndReadsAsErasedAndAWriteThereFillsTheGap) {
    auto store = storeIII();
    CFlashModule& m = identified(*store);
    EXPECT_EQ(fileSize(image), 0u) << "an empty image is created";
    // Slot 6 lies past the end of the empty file, so the read is answered with erased bytes and
    // makes no file read.
    EXPECT_EQ(readAt(m, 6 * SLOT, SLOT), std::string(SLOT, '\xFF'));
    EXPECT_EQ(m.image().counters().dwFileReads, 0u) << "nothing to read past the end";
    const std::string data(SLOT, 'D');
    m.NAND_CfgWrFull(6);
    EXPECT_EQ(m.NAND_PutBytesLocal(reinterpret_cast<const uint8_t*>(data.data()), SLOT), MODULE_OK);
    const std::string file = zavrotest::readFile(image);
    // A write at slot 6 grows the file to 3,696 bytes and fills slots 0 to 5 with 0xFF, so the gap
    // still reads as erased.
    ASSERT_EQ(file.size(), 7u * SLOT);
    EXPECT_EQ(file.substr(0, 6 * SLOT), std::string(6 * SLOT, '\xFF'));
    EXPECT_EQ(file.substr(6 * SLOT), data);
    // An erase past the end changes nothing: those bytes read as erased already.
    EXPECT_EQ(m.NAND_EraseBlock(100), MODULE_OK);
    EXPECT_EQ(fileSize(image), 7u * SLOT);
}

TEST_F(ImageTest, OpeningModes) {
    const std::string blank(3 * SLOT, '\xFF');
    zavrotest::writeFile(image, blank);
    {  // read-only: Init builds both tables, the reads see them, the file stays as it was
        auto store = storeIII(ImageMode::ReadOnly);
        EXPECT_EQ(send(*store, CMD_INIT).reply, REPLY_FORMAT_NEEDED);
        const std::string table = readSlot(*store, 2 * SECTORS_PER_BLOCK);
        EXPECT_EQ(table.substr(0, 4), bytesOf({0xFF, 0x0F, 0xFF, 0xFF})) << "first spare 4095, free";
        // Close answers 0 when an image was open and 1 when none was.
        EXPECT_EQ(store->NAND_CloseMFDFile(), 0);
        EXPECT_EQ(zavrotest::readFile(image), blank);
    }
    {  // existing only: a missing image is not created and Init finds no flash
        auto store = std::make_unique<CZavroBiosHIII>();
        store->NAND_SetMFDFile("missing.img", ImageMode::ExistingOnly);
        EXPECT_EQ(send(*store, CMD_INIT).reply, REPLY_NO_FLASH);
        EXPECT_FALSE(zavrotest::fileExists("missing.img"));
        EXPECT_EQ(store->NAND_CloseMFDFile(), 1);
        store->NAND_SetMFDFile("missing.img", ImageMode::ReadOnly);
        EXPECT_EQ(send(*store, CMD_INIT).reply, REPLY_NO_FLASH);
        EXPECT_FALSE(zavrotest::fileExists("missing.img"));
    }
    {  // a folder is no image
        // Even the default mode, which creates a missing file, cannot open a directory.
        ASSERT_EQ(mkdir("folder.img", 0755), 0);
        auto store = std::make_unique<CZavroBiosHIII>();
        store->NAND_SetMFDFile("folder.img");
        EXPECT_EQ(send(*store, CMD_INIT).reply, REPLY_NO_FLASH);
    }
}

TEST_F(ImageTest, APathSetWhileAnImageIsOpenServesTheNextOpen) {
    zavrotest::writeFile("other.img", "");
    auto store = storeIII(ImageMode::CreateIfMissing);
    EXPECT_EQ(send(*store, CMD_INIT).reply, REPLY_FORMAT_NEEDED);
    // The new path and mode are stored only; the open journal image keeps taking writes until it
    // is closed.
    store->NAND_SetMFDFile("other.img", ImageMode::ReadOnly);
    const std::string written = tableSlot(5, {7});
    placeSlot(*store, 5, written);
    EXPECT_EQ(fileBytes(image, 5 * SLOT, SLOT), written) << "the open image keeps its own mode";
    EXPECT_EQ(store->NAND_CloseMFDFile(), 0);
    EXPECT_EQ(send(*store, CMD_INIT).reply, REPLY_FORMAT_NEEDED);
    EXPECT_EQ(fileSize("other.img"), 0u) << "the next image is opened read-only, as set";
}

TEST_F(ImageTest, PathLimitIs520CharactersAndALongerPathIsRefused) {
    const std::string first(200, 'a'), second(200, 'b');
    ASSERT_EQ(mkdir(first.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((first + "/" + second).c_str(), 0755), 0);
    // 200 + 1 + 200 + 1 + 118 characters make exactly 520.
    const std::string at520 = first + "/" + second + "/" + std::string(118, 'c');
    ASSERT_EQ(at520.size(), 520u);
    CZavroBiosHIII store;
    EXPECT_TRUE(store.NAND_SetMFDFile(at520.c_str()));
    EXPECT_EQ(send(store, CMD_INIT).reply, REPLY_FORMAT_NEEDED);
    EXPECT_TRUE(zavrotest::fileExists(at520));
    EXPECT_EQ(store.NAND_CloseMFDFile(), 0);

    const std::string at521 = at520 + "d";
    // Once the longer path is refused, Init finds no flash, so the refusal does not leave the
    // earlier 520-character path in place.
    EXPECT_FALSE(store.NAND_SetMFDFile(at521.c_str()));
    EXPECT_EQ(send(store, CMD_INIT).reply, REPLY_NO_FLASH);
    EXPECT_FALSE(zavrotest::fileExists(at521));
    }

TEST_F(ImageTest, CloseReportsWhetherAnImageWasOpen) {
    CZavroBiosHIII never;
    EXPECT_EQ(never.NAND_CloseMFDFile(), 1);
    auto store = storeIII();
    identified(*store);
    EXPECT_EQ(store->NAND_CloseMFDFile(), 0);
    // A second close finds nothing open, so it answers 1 again.
    EXPECT_EQ(store->NAND_CloseMFDFile(), 1);
}

TEST_F(ImageTest, EraseOnAClosedImageFailsAsAHostFailure) {
    auto store = storeIII();
    CFlashModule& m = identified(*store);
    // The underlying file is closed behind the module's back; the erase then fails as a host
    // failure, sets the flag and writes nothing.
    store->module().image().iClose();
    EXPECT_EQ(m.NAND_EraseBlock(3), HOST_FAILED);
    EXPECT_TRUE(m.bHostFailed());
    EXPECT_EQ(fileSize(image), 0u);
}

// ---------------------------------------------------------------------------
// Read windows

TEST_F(ImageTest, DirectReadsUpTo950400AndAWindowBeyond) {
    // 4 MiB of hole; every read returns zeros, so only the counters show how a read was served.
    writeSparseFile(image, 4 << 20);
    auto store = storeIII();
    CFlashModule& m = identified(*store);
    const ImageCounters& c = m.image().counters();
    // 950,400 is 1,800 slots; a read at that address is still served straight from the file.
    readAt(m, 950400, SLOT);
    EXPECT_EQ(c.dwWindowFills, 0u);
    EXPECT_EQ(c.qwBytesRead, 2u + SLOT) << "the identification's two bytes and the read itself";
    // One byte further fills window 0, which spans 528,000 bytes (1,000 slots) on each side of the
    // address.
    readAt(m, 950401, SLOT);
    EXPECT_EQ(c.dwWindowFills, 1u);
    EXPECT_EQ(m.image().dwWindowStart(0), 950401u - 528000u);
    EXPECT_EQ(m.image().dwWindowEnd(0), 950401u + 528000u);
    // A spare read alone never fills a window.
    readAt(m, 3000000, 16);
    EXPECT_EQ(c.dwWindowFills, 1u);
}

TEST_F(ImageTest, WindowServesNearbySectorsAndFollowsWritesItOverlaps) {
    writeSparseFile(image, 4 << 20);
    auto store = storeIII();
    CFlashModule& m = identified(*store);
    const ImageCounters& c = m.image().counters();
    readAt(m, 5000 * SLOT, SLOT);
    ASSERT_EQ(c.dwWindowFills, 1u);
    EXPECT_EQ(m.image().dwWindowStart(0), 5000u * SLOT - 528000u);
    const uint32_t readsBefore = c.dwFileReads;
    // Slot 5,500 is 264,000 bytes past slot 5,000, inside window 0's 528,000-byte reach, so the
    // file is not read.
    EXPECT_EQ(readAt(m, 5500 * SLOT, SLOT), std::string(SLOT, '\0'));
    EXPECT_EQ(c.dwFileReads, readsBefore) << "served from window 0";

    const std::string data(SLOT, 'W');
    m.NAND_CfgWrFull(5500);
    m.NAND_PutBytesLocal(reinterpret_cast<const uint8_t*>(data.data()), SLOT);
    EXPECT_EQ(readAt(m, 5500 * SLOT, SLOT), data) << "the window took the write";
    EXPECT_EQ(c.dwFileReads, readsBefore);
    EXPECT_EQ(c.dwWindowFills, 1u);
    EXPECT_EQ(fileBytes(image, 5500 * SLOT, SLOT), data);
}

TEST_F(ImageTest, TwentyFiveFarReadsUseTheWindowsRoundRobin) {
    writeSparseFile(image, 30 << 20);
    auto store = storeIII();
    CFlashModule& m = identified(*store);
    // The reads lie 1,100,000 bytes apart, more than a window's reach, so each one fills a new
    // window until all 24 are in use.
    for (uint32_t i = 0; i < 24; ++i) readAt(m, 2000000 + i * 1100000, SLOT);
    EXPECT_EQ(m.image().uchWindowCount(), 24);
    EXPECT_EQ(m.image().uchLastWindow(), 23);
    // The 25th read, at 28,400,000, takes window 0 again, the next in turn after window 23.
    readAt(m, 2000000 + 24 * 1100000, SLOT);
    EXPECT_EQ(m.image().uchWindowCount(), 24);
    EXPECT_EQ(m.image().uchLastWindow(), 0);
    EXPECT_EQ(m.image().dwWindowStart(0), 2000000u + 24 * 1100000 - 950400) << "above 16,000,000: 1,800 slots back";
    EXPECT_EQ(m.image().dwWindowEnd(0), 2000000u + 24 * 1100000 + 105600);
    EXPECT_EQ(m.image().counters().dwWindowFills, 25u);
}
