// The index-block commands' back end: an index block is announced with its
// expected mapping, then written or erased at its mapped place.
#include "flashstore/FlashModule.h"

#include "flashstore/SectorSpare.h"

namespace flashstore {

uint8_t CFlashModule::NDX_Check(uint16_t block, uint16_t expected) {
    nlast = BlockPair{block, block};
    const uint8_t status = RMAP_CheckBlock(&nlast.wSecond);
    if (status != MODULE_OK) return status;
    return nlast.wSecond == expected ? MODULE_OK : FAILED;
}

// Writes the index sector in the buffer into the announced block's mapping,
// at the same place in the block; 129 for a block not announced.
uint8_t CFlashModule::NDX_Write() {
    const uint32_t tagSector = dwTagSector(buffer());
    const uint32_t perBlock = dwSectorsPerBlock();
    if (nlast.wFirst == 0 || nlast.wFirst != tagSector / perBlock) return FAILED;
    return UTIL_WriteDataSect(nlast.wSecond * perBlock + tagSector % perBlock);
}

uint8_t CFlashModule::NDX_Erase(uint16_t block) {
    if (nlast.wFirst == 0 || nlast.wFirst != block) return FAILED;
    return UTIL_EraseDataBlock(nlast.wSecond);
}

}  // namespace flashstore
