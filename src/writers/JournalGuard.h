// The integrity guard of the day journal, "temp_jornal_info.dat": a 256-byte
// block whose bytes 150 to 169 hold the SHA-1 digest of the whole journal
// file, each byte XORed with a 20-byte mask, and whose other bytes are random.
#pragma once

#include <cstddef>
#include <cstdint>

namespace journal {

constexpr size_t GUARD_SIZE = 256;
constexpr size_t GUARD_DIGEST_AT = 150;
constexpr size_t DIGEST_SIZE = 20;

// Name of the environment variable that replaces the built-in mask: 40
// hexadecimal digits. Any other value leaves the built-in mask in force.
// The mask is never logged.
constexpr char GUARD_MASK_VARIABLE[] = "ZAVRO_JOURNAL_MASK";

// The mask in force.
void vGuardMask(uint8_t mask[DIGEST_SIZE]);
// XORs the 20 bytes with the mask (masking and unmasking alike).
void vApplyGuardMask(uint8_t bytes[DIGEST_SIZE]);

// A new guard block for the journal digest: 150 random bytes, the masked
// digest, 86 random bytes.
void vMakeGuardBlock(const uint8_t digest[DIGEST_SIZE], uint8_t block[GUARD_SIZE]);
// Reads up to 256 bytes of the guard file into a zero-filled block; false
// when the file cannot be opened or read.
bool bReadGuardBlock(const char* path, uint8_t block[GUARD_SIZE]);
// Replaces the guard file with the block in one rename: on any failure the
// old guard stays as it was and no temporary file is left.
bool bWriteGuardBlock(const char* path, const uint8_t block[GUARD_SIZE]);
// True when the guard block's bytes 150 to 169, unmasked, equal the digest.
bool bGuardHoldsDigest(const uint8_t block[GUARD_SIZE], const uint8_t digest[DIGEST_SIZE]);

}  // namespace journal
