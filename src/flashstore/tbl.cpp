// Table sectors: the bad-block and remap tables are append-only chains of
// sectors in their blocks; the last written sector is the current table.
#include "flashstore/FlashModule.h"

#include <cstring>

#include "flashstore/SectorSpare.h"

namespace flashstore {

namespace {

// Descriptor of a table sector: bits 15..19 set, no sectors to come.
constexpr uint32_t TABLE_DESCRIPTOR = DESC_ALWAYS_ONE | DESC_STREAM | DESC_COMMITTED | DESC_NOT_IN_REPAIR;

}  // namespace

// Writes the buffer's data as a table sector of `bytes` bytes at `sector`.
uint8_t CFlashModule::TBL_Write(uint32_t sector, uint16_t bytes) {
    uint8_t* b = buffer();
    std::memset(b + SECTOR_DATA, ERASED_BYTE, SECTOR_SPARE);
    vSetTag(b, sector << TAG_SECTOR_SHIFT);
    vSetDescriptor(b, TABLE_DESCRIPTOR | (bytes & DESC_BYTES_USED));
    return SECT_WriteFull(sector);
}

// Finds a table: its block is the good block `skip` good blocks above
// `start`; walks its written sectors (at most N / 100 + 1). Gives the last
// one and how many there are; 70 when the table's first sector is erased.
uint8_t CFlashModule::TBL_Find(uint16_t start, uint16_t skip, uint32_t* sector, uint8_t* count) {
    uint16_t block = start;
    const uint8_t walk = BLK_FindRelative(&block, skip, 1);
    *count = 0;
    *sector = block * dwSectorsPerBlock();
    if (walk == FAILED || walk == ERASED) return walk;
    uint32_t at = *sector;
    uint8_t status = SECT_ReadHdr(at);
    while (*count < uchTableSectorLimit()) {
        if (status == ERASED) return MODULE_OK;
        if (status == FAILED || status == HOST_FAILED) return FAILED;
        ++*count;
        *sector = at;
        status = SECT_NextFwd(&at);
        if (status == NO_GOOD_BLOCK) return FAILED;
    }
    return MODULE_OK;
}

// Writes the buffer's table into the sector after the current one, when the
// table has room for one more sector and that sector is erased.
uint8_t CFlashModule::uchAppendTable(uint32_t* tableSector, uint8_t* tableSectors, uint16_t bytes) {
    if (*tableSectors >= uchTableSectorLimit()) return FAILED;
    uint32_t next = *tableSector;
    if (SECT_NextFwd(&next) != ERASED) return FAILED;
    if (TBL_Write(next, bytes) != MODULE_OK) return FAILED;
    *tableSector = next;
    ++*tableSectors;
    return MODULE_OK;
}

// Entries of `entrySize` bytes that the buffer's table sector holds, at most `limit`.
uint32_t CFlashModule::dwTableEntries(uint32_t entrySize, uint32_t limit) const {
    const uint32_t held = dwBytesUsed(auchFrame + 2) / entrySize;
    return held < limit ? held : limit;
}

}  // namespace flashstore
