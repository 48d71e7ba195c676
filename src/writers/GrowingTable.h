// A table of fixed-size entries that takes memory as it fills, in blocks of
// about 64 KiB, up to a limit of entries: entries keep their numbers (0, 1,
// 2 ... in the order they were added) and their places while the table
// grows, nothing is copied, and every allocation is checked. A table given
// a spill file keeps only its last few blocks in memory: older blocks go to
// the file and come back when an entry of theirs is reached, so its memory
// stays the same however many entries it holds.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "writers/TableMemory.h"

template <class Entry>
class GrowingTable {
    static_assert(std::is_trivially_copyable<Entry>::value, "entries are zero-filled as bytes");

public:
    // Blocks a spilling table keeps in memory. A reference to an entry stays
    // good while fewer blocks than these are reached after it.
    static constexpr uint32_t RESIDENT_BLOCKS = 8;

    explicit GrowingTable(uint32_t maximum) : limit(maximum) {}
    GrowingTable(const GrowingTable&) = delete;
    GrowingTable& operator=(const GrowingTable&) = delete;
    ~GrowingTable() {
        vRelease();
        tablememory::vRelease(standIn);
        if (spillFd >= 0) close(spillFd);
    }

    uint32_t uSize() const { return size; }
    bool bFull() const { return size >= limit; }
    // An entry could not be written to or read back from the spill file.
    bool bSpillFailed() const { return spillFailed; }

    // An entry to change marks its block changed; one only read leaves a
    // spilled block as the spill file holds it, not to be written again.
    Entry& operator[](uint32_t n) {
        Entry* block = pBlock(n / BLOCK_ENTRIES);
        changed[n / BLOCK_ENTRIES] = true;
        return block[n % BLOCK_ENTRIES];
    }
    const Entry& operator[](uint32_t n) const { return pBlock(n / BLOCK_ENTRIES)[n % BLOCK_ENTRIES]; }

    // Makes the table spill its older blocks to a file made at the path,
    // which is removed at once (nothing stays under the name, whatever
    // happens later); false, the table keeping every block in memory, when
    // the file cannot be made or the table has entries already.
    bool bSpillTo(const char* path) {
        if (spillFd >= 0 || blocksUsed > 0) return false;
        standIn = static_cast<Entry*>(tablememory::pAllocate(BLOCK_SIZE));
        if (standIn == nullptr) return false;
        spillFd = open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (spillFd >= 0) {
            std::remove(path);
            return true;
        }
        tablememory::vRelease(standIn);
        standIn = nullptr;
        return false;
    }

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
    // Empties the table and gives its memory back (a spilling table keeps
    // its spill file for the next entries).
    void vRelease() {
        for (uint32_t b = 0; b < blocksUsed; ++b) tablememory::vRelease(blocks[b]);
        tablememory::vRelease(blocks);
        tablememory::vRelease(changed);
        blocks = nullptr;
        changed = nullptr;
        blockSlots = 0;
        blocksUsed = 0;
        size = 0;
        residentCount = 0;
        oldestResident = 0;
        spillFailed = false;
    }

private:
    static constexpr uint32_t BLOCK_BYTES = 64 * 1024;
    static constexpr uint32_t BLOCK_ENTRIES = sizeof(Entry) >= BLOCK_BYTES / 16 ? 16 : BLOCK_BYTES / sizeof(Entry);
    static constexpr size_t BLOCK_SIZE = sizeof(Entry) * BLOCK_ENTRIES;
    static constexpr uint32_t FIRST_BLOCK_SLOTS = 16;

    // The block in memory: a spilled one is read back first.
    Entry* pBlock(uint32_t b) const {
        Entry* block = blocks[b];
        return block != nullptr ? block : pReadBack(b);
    }

    bool bAddBlock() {
        if (blocksUsed == blockSlots && !bGrowBlockList()) return false;
        void* block = spillFd >= 0 ? pResidentBuffer(blocksUsed) : tablememory::pAllocate(BLOCK_SIZE);
        if (block == nullptr) return false;
        changed[blocksUsed] = true;
        blocks[blocksUsed++] = static_cast<Entry*>(block);
        return true;
    }
    bool bGrowBlockList() {
        const uint32_t wanted = blockSlots == 0 ? FIRST_BLOCK_SLOTS : blockSlots * 2;
        if (wanted <= blockSlots) return false;
        void* grown = tablememory::pAllocate(sizeof(Entry*) * static_cast<size_t>(wanted));
        void* grownChanged = grown != nullptr ? tablememory::pAllocate(static_cast<size_t>(wanted)) : nullptr;
        if (grownChanged == nullptr) {
            tablememory::vRelease(grown);
            return false;
        }
        if (blocksUsed > 0) {
            std::memcpy(grown, static_cast<const void*>(blocks), sizeof(Entry*) * blocksUsed);
            std::memcpy(grownChanged, changed, blocksUsed);
        }
        tablememory::vRelease(blocks);
        tablememory::vRelease(changed);
        blocks = static_cast<Entry**>(grown);
        changed = static_cast<bool*>(grownChanged);
        blockSlots = wanted;
        return true;
    }

    // Memory for block b of a spilling table: a new buffer while fewer than
    // RESIDENT_BLOCKS are in memory, else the buffer of the block that came
    // in first, written to the spill file when it was changed there. Null
    // when neither can be had.
    void* pResidentBuffer(uint32_t b) const {
        void* buffer = nullptr;
        if (residentCount < RESIDENT_BLOCKS) {
            buffer = tablememory::pAllocate(BLOCK_SIZE);
            if (buffer == nullptr) return nullptr;
            resident[residentCount++] = b;
            return buffer;
        }
        const uint32_t evicted = resident[oldestResident];
        buffer = blocks[evicted];
        if (changed[evicted] && !bTransfer(pwrite(spillFd, buffer, BLOCK_SIZE, oOffset(evicted)))) return nullptr;
        changed[evicted] = false;
        blocks[evicted] = nullptr;
        resident[oldestResident] = b;
        oldestResident = (oldestResident + 1) % RESIDENT_BLOCKS;
        return buffer;
    }
    // Block b read back from the spill file. When it cannot be, the table
    // tells that its spill failed and the block reads as zeros (or, with no
    // memory for it, a stand-in block does).
    Entry* pReadBack(uint32_t b) const {
        void* buffer = pResidentBuffer(b);
        if (buffer == nullptr) {
            spillFailed = true;
            std::memset(static_cast<void*>(standIn), 0, BLOCK_SIZE);
            return standIn;
        }
        if (!bTransfer(pread(spillFd, buffer, BLOCK_SIZE, oOffset(b)))) {
            spillFailed = true;
            std::memset(buffer, 0, BLOCK_SIZE);
        }
        blocks[b] = static_cast<Entry*>(buffer);
        changed[b] = false;
        return blocks[b];
    }
    static off_t oOffset(uint32_t b) { return static_cast<off_t>(b) * static_cast<off_t>(BLOCK_SIZE); }
    static bool bTransfer(ssize_t moved) { return moved == static_cast<ssize_t>(BLOCK_SIZE); }

    Entry** blocks = nullptr;
    bool* changed = nullptr;  // per block: changed since it came into memory
    uint32_t blockSlots = 0;
    uint32_t blocksUsed = 0;
    uint32_t size = 0;
    uint32_t limit;
    int spillFd = -1;
    mutable uint32_t resident[RESIDENT_BLOCKS] = {};  // the blocks in memory of a spilling table
    mutable uint32_t residentCount = 0;
    mutable uint32_t oldestResident = 0;  // its place in `resident`
    mutable bool spillFailed = false;
    Entry* standIn = nullptr;  // a spilling table's block for entries it cannot read back
};
