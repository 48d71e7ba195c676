// A table of fixed-size entries that takes memory as it fills, in blocks of
// about 64 KiB, up to a limit of entries: entries keep their numbers (0, 1,
// 2 ... in the order they were added) and their places while the table
// grows, nothing is copied, and every allocation is checked.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "writers/TableMemory.h"

template <class Entry>
class GrowingTable {
    static_assert(std::is_trivially_copyable<Entry>::value, "entries are zero-filled as bytes");

public:
    explicit GrowingTable(uint32_t maximum) : limit(maximum) {}
    GrowingTable(const GrowingTable&) = delete;
    GrowingTable& operator=(const GrowingTable&) = delete;
    ~GrowingTable() { vRelease(); }

    uint32_t uSize() const { return size; }
    bool bFull() const { return size >= limit; }

    Entry& operator[](uint32_t n) { return blocks[n / BLOCK_ENTRIES][n % BLOCK_ENTRIES]; }
    const Entry& operator[](uint32_t n) const { return blocks[n / BLOCK_ENTRIES][n % BLOCK_ENTRIES]; }

    // A new zero-filled entry at the end; null when the table is full or
    // the memory to grow it cannot be had (the table is then unchanged).
    Entry* pAppend() {
        if (bFull() || (size == blocksUsed * BLOCK_ENTRIES && !bAddBlock())) return nullptr;
        Entry* entry = &(*this)[size++];
        std::memset(static_cast<void*>(entry), 0, sizeof(Entry));
        return entry;
    }
    // Empties the table and keeps its memory for the next entries.
    void vClear() { size = 0; }
    // Empties the table and gives its memory back.
    void vRelease() {
        for (uint32_t b = 0; b < blocksUsed; ++b) tablememory::vRelease(blocks[b]);
        tablememory::vRelease(blocks);
        blocks = nullptr;
        blockSlots = 0;
        blocksUsed = 0;
        size = 0;
    }

private:
    static constexpr uint32_t BLOCK_BYTES = 64 * 1024;
    static constexpr uint32_t BLOCK_ENTRIES = sizeof(Entry) >= BLOCK_BYTES / 16 ? 16 : BLOCK_BYTES / sizeof(Entry);
    static constexpr uint32_t FIRST_BLOCK_SLOTS = 16;

    bool bAddBlock() {
        if (blocksUsed == blockSlots && !bGrowBlockList()) return false;
        void* block = tablememory::pAllocate(sizeof(Entry) * BLOCK_ENTRIES);
        if (block == nullptr) return false;
        blocks[blocksUsed++] = static_cast<Entry*>(block);
        return true;
    }
    bool bGrowBlockList() {
        const uint32_t wanted = blockSlots == 0 ? FIRST_BLOCK_SLOTS : blockSlots * 2;
        if (wanted <= blockSlots) return false;
        void* grown = tablememory::pAllocate(sizeof(Entry*) * static_cast<size_t>(wanted));
        if (grown == nullptr) return false;
        if (blocksUsed > 0) std::memcpy(grown, static_cast<const void*>(blocks), sizeof(Entry*) * blocksUsed);
        tablememory::vRelease(blocks);
        blocks = static_cast<Entry**>(grown);
        blockSlots = wanted;
        return true;
    }

    Entry** blocks = nullptr;
    uint32_t blockSlots = 0;
    uint32_t blocksUsed = 0;
    uint32_t size = 0;
    uint32_t limit;
};
