// Helpers of the temp layer and the block tables: runs of fragments in a
// temp block, merging a run into one target sector, and writing or erasing
// in the data area with the replacement that a chip failure calls for.
#include "flashstore/FlashModule.h"

#include <cstring>

#include "flashstore/SectorSpare.h"

namespace flashstore {

namespace {

constexpr uint32_t RECOVERY_ROUNDS = 64;

}  // namespace

// One run: the consecutive written sectors from `position` (below `limit`)
// whose tags name the same target sector. 70 when there is none.
uint8_t CFlashModule::ScanFragments(uint16_t block, uint16_t limit, uint16_t* position, uint16_t* count,
                                    uint32_t* target) {
    *count = 0;
    while (*position < limit) {
        const uint8_t status = SECT_ReadHdr(block * dwSectorsPerBlock() + *position);
        if (status == ERASED) break;
        if (status != MODULE_OK && status != CORRECTED) return FAILED;
        if (*count == 0)
            *target = dwTagSector(buffer());
        else if (dwTagSector(buffer()) != *target)
            return MODULE_OK;
        ++*count;
        ++*position;
    }
    return *count == 0 ? ERASED : MODULE_OK;
}

// Assembles the target sector from `count` fragment sectors in the buffer;
// the bytes no fragment covers read 0xFF.
uint8_t CFlashModule::CompressFragment(uint32_t first, uint16_t count) {
    std::memset(buffer(), ERASED_BYTE, SECTOR_DATA);
    vSetDescriptor(buffer(), dwDescriptor(buffer()) & ~DESC_BYTES_USED);
    for (uint16_t k = 0; k < count && dwBytesUsed(buffer()) < SECTOR_DATA; ++k) {
        const uint8_t status = SECT_ReadFull(first + k, dwBytesUsed(buffer()));
        if (status != MODULE_OK && status != CORRECTED) return FAILED;
    }
    return MODULE_OK;
}

// Merges the first run of a temp block, whose target (as numbered) must not
// hold committed data yet.
uint8_t CFlashModule::UTIL_LoadTempFragment(uint16_t block, uint16_t limit) {
    uint16_t position = 0, count = 0;
    uint32_t target = 0;
    const uint8_t scan = ScanFragments(block, limit, &position, &count, &target);
    if (scan != MODULE_OK) return scan;
    const uint8_t there = SECT_ReadHdr(target);
    const bool open = there == ERASED || ((there == MODULE_OK || there == CORRECTED) &&
                                          !bDescriptorHas(buffer(), DESC_COMMITTED));
    return open ? CompressFragment(block * dwSectorsPerBlock(), count) : FAILED;
}

// Merges the next run of a temp block for the data area; target out is its
// mapped target sector. A target already written was flushed before (70)
// while the module starts; in state 3 it is 129 when it holds committed data
// and 68 when it holds temp sectors (the target lies in the temp area).
uint8_t CFlashModule::UTIL_LoadDataFragment(uint16_t block, uint16_t* position, uint32_t* target) {
    uint16_t count = 0;
    const uint8_t scan = ScanFragments(block, static_cast<uint16_t>(dwSectorsPerBlock()), position, &count, target);
    if (scan != MODULE_OK) return scan;
    const uint32_t runStart = *position - count;
    const uint8_t mapped = RMAP_CheckSection(target);
    if (mapped != MODULE_OK) return mapped;
    const uint8_t there = SECT_ReadHdr(*target);
    if (there == ERASED) return CompressFragment(block * dwSectorsPerBlock() + runStart, count);
    if (there != MODULE_OK && there != CORRECTED) return FAILED;
    if (uchState != STATE_READY) return ERASED;
    return bDescriptorHas(buffer(), DESC_COMMITTED) ? FAILED : NO_FREE_BLOCK;
}

// Writes the buffer into the data area as a committed sector; a failed write
// rebuilds the block in a spare and gives 67, so that the caller writes again.
uint8_t CFlashModule::UTIL_WriteDataSect(uint32_t sector, uint8_t /*flag*/) {
    uint8_t* b = buffer();
    vSetDescriptor(b, (dwDescriptor(b) & ~DESC_TO_COME) | DESC_COMMITTED);
    b[SPARE_SEQUENCE] = ERASED_BYTE;
    const uint8_t status = SECT_WriteFull(sector);
    return status == WRITE_FAILED ? RecoverData(sector) : status;
}

// Copies the sectors before the failed one into the first free spare (the
// next one when a copy write fails) and remaps the block to it.
uint8_t CFlashModule::RecoverData(uint32_t sector) {
    const uint32_t perBlock = dwSectorsPerBlock();
    const uint16_t block = static_cast<uint16_t>(sector / perBlock);
    const uint16_t before = static_cast<uint16_t>(sector % perBlock);
    for (uint32_t round = 0; round < RECOVERY_ROUNDS; ++round) {
        uint16_t spare = 0;
        const uint8_t got = RMAP_Get(&spare);
        if (got != MODULE_OK) return got;
        const uint8_t copied = BLK_Copy(spare, block, before, 0);
        if (copied == WRITE_FAILED) {
            if (RMAP_Add(spare) != MODULE_OK) return FAILED;
            continue;
        }
        if (copied != MODULE_OK) return copied;
        const uint8_t remapped = RMAP_Add(block);
        return remapped == MODULE_OK ? WRITE_FAILED : remapped;
    }
    return FAILED;
}

uint8_t CFlashModule::UTIL_EraseDataBlock(uint16_t block, uint8_t /*flag*/) {
    const uint8_t status = NAND_EraseBlock(block);
    if (status == WRITE_FAILED && RMAP_Add(block) != MODULE_OK) return FAILED;
    return status;
}

uint8_t CFlashModule::UTIL_EraseTempBlock(uint16_t block) {
    const uint8_t status = NAND_EraseBlock(block);
    if (status == WRITE_FAILED && BADB_Add(block) != MODULE_OK) return FAILED;
    return status;
}

}  // namespace flashstore
