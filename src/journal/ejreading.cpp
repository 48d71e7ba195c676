// The node tables of compact readings: item text structures and data blocks
// in order of first use, each found again through a hash index.
#include "journal/ejreading.h"

#include <cstring>

namespace ejfw {

namespace {

uint32_t dwItemNode(const tEJNodeTables* tables, uint16_t position) {
    const uint8_t* entry = tables->abItems[position];
    return entry[0] | static_cast<uint32_t>(entry[1]) << 8 | static_cast<uint32_t>(entry[2]) << 16;
}

uint16_t wHashSlot(uint32_t key) { return static_cast<uint16_t>((key * 2654435761u) >> 19) % EJ_NODE_HASH_SLOTS; }

// Finds the key through the index (linear probing) or, when it is new and
// there is room, appends it with add. False when the table is full.
template <class Equal, class Add>
bool bIndexedPosition(uint16_t* index, uint16_t* count, uint32_t key, uint16_t* position, Equal equal, Add add) {
    uint16_t slot = wHashSlot(key);
    while (index[slot] != 0) {
        if (equal(static_cast<uint16_t>(index[slot] - 1))) {
            *position = static_cast<uint16_t>(index[slot] - 1);
            return true;
        }
        slot = static_cast<uint16_t>((slot + 1) % EJ_NODE_HASH_SLOTS);
    }
    if (*count >= EJ_NODE_ENTRIES) return false;
    add(*count);
    *position = *count;
    index[slot] = static_cast<uint16_t>(++*count);
    return true;
}

}  // namespace

void node_table_initialization(tEJNodeTables* tables) {
    const uint8_t compact = tables->uchCompactMode;
    std::memset(tables, 0, sizeof *tables);
    tables->uchCompactMode = compact;
}

bool bNodeItemPosition(tEJNodeTables* tables, uint32_t node, uint16_t* position) {
    const uint32_t address = node & 0xFFFFFF;
    return bIndexedPosition(
        tables->awItemIndex, &tables->wItemCount, address, position,
        [&](uint16_t at) { return dwItemNode(tables, at) == address; },
        [&](uint16_t at) {
            tables->abItems[at][0] = static_cast<uint8_t>(address);
            tables->abItems[at][1] = static_cast<uint8_t>(address >> 8);
            tables->abItems[at][2] = static_cast<uint8_t>(address >> 16);
        });
}

bool bNodeDataBlockPosition(tEJNodeTables* tables, uint16_t block, uint16_t* position) {
    return bIndexedPosition(
        tables->awDataBlockIndex, &tables->wDataBlockCount, block, position,
        [&](uint16_t at) { return static_cast<int16_t>(tables->awDataBlocks[at]) == static_cast<int16_t>(block); },
        [&](uint16_t at) { tables->awDataBlocks[at] = block; });
}

}  // namespace ejfw
