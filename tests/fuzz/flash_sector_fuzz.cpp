// One sector slot of the journal image, as the input's first 528 bytes (the
// byte after them, if any, is the start of the read), through the sector
// code of both halves of the store and the module's full-sector read.
//   Properties: the module side and the journal side reach the same verdict
//   on the header and on each data half; what one check repaired, a second
//   check accepts; a full read gives a known status and leaves the spare with
//   offset 0, bytes used at most 512 and 0xFF from there to the end of the data.
#include <cstdint>
#include <cstring>

#include "flash_image_fuzz.h"
#include "flashstore/FlashStatus.h"
#include "flashstore/SectorSpare.h"
#include "flashstore/ecc.h"
#include "flashstore/ej_ecc.h"
#include "fuzz_check.h"

using namespace flashstore;

namespace {

uint8_t journalVerdictOf(uint8_t module) {
    return module == MODULE_OK ? EJ_OK : module == CORRECTED ? EJ_CORRECTED : EJ_UNCORRECTABLE;
}

void vCheckCodes(const uint8_t* slot) {
    uint8_t moduleSide[SLOT_SIZE], journalSide[SLOT_SIZE];
    std::memcpy(moduleSide, slot, SLOT_SIZE);
    std::memcpy(journalSide, slot, SLOT_SIZE);
    const uint8_t header = CheckHeader(moduleSide + SPARE_BAD_MARK);
    FUZZ_CHECK(ejecc_tagscheck(journalSide + SPARE_BAD_MARK) == journalVerdictOf(header));
    if (header != UNCORRECTABLE) FUZZ_CHECK(CheckHeader(moduleSide + SPARE_BAD_MARK) == MODULE_OK);
    for (uint32_t half = 0; half < 2; ++half) {
        uint8_t* data = moduleSide + HALF_SECTOR * half;
        uint8_t* code = moduleSide + SPARE_CODE_TOP + CODE_SIZE * half;
        const uint8_t verdict = CheckSection(data, HALF_SECTOR, code);
        FUZZ_CHECK(ejecc_sectioncheck(journalSide + HALF_SECTOR * half, journalSide + SPARE_CODE_TOP + CODE_SIZE * half) ==
                   journalVerdictOf(verdict));
        if (verdict != UNCORRECTABLE) FUZZ_CHECK(CheckSection(data, HALF_SECTOR, code) == MODULE_OK);
    }
}

void vCheckFullRead(const uint8_t* slot, uint32_t start) {
    static CZavroBiosHIII store;
    static bool ready = false;
    if (!ready) {
        store.NAND_SetMFDFile(fuzzimage::emptyImagePath(), ImageMode::ReadOnly);
        FUZZ_CHECK(store.module().NAND_Initialize() == MODULE_OK);
        ready = true;
    }
    constexpr uint32_t SECTOR = 10;
    fuzzimage::vPlace(store, SECTOR, slot, SLOT_SIZE);
    CFlashModule& m = store.module();
    std::memset(m.buffer(), 0xA5, SECTOR_DATA);
    const uint8_t status = m.SECT_ReadFull(SECTOR, start);
    FUZZ_CHECK(status == MODULE_OK || status == BAD_BLOCK || status == ERASED || status == CORRECTED ||
               status == UNCORRECTABLE);
    if (status != MODULE_OK && status != CORRECTED) return;
    const uint8_t* b = m.buffer();
    FUZZ_CHECK(dwTagOffset(b) == 0);
    const uint32_t used = dwBytesUsed(b);
    FUZZ_CHECK(used <= SECTOR_DATA);
    for (uint32_t i = used; i < SECTOR_DATA; ++i) FUZZ_CHECK(b[i] == ERASED_BYTE);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t slot[SLOT_SIZE];
    std::memset(slot, 0xFF, sizeof slot);
    std::memcpy(slot, data, size < SLOT_SIZE ? size : SLOT_SIZE);
    vCheckCodes(slot);
    vCheckFullRead(slot, size > SLOT_SIZE ? data[SLOT_SIZE] * 2u : 0);
    return 0;
}
