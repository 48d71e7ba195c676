// A table of fixed-size entries that takes memory as it fills, up to a limit
// of entries: entries keep their numbers (0, 1, 2 ... in the order they were
// added) while the table grows, and every allocation is checked.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "writers/TableMemory.h"

template <class Entry>
class GrowingTable {
    static_assert(std::is_trivially_copyable<Entry>::value, "entries are moved as bytes when the table grows");

public:
    explicit GrowingTable(uint32_t maximum) : limit(maximum) {}
    GrowingTable(const GrowingTable&) = delete;
    GrowingTable& operator=(const GrowingTable&) = delete;
    ~GrowingTable() { vRelease(); }

    uint32_t uSize() const { return size; }
    uint32_t uLimit() const { return limit; }
    bool bFull() const { return size >= limit; }

    Entry& operator[](uint32_t n) { return entries[n]; }
    const Entry& operator[](uint32_t n) const { return entries[n]; }

    // A new zero-filled entry at the end; null when the table is full or
    // the memory to grow it cannot be had (the table is then unchanged).
    Entry* pAppend() {
        if (bFull() || (size == capacity && !bGrow())) return nullptr;
        Entry* entry = &entries[size++];
        std::memset(static_cast<void*>(entry), 0, sizeof(Entry));
        return entry;
    }
    // Empties the table and keeps its memory for the next entries.
    void vClear() { size = 0; }
    // Empties the table and gives its memory back.
    void vRelease() {
        tablememory::vRelease(entries);
        entries = nullptr;
        size = 0;
        capacity = 0;
    }

private:
    static constexpr uint32_t FIRST_CAPACITY = 64;

    bool bGrow() {
        uint32_t wanted = capacity == 0 ? FIRST_CAPACITY : capacity > limit / 2 ? limit : capacity * 2;
        if (wanted > limit) wanted = limit;
        if (wanted <= capacity || wanted > SIZE_MAX / sizeof(Entry)) return false;
        void* grown = tablememory::pAllocate(static_cast<size_t>(wanted) * sizeof(Entry));
        if (grown == nullptr) return false;
        if (size > 0) std::memcpy(grown, static_cast<const void*>(entries), static_cast<size_t>(size) * sizeof(Entry));
        tablememory::vRelease(entries);
        entries = static_cast<Entry*>(grown);
        capacity = wanted;
        return true;
    }

    Entry* entries = nullptr;
    uint32_t size = 0;
    uint32_t capacity = 0;
    uint32_t limit;
};
