// The remap table: pairs {spare block, replaced block} of the spare pool at
// the top of the flash, taken in order; a block that fails is replaced by the
// next free spare, and chains of replacements are followed in order.
#include "flashstore/FlashModule.h"

#include "flashstore/SectorSpare.h"

namespace flashstore {

namespace {

constexpr uint32_t ENTRY_BYTES = 4;
constexpr uint16_t FREE_SPARE = 0xFFFF;

uint16_t spareOf(const uint8_t* table, uint32_t i) { return wReadU16(table + ENTRY_BYTES * i); }
uint16_t replacedOf(const uint8_t* table, uint32_t i) { return wReadU16(table + ENTRY_BYTES * i + 2); }

}  // namespace

// The remap table lies in the next good block after the bad-block table's.
uint8_t CFlashModule::RMAP_Initialize() {
    const uint16_t skip = static_cast<uint16_t>((wRemapEntries() + dwSectorsPerBlock() - 1) / dwSectorsPerBlock());
    const uint8_t status = TBL_Find(1, skip, &dwRmapSector, &uchRmapSectors);
    if (status == MODULE_OK) return RecoverRmap();
    if (status == ERASED) return BuildInitialTableRmap();
    return FAILED;
}

// Takes the highest N / 100 erased blocks as the spare pool.
uint8_t CFlashModule::BuildInitialTableRmap() {
    vFillFrame();
    uint8_t* b = buffer();
    uint32_t entries = 0;
    for (uint32_t block = wBlocks() - 1u; block >= 1 && entries < wRemapEntries(); --block) {
        const uint8_t status = SECT_ReadHdr(block * dwSectorsPerBlock());
        if (status == BAD_BLOCK) continue;
        if (status != ERASED) return FAILED;
        vWriteU16(b + ENTRY_BYTES * entries, block);
        vWriteU16(b + ENTRY_BYTES * entries + 2, FREE_SPARE);
        ++entries;
    }
    ++uchRmapSectors;
    return TBL_Write(dwRmapSector, static_cast<uint16_t>(ENTRY_BYTES * entries));
}

// Makes sure the first free spare is erased (a spare whose erase fails is
// itself replaced).
uint8_t CFlashModule::RecoverRmap() {
    uint16_t spare = 0;
    const uint8_t status = RMAP_Get(&spare);
    if (status != MODULE_OK) return status;
    if (SECT_ReadHdr(spare * dwSectorsPerBlock()) != ERASED && NAND_EraseBlock(spare) == WRITE_FAILED)
        RMAP_Add(spare);
    return MODULE_OK;
}

uint8_t CFlashModule::RMAP_Get(uint16_t* spare) {
    const uint8_t read = SECT_ReadFull(dwRmapSector, 0);
    if (read != MODULE_OK && read != CORRECTED) return FAILED;
    const uint8_t* b = buffer();
    const uint32_t entries = dwTableEntries(ENTRY_BYTES, wRemapEntries());
    for (uint32_t i = 0; i < entries; ++i) {
        if (replacedOf(b, i) == FREE_SPARE) {
            *spare = spareOf(b, i);
            return MODULE_OK;
        }
    }
    return FAILED;
}

// Gives the block the first free spare (in a new table sector) and marks it
// bad. With no spare left the table is written unchanged and the block is
// still marked bad.
uint8_t CFlashModule::RMAP_Add(uint16_t block) {
    const uint8_t read = SECT_ReadFull(dwRmapSector, 0);
    if (read != MODULE_OK && read != CORRECTED) return FAILED;
    uint8_t* b = buffer();
    const uint16_t bytes = static_cast<uint16_t>(dwBytesUsed(b));
    const uint32_t entries = dwTableEntries(ENTRY_BYTES, wRemapEntries());
    uint32_t taken = entries;
    for (uint32_t i = 0; i < entries && taken == entries; ++i) {
        if (replacedOf(b, i) == block) return MODULE_OK;
        if (replacedOf(b, i) == FREE_SPARE) {
            vWriteU16(b + ENTRY_BYTES * i + 2, block);
            taken = i;
        }
    }
    const uint16_t spare = taken < entries ? spareOf(b, taken) : 0;
    if (uchAppendTable(&dwRmapSector, &uchRmapSectors, bytes) != MODULE_OK) return FAILED;
    rlast = taken < entries ? BlockPair{block, spare} : BlockPair{0, 0};
    return BLK_MarkBad(block);
}

// Maps a block through the table, following chains (A to S1, then S1 to S2,
// gives S2); the last answer is kept as the remap cache.
uint8_t CFlashModule::RMAP_CheckBlock(uint16_t* block) {
    if (*block == rlast.wFirst) {
        *block = rlast.wSecond;
        return MODULE_OK;
    }
    const uint8_t read = SECT_ReadFull(dwRmapSector, 0);
    if (read != MODULE_OK && read != CORRECTED) return FAILED;
    const uint8_t* b = buffer();
    rlast = BlockPair{*block, *block};
    const uint32_t entries = dwTableEntries(ENTRY_BYTES, wRemapEntries());
    for (uint32_t i = 0; i < entries && replacedOf(b, i) != FREE_SPARE; ++i)
        if (replacedOf(b, i) == rlast.wSecond) rlast.wSecond = spareOf(b, i);
    *block = rlast.wSecond;
    return MODULE_OK;
}

uint8_t CFlashModule::RMAP_CheckSection(uint32_t* sector) {
    const uint32_t perBlock = dwSectorsPerBlock();
    if (*sector / perBlock > 0xFFFF) return FAILED;
    uint16_t block = static_cast<uint16_t>(*sector / perBlock);
    const uint8_t status = RMAP_CheckBlock(&block);
    if (status != MODULE_OK) return status;
    *sector = block * perBlock + *sector % perBlock;
    return MODULE_OK;
}

}  // namespace flashstore
