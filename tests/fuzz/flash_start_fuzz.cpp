// The whole start of a generation-2 store over an image given the way a
// compressed journal dump holds one: records of a u32 sector number
// (little-endian) and two 528-byte sector slots, the sector and the one after
// it, in rising order; a record whose number does not rise, or that lies past
// the chip, ends the image, and so does the record of the chip's last pair.
// Sectors no record gives read as erased. The store then starts, and when it
// comes up its index trees are searched and added to, its templates looked
// up by ordinal and read, its size asked, and it is started again.
//   Properties: every status belongs to its operation's vocabulary, an image
//   whose sector 0 has a tag but no format header never comes up,
//   every walk ends, and nothing is written to the file (read-only image).
#include <cstdint>
#include <cstring>
#include <sys/stat.h>

#include "crypto/clock.h"
#include "flash_image_fuzz.h"
#include "flashstore/FlashStatus.h"
#include "fuzz_check.h"

using namespace flashstore;

namespace {

constexpr size_t RECORD_BYTES = 4 + 2 * SLOT_SIZE;
constexpr uint32_t CHIP_SECTORS = 1024 * 256;  // the generation-2 chip
constexpr uint32_t LAST_PAIR = CHIP_SECTORS - 2;

uint32_t dwReadU32(const uint8_t* p) {
    return p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// What a search, a next or an insert may answer: done, not found, full, an
// internal error, an unreadable or failed section.
bool bIndexStatus(uint8_t s) {
    return s == JOURNAL_DONE || s == EJ_NO_KEY || s == JOURNAL_FULL || s == JOURNAL_INTERNAL_ERROR ||
           s == EJ_UNCORRECTABLE || s == EJ_MODULE_FULL;
}

// A sector 0 whose tag was written (a sector whose tag was never written
// reads as erased, whatever its data) but that does not begin with the
// format version.
bool bForeignHeader(const uint8_t* slot) {
    const uint32_t tag = dwReadU32(slot + SECTOR_DATA + 1);
    return (tag >> 9) != (0xFFFFFFFFu >> 9) && std::memcmp(slot, FORMAT_VERSION, FORMAT_VERSION_SIZE) != 0;
}

// Puts the records into the image; true when one of them wrote a foreign sector 0.
bool bPlaceRecords(CZavroBiosHII& store, const uint8_t* data, size_t size) {
    bool foreign = false;
    uint32_t previous = 0;
    for (size_t at = 0; at + RECORD_BYTES <= size; at += RECORD_BYTES) {
        const uint32_t sector = dwReadU32(data + at);
        if ((at != 0 && sector <= previous) || sector > LAST_PAIR) break;
        const uint8_t* slots = data + at + 4;
        if (sector == 0) foreign = bForeignHeader(slots);
        fuzzimage::vPlace(store, sector, slots, SLOT_SIZE);
        fuzzimage::vPlace(store, sector + 1, slots + SLOT_SIZE, SLOT_SIZE);
        previous = sector;
        if (sector == LAST_PAIR) break;
    }
    return foreign;
}

// Searches both trees for keys taken from the input, follows each key's
// values, and adds a value under each key.
void vUseIndex(CJournalIndex& index, const uint8_t* data, size_t size) {
    for (size_t k = 0; k < 24; ++k) {
        const uint16_t key = size >= 2 ? static_cast<uint16_t>(data[(2 * k) % size] | data[(2 * k + 1) % size] << 8)
                                       : static_cast<uint16_t>(k);
        const uint8_t tree = k % 2;
        uint32_t value = 0;
        uint8_t s = index.ejindex_search(key, &value, tree);
        FUZZ_CHECK(bIndexStatus(s));
        for (uint32_t step = 0; s == JOURNAL_DONE; ++step) {
            FUZZ_CHECK(step <= 100);
            s = index.ejindex_next(key, &value);
            FUZZ_CHECK(s == JOURNAL_DONE || s == EJ_NO_KEY);
        }
        if (s == EJ_NO_KEY) FUZZ_CHECK(bIndexStatus(index.ejindex_insert(key, static_cast<uint32_t>(k))));
    }
}

// Every template of every sub-file by ordinal, read as the current entry.
void vUseCache(CZavroBiosHII& store) {
    CRecordCache& cache = store.cache();
    for (uint32_t subfile = 4; subfile <= 14; ++subfile) {
        for (uint16_t ordinal = 0; ordinal < cache.wTemplatesOf(subfile) && ordinal < 300; ++ordinal) {
            cacheentry* e = cache.ejcache_findref(subfile, ordinal);
            if (e == nullptr) continue;
            cache.ejcache_setcurrent(e);
            cacheentry* current = cache.ejcache_getcurrent();
            FUZZ_CHECK(current == nullptr || current == e);
            if (current != nullptr) FUZZ_CHECK(cache.ejcache_findtype(subfile, CRecordCache::wTemplateNumber(*e)) != nullptr);
        }
    }
    cache.ejcache_setcurrent(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CZavroBiosHII store;
    store.NAND_SetMFDFile(fuzzimage::emptyImagePath(), ImageMode::ReadOnly);
    store.module().NAND_OpenMFDFile();
    const bool foreign = bPlaceRecords(store, data, size);
    CLK_Set_Now(fuzzimage::tFixedClock);
    const uint8_t started = store.ejmain_init();
    FUZZ_CHECK(fuzzimage::bStartStatus(started));
    FUZZ_CHECK(store.journal_status(0) == started);
    if (foreign) FUZZ_CHECK(started != JOURNAL_DONE && started != JOURNAL_FULL);
    uint32_t total = 0, free = 0;
    store.journal_size(&total, &free);
    FUZZ_CHECK(free <= total);
    if (started == JOURNAL_DONE || started == JOURNAL_FULL) {
        FUZZ_CHECK(store.recordCursor() != nullptr);
        vUseCache(store);
        vUseIndex(store.index(), data, size);
        FUZZ_CHECK(fuzzimage::bStartStatus(store.ejmain_init()));
    } else {
        FUZZ_CHECK(store.recordCursor() == nullptr);
    }
    store.NAND_CloseMFDFile();
    struct stat st;
    FUZZ_CHECK(stat(fuzzimage::emptyImagePath(), &st) == 0 && st.st_size == 0);
    return 0;
}
