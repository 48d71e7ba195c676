// The sector code of the journal image: a 3-byte Hamming code over each half
// of a sector's data (the SmartMedia NAND convention, stored inverted) and a
// 12-bit code over the sector tag and descriptor in the spare. Both halves of
// the store compute and accept exactly these bytes; the module side reports
// 0, 71 (one bit repaired) or 72 (uncorrectable), the journal side 0, 253 or
// 134 for the same verdicts.
#pragma once

#include <cstdint>

namespace flashstore {

constexpr uint32_t CODE_SIZE = 3;

// Code of count (at most 256) bytes; bytes 0xFF contribute nothing, so the
// code of the first n bytes equals that of 256 bytes ending in 0xFF.
void CalcSection(const uint8_t* data, uint32_t count, uint8_t code[CODE_SIZE]);
// Checks count bytes against their stored code. One wrong data bit is
// inverted in place, one wrong code bit is repaired in the stored code; both
// give 71. 0 when they agree, 72 when the damage cannot be located.
uint8_t CheckSection(uint8_t* data, uint32_t count, uint8_t stored[CODE_SIZE]);

// Header code over the tag (spare bytes 1..4) and descriptor (spare bytes
// 6..8, the low nibble of 8) into bits 4..15 of the u16 at spare bytes 8..9.
void CalcHeader(uint8_t spare[16]);
// Checks it the same way: a wrong bit of the seven covered bytes is inverted,
// a wrong code bit is restored; 0, 71 or 72. A syndrome that names no covered bit
// (past the seven bytes, or the code nibble of spare byte 8) is 72. After 72 the u16 at spare bytes 8..9 holds the
// recomputed code.
uint8_t CheckHeader(uint8_t spare[16]);

}  // namespace flashstore
