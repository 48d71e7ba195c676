/*
 * Checks the byte helpers. HexToDecimal reads n bytes big-endian into an int, HexToDecimal64 reads
 * them little-endian into a long long, and both return 1; CRC_ComputeCRC8 gives a signed
 * CRC-8/Maxim byte. For example, bytes 01 02 read as 258 big-endian and 513 little-endian.
 */
#include <gtest/gtest.h>

#include "mfreaders/UtilsMFMFD.h"

TEST(ByteHelpers, NumbersFromBytes) {
    const char bytes[] = {0x01, 0x02, static_cast<char>(0xFF), static_cast<char>(0x80)};
    struct Case {
        int n;
        int bigEndian;
        long long littleEndian;
    };
    const Case cases[] = {
        {0, 0, 0},
        {1, 1, 1},
        {2, 258, 513},
        {4, static_cast<int>(0x0102FF80u), 0x80FF0201LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        int value = -1;
        long long value64 = -1;
        EXPECT_EQ(HexToDecimal(bytes, c.n, &value), 1);
        EXPECT_EQ(value, c.bigEndian);
        EXPECT_EQ(HexToDecimal64(bytes, c.n, &value64), 1);
        EXPECT_EQ(value64, c.littleEndian);
    }
    // The last byte 0x80 becomes the top byte, setting the sign bit of the 64-bit result.
    const char eight[] = {1, 0, 0, 0, 0, 0, 0, static_cast<char>(0x80)};
    long long value64 = 0;
    HexToDecimal64(eight, 8, &value64);
    EXPECT_EQ(static_cast<unsigned long long>(value64), 0x8000000000000001ULL);
}

TEST(ByteHelpers, Crc8Maxim) {
    const unsigned char check[] = "123456789";
    EXPECT_EQ(CRC_ComputeCRC8(check, 9), -95);  // 0xA1 as a signed byte
    EXPECT_EQ(CRC_ComputeCRC8(check, 0), 0);
    // A length of zero or below reads no byte and returns 0.
    EXPECT_EQ(CRC_ComputeCRC8(check, -3), 0);
    const unsigned char one[] = {0x01};
    EXPECT_EQ(CRC_ComputeCRC8(one, 1) & 0xFF, 0x5E);  // the table entry of 1
}
