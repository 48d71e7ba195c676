// CRC library of the journal board: CRC-8/MAXIM-DOW, CRC-16/ARC (continued
// from 0xFFFF it is CRC-16/MODBUS, the sector CRC) and CRC-32/ISO-HDLC, each
// table-driven with a table built on first use.
#include "board1/bios_H1.h"

namespace {
constexpr uint8_t POLY8 = 0x8C;         // 0x31 reflected
constexpr uint16_t POLY16 = 0xA001;     // 0x8005 reflected
constexpr uint32_t POLY32 = 0xEDB88320; // 0x04C11DB7 reflected
}  // namespace

// ---- One byte, bit by bit, lowest bit first ----

uint8_t CZavroBiosHI::_CalcCRC8(uint8_t crc, uint8_t byte) {
    crc ^= byte;
    // In this reflected form the byte enters at the low end, and each set bit shifted out folds in
    // POLY8; the 16- and 32-bit versions take the same steps at their widths.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? static_cast<uint8_t>((crc >> 1) ^ POLY8) : crc >> 1;
    return crc;
}

uint16_t CZavroBiosHI::_CalcCRC16(uint16_t crc, uint8_t byte) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? static_cast<uint16_t>((crc >> 1) ^ POLY16) : crc >> 1;
    return crc;
}

uint32_t CZavroBiosHI::_CalcCRC32(uint32_t crc, uint8_t byte) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? (crc >> 1) ^ POLY32 : crc >> 1;
    return crc;
}

// ---- Tables ----

void CZavroBiosHI::MakeLookupTableCRC8() {
    // Entry i is the CRC of byte i from a zero register, so one lookup replaces eight bit steps.
    for (int i = 0; i < 256; ++i) aCrc8Table[i] = _CalcCRC8(0, static_cast<uint8_t>(i));
    // The ready flag is set only after all 256 entries are filled.
    bCrc8Ready = true;
}

void CZavroBiosHI::MakeLookupTableCRC16() {
    for (int i = 0; i < 256; ++i) aCrc16Table[i] = _CalcCRC16(0, static_cast<uint8_t>(i));
    bCrc16Ready = true;
}

void CZavroBiosHI::MakeLookupTableCRC32() {
    for (int i = 0; i < 256; ++i) aCrc32Table[i] = _CalcCRC32(0, static_cast<uint8_t>(i));
    bCrc32Ready = true;
}

// ---- Compute and continue ----

uint8_t CZavroBiosHI::CRC_RecomputeCRC8(uint8_t crc, const uint8_t* data, uint16_t length) {
    if (!bCrc8Ready) MakeLookupTableCRC8();
    // With an 8-bit register, the register xor the byte is the whole table index.
    for (uint16_t i = 0; i < length; ++i) crc = aCrc8Table[crc ^ data[i]];
    return crc;
}

uint8_t CZavroBiosHI::CRC_ComputeCRC8(const uint8_t* data, uint16_t length) {
    return CRC_RecomputeCRC8(0, data, length);
}

uint16_t CZavroBiosHI::CRC_RecomputeCRC16(uint16_t crc, const uint8_t* data, uint16_t length) {
    if (!bCrc16Ready) MakeLookupTableCRC16();
    // The low byte of the register xor the data picks the entry, and the high byte shifts down to
    // meet it.
    for (uint16_t i = 0; i < length; ++i) crc = static_cast<uint16_t>((crc >> 8) ^ aCrc16Table[(crc ^ data[i]) & 0xFF]);
    return crc;
}

uint16_t CZavroBiosHI::CRC_ComputeCRC16(const uint8_t* data, uint16_t length) {
    return CRC_RecomputeCRC16(0, data, length);
}

// Continues a finished CRC-32: the running value is the inverted result.
uint32_t CZavroBiosHI::CRC_RecomputeCRC32(uint32_t crc, const uint8_t* data, uint16_t length) {
    if (!bCrc32Ready) MakeLookupTableCRC32();
    // Inverting on entry and exit lets an earlier result be passed back in. Starting from 0 gives
    // the usual all-ones start, and an empty input returns crc unchanged, so CRC_ComputeCRC32 of
    // nothing is 0.
    crc = ~crc;
    for (uint16_t i = 0; i < length; ++i) crc = (crc >> 8) ^ aCrc32Table[(crc ^ data[i]) & 0xFF];
    return ~crc;
}

uint32_t CZavroBiosHI::CRC_ComputeCRC32(const uint8_t* data, uint16_t length) {
    return CRC_RecomputeCRC32(0, data, length);
}

// ---- Checks ----

uint8_t CZavroBiosHI::CRC_CheckCRC8(uint8_t expected, const uint8_t* data, uint16_t length) {
    // Each check returns 1 when the computed CRC equals expected and 0 otherwise.
    return CRC_ComputeCRC8(data, length) == expected ? 1 : 0;
}

uint8_t CZavroBiosHI::CRC_CheckCRC16(uint16_t expected, const uint8_t* data, uint16_t length) {
    return CRC_ComputeCRC16(data, length) == expected ? 1 : 0;
}

uint8_t CZavroBiosHI::CRC_CheckCRC32(uint32_t expected, const uint8_t* data, uint16_t length) {
    return CRC_ComputeCRC32(data, length) == expected ? 1 : 0;
}
