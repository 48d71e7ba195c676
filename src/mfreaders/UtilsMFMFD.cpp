/*
 * Turns raw memory bytes into integers and computes the CRC-8 that checks document codes. The CRC
 * uses a 256-entry table built at compile time, so each data byte costs one lookup instead of
 * eight shift steps.
 */
#include "mfreaders/UtilsMFMFD.h"

#include <array>
#include <cstddef>

namespace {

// The standard table of CRC-8/MAXIM: polynomial 0x31 reflected (0x8C).
constexpr std::array<uint8_t, 256> makeCrc8Table() {
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        uint8_t crc = static_cast<uint8_t>(i);
        for (int bit = 0; bit < 8; ++bit) crc = static_cast<uint8_t>((crc & 1) ? (crc >> 1) ^ 0x8C : crc >> 1);
        table[static_cast<size_t>(i)] = crc;
    }
    return table;
}

constexpr std::array<uint8_t, 256> Crc8Table = makeCrc8Table();

}  // namespace

int HexToDecimal(const char* data, int n, int* value) {
    uint32_t result = 0;
    // Each byte shifts the earlier ones up, so the first byte ends up most significant: bytes 01
    // 02 give 0x0102 = 258. With more than four bytes, only the last four remain.
    for (int i = 0; i < n; ++i) result = (result << 8) | static_cast<uint8_t>(data[i]);
    *value = static_cast<int>(result);
    return 1;
}

int HexToDecimal64(const char* data, int n, long long* value) {
    uint64_t result = 0;
    // Walks from the last byte down, so the first byte ends up least significant: bytes 01 02 give
    // 0x0201 = 513. Only the first eight bytes are read when n is larger.
    for (int i = (n > 8 ? 8 : n) - 1; i >= 0; --i) result = (result << 8) | static_cast<uint8_t>(data[i]);
    *value = static_cast<long long>(result);
    return 1;
}

int CRC_ComputeCRC8(const unsigned char* data, short length) {
    uint8_t crc = 0;
    for (short i = 0; i < length; ++i) crc = Crc8Table[static_cast<uint8_t>(data[i] ^ crc)];
    // A crc above 0x7F comes back negative, for example 0xA1 gives -95.
    return static_cast<int8_t>(crc);
}
