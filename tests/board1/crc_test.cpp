// The board's CRC library and its sector CRCs.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "board1_fixture.h"

namespace board1test {
namespace {

const uint8_t CHECK[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};

TEST(BoardCrc, CheckValuesOfTheNineDigits) {
    CZavroBiosHI board;
    EXPECT_EQ(board.CRC_ComputeCRC8(CHECK, 9), 0xA1);                  // CRC-8/MAXIM-DOW
    EXPECT_EQ(board.CRC_ComputeCRC16(CHECK, 9), 0xBB3D);               // CRC-16/ARC
    EXPECT_EQ(board.CRC_RecomputeCRC16(0xFFFF, CHECK, 9), 0x4B37);     // CRC-16/MODBUS
    EXPECT_EQ(board.CRC_ComputeCRC32(CHECK, 9), 0xCBF43926u);          // CRC-32/ISO-HDLC
    EXPECT_EQ(board.CRC_ComputeCRC32(CHECK, 0), 0u);
    EXPECT_EQ(board.CRC_ComputeCRC16(CHECK, 0), 0);
}

// Continuing the CRC of A over B gives the CRC of A followed by B, for every split.
TEST(BoardCrc, ContinuingOverTheRestEqualsTheWhole) {
    std::vector<uint8_t> data(700);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + (i >> 3));
    CZavroBiosHI board;
    const uint16_t n = static_cast<uint16_t>(data.size());
    const uint8_t whole8 = board.CRC_ComputeCRC8(data.data(), n);
    const uint16_t whole16 = board.CRC_ComputeCRC16(data.data(), n);
    const uint32_t whole32 = board.CRC_ComputeCRC32(data.data(), n);
    for (uint16_t split : {0, 1, 9, 256, 511, 699, 700}) {
        SCOPED_TRACE(split);
        const uint8_t* b = data.data() + split;
        const uint16_t rest = static_cast<uint16_t>(n - split);
        EXPECT_EQ(board.CRC_RecomputeCRC8(board.CRC_ComputeCRC8(data.data(), split), b, rest), whole8);
        EXPECT_EQ(board.CRC_RecomputeCRC16(board.CRC_ComputeCRC16(data.data(), split), b, rest), whole16);
        EXPECT_EQ(board.CRC_RecomputeCRC32(board.CRC_ComputeCRC32(data.data(), split), b, rest), whole32);
    }
}

// The bit-by-bit step and the table agree, and the checks compare every bit.
TEST(BoardCrc, TablesStepsAndChecks) {
    CZavroBiosHI board;
    uint8_t crc8 = 0;
    uint16_t crc16 = 0;
    uint32_t crc32 = 0xFFFFFFFFu;
    for (uint8_t b : CHECK) {
        crc8 = CZavroBiosHI::_CalcCRC8(crc8, b);
        crc16 = CZavroBiosHI::_CalcCRC16(crc16, b);
        crc32 = CZavroBiosHI::_CalcCRC32(crc32, b);
    }
    EXPECT_EQ(crc8, 0xA1);
    EXPECT_EQ(crc16, 0xBB3D);
    EXPECT_EQ(~crc32, 0xCBF43926u);

    EXPECT_EQ(board.CRC_CheckCRC8(0xA1, CHECK, 9), 1);
    EXPECT_EQ(board.CRC_CheckCRC8(0xA0, CHECK, 9), 0);
    EXPECT_EQ(board.CRC_CheckCRC16(0xBB3D, CHECK, 9), 1);
    EXPECT_EQ(board.CRC_CheckCRC16(0x3B3D, CHECK, 9), 0);
    EXPECT_EQ(board.CRC_CheckCRC32(0xCBF43926u, CHECK, 9), 1);
    EXPECT_EQ(board.CRC_CheckCRC32(0x4BF43926u, CHECK, 9), 0);
}

class SectorCrcTest : public BoardTest {};

// The sector CRC runs over the 512 bytes of the sector buffer, the status
// CRC over its first 128; both are CRC-16/MODBUS.
TEST_F(SectorCrcTest, SectorAndStatusCrcOfTheBuffer) {
    cfimage::ImageBuilder image(4);
    for (uint32_t i = 0; i < cfimage::SECTOR; ++i) image.sector(3)[i] = static_cast<uint8_t>(i * 13 + 7);
    ASSERT_TRUE(image.save(IMAGE));
    board->NAND_SetMFDFile_H1(IMAGE);
    board->set_random_sector(3);
    ASSERT_EQ(board->sector_rd_LBA(), 0);
    const uint16_t whole = cfimage::crc16Modbus(image.sector(3), cfimage::SECTOR);
    board->crc_cal();
    EXPECT_EQ(board->crc_low(), whole & 0xFF);
    EXPECT_EQ(board->crc_high(), whole >> 8);
    const uint16_t status = cfimage::crc16Modbus(image.sector(3), 128);
    board->status_crc_cal();
    EXPECT_EQ(board->crc_low(), status & 0xFF);
    EXPECT_EQ(board->crc_high(), status >> 8);
}

}  // namespace
}  // namespace board1test
