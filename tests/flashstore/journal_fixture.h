// What the tests of the journal side share: a store started with its clock
// pinned (in UTC), records written through the stream cursors, every item
// of a stream read back, and lookups in the index trees.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "crypto/clock.h"
#include "flash_fixture.h"

namespace flashtest {

constexpr time_t PINNED_CLOCK = 1718447400;  // 15/06/2024 10:30:00 UTC
inline time_t pinnedClock() { return PINNED_CLOCK; }

// Stream codes as the module names the streams.
constexpr uint8_t CODE_0 = 0, CODE_64 = 1, CODE_128 = 2, CODE_192 = 3;

// One item read from a stream: a record (status 0) with its type or
// sub-file and data, or a checkpoint marker (254) with its value.
struct Item {
    uint8_t status;
    uint32_t type;
    std::string data;
    uint16_t value;
};

inline const uint8_t* bytesOfString(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
inline uint8_t* bytesOfString(std::string& s) { return reinterpret_cast<uint8_t*>(&s[0]); }

// Appends one record to a stream (a sub-file for stream 0).
inline uint8_t writeRecord(flashstore::CJournalSide& j, uint32_t stream, uint32_t type, const std::string& data,
                           bool close = false) {
    flashstore::record* r = j.ejfile_open(stream);
    return j.ejfile_writerec(r, type, bytesOfString(data), static_cast<uint16_t>(data.size()), close ? 1 : 0);
}

// Every item of a stream from its start; *last is the status that ended the
// walk (255 at the end of the stream).
inline std::vector<Item> readAll(flashstore::CJournalSide& j, uint32_t stream, uint8_t* last = nullptr) {
    std::vector<Item> items;
    flashstore::record* r = j.ejfile_open(stream);
    uint8_t status = 0;
    for (uint32_t guard = 0; guard < 200000; ++guard) {
        uint16_t length = 0;
        status = j.ejfile_readrec(r, nullptr, &length, 0);
        if (status == flashstore::EJ_MARKER) {
            items.push_back({status, 255, "", length});
            status = j.ejfile_skiprec(r);
            if (status != flashstore::EJ_MARKER) break;
            continue;
        }
        if (status != 0) break;
        std::string data(r->remaining, '\0');
        uint16_t n = r->remaining;
        status = j.ejfile_readrec(r, data.empty() ? nullptr : bytesOfString(data), &n, 0);
        if (status != 0) break;
        items.push_back({0, r->rectype, data, 0});
        status = j.ejfile_skiprec(r);
        if (status != 0 && status != flashstore::EJ_END_OF_STREAM) break;
    }
    if (last != nullptr) *last = status;
    return items;
}

// The records alone.
inline std::vector<Item> recordsOf(const std::vector<Item>& items) {
    std::vector<Item> out;
    for (const Item& item : items)
        if (item.status == 0) out.push_back(item);
    return out;
}

// A lookup in an index tree as the journal operations make it: search, next
// while values under the key follow, and the insert at the place that leaves.
inline uint8_t indexAdd(flashstore::CJournalIndex& index, uint8_t tree, uint16_t key, uint32_t value) {
    uint32_t found = 0;
    uint8_t status = index.ejindex_search(key, &found, tree);
    while (status == flashstore::JOURNAL_DONE) status = index.ejindex_next(key, &found);
    return status == flashstore::EJ_NO_KEY ? index.ejindex_insert(key, value) : status;
}

// Every value under a key, in the order the index gives them; *last is the
// status that ended the walk (247 when the values simply ran out).
inline std::vector<uint32_t> indexValues(flashstore::CJournalIndex& index, uint8_t tree, uint16_t key,
                                         uint8_t* last = nullptr) {
    std::vector<uint32_t> values;
    uint32_t found = 0;
    uint8_t status = index.ejindex_search(key, &found, tree);
    for (; status == flashstore::JOURNAL_DONE; status = index.ejindex_next(key, &found)) values.push_back(found);
    if (last != nullptr) *last = status;
    return values;
}

class JournalTest : public FlashStoreTest {
protected:
    void SetUp() override {
        FlashStoreTest::SetUp();
        setenv("TZ", "UTC0", 1);
        tzset();
    }

    // Starts the journal side: hashes, the pinned clock, the streams.
    template <class Store>
    uint8_t start(Store& store) {
        store.ejhash_init();
        CLK_Set_Now(pinnedClock);
        return store.journal().ejfile_init();
    }
    // A store on an empty image opened read-only (writes stay in memory),
    // formatted by its start.
    template <class Store>
    std::unique_ptr<Store> blank() {
        zavrotest::writeFile(image, "");
        auto store = std::make_unique<Store>();
        store->NAND_SetMFDFile(image.c_str(), flashstore::ImageMode::ReadOnly);
        EXPECT_EQ(start(*store), 0);
        return store;
    }
    // Brings a whole store up (again) with the pinned clock.
    template <class Store>
    uint8_t startAll(Store& store) {
        CLK_Set_Now(pinnedClock);
        return store.ejmain_init();
    }
    // A store on an empty image opened read-only, brought up whole by
    // ejmain_init (formatted, streams created, a fresh index).
    template <class Store>
    std::unique_ptr<Store> startedBlank() {
        zavrotest::writeFile(image, "");
        auto store = std::make_unique<Store>();
        store->NAND_SetMFDFile(image.c_str(), flashstore::ImageMode::ReadOnly);
        EXPECT_EQ(startAll(*store), 0);
        return store;
    }
    // A store on `built` opened read-only, not started.
    template <class Store>
    std::unique_ptr<Store> on(const Image& built) {
        built.write(image);
        auto store = std::make_unique<Store>();
        store->NAND_SetMFDFile(image.c_str(), flashstore::ImageMode::ReadOnly);
        store->ejhash_init();
        CLK_Set_Now(pinnedClock);
        return store;
    }
};

}  // namespace flashtest
