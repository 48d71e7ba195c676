// The module's sector layer: reads and writes whole sectors (or their spare
// alone) through the module buffer, and steps to the next good sector.
#include "flashstore/FlashModule.h"

#include <algorithm>
#include <cstring>

#include "flashstore/SectorSpare.h"
#include "flashstore/ecc.h"

namespace flashstore {

// Reads the sector's 16 spare bytes into the buffer: 69 for a bad-block
// mark, the header check's 71 or 72, 70 for a tag never written, else 0.
uint8_t CFlashModule::SECT_ReadHdr(uint32_t sector) {
    if (!bSectorInChip(sector) || !NAND_OpenMFDFile()) return FAILED;
    NAND_CfgRdHdr(sector);
    NAND_GetBytesLocal(buffer() + SECTOR_DATA, SECTOR_SPARE);
    if (!bImageOk()) return HOST_FAILED;
    if (buffer()[SPARE_BAD_MARK] != GOOD_BLOCK_MARK) return BAD_BLOCK;
    const uint8_t verdict = ECC_ChkHdr();
    if (verdict != MODULE_OK) return verdict;
    return dwTagSector(buffer()) == TAG_SECTOR_ERASED ? ERASED : MODULE_OK;
}

// Reads the fragment that the sector carries into its place in the buffer:
// its bytes lie at the start of the slot and belong from the tag's offset on.
// Only the part from `start` on is taken, so that reading the fragments of a
// target sector in turn (each with start = the bytes used so far) assembles
// the sector; a fragment wholly before `start` adds nothing. The rest of the
// buffer up to 511 becomes 0xFF, the bytes before the placed part stay, and
// the spare then says offset 0 and bytes used up to the end of the placed part.
uint8_t CFlashModule::SECT_ReadFull(uint32_t sector, uint32_t start) {
    PWR_Check4Failure();
    const uint8_t header = SECT_ReadHdr(sector);
    if (header != MODULE_OK && header != CORRECTED) return header;
    uint8_t* const b = buffer();
    const uint32_t offset = dwTagOffset(b);
    const uint32_t length = std::min(dwBytesUsed(b), SECTOR_DATA - offset);
    start = std::min(start, SECTOR_DATA);

    uint8_t fragment[SECTOR_DATA];
    NAND_CfgRdFull(sector);
    NAND_GetBytesLocal(fragment, static_cast<uint16_t>(length));
    if (!bImageOk()) return HOST_FAILED;
    uint8_t verdict = CheckSection(fragment, std::min(length, HALF_SECTOR), b + SPARE_CODE_TOP);
    if (length > HALF_SECTOR && verdict != UNCORRECTABLE) {
        const uint8_t bottom = CheckSection(fragment + HALF_SECTOR, length - HALF_SECTOR, b + SPARE_CODE_BOTTOM);
        verdict = bottom == MODULE_OK ? verdict : bottom;
    }

    const uint32_t placeAt = std::max(offset, start);
    const uint32_t skip = placeAt - offset;
    const uint32_t placed = length > skip ? length - skip : 0;
    std::memcpy(b + placeAt, fragment + skip, placed);
    std::memset(b + placeAt + placed, ERASED_BYTE, SECTOR_DATA - placeAt - placed);
    vSetTag(b, dwTag(b) & ~TAG_OFFSET);
    vSetDescriptor(b, (dwDescriptor(b) & ~DESC_BYTES_USED) | (placeAt + placed));

    if (verdict == UNCORRECTABLE) return UNCORRECTABLE;
    return header == CORRECTED || verdict == CORRECTED ? CORRECTED : MODULE_OK;
}

// Writes the buffer with its codes into the sector's slot: the 528 bytes of
// that slot and nothing else.
uint8_t CFlashModule::SECT_WriteFull(uint32_t sector) {
    if (!bSectorInChip(sector)) return FAILED;
    if (bChipFailure(&dwFailWrites)) return WRITE_FAILED;
    ECC_CalcAll();
    NAND_CfgWrFull(sector);
    const uint8_t status = NAND_PutBytesLocal(buffer(), SLOT_SIZE);
    NAND_CfgWrEnd();
    return status;
}

// Rewrites the sector's spare from the buffer with a fresh header code.
uint8_t CFlashModule::SECT_WriteHdr(uint32_t sector) {
    if (!bSectorInChip(sector)) return FAILED;
    if (bChipFailure(&dwFailWrites)) return WRITE_FAILED;
    ECC_CalcHdr();
    NAND_CfgWrHdr(sector);
    const uint8_t status = NAND_PutBytesLocal(buffer() + SECTOR_DATA, SECTOR_SPARE);
    NAND_CfgWrEnd();
    return status;
}

// Moves to the next sector and reads its header; a bad block is stepped
// over to the first sector of the next block. 65 past the last block.
uint8_t CFlashModule::SECT_NextFwd(uint32_t* sector) {
    uint32_t next = *sector + 1;
    while (next < dwSectors()) {
        const uint8_t status = SECT_ReadHdr(next);
        if (status != BAD_BLOCK) {
            *sector = next;
            return status;
        }
        next = (next / dwSectorsPerBlock() + 1) * dwSectorsPerBlock();
    }
    *sector = next;
    return NO_GOOD_BLOCK;
}

}  // namespace flashstore
