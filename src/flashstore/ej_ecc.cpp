// The journal side's names for the sector code, with its status values.
#include "flashstore/ej_ecc.h"

#include "flashstore/FlashStatus.h"
#include "flashstore/ecc.h"

namespace flashstore {

namespace {

uint8_t journalVerdict(uint8_t moduleVerdict) {
    if (moduleVerdict == CORRECTED) return EJ_CORRECTED;
    return moduleVerdict == MODULE_OK ? EJ_OK : EJ_UNCORRECTABLE;
}

}  // namespace

void ejecc_section2(const uint8_t* data, uint8_t code[3]) { CalcSection(data, HALF_SECTOR, code); }

void ejecc_tags(uint8_t spare[16]) { CalcHeader(spare); }

uint8_t ejecc_sectioncheck(uint8_t* data, uint8_t code[3]) {
    return journalVerdict(CheckSection(data, HALF_SECTOR, code));
}

uint8_t ejecc_tagscheck(uint8_t spare[16]) { return journalVerdict(CheckHeader(spare)); }

}  // namespace flashstore
