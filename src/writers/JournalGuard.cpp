// The day journal's guard block: the mask, making, reading and replacing it.
#include "writers/JournalGuard.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "crypto/random.h"
#include "link/FileReplacement.h"

namespace journal {

namespace {

// The mask used when the environment names none.
constexpr uint8_t BUILT_IN_MASK[DIGEST_SIZE] = {0xad, 0x31, 0xa1, 0x52, 0x17, 0x9b, 0x9d, 0xfa, 0xdf, 0xe7,
                                                0xd5, 0x12, 0xff, 0xa8, 0xba, 0x14, 0x76, 0x31, 0xeb, 0x03};

// Random padding on each side of the digest: 150 bytes before it and 256 - 150 - 20 = 86 after it,
// so the block is exactly GUARD_SIZE bytes.
constexpr uint16_t RANDOM_BEFORE_DIGEST = GUARD_DIGEST_AT;
constexpr uint16_t RANDOM_AFTER_DIGEST = GUARD_SIZE - GUARD_DIGEST_AT - DIGEST_SIZE;

// Returns the value of one hexadecimal digit in either case, or -1 for any other character so that
// the caller rejects the whole text.
int iHexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts exactly 40 digits, two per byte with the high digit first, so "ad" gives 0xad. A null
// text, a wrong length or a bad digit returns false and may leave mask partly written, so the
// caller overwrites it.
bool bParseMask(const char* text, uint8_t mask[DIGEST_SIZE]) {
    if (text == nullptr || std::strlen(text) != 2 * DIGEST_SIZE) return false;
    for (size_t i = 0; i < DIGEST_SIZE; ++i) {
        const int high = iHexValue(text[2 * i]);
        const int low = iHexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        mask[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return true;
}

}  // namespace

// Reads the environment on each call, so a change to the variable takes effect at the next masking
// or check.
void vGuardMask(uint8_t mask[DIGEST_SIZE]) {
    if (!bParseMask(std::getenv(GUARD_MASK_VARIABLE), mask)) std::memcpy(mask, BUILT_IN_MASK, DIGEST_SIZE);
}

// XOR undoes itself: applying the mask twice restores the bytes, so one call masks on making and
// unmasks on checking.
void vApplyGuardMask(uint8_t bytes[DIGEST_SIZE]) {
    uint8_t mask[DIGEST_SIZE];
    vGuardMask(mask);
    for (size_t i = 0; i < DIGEST_SIZE; ++i) bytes[i] ^= mask[i];
}

// Fills the random head, copies the digest to bytes 150 to 169 and masks it in place, then fills
// the random tail.
void vMakeGuardBlock(const uint8_t digest[DIGEST_SIZE], uint8_t block[GUARD_SIZE]) {
    RND_RandomGenerateBuffer(block, RANDOM_BEFORE_DIGEST);
    std::memcpy(block + GUARD_DIGEST_AT, digest, DIGEST_SIZE);
    vApplyGuardMask(block + GUARD_DIGEST_AT);
    RND_RandomGenerateBuffer(block + GUARD_DIGEST_AT + DIGEST_SIZE, RANDOM_AFTER_DIGEST);
}

bool bReadGuardBlock(const char* path, uint8_t block[GUARD_SIZE]) {
    // Zero-filling first means a short or empty guard file leaves the rest of the block zero; a
    // short read is not an error, and only ferror makes this false.
    std::memset(block, 0, GUARD_SIZE);
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    std::fread(block, 1, GUARD_SIZE, file);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool bWriteGuardBlock(const char* path, const uint8_t block[GUARD_SIZE]) {
    return bReplaceFileWith(path, block, GUARD_SIZE);
}

// Unmasks a copy, so the caller's block is left as it was.
bool bGuardHoldsDigest(const uint8_t block[GUARD_SIZE], const uint8_t digest[DIGEST_SIZE]) {
    uint8_t unmasked[DIGEST_SIZE];
    std::memcpy(unmasked, block + GUARD_DIGEST_AT, DIGEST_SIZE);
    vApplyGuardMask(unmasked);
    return std::memcmp(unmasked, digest, DIGEST_SIZE) == 0;
}

}  // namespace journal
