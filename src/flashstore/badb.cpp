// The bad-block table: u16 block numbers in ascending order in the current
// table sector, built on a blank flash and extended when a block is retired.
#include "flashstore/FlashModule.h"

#include <cstring>

#include "flashstore/SectorSpare.h"

namespace flashstore {

namespace {

constexpr uint32_t ENTRY_BYTES = 2;
constexpr uint32_t MAX_ENTRIES = SECTOR_DATA / ENTRY_BYTES;

}  // namespace

uint8_t CFlashModule::BADB_Initialize() {
    const uint8_t status = TBL_Find(1, 0, &dwBadbSector, &uchBadbSectors);
    return status == ERASED ? BuildInitialTable() : status;
}

// Lists every block above the table's block whose first sector is marked
// bad. The blocks between block 1 and the table's block, found bad by the
// walk that placed the table, are counted without being listed, so the
// bytes used cover that many trailing 0xFFFF entries.
uint8_t CFlashModule::BuildInitialTable() {
    vFillFrame();
    uint8_t* b = buffer();
    const uint16_t tableBlock = static_cast<uint16_t>(dwBadbSector / dwSectorsPerBlock());
    uint32_t count = tableBlock - 1u;
    uint32_t listed = 0;
    if (count > MAX_ENTRIES) return FAILED;
    for (uint32_t block = tableBlock + 1u; block < wBlocks(); ++block) {
        const uint8_t status = SECT_ReadHdr(block * dwSectorsPerBlock());
        if (status == ERASED) continue;
        if (status != BAD_BLOCK || count >= wBadBlockLimit()) return FAILED;
        vWriteU16(b + ENTRY_BYTES * listed++, block);
        ++count;
    }
    ++uchBadbSectors;
    return TBL_Write(dwBadbSector, static_cast<uint16_t>(ENTRY_BYTES * count));
}

// Adds a block to the table (in a new table sector) and marks it bad; a
// block already listed gives 0 and changes nothing.
uint8_t CFlashModule::BADB_Add(uint16_t block) {
    const uint8_t read = SECT_ReadFull(dwBadbSector, 0);
    if (read != MODULE_OK && read != CORRECTED) return FAILED;
    uint8_t* b = buffer();
    const uint32_t count = dwBytesUsed(b) / ENTRY_BYTES;
    if (count >= MAX_ENTRIES) return FAILED;
    uint32_t at = 0;
    for (; at < count && wReadU16(b + ENTRY_BYTES * at) <= block; ++at)
        if (wReadU16(b + ENTRY_BYTES * at) == block) return MODULE_OK;
    std::memmove(b + ENTRY_BYTES * (at + 1), b + ENTRY_BYTES * at, ENTRY_BYTES * (count - at));
    vWriteU16(b + ENTRY_BYTES * at, block);
    if (uchAppendTable(&dwBadbSector, &uchBadbSectors, static_cast<uint16_t>(ENTRY_BYTES * (count + 1))) != MODULE_OK)
        return FAILED;
    return BLK_MarkBad(block);
}

}  // namespace flashstore
