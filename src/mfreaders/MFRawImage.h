// The raw MF image: a byte image of the fiscal-memory chip whose directory of
// 20-byte entries, from offset 272, gives each record's type, time, date and
// the place and length of its data; entries and data of the escaped form
// stand in for 0xFF bytes, and data addresses skip the image's four 16-byte
// gaps.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mfreaders/MFTempRecords.h"

class CMFInputFile;

namespace mfraw {
constexpr uint64_t DIRECTORY_START = 272;
constexpr size_t ENTRY_SIZE = 20;
constexpr uint8_t END_OF_DIRECTORY = 0xFF;
constexpr uint8_t ESCAPED_FORM = 2;
// Longest data read for an entry: a Z reduction, and any other record.
constexpr size_t MAX_Z_REDUCTION_DATA = 276;
constexpr size_t MAX_OTHER_DATA = 204;
}  // namespace mfraw

// One directory entry as the image holds it (and, once decoded, with its
// 0xFF bytes restored in place).
struct STFAT_STRUCTURE_III {
    uint8_t bytes[mfraw::ENTRY_SIZE];

    uint8_t uchType() const { return bytes[0]; }
    uint8_t uchForm() const { return bytes[1]; }
    uint32_t uTime() const;
    uint16_t uDate() const;
    // Bits 0-18 of the location word.
    uint32_t uDataAddress() const;
    // Bits 20-31 of the location word: the stored length of the data.
    uint32_t uDataLength() const;
};
// The first and second generations' entry has the same layout.
using STFAT_STRUCTURE = STFAT_STRUCTURE_III;

// True when the first four bytes of a file mark a raw image (0xFFFFFFFF or
// 0x08040201 read little-endian).
bool bIsRawImageStart(const uint8_t* first4);
// Restores the 0xFF bytes of an entry of the escaped form from the flag
// nibbles of its bytes 6 and 7, which are cleared; other forms stay as they are.
void vDecodeEntry(STFAT_STRUCTURE_III& entry);
// File offset of the data at an address: the address past the gaps before it.
uint64_t ullDataOffset(uint32_t address);
// When the entry is of the escaped form, turns the pairs FE FE and FE FD of
// the data into FF and FE in place and shortens *length by one per pair.
void vCheckFFOnData(char* data, int* length, const STFAT_STRUCTURE_III& entry);

// Walks the directory and hands the decoded data of every entry of a type
// the generation reads to the records; at the end (third generation only)
// the CFD count. False for an entry whose data lies past the end of the image
// or is longer than the buffer of its type, or a record the records refuse.
bool bReadRawImage(CMFInputFile& file, const MFGeneration& generation, CMFTempRecords& records);
