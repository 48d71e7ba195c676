// An index that finds the entry of a table by its key in constant time: an
// open-addressing hash of entry numbers. The index holds only the hash of
// each key and the entry number; the caller's test tells whether an entry
// found under a hash really has the key. Its memory grows with it, every
// allocation checked.
#pragma once

#include <cstddef>
#include <cstdint>

class EntryIndex {
public:
    static constexpr uint32_t NONE = UINT32_MAX;

    EntryIndex() = default;
    EntryIndex(const EntryIndex&) = delete;
    EntryIndex& operator=(const EntryIndex&) = delete;
    ~EntryIndex();

    // The entry under the hash for which hasKey(entry) holds; NONE when none.
    template <class HasKey>
    uint32_t uFind(uint64_t hash, HasKey hasKey) const {
        if (capacity == 0) return NONE;
        const uint32_t code = uSlotCode(hash);
        for (uint32_t at = code & (capacity - 1);; at = (at + 1) & (capacity - 1)) {
            const Slot& slot = slots[at];
            if (slot.entryPlusOne == 0) return NONE;
            if (slot.code == code && hasKey(slot.entryPlusOne - 1)) return slot.entryPlusOne - 1;
        }
    }
    // Files the entry under the hash (the caller has made sure that no entry
    // has its key yet); false when the memory to grow cannot be had.
    bool bInsert(uint64_t hash, uint32_t entry);
    // The entry filed under the hash as `from` is filed as `to` instead.
    void vReplace(uint64_t hash, uint32_t from, uint32_t to);
    // Empties the index and keeps its memory.
    void vClear();
    // Empties the index and gives its memory back.
    void vRelease();

    // FNV-1a of bytes, continued from an earlier hash (start with HASH_START).
    static constexpr uint64_t HASH_START = 14695981039346656037ULL;
    static uint64_t uHashBytes(const void* bytes, size_t n, uint64_t hash = HASH_START);
    static uint64_t uHashText(const char* text, uint64_t hash = HASH_START);
    static uint64_t uHashNumber(int64_t number, uint64_t hash = HASH_START);

private:
    struct Slot {
        uint32_t code;          // the key's slot code: its low bits choose the first slot tried
        uint32_t entryPlusOne;  // 0: an empty slot
    };

    // The slot code of a hash: the hash mixed so that its low bits depend on
    // all of it.
    static uint32_t uSlotCode(uint64_t hash) {
        hash ^= hash >> 33;
        hash *= 0xff51afd7ed558ccdULL;
        hash ^= hash >> 33;
        return static_cast<uint32_t>(hash);
    }
    bool bGrow();
    void vPlace(uint32_t code, uint32_t entry);

    Slot* slots = nullptr;
    uint32_t capacity = 0;  // a power of two, or 0
    uint32_t used = 0;
};
