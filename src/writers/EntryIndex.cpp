// The hash index of table entries.
#include "writers/EntryIndex.h"

#include <cstring>

#include "writers/TableMemory.h"

namespace {

// Doubling keeps every capacity a power of two, so that code & (capacity - 1) picks a slot.
constexpr uint32_t FIRST_CAPACITY = 256;
// The largest index: 2^28 slots of 8 bytes, which a 32-bit process can
// still address.
constexpr uint32_t MAX_CAPACITY = UINT32_C(1) << 28;
constexpr uint64_t FNV_PRIME = 1099511628211ULL;

}  // namespace

EntryIndex::~EntryIndex() { vRelease(); }

uint64_t EntryIndex::uHashBytes(const void* bytes, size_t n, uint64_t hash) {
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < n; ++i) hash = (hash ^ p[i]) * FNV_PRIME;
    return hash;
}

uint64_t EntryIndex::uHashText(const char* text, uint64_t hash) {
    // The terminator is hashed too, so that "AB" + "C" and "A" + "BC" differ.
    return uHashBytes(text, text == nullptr ? 0 : std::strlen(text) + 1, hash);
}

uint64_t EntryIndex::uHashNumber(int64_t number, uint64_t hash) {
    unsigned char bytes[8];
    // The bytes go low first whatever the machine's byte order, so hashes agree across machines: 1
    // gives 01 followed by seven zero bytes.
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(static_cast<uint64_t>(number) >> (8 * i));
    return uHashBytes(bytes, sizeof bytes, hash);
}

bool EntryIndex::bInsert(uint64_t hash, uint32_t entry) {
    // At most half the slots are used, so that every search ends soon.
    if ((static_cast<uint64_t>(used) + 1) * 2 > capacity && !bGrow()) return false;
    vPlace(uSlotCode(hash), entry);
    ++used;
    return true;
}

void EntryIndex::vReplace(uint64_t hash, uint32_t from, uint32_t to) {
    if (capacity == 0) return;
    const uint32_t code = uSlotCode(hash);
    // This walks the same probe sequence vPlace used from the code's first slot. An empty slot
    // ends it, so a `from` that is not filed under this hash changes nothing.
    for (uint32_t at = code & (capacity - 1); slots[at].entryPlusOne != 0; at = (at + 1) & (capacity - 1))
        if (slots[at].entryPlusOne == from + 1) {
            slots[at].entryPlusOne = to + 1;
            return;
        }
}

void EntryIndex::vPlace(uint32_t code, uint32_t entry) {
    uint32_t at = code & (capacity - 1);
    while (slots[at].entryPlusOne != 0) at = (at + 1) & (capacity - 1);
    slots[at] = Slot{code, entry + 1};
}

bool EntryIndex::bGrow() {
    if (capacity >= MAX_CAPACITY) return false;
    const uint32_t wanted = capacity == 0 ? FIRST_CAPACITY : capacity * 2;
    Slot* grown = static_cast<Slot*>(tablememory::pAllocate(static_cast<size_t>(wanted) * sizeof(Slot)));
    if (grown == nullptr) return false;
    std::memset(grown, 0, static_cast<size_t>(wanted) * sizeof(Slot));
    Slot* old = slots;
    const uint32_t oldCapacity = capacity;
    slots = grown;
    capacity = wanted;
    // The index never holds keys, so the stored code stands in for the key and each entry is
    // refiled by it. With more low bits, an entry may land in a different slot than before.
    for (uint32_t i = 0; i < oldCapacity; ++i)
        if (old[i].entryPlusOne != 0) vPlace(old[i].code, old[i].entryPlusOne - 1);
    tablememory::vRelease(old);
    return true;
}

void EntryIndex::vClear() {
    if (slots != nullptr) std::memset(slots, 0, static_cast<size_t>(capacity) * sizeof(Slot));
    used = 0;
}

void EntryIndex::vRelease() {
    tablememory::vRelease(slots);
    slots = nullptr;
    capacity = 0;
    used = 0;
}
