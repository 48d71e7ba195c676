// The module's view of the format header in sector 0 and of the end of
// stream 192, which grows downward from the block the header names.
#include "flashstore/FlashModule.h"

#include <cstdio>
#include <cstring>

#include "flashstore/SectorSpare.h"

namespace flashstore {

namespace {

constexpr char ABORT_LINE[] = "ERR_F_ABORT \n";

}  // namespace

// Checks sector 0: the version text "2.13", tag sector 0 and 88 bytes used;
// then takes first192, firstndx and lastndx from it. Block numbers outside
// the chip (or index blocks out of order) make the header of the wrong shape.
uint8_t CFlashModule::CFGB_Verify() {
    const uint8_t status = SECT_ReadFull(0, 0);
    if (status != MODULE_OK) return status;
    const uint8_t* b = buffer();
    if (std::memcmp(b, FORMAT_VERSION, FORMAT_VERSION_SIZE) != 0) return OTHER_FORMAT_VERSION;
    if (dwTagSector(b) != 0 || dwBytesUsed(b) != FORMAT_HEADER_BYTES) return FAILED;
    const uint16_t f192 = wReadU16(b + FORMAT_FIRST192);
    const uint16_t fndx = wReadU16(b + FORMAT_FIRSTNDX);
    const uint16_t lndx = wReadU16(b + FORMAT_LASTNDX);
    const auto inChip = [this](uint16_t block) { return block != 0 && block < wBlocks(); };
    if (!inChip(f192) || !inChip(fndx) || !inChip(lndx) || fndx > lndx) return FAILED;
    first192 = f192;
    firstndx = fndx;
    lastndx = lndx;
    return MODULE_OK;
}

// Writes the buffer (a format header sector) into sector 0 and checks it back.
uint8_t CFlashModule::CFGB_Write() {
    if (SECT_WriteFull(0) != MODULE_OK) return FAILED;
    return CFGB_Verify() == MODULE_OK ? MODULE_OK : FAILED;
}

// 0 when the buffer's descriptor is a committed sector of stream 192.
uint8_t CFlashModule::Chk4Trns() {
    constexpr uint32_t committed192 = DESC_STREAM | DESC_COMMITTED;
    return bDescriptorHas(buffer(), committed192) ? MODULE_OK : NO_GOOD_BLOCK;
}

// The block in which stream 192 ends: its lowest block when that is partly
// filled, else the next good block below it (erased).
uint8_t CFlashModule::CFGB_FindTransFileEnd(uint16_t* block) {
    uint16_t last = first192;
    const uint8_t walk = BLK_FindLast(&last, 0xFFFF, 0);
    if (walk != ERASED && walk != MODULE_OK) {
        if (gen.bReportsAbort) {
            std::fputs(ABORT_LINE, stdout);
            std::fflush(stdout);
        }
        return FAILED;
    }
    const uint8_t tail = SECT_ReadHdr(last * dwSectorsPerBlock() + dwSectorsPerBlock() - 1);
    if (tail == ERASED) {
        *block = last;
        return MODULE_OK;
    }
    if (tail != MODULE_OK && tail != CORRECTED) return FAILED;
    uint16_t below = last;
    if (BLK_FindRelative(&below, 1, 0) != ERASED) return FAILED;
    *block = below;
    return MODULE_OK;
}

}  // namespace flashstore
