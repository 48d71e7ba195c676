// The journal's string store (files 0..255, one bucket per 8-bit sum of a
// text's bytes): texts found or added once, and the shared parts of records
// read back from the place a record's reference names.
#include "board1/bios_H1.h"

using namespace board1;

namespace {

uint8_t bucket_of(const uint8_t* text, uint8_t length) {
    uint8_t sum = 0;
    for (uint8_t i = 0; i < length; ++i) sum = static_cast<uint8_t>(sum + text[i]);
    return sum;
}

}  // namespace

uint8_t CZavroBiosHI::search_str_add_new(const uint8_t* text, uint8_t length) {
    if (length == BLANK_BYTE_LENGTH) return 1;
    const uint8_t bucket = bucket_of(text, length);
    if (!chain_open(kind::STRING_BUCKET, bucket)) return 1;
    for (uint16_t stored = 0; chain_length(RecordForm::ONE_BYTE, stored);) {
        const uint16_t sector = stChain.uiWalkSector;
        const uint16_t position = stChain.uiRecordPosition;
        bool equal = false;
        if (stored == length)
            equal = chain_equals(text, length);
        else
            chain_read(nullptr, stored);
        if (equal) {
            uiStringPosition = position;
            uiHeadSector = sector;
            return 0;
        }
    }
    // The text goes after the data of the chain's last sector.
    while (!bChainFailed && chain_step()) {
    }
    if (bChainFailed) return 1;
    const uint16_t end = stChain.uiDataEnd;
    const uint16_t lastSector = stChain.uiSector;
    if (end >= SECTOR_SIZE) {
        // A full last sector: the text opens the sector at the chain front,
        // which the controller reports into the head sector.
        if (send_boundry_str_to_EJ(text, length, bucket) != 0) return 1;
        uiStringPosition = DATA_START;
        return 0;
    }
    if (sending_data_to_EJ(text, length, kind::STRING_BUCKET, bucket) != 0) return 1;
    uiStringPosition = end;
    uiHeadSector = lastSector;
    return 0;
}

uint8_t CZavroBiosHI::compare_this_string(uint16_t sector, uint16_t position, const uint8_t* text, uint8_t length) {
    uint16_t stored = 0;
    return chain_seek(kind::STRING_BUCKET, sector, position) && chain_length(RecordForm::ONE_BYTE, stored) &&
                   stored == length && chain_equals(text, length)
               ? 1
               : 0;
}

// The shared part a record's 3-byte reference names: byte 0 the low byte of
// its offset, byte 1 the low byte of its sector, byte 2 the sector's high
// byte with bit 8 of the offset in bit 7. 0 read, 1 marked missing (length
// 255), 2 not readable within its sector and the chain's next one.
uint8_t CZavroBiosHI::read_shared_part(const uint8_t* reference, uint8_t* out, uint16_t& length) {
    const uint16_t sector = static_cast<uint16_t>(((reference[2] & 0x7F) << 8) | reference[1]);
    const uint16_t position = static_cast<uint16_t>(((reference[2] & 0x80) << 1) | reference[0]);
    uint8_t stored = 0;
    if (!chain_seek(kind::STRING_BUCKET, sector, position) || !chain_read(&stored, 1)) return 2;
    if (stored == SHARED_PART_MISSING) return 1;
    if (!chain_read(out, stored)) return 2;
    length = stored;
    return 0;
}
