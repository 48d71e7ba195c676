// Data blocks of the journal (file 256, blocks numbered from 1 in file
// order): walks block by block, lookups by number and by content, additions,
// and the RAM index of 455 entries that finds a block without walking the
// file (blocks 1..200 keep their entries, later ones share a ring of 255).
#include <algorithm>
#include <cstring>

#include "board1/bios_H1.h"

using namespace board1;

namespace {

constexpr uint16_t ENTRY_LENGTH = 0;
constexpr uint16_t ENTRY_CHECK = 2;
constexpr uint16_t ENTRY_SECTOR = 3;
constexpr uint16_t ENTRY_POSITION = 5;
constexpr uint16_t ENTRY_NUMBER = 7;
constexpr uint16_t RING_ENTRIES = BLOCK_ENTRIES - BLOCK_ENTRIES_FIXED;

uint16_t get_u16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

void put_u16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

// The 8-bit sum of the first bytes of a block (at most 30).
uint8_t CZavroBiosHI::block_check(const uint8_t* data, uint16_t length) {
    uint8_t sum = 0;
    for (uint16_t i = 0; i < std::min(length, BLOCK_CHECK_BYTES); ++i) sum = static_cast<uint8_t>(sum + data[i]);
    return sum;
}

uint16_t CZavroBiosHI::block_entry_of(uint16_t number) {
    if (number <= BLOCK_ENTRIES_FIXED) return static_cast<uint16_t>(number - 1);
    return static_cast<uint16_t>(BLOCK_ENTRIES_FIXED + (number - BLOCK_ENTRIES_FIXED - 1) % RING_ENTRIES);
}

// ---- Walks over file 256 ----

// The block at the walk's place: its length, and at most room bytes of it
// into the buffer (the rest is stepped over). False at the end of the file.
bool CZavroBiosHI::read_block_here(uint8_t* buffer, uint16_t room, uint16_t& length) {
    if (!chain_length(RecordForm::DATA_BLOCK, length)) return false;
    const uint16_t copied = std::min(room, length);
    return chain_read(buffer, copied) && chain_read(nullptr, static_cast<uint16_t>(length - copied));
}

uint16_t CZavroBiosHI::get_first_block_data(uint8_t* buffer, uint16_t& length) {
    if (!chain_open(kind::DATA_BLOCKS, 0) || !read_block_here(buffer, BLOCK_DATA_MAX, length)) return 0;
    return stChain.uiOrdinal = 1;
}

uint16_t CZavroBiosHI::get_next_block_data(uint8_t* buffer, uint16_t& length) {
    if (stChain.uchKind != kind::DATA_BLOCKS || stChain.uiOrdinal == 0) return 0;
    const uint16_t room = length;
    if (!read_block_here(buffer, room, length)) return 0;
    return ++stChain.uiOrdinal;
}

uint8_t CZavroBiosHI::get_this_data_block(uint16_t sector, uint16_t position, uint8_t* buffer, uint16_t length) {
    uint16_t stored = 0;
    if (!chain_seek(kind::DATA_BLOCKS, sector, position) || !chain_length(RecordForm::DATA_BLOCK, stored)) return 1;
    return chain_read(buffer, std::min(length, stored)) ? 0 : 1;
}

// The block at that place has that length and those bytes.
bool CZavroBiosHI::block_equals_at(uint16_t sector, uint16_t position, const uint8_t* data, uint16_t length) {
    uint16_t stored = 0;
    return chain_seek(kind::DATA_BLOCKS, sector, position) && chain_length(RecordForm::DATA_BLOCK, stored) &&
           stored == length && chain_equals(data, length);
}

// ---- The index ----

void CZavroBiosHI::index_block(uint16_t number, uint16_t length, uint8_t check) {
    const uint16_t entry = block_entry_of(number);
    uint8_t* at = aBlockIndex + BLOCK_ENTRY_SIZE * entry;
    put_u16(at + ENTRY_LENGTH, length);
    at[ENTRY_CHECK] = check;
    put_u16(at + ENTRY_SECTOR, stChain.uiWalkSector);
    put_u16(at + ENTRY_POSITION, stChain.uiRecordPosition);
    put_u16(at + ENTRY_NUMBER, number);
    stIndex.uiNextEntry = block_entry_of(static_cast<uint16_t>(number + 1));
    stIndex.uiSector = stChain.uiWalkSector;
    stIndex.uiPosition = stChain.uiRecordPosition;
    stIndex.uiBlocks = number;
}

// Indexes the blocks from the walk's place to the end of the file; only the
// bytes of the check are read, the rest of each block is stepped over.
void CZavroBiosHI::index_blocks_from_here() {
    uint8_t head[BLOCK_CHECK_BYTES];
    for (uint16_t length = 0; chain_length(RecordForm::DATA_BLOCK, length);) {
        const uint16_t first = std::min(length, BLOCK_CHECK_BYTES);
        if (!chain_read(head, first) || !chain_read(nullptr, static_cast<uint16_t>(length - first))) break;
        index_block(static_cast<uint16_t>(stIndex.uiBlocks + 1), length, block_check(head, first));
    }
    uiBlockCount = 0;
}

void CZavroBiosHI::create_block_data_index() {
    std::memset(aBlockIndex, 0xFF, sizeof aBlockIndex);
    stIndex = tBlockIndexState{};
    uiBlockCount = 0;
    if (chain_open(kind::DATA_BLOCKS, 0)) index_blocks_from_here();
}

// Goes on from the last block indexed: its sector is read again and the
// block stepped over.
void CZavroBiosHI::updating_block_data_index() {
    if (stIndex.uiBlocks == 0) return create_block_data_index();
    uint16_t length = 0;
    if (!chain_seek(kind::DATA_BLOCKS, stIndex.uiSector, stIndex.uiPosition) ||
        !chain_length(RecordForm::DATA_BLOCK, length) || !chain_read(nullptr, length))
        return;
    index_blocks_from_here();
}

uint16_t CZavroBiosHI::search_index_infor(const uint8_t* data, uint16_t length) {
    const uint8_t check = block_check(data, length);
    for (uint16_t entry = 0; entry < BLOCK_ENTRIES; ++entry) {
        const uint8_t* at = block_index_entry(entry);
        if (get_u16(at + ENTRY_LENGTH) != length || at[ENTRY_CHECK] != check) continue;
        if (block_equals_at(get_u16(at + ENTRY_SECTOR), get_u16(at + ENTRY_POSITION), data, length))
            return get_u16(at + ENTRY_NUMBER);
    }
    return 0;
}

uint16_t CZavroBiosHI::try_search_index(uint8_t* buffer, uint16_t number, uint16_t length) {
    for (uint16_t entry = 0; entry < BLOCK_ENTRIES; ++entry) {
        const uint8_t* at = block_index_entry(entry);
        const uint16_t stored = get_u16(at + ENTRY_LENGTH);
        if (stored == BLANK_LENGTH) break;
        if (get_u16(at + ENTRY_NUMBER) != number) continue;
        if (get_this_data_block(get_u16(at + ENTRY_SECTOR), get_u16(at + ENTRY_POSITION), buffer,
                                std::min(length, stored)) != 0)
            return 0;
        return stored;
    }
    return 0;
}

// ---- Lookups and additions ----

uint8_t CZavroBiosHI::search_block(const uint8_t* data, uint16_t length, uint16_t& number, uint16_t& count) {
    number = search_index_infor(data, length);
    if (number != 0) return 1;
    count = 0;
    if (!chain_open(kind::DATA_BLOCKS, 0)) return 0;
    for (uint16_t stored = 0; chain_length(RecordForm::DATA_BLOCK, stored);) {
        ++count;
        const bool equal = stored == length ? chain_equals(data, length) : chain_read(nullptr, stored);
        if (stored == length && equal) {
            number = count;
            return 1;
        }
    }
    return bChainFailed ? 0 : 1;
}

uint16_t CZavroBiosHI::search_block_add_new(const uint8_t* data, uint16_t length) {
    uint16_t number = 0;
    uint16_t count = 0;
    if (search_block(data, length, number, count) == 0) return 0;
    if (number != 0) return number;
    if (sending_data_to_EJ(data, length, kind::DATA_BLOCKS, writemode::NONE) != 0) return 0;
    ++uiBlockCount;
    return static_cast<uint16_t>(count + 1);
}

uint8_t CZavroBiosHI::get_block_data(uint8_t* buffer, uint16_t number, uint16_t& length) {
    if (number == 0) return 0;
    const uint16_t room = length;
    uint16_t stored = try_search_index(buffer, number, room);
    bool found = stored != 0;
    if (!found && chain_open(kind::DATA_BLOCKS, 0)) {
        found = true;
        for (uint16_t n = 1; found && n <= number; ++n) {
            const bool wanted = n == number;
            found = read_block_here(wanted ? buffer : nullptr, wanted ? room : 0, stored);
        }
    }
    if (!found) return 0;
    length = stored;
    return stored > room ? 1 : 2;
}
