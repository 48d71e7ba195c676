// The temp block list: the eight blocks below the end of stream 192 that
// hold the streams' temp sectors, rebuilt at start-up from the blocks
// themselves, and the search for a new block below them.
#include "flashstore/FlashModule.h"

#include <cstring>

#include "flashstore/SectorSpare.h"

namespace flashstore {

TLST_Block_t* CFlashModule::TLST_GetStartPtr() {
    TLST_Block_t* highest = nullptr;
    for (TLST_Block_t& entry : aBlockList)
        if (highest == nullptr || entry.block >= highest->block) highest = &entry;
    return highest;
}

TLST_Block_t* CFlashModule::TLST_GetBlockPtr(uint16_t block) {
    for (TLST_Block_t& entry : aBlockList)
        if (entry.block == block) return &entry;
    return nullptr;
}

uint8_t CFlashModule::TLST_GetEmptyBlock(uint8_t* index) {
    for (uint8_t i = 0; i < TEMP_BLOCKS; ++i) {
        if (aBlockList[i].stream == FREE_STREAM) {
            *index = i;
            return MODULE_OK;
        }
    }
    return FAILED;
}

uint16_t CFlashModule::GetEndBlock() const {
    uint16_t lowest = NO_BLOCK;
    for (const TLST_Block_t& entry : aBlockList)
        if (entry.block < lowest) lowest = entry.block;
    return lowest;
}

// The first good block below the temp area: 70 when it is erased (free),
// 68 when it holds committed data (the temp area has reached the data),
// 0 when it holds a leftover copy for start-up to deal with.
uint8_t CFlashModule::TLST_GetNewBlock(uint16_t* block) {
    const uint16_t end = GetEndBlock();
    if (end == NO_BLOCK) return FAILED;
    *block = static_cast<uint16_t>(end - 1);
    const uint8_t status = BLK_FindRelative(block, 0, 0);
    if (status == ERASED) return ERASED;
    if (status != MODULE_OK) return FAILED;
    return bDescriptorHas(buffer(), DESC_COMMITTED | DESC_NOT_IN_REPAIR) ? NO_FREE_BLOCK : MODULE_OK;
}

// Empties the list and loads it from the blocks below the end of stream 192.
uint8_t CFlashModule::TLST_Initialize() {
    std::memset(aBlockList, 0xFF, sizeof aBlockList);
    uint16_t end = 0;
    if (CFGB_FindTransFileEnd(&end) != MODULE_OK) return FAILED;
    uint16_t start = 0;
    const uint8_t found = FindTempBlockStart(static_cast<uint16_t>(end - 1), &start);
    if (found != MODULE_OK && found != ERASED) return FAILED;
    const uint8_t loaded = LoadBlockList(start);
    return loaded == MODULE_OK || loaded == NO_FREE_BLOCK ? loaded : FAILED;
}

// The first good block at or below `from`; when it is erased the temp area
// begins one good block further down, leaving it as a gap.
uint8_t CFlashModule::FindTempBlockStart(uint16_t from, uint16_t* start) {
    *start = from;
    uint8_t status = BLK_FindRelative(start, 0, 0);
    if (status != ERASED) return status;
    *start = static_cast<uint16_t>(*start - 1);
    return BLK_FindRelative(start, 0, 0);
}

// An entry from the block's first sector as the last header read left it in
// the buffer: a temp block with its stream, sequence, address and completed
// sector count.
uint8_t CFlashModule::uchFillEntryFromHeader(TLST_Block_t& entry, uint16_t block) {
    const uint8_t* b = buffer();
    entry.stream = uchStreamCode(b);
    entry.sequence = b[SPARE_SEQUENCE];
    entry.address = dwTagSector(b);
    entry.block = block;
    uint16_t completed = 0, used = 0;
    const uint8_t status = BLK_FindSectInfo(block, &completed, &used);
    entry.used = completed;
    return status;
}

// Loads the eight entries from `block` downward, one good block each. A
// block of committed data among the first seven means there is no room
// (68); in the eighth place the block above the first entry is taken
// instead, when it is a temp block or erased.
uint8_t CFlashModule::LoadBlockList(uint16_t block) {
    const uint16_t first = block;
    uint16_t at = block;
    for (uint8_t i = 0; i < TEMP_BLOCKS; ++i) {
        const uint8_t status = BLK_FindRelative(&at, 0, 0);
        TLST_Block_t& entry = aBlockList[i];
        if (status == ERASED) {
            entry = TLST_Block_t{FREE_STREAM, buffer()[SPARE_SEQUENCE], at, 0, 0};
        } else if (status != MODULE_OK) {
            return FAILED;
        } else if (!bDescriptorHas(buffer(), DESC_COMMITTED)) {
            const uint8_t filled = uchFillEntryFromHeader(entry, at);
            if (filled != MODULE_OK) return filled;
        } else if (i + 1 < TEMP_BLOCKS) {
            return NO_FREE_BLOCK;
        } else {
            return uchFillEighthEntry(static_cast<uint16_t>(first + 1));
        }
        at = static_cast<uint16_t>(at - 1);
    }
    return MODULE_OK;
}

// The eighth entry from the first good block at or above `above`. A block of
// committed data there is never taken for a temp block (it would be erased
// as one): no room, 68.
uint8_t CFlashModule::uchFillEighthEntry(uint16_t above) {
    uint16_t at = above;
    const uint8_t status = BLK_FindRelative(&at, 0, 1);
    TLST_Block_t& entry = aBlockList[TEMP_BLOCKS - 1];
    if (status == ERASED) {
        entry = TLST_Block_t{FREE_STREAM, buffer()[SPARE_SEQUENCE], at, 0, 0};
        return MODULE_OK;
    }
    if (status != MODULE_OK) return FAILED;
    if (bDescriptorHas(buffer(), DESC_COMMITTED)) return NO_FREE_BLOCK;
    return uchFillEntryFromHeader(entry, at);
}

}  // namespace flashstore
