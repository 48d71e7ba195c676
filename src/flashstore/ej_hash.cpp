// The journal hashes and their table.
#include "flashstore/ej_hash.h"

#include <utility>

namespace flashstore {

// Starts from the identity and makes four passes of 256 swaps, with the swap partner j adding up
// table values from a fixed start, so every build gives the same table.
void ejhash_build(uint8_t hashtab[HASH_TABLE_SIZE]) {
    for (uint32_t i = 0; i < HASH_TABLE_SIZE; ++i) hashtab[i] = static_cast<uint8_t>(i);
    uint8_t j = 7;
    for (int pass = 0; pass < 4; ++pass) {
        for (uint32_t i = 0; i < HASH_TABLE_SIZE; ++i) {
            j = static_cast<uint8_t>(j + hashtab[i]);
            std::swap(hashtab[i], hashtab[j]);
        }
    }
}

uint8_t ejhash_hash(const uint8_t hashtab[HASH_TABLE_SIZE], const uint8_t* data, int n) {
    // Seeding with the length makes inputs that differ only in length hash differently; the
    // uint8_t casts keep every index within 0 to 255.
    uint8_t h = static_cast<uint8_t>(n);
    for (int i = 0; i < n; ++i) h = hashtab[static_cast<uint8_t>(h + data[i])];
    return h;
}

uint16_t ejhash_hash16(const uint8_t hashtab[HASH_TABLE_SIZE], const uint8_t* data, int n) {
    uint8_t a = 0, b = static_cast<uint8_t>(n);
    for (int i = 0; i < n; ++i) {
        a = hashtab[static_cast<uint8_t>(a + data[i])];
        b = hashtab[static_cast<uint8_t>(b + data[i])];
    }
    return static_cast<uint16_t>(a << 8 | b);
}

}  // namespace flashstore
