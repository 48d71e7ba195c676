// The store object's journal state and the two journal hashes.
#include <set>

#include "flash_fixture.h"

using namespace flashtest;

namespace {

// Values computed by an independent script from the hashes' definition.
struct HashCase {
    std::string bytes;
    uint8_t hash8;
    uint16_t hash16;
};

const HashCase kHashes[] = {
    {"", 0, 0x0000},
    {"A", 202, 0x44CA},
    {"2.13", 133, 0x3885},
    {std::string(1, '\0'), 118, 0x3176},
    {bytesOf({1, 2, 3, 4, 5}), 194, 0x25C2},
    {"ZAVRO Holmen    ", 180, 0x36B4},
    {std::string(256, '\0'), 110, 0x6E6E},  // length 256 starts the second lane from 0, as the first
    {std::string(512, '\0'), 61, 0x3D3D},
};

template <class Store>
void expectHashes(Store& store) {
    store.ejhash_init();
    const uint8_t* table = store.hashTable();
    std::set<int> values(table, table + 256);
    EXPECT_EQ(values.size(), 256u) << "the table is a permutation of 0..255";
    EXPECT_EQ(table[0], 0x31);
    EXPECT_EQ(table[255], 0x24);
    for (const HashCase& c : kHashes) {
        const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
        const int n = static_cast<int>(c.bytes.size());
        EXPECT_EQ(store.ejhash_hash(data, n), c.hash8) << "length " << n;
        EXPECT_EQ(store.ejhash_hash16(data, n), c.hash16) << "length " << n;
    }
}

}  // namespace

TEST(JournalHashes, BothGenerationsBuildTheSameTableAndHashes) {
    CZavroBiosHIII third;
    CZavroBiosHII second;
    expectHashes(third);
    expectHashes(second);
    // Rebuilding gives the same table.
    third.ejhash_init();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(third.hashTable()), 256),
              std::string(reinterpret_cast<const char*>(second.hashTable()), 256));
}

TEST(JournalHashes, ModuleIdHashOfACreationTime) {
    // The module id digits hash the 5 creation bytes, then the u16 result as 4 bytes.
    CZavroBiosHIII store;
    store.ejhash_init();
    const uint8_t created[5] = {15, 5, 124, 10, 30};
    const uint16_t h16 = store.ejhash_hash16(created, 5);
    const uint8_t word[4] = {static_cast<uint8_t>(h16 & 0xFF), static_cast<uint8_t>(h16 >> 8), 0, 0};
    EXPECT_EQ(h16, 0xBC18);
    EXPECT_EQ(store.ejhash_hash(word, 4), 0xAF);
}

TEST(StoreObject, FatalErrorNeverReplacesAFailureStatus) {
    CZavroBiosHIII store;
    EXPECT_EQ(store.check_existence(), flashstore::JOURNAL_NOT_READY) << "a store never started is not ready";
    for (uint8_t code : {2, 0, 138}) {
        store.fatal_error(code);
        EXPECT_EQ(store.check_existence(), flashstore::JOURNAL_NOT_READY) << "code " << int(code);
    }
}
