// Walks over the card's files as the fiscal side reads them: a file is a
// chain of sectors whose data (from byte 2) are length-prefixed records that
// run on from one sector into the next; and the template files read record
// by record.
#include <algorithm>
#include <cstring>

#include "board1/bios_H1.h"

using namespace board1;

CZavroBiosHI::RecordForm CZavroBiosHI::record_form(uint8_t sectorKind) {
    if (sectorKind == kind::STRING_BUCKET || sectorKind == kind::TEMPLATES_1 || sectorKind == kind::TEMPLATES_3)
        return RecordForm::ONE_BYTE;
    return sectorKind == kind::DATA_BLOCKS ? RecordForm::DATA_BLOCK : RecordForm::TEMPLATE;
}

// The sector now in the driver sector buffer becomes the walk's: a blank
// sector holds no data, a last sector ends at its fill offset (or at 512
// for a header of zeros).
void CZavroBiosHI::chain_take_sector(uint16_t sector) {
    const uint8_t head0 = aDriverSector[0];
    const uint8_t head1 = aDriverSector[1];
    stChain.uiSector = sector;
    stChain.uiPosition = DATA_START;
    if (head0 == HEADER_BLANK && head1 == HEADER_BLANK) {
        stChain.bLastSector = true;
        stChain.uiDataEnd = DATA_START;
    } else if ((head0 & HEADER_LAST) != 0) {
        stChain.bLastSector = true;
        const uint16_t fill = static_cast<uint16_t>(((head0 & HEADER_OFFSET_BIT8) << 8) | head1);
        stChain.uiDataEnd = static_cast<uint16_t>(std::min<uint32_t>(fill + DATA_START, SECTOR_SIZE));
    } else {
        stChain.bLastSector = (head0 | head1) == 0;
        stChain.uiDataEnd = SECTOR_SIZE;
    }
}

bool CZavroBiosHI::chain_open(uint8_t sectorKind, uint8_t argument) {
    stChain = tChainWalk{};
    stChain.uchKind = sectorKind;
    bChainFailed = false;
    const uint8_t result = get_sector(sectorKind, argument);
    stChain.uchLastResult = result;
    if (result == readresult::FAILED) {
        bChainFailed = true;
        return false;
    }
    chain_take_sector(file_head_of(sectorKind, argument));
    return true;
}

// A walk placed at a record of a file whose sector is read by number.
bool CZavroBiosHI::chain_seek(uint8_t sectorKind, uint16_t sector, uint16_t position) {
    stChain = tChainWalk{};
    stChain.uchKind = sectorKind;
    bChainFailed = false;
    const uint8_t result = CF_Read_Random(sector, aDriverSector);
    uchSectorKind = sectorKind;
    stChain.uchLastResult = result;
    if (result == readresult::FAILED) {
        bChainFailed = true;
        return false;
    }
    chain_take_sector(sector);
    if (position < DATA_START || position >= SECTOR_SIZE) return false;
    stChain.uiPosition = position;
    return true;
}

// Into the sector that the current one names as its successor; the walk
// takes at most as many steps as the image has sectors.
bool CZavroBiosHI::chain_step() {
    if (stChain.bLastSector || ++stChain.ulSteps > walk_bound()) return false;
    const uint16_t successor = static_cast<uint16_t>(((aDriverSector[0] & ~HEADER_LAST) << 8) | aDriverSector[1]);
    set_random_sector(successor);
    uchSectorKind = stChain.uchKind;
    const uint8_t result = get_sector(kind::NEXT, 0);
    stChain.uchLastResult = result;
    if (result == readresult::FAILED) {
        bChainFailed = true;
        return false;
    }
    chain_take_sector(successor);
    stChain.uchCrossed = 1;
    return stChain.uiDataEnd > DATA_START;
}

bool CZavroBiosHI::chain_read(uint8_t* out, uint16_t count) {
    while (count > 0) {
        if (stChain.uiPosition >= stChain.uiDataEnd) {
            if (!chain_step()) return false;
            continue;
        }
        const uint16_t take = std::min<uint16_t>(count, static_cast<uint16_t>(stChain.uiDataEnd - stChain.uiPosition));
        if (out != nullptr) {
            std::memcpy(out, aDriverSector + stChain.uiPosition, take);
            out += take;
        }
        stChain.uiPosition = static_cast<uint16_t>(stChain.uiPosition + take);
        count = static_cast<uint16_t>(count - take);
    }
    return true;
}

// True when the bytes that follow equal data (read in pieces); the walk
// moves past them either way as far as the chain goes.
bool CZavroBiosHI::chain_equals(const uint8_t* data, uint16_t count) {
    uint8_t piece[BLOCK_COMPARE_PIECE];
    bool equal = true;
    for (uint16_t done = 0; done < count;) {
        const uint16_t take = std::min<uint16_t>(BLOCK_COMPARE_PIECE, static_cast<uint16_t>(count - done));
        if (!chain_read(piece, take)) return false;
        if (equal && std::memcmp(piece, data + done, take) != 0) equal = false;
        done = static_cast<uint16_t>(done + take);
    }
    return equal;
}

// The next record's length field in the file's form, noting where it lies;
// false at the end of the file (its end marker, or no further data).
bool CZavroBiosHI::chain_length(RecordForm form, uint16_t& length) {
    stChain.uchCrossed = 0;
    if (stChain.uiPosition >= stChain.uiDataEnd && !chain_step()) return false;
    stChain.uiWalkSector = stChain.uiSector;
    stChain.uiRecordPosition = stChain.uiPosition;
    uint8_t field[2] = {};
    if (!chain_read(field, form == RecordForm::ONE_BYTE ? 1 : 2)) return false;
    const uint16_t value = static_cast<uint16_t>(field[0] | (field[1] << 8));
    switch (form) {
        case RecordForm::ONE_BYTE:
            length = field[0];
            return field[0] != BLANK_BYTE_LENGTH;
        case RecordForm::TEMPLATE:
            length = value;
            return value <= TEMPLATE_LENGTH_MAX;
        case RecordForm::DATA_BLOCK:
            length = value & DATA_LENGTH_MASK;
            return value != BLANK_LENGTH;
    }
    return false;
}

// ---- Template files ----

uint16_t CZavroBiosHI::get_first_template(uint8_t sectorKind, uint8_t* buffer, uint16_t& length) {
    if (!chain_open(sectorKind, 0)) return 0;
    return get_next_template(buffer, length);
}

uint16_t CZavroBiosHI::get_next_template(uint8_t* buffer, uint16_t& length) {
    const uint8_t sectorKind = stChain.uchKind;
    if (sectorKind < kind::TEMPLATES_1 || sectorKind > kind::TEMPLATES_5) return 0;
    uint16_t size = 0;
    if (!chain_length(record_form(sectorKind), size) || !chain_read(buffer, size)) return 0;
    std::memset(buffer + size, 0, TEMPLATE_SIZE - size);
    length = size;
    return ++stChain.uiOrdinal;
}

uint16_t CZavroBiosHI::get_template(uint8_t sectorKind, uint16_t n, uint8_t* buffer) {
    uint16_t length = 0;
    uint16_t ordinal = n == 0 ? 0 : get_first_template(sectorKind, buffer, length);
    while (ordinal != 0 && ordinal < n) ordinal = get_next_template(buffer, length);
    EJ_return_to_cmd_mode();
    return ordinal == n ? n : 0;
}
