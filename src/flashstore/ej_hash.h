// The two journal hashes: table-lookup hashes in the manner of Pearson's
// (addition in place of exclusive-or) over a 256-byte permutation. Keys made
// by them are stored on the flash, so the table and both hashes are fixed.
#pragma once

#include <cstdint>

namespace flashstore {

constexpr uint32_t HASH_TABLE_SIZE = 256;

// Builds the permutation: identity, then four passes of swaps.
void ejhash_build(uint8_t hashtab[HASH_TABLE_SIZE]);
// 8-bit hash of n bytes.
uint8_t ejhash_hash(const uint8_t hashtab[HASH_TABLE_SIZE], const uint8_t* data, int n);
// 16-bit hash of n bytes: two lanes, the first in the high byte.
uint16_t ejhash_hash16(const uint8_t hashtab[HASH_TABLE_SIZE], const uint8_t* data, int n);

}  // namespace flashstore
