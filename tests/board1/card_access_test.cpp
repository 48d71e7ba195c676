// Card access of the journal board: where a sector lies in the image, the
// sector number arithmetic, the fiscal side's direct read, and an image that
// is missing, short, replaced or no regular file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "board1_fixture.h"

namespace board1test {
namespace {

class CardAccessTest : public BoardTest {};

// Every byte of the file tells its offset, so a read at the wrong place shows.
std::string patternedImage(uint32_t slots) {
    std::string bytes(static_cast<size_t>(slots) * cfimage::SLOT, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + (i >> 9)) & 0xFF);
    return bytes;
}

TEST_F(CardAccessTest, SectorAtItsSlotAndTheSlotTailUntouched) {
    const std::string file = patternedImage(0x104);
    zavrotest::writeFile(IMAGE, file);
    board->NAND_SetMFDFile_H1(IMAGE);
    const size_t offset = 136224;  // 258 slots of 528 bytes
    const Sector read = sectorAt(0x000102);
    EXPECT_EQ(std::string(read.begin(), read.end()), file.substr(offset, 512));

    board->set_random_sector(0x000102);
    ASSERT_EQ(board->sector_rd_LBA(), 0);
    for (uint16_t i : {0, 1, 127, 128, 300, 511}) EXPECT_EQ(board->get_sect_byte(i), static_cast<uint8_t>(file[offset + i]));

    // memory_clear and a write give a sector of 0xFF; the next sector and
    // the file (slot bytes 512..527 included) stay as they were.
    board->memory_clear();
    board->set_random_sector(0x000102);
    ASSERT_EQ(board->sector_wr_LBA(1), 0);
    Sector blank;
    blank.fill(0xFF);
    EXPECT_EQ(sectorAt(0x000102), blank);
    const Sector next = sectorAt(0x000103);
    EXPECT_EQ(std::string(next.begin(), next.end()), file.substr(offset + 528, 512));
    EXPECT_EQ(zavrotest::readFile(IMAGE), file);
}

TEST(SectorNumber, Arithmetic) {
    CZavroBiosHI board;
    board.set_random_sector(0x01020304);
    EXPECT_EQ(board.current_sector(), 0x020304u);

    struct Case {
        uint32_t from;
        void (CZavroBiosHI::*step)();
        uint32_t to;
    };
    const Case steps[] = {
        {0x00FFFF, &CZavroBiosHI::sect_num_inc, 0x010000},
        {0xFFFFFF, &CZavroBiosHI::sect_num_inc, 0x000000},
        {0x000000, &CZavroBiosHI::sect_num_dec, 0x000000},
        {0x010000, &CZavroBiosHI::sect_num_dec, 0x00FFFF},
    };
    for (const Case& c : steps) {
        board.set_random_sector(c.from);
        (board.*c.step)();
        EXPECT_EQ(board.current_sector(), c.to) << std::hex << c.from;
    }

    struct Minus {
        uint32_t from;
        uint16_t n;
        uint32_t to;
    };
    const Minus ints[] = {{65541, 20, 65521}, {5, 20, 5}, {20, 20, 0}, {0x020000, 256, 0x01FF00}};
    for (const Minus& c : ints) {
        board.set_random_sector(c.from);
        board.sect_num_minus_int(c.n);
        EXPECT_EQ(board.current_sector(), c.to) << c.from << " - " << c.n;
    }
    // 16-bit difference with one borrow from the high byte.
    const Minus longs[] = {{0x010005, 0x10, 0x00FFF5}, {0x012345, 0x2345, 0x010000}, {0x000005, 0x10, 0xFFFFF5}};
    for (const Minus& c : longs) {
        board.set_random_sector(c.from);
        board.sect_num_minus_long(c.n);
        EXPECT_EQ(board.current_sector(), c.to) << std::hex << c.from << " - " << c.n;
    }
    EXPECT_EQ(CZavroBiosHI::sect_num_comp(0x00FFFF, 0x010000), 1);
    EXPECT_EQ(CZavroBiosHI::sect_num_comp(0x010000, 0x010000), 0);
    EXPECT_EQ(CZavroBiosHI::sect_num_comp(0x010001, 0x010000), 0);
}

// A chained sector names its successor in its first two bytes; the high
// byte of the sector number stays. The images are sparse: one sector far
// out, the second one past 8 GB (offsets are 64-bit in every build).
TEST_F(CardAccessTest, ReadSectorTakesTheSuccessorFromTheHeader) {
    for (uint32_t far : {0x020005u, 0xFF0005u}) {
        SCOPED_TRACE(far);
        {
            std::ofstream out(IMAGE, std::ios::binary | std::ios::trunc);
            out.seekp(static_cast<std::streamoff>(far) * cfimage::SLOT);
            std::string sector(cfimage::SLOT, '\x55');
            sector[0] = 0x01;
            sector[1] = 0x2C;
            out << sector;
        }
        board->NAND_SetMFDFile_H1(IMAGE);
        Sector read{};
        ASSERT_EQ(readSector(far, read), 0);
        EXPECT_EQ(read[0], 0x01);
        EXPECT_EQ(read[2], 0x55);
        EXPECT_EQ(board->current_sector(), (far & 0xFF0000u) | 0x012Cu);
        // The slot before it is a hole of zeros.
        EXPECT_EQ(sectorAt(far - 1), Sector{});
    }
}

// The image ends inside sector 2: the controller reads zeros where nothing
// was read; the fiscal side's read fails, clears its buffer and keeps the number.
TEST_F(CardAccessTest, ShortReadAtTheEndOfTheImage) {
    std::string file(2 * cfimage::SLOT + 100, '\x11');
    file[2 * cfimage::SLOT] = 0x00;
    file[2 * cfimage::SLOT + 1] = 0x07;
    zavrotest::writeFile(IMAGE, file);
    board->NAND_SetMFDFile_H1(IMAGE);
    Sector read;
    read.fill(0xAB);
    EXPECT_EQ(readSector(2, read), 1);
    EXPECT_EQ(read, Sector{});
    EXPECT_EQ(board->current_sector(), 2u);

    board->set_random_sector(2);
    ASSERT_EQ(board->sector_rd_LBA(), 0);
    EXPECT_EQ(board->get_sect_byte(1), 0x07);
    EXPECT_EQ(board->get_sect_byte(99), 0x11);
    EXPECT_EQ(board->get_sect_byte(100), 0x00);
    EXPECT_EQ(board->get_sect_byte(511), 0x00);
}

// With no image every access fails: the start-up ends with error 6, a read
// command gives no reply and the fiscal side's buffer stays as it was.
TEST_F(CardAccessTest, MissingImage) {
    board->NAND_SetMFDFile_H1("no-such-card.img");
    board->cop8_main();
    EXPECT_EQ(board->controller_error(), 6);
    const std::vector<uint8_t> back = run({3});
    EXPECT_EQ(std::count(back.begin(), back.end(), READY) + std::count(back.begin(), back.end(), READY_END), 0);
    Sector read;
    read.fill(0x5A);
    EXPECT_EQ(readSector(10, read), 1);
    EXPECT_EQ(board->current_sector(), 10u);
    Sector unchanged;
    unchanged.fill(0x5A);
    EXPECT_EQ(read, unchanged);
    EXPECT_FALSE(zavrotest::fileExists("no-such-card.img"));
}

// A FIFO is no image: binding it neither blocks nor reads.
TEST_F(CardAccessTest, FifoIsNoImage) {
    ASSERT_EQ(mkfifo("card.fifo", 0600), 0);
    board->NAND_SetMFDFile_H1("card.fifo");
    const auto begun = std::chrono::steady_clock::now();
    board->cop8_main();
    Sector read{};
    EXPECT_EQ(readSector(0, read), 1);
    EXPECT_EQ(board->controller_error(), 6);
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(5));
}

// A new path closes the image in use and drops what was written over it.
TEST_F(CardAccessTest, SecondImageInTheSameProcess) {
    cfimage::ImageBuilder first(3);
    first.sector(2)[5] = 0xA1;
    ASSERT_TRUE(first.save("first.img"));
    cfimage::ImageBuilder second(3);
    second.sector(2)[5] = 0xB2;
    ASSERT_TRUE(second.save("second.img"));

    board->NAND_SetMFDFile_H1("first.img");
    EXPECT_EQ(sectorAt(2)[5], 0xA1);
    board->set_random_sector(2);
    ASSERT_EQ(board->sector_rd_LBA(), 0);
    board->set_random_sector(1);
    ASSERT_EQ(board->sector_wr_LBA(0), 0);
    EXPECT_EQ(sectorAt(1)[5], 0xA1);

    board->NAND_SetMFDFile_H1("second.img");
    EXPECT_EQ(sectorAt(2)[5], 0xB2);
    board->NAND_SetMFDFile_H1("first.img");
    EXPECT_EQ(sectorAt(2)[5], 0xA1);
    EXPECT_EQ(sectorAt(1)[5], 0xFF);
    EXPECT_EQ(zavrotest::readFile("first.img"), std::string(first.bytes().begin(), first.bytes().end()));
}

}  // namespace
}  // namespace board1test
