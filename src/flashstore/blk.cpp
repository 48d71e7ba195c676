// Block walks and block copies of the flash module: marking a block bad,
// finding good blocks up or down, the last block of stream 192, how far a
// block is written, and copying a block's sectors for a repair.
#include "flashstore/FlashModule.h"

#include <cstring>

#include "flashstore/SectorSpare.h"

namespace flashstore {

// Fills the module buffer and the two bytes before it with 0xFF.
void CFlashModule::vFillFrame() { std::memset(auchFrame, ERASED_BYTE, sizeof auchFrame); }

// Writes the mark 0xF0 with the buffer's spare over the block's first sector's spare.
uint8_t CFlashModule::BLK_MarkBad(uint16_t block) {
    buffer()[SPARE_BAD_MARK] = RETIRED_BLOCK_MARK;
    return SECT_WriteHdr(block * dwSectorsPerBlock()) == MODULE_OK ? MODULE_OK : FAILED;
}

// Walks from the block up (1) or down (0) over good blocks (first sector not
// marked bad) until more than `skip` were counted; the block out is where it
// stopped and the result that block's header status (71 given as 0). Block
// 0 and the end of the chip are never reached: 129.
uint8_t CFlashModule::BLK_FindRelative(uint16_t* block, uint16_t skip, uint8_t up) {
    uint32_t at = *block;
    uint32_t good = 0;
    while (at != 0 && at < wBlocks()) {
        const uint8_t status = SECT_ReadHdr(at * dwSectorsPerBlock());
        if (status == FAILED || status == HOST_FAILED) return FAILED;
        if (status != BAD_BLOCK && ++good > skip) {
            *block = static_cast<uint16_t>(at);
            return status == CORRECTED ? MODULE_OK : status;
        }
        at = up ? at + 1 : at - 1;
    }
    return FAILED;
}

// Walks from the block up or down over the blocks whose first sector is a
// committed stream-192 sector, taking up to `count` of them; bad blocks are
// passed. The block out is the last one taken; 0 when one was taken, 70 when
// none, 129 on an unreadable header.
uint8_t CFlashModule::BLK_FindLast(uint16_t* block, uint16_t count, uint8_t up) {
    uint8_t result = ERASED;
    uint32_t taken = 0;
    for (uint32_t at = *block; at != 0 && at < wBlocks(); at = up ? at + 1 : at - 1) {
        const uint8_t status = SECT_ReadHdr(at * dwSectorsPerBlock());
        if (status == BAD_BLOCK) continue;
        if (status == ERASED) break;
        if (status != MODULE_OK && status != CORRECTED) return FAILED;
        if (Chk4Trns() != MODULE_OK) break;
        *block = static_cast<uint16_t>(at);
        result = MODULE_OK;
        if (++taken >= count) break;
    }
    return result;
}

// How far the block is written: used = sectors up to the first erased one,
// completed = sectors up to the last one that ended a journal-side write
// (no sectors still to come).
uint8_t CFlashModule::BLK_FindSectInfo(uint16_t block, uint16_t* completed, uint16_t* used) {
    *completed = *used = 0;
    for (uint32_t i = 0; i < dwSectorsPerBlock(); ++i) {
        const uint8_t status = SECT_ReadFull(block * dwSectorsPerBlock() + i, 0);
        if (status == ERASED) return MODULE_OK;
        if (status != MODULE_OK && status != CORRECTED) return FAILED;
        *used = static_cast<uint16_t>(i + 1);
        if (dwSectorsToCome(buffer()) == 0) *completed = static_cast<uint16_t>(i + 1);
    }
    return MODULE_OK;
}

// Copies the first `sectors` sectors of a data block, skipping those already
// in the destination. A repair copy (repair 1) clears the not-under-repair
// bit and, when the source ends early, closes with an erased-looking sector
// whose not-under-repair bit is 0 in the block's last place; a copy back
// (repair 0) sets the bit again and ends with the source.
uint8_t CFlashModule::BLK_Copy(uint16_t destination, uint16_t source, uint16_t sectors, uint8_t repair) {
    const uint32_t perBlock = dwSectorsPerBlock();
    for (uint32_t i = 0; i < sectors; ++i) {
        const uint8_t there = SECT_ReadHdr(destination * perBlock + i);
        if (there == MODULE_OK || there == CORRECTED) continue;
        if (there != ERASED) return FAILED;
        const uint8_t read = SECT_ReadFull(source * perBlock + i, 0);
        if (read == MODULE_OK || read == CORRECTED) {
            if (!bDescriptorHas(buffer(), DESC_COMMITTED)) return FAILED;
            vSetDescriptorBits(buffer(), DESC_NOT_IN_REPAIR, repair == 0);
        } else if (read == ERASED) {
            if (repair == 0) return MODULE_OK;
            vFillFrame();
            vSetDescriptorBits(buffer(), DESC_NOT_IN_REPAIR, false);
            i = perBlock - 1;
        } else {
            return FAILED;
        }
        const uint8_t written = SECT_WriteFull(destination * perBlock + i);
        if (written != MODULE_OK) return written;
    }
    return MODULE_OK;
}

}  // namespace flashstore
