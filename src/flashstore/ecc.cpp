// The sector code: line parity of each byte's position and column parity of
// its bits, computed from two small tables; and the module's use of it on
// its sector buffer.
#include "flashstore/ecc.h"

#include <array>
#include <initializer_list>

#include "flashstore/FlashModule.h"
#include "flashstore/FlashStatus.h"

namespace flashstore {

namespace {

constexpr int parity(uint32_t bits) {
    int p = 0;
    for (; bits != 0; bits >>= 1) p ^= static_cast<int>(bits & 1);
    return p;
}

// Column parity of a byte: bit 0 all bits, bit 2 the even bits, bit 3 the odd
// bits, bit 4 bits 0,1,4,5, bit 5 bits 2,3,6,7, bit 6 bits 0..3, bit 7 bits 4..7.
constexpr std::array<uint8_t, 256> buildColumnTable() {
    std::array<uint8_t, 256> table{};
    for (uint32_t b = 0; b < 256; ++b) {
        table[b] = static_cast<uint8_t>(parity(b) | parity(b & 0x55) << 2 | parity(b & 0xAA) << 3 |
                                        parity(b & 0x33) << 4 | parity(b & 0xCC) << 5 | parity(b & 0x0F) << 6 |
                                        parity(b & 0xF0) << 7);
    }
    return table;
}

// Line-parity pattern of a 4-bit number: bit 2k+1 when bit k is 1, bit 2k when it is 0.
constexpr std::array<uint8_t, 16> buildRowTable() {
    std::array<uint8_t, 16> table{};
    for (uint32_t n = 0; n < 16; ++n) {
        uint8_t pattern = 0;
        for (uint32_t k = 0; k < 4; ++k) pattern |= static_cast<uint8_t>(1u << (2 * k + ((n >> k) & 1)));
        table[n] = pattern;
    }
    return table;
}

constexpr std::array<uint8_t, 256> column_table = buildColumnTable();
constexpr std::array<uint8_t, 16> row_table = buildRowTable();

// Picks bits 7, 5, 3, 1 (most significant first) of a syndrome byte.
constexpr uint32_t oddBitsOf(uint8_t s) {
    return (s >> 7 & 1) << 3 | (s >> 5 & 1) << 2 | (s >> 3 & 1) << 1 | (s >> 1 & 1);
}

constexpr bool singleBit(uint32_t bits) { return bits != 0 && (bits & (bits - 1)) == 0; }

constexpr uint32_t HEADER_BYTES = 7;
constexpr uint32_t headerByte(uint32_t j) { return j < 4 ? 1 + j : 2 + j; }  // spare 1..4, then 6..8

uint16_t readCode(const uint8_t spare[16]) { return static_cast<uint16_t>(spare[8] | spare[9] << 8); }
void writeCode(uint8_t spare[16], uint16_t value) {
    spare[8] = static_cast<uint8_t>(value);
    spare[9] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

void CalcSection(const uint8_t* data, uint32_t count, uint8_t code[CODE_SIZE]) {
    uint8_t c0 = 0xFF, c1 = 0xFF, c2 = 0xFF;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t p = column_table[data[i]];
        c2 ^= p;
        if (p & 1) {
            c0 ^= row_table[i & 15];
            c1 ^= row_table[i >> 4];
        }
    }
    code[0] = c0;
    code[1] = c1;
    code[2] = static_cast<uint8_t>(c2 | 3);
}

uint8_t CheckSection(uint8_t* data, uint32_t count, uint8_t stored[CODE_SIZE]) {
    uint8_t computed[CODE_SIZE];
    CalcSection(data, count, computed);
    const uint8_t s0 = computed[0] ^ stored[0], s1 = computed[1] ^ stored[1], s2 = computed[2] ^ stored[2];
    if ((s0 | s1 | s2) == 0) return MODULE_OK;
    // One wrong data bit changes one bit of each of the eleven parity pairs
    // and never bits 0 and 1 of c2, which every code holds as ones.
    if (((s0 ^ s0 >> 1) & 0x55) == 0x55 && ((s1 ^ s1 >> 1) & 0x55) == 0x55 && ((s2 ^ s2 >> 1) & 0x54) == 0x54 &&
        (s2 & 0x03) == 0) {
        const uint32_t byteIndex = oddBitsOf(s1) << 4 | oddBitsOf(s0);
        const uint32_t bitIndex = oddBitsOf(s2) >> 1;  // bits 7, 5, 3
        // A bit past the bytes given lies in the erased tail, which is not
        // delivered: nothing to repair there.
        if (byteIndex < count) data[byteIndex] ^= static_cast<uint8_t>(1u << bitIndex);
        return CORRECTED;
    }
    if (singleBit(static_cast<uint32_t>(s0) | s1 << 8 | s2 << 16)) {
        for (uint32_t k = 0; k < CODE_SIZE; ++k) stored[k] = computed[k];
        return CORRECTED;
    }
    return UNCORRECTABLE;
}

void CalcHeader(uint8_t spare[16]) {
    writeCode(spare, static_cast<uint16_t>(readCode(spare) | 0xFFF0));
    uint8_t line = 0xFF, column = 0xFF;
    for (uint32_t j = 0; j < HEADER_BYTES; ++j) {
        const uint8_t p = column_table[spare[headerByte(j)]];
        column ^= p;
        if (p & 1) line ^= row_table[j];
    }
    const uint16_t code = static_cast<uint16_t>((line & 0x3F) << 10 | (column & 0xFC) << 2 | 0xF);
    writeCode(spare, static_cast<uint16_t>(readCode(spare) & code));
}

uint8_t CheckHeader(uint8_t spare[16]) {
    const uint16_t stored = readCode(spare);
    CalcHeader(spare);
    const uint16_t d = static_cast<uint16_t>(readCode(spare) ^ stored);
    if (d == 0) return MODULE_OK;
    if (((d ^ d >> 1) & 0x5550) == 0x5550) {
        const uint32_t byteIndex = (d >> 15 & 1) << 2 | (d >> 13 & 1) << 1 | (d >> 11 & 1);
        const uint32_t bitIndex = (d >> 9 & 1) << 2 | (d >> 7 & 1) << 1 | (d >> 5 & 1);
        // Byte 7, or a bit of byte 6's high nibble (code bits, taken as ones),
        // names no covered bit: no single wrong bit gives it, so the damage
        // cannot be located.
        if (byteIndex >= HEADER_BYTES || (byteIndex == HEADER_BYTES - 1 && bitIndex >= 4)) return UNCORRECTABLE;
        spare[headerByte(byteIndex)] ^= static_cast<uint8_t>(1u << bitIndex);
        writeCode(spare, static_cast<uint16_t>((stored & 0xFFF0) | (readCode(spare) & 0x000F)));
        return CORRECTED;
    }
    if (singleBit(d)) return CORRECTED;
    return UNCORRECTABLE;
}

// ---------------------------------------------------------------------------
// The code on the module buffer

void CFlashModule::ECC_CalcTop() { CalcSection(buffer(), HALF_SECTOR, buffer() + SPARE_CODE_TOP); }
void CFlashModule::ECC_CalcBot() { CalcSection(buffer() + HALF_SECTOR, HALF_SECTOR, buffer() + SPARE_CODE_BOTTOM); }
void CFlashModule::ECC_CalcHdr() { CalcHeader(buffer() + SECTOR_DATA); }
void CFlashModule::ECC_CalcAll() {
    ECC_CalcTop();
    ECC_CalcBot();
    ECC_CalcHdr();
}

uint8_t CFlashModule::ECC_ChkTop() { return CheckSection(buffer(), HALF_SECTOR, buffer() + SPARE_CODE_TOP); }
uint8_t CFlashModule::ECC_ChkBot() {
    return CheckSection(buffer() + HALF_SECTOR, HALF_SECTOR, buffer() + SPARE_CODE_BOTTOM);
}
uint8_t CFlashModule::ECC_ChkHdr() { return CheckHeader(buffer() + SECTOR_DATA); }

// Header first, then the two halves; the first uncorrectable verdict ends the check.
uint8_t CFlashModule::ECC_ChkAll() {
    bool corrected = false;
    using Check = uint8_t (CFlashModule::*)();
    for (Check check : {&CFlashModule::ECC_ChkHdr, &CFlashModule::ECC_ChkTop, &CFlashModule::ECC_ChkBot}) {
        const uint8_t verdict = (this->*check)();
        if (verdict == UNCORRECTABLE) return UNCORRECTABLE;
        corrected = corrected || verdict == CORRECTED;
    }
    return corrected ? CORRECTED : MODULE_OK;
}

}  // namespace flashstore
