// Block repair: a damaged data block is copied into a scratch block below
// the temp area (marked as a repair copy), erased or remapped, copied back
// and the scratch erased; start-up finishes or undoes a repair that a power
// loss cut short.
#include "flashstore/FlashModule.h"

#include "flashstore/SectorSpare.h"

namespace flashstore {

namespace {

// A repair that keeps failing stops after this many rounds instead of
// walking the whole flash.
constexpr uint32_t REPAIR_ROUNDS = 64;

}  // namespace

uint8_t CFlashModule::FIX_Block(uint16_t block) {
    uint16_t mapped = block;
    const uint8_t status = RMAP_CheckBlock(&mapped);
    if (status != MODULE_OK) return status;
    uint16_t copy = 0;
    const uint8_t created = CreateBlock(&copy, mapped);
    if (created != MODULE_OK && created != WRITE_FAILED) return created;
    const uint8_t replaced = ReplaceBlock(block, copy);
    if (replaced != MODULE_OK && replaced != WRITE_FAILED) return FAILED;
    return created == WRITE_FAILED || replaced == WRITE_FAILED ? WRITE_FAILED : MODULE_OK;
}

// Copies the block into a new block below the temp area; a copy whose write
// fails is retired and the next new block tried.
uint8_t CFlashModule::CreateBlock(uint16_t* newBlock, uint16_t block) {
    bool failedWrite = false;
    for (uint32_t round = 0; round < REPAIR_ROUNDS; ++round) {
        const uint8_t found = TLST_GetNewBlock(newBlock);
        if (found == NO_FREE_BLOCK) return NO_FREE_BLOCK;
        if (found != ERASED) return FAILED;
        const uint8_t copied = BLK_Copy(*newBlock, block, static_cast<uint16_t>(dwSectorsPerBlock()), 1);
        if (copied == MODULE_OK) return failedWrite ? WRITE_FAILED : MODULE_OK;
        if (copied != WRITE_FAILED) return FAILED;
        failedWrite = true;
        const uint8_t retired = BADB_Add(*newBlock);
        if (retired != MODULE_OK) return retired;
    }
    return FAILED;
}

// Erases the block (remapping it when the erase fails), copies the repair
// copy back into it (remapping it when a write fails) and erases the copy.
uint8_t CFlashModule::ReplaceBlock(uint16_t block, uint16_t copy) {
    bool failedWrite = false;
    bool erased = false;
    for (uint32_t round = 0; round < REPAIR_ROUNDS; ++round) {
        uint16_t mapped = block;
        if (RMAP_CheckBlock(&mapped) != MODULE_OK) return FAILED;
        if (!erased) {
            const uint8_t erase = UTIL_EraseDataBlock(mapped);
            if (erase != MODULE_OK && erase != WRITE_FAILED) return FAILED;
            failedWrite = failedWrite || erase == WRITE_FAILED;
            erased = true;
            continue;
        }
        const uint8_t copied = BLK_Copy(mapped, copy, static_cast<uint16_t>(dwSectorsPerBlock()), 0);
        if (copied == WRITE_FAILED) {
            failedWrite = true;
            const uint8_t remapped = RMAP_Add(mapped);
            if (remapped != MODULE_OK) return remapped;
            continue;
        }
        if (copied != MODULE_OK) return FAILED;
        const uint8_t scratch = UTIL_EraseTempBlock(copy);
        if (scratch != MODULE_OK && scratch != WRITE_FAILED) return FAILED;
        return failedWrite || scratch == WRITE_FAILED ? WRITE_FAILED : MODULE_OK;
    }
    return FAILED;
}

// At start-up the block below the temp area holds a repair copy: the buffer
// still holds the spare of its first sector, whose tag names the block that
// was being repaired. A copy that was closed (its last sector carries the
// not-under-repair bit 0) is copied back; one cut short is erased.
uint8_t CFlashModule::FIX_Recover(uint16_t block) {
    const uint32_t perBlock = dwSectorsPerBlock();
    const uint32_t repaired = dwTagSector(buffer()) / perBlock;
    const uint8_t last = SECT_ReadHdr(block * perBlock + perBlock - 1);
    if (last != MODULE_OK && last != CORRECTED && last != ERASED) return FAILED;
    uint8_t status;
    if (!bDescriptorHas(buffer(), DESC_NOT_IN_REPAIR))
        status = repaired > 0xFFFF ? FAILED : ReplaceBlock(static_cast<uint16_t>(repaired), block);
    else
        status = UTIL_EraseTempBlock(block);
    return status == MODULE_OK || status == WRITE_FAILED ? MODULE_OK : FAILED;
}

}  // namespace flashstore
