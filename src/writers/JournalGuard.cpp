// The day journal's guard block: the mask, the digests and the seal.
#include "writers/JournalGuard.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "crypto/random.h"
#include "writers/JournalLayout.h"

namespace journal {

namespace {

// The mask used when the environment names none.
constexpr uint8_t BUILT_IN_MASK[DIGEST_SIZE] = {0xad, 0x31, 0xa1, 0x52, 0x17, 0x9b, 0x9d, 0xfa, 0xdf, 0xe7,
                                                0xd5, 0x12, 0xff, 0xa8, 0xba, 0x14, 0x76, 0x31, 0xeb, 0x03};

// Where the seal lies in the guard block, inside the bytes that are
// otherwise random.
constexpr size_t SEAL_FRAME_AT = 0;
constexpr size_t SEAL_LOG_AT = 20;
constexpr size_t SEAL_LENGTH_AT = 40;
constexpr size_t SEAL_LENGTH_SIZE = 4;
constexpr uint16_t RANDOM_BEFORE_DIGEST = GUARD_DIGEST_AT;
constexpr uint16_t RANDOM_AFTER_DIGEST = GUARD_SIZE - GUARD_DIGEST_AT - DIGEST_SIZE;

// Pieces in which files are read for hashing; one piece is one SHA-1 update.
constexpr size_t HASH_PIECE = 32 * 1024;

int iHexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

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

void vFinish(const tSHA1Context& context, uint8_t digest[DIGEST_SIZE]) {
    tSHA1Context copy = context;
    SHA1_End(&copy, digest);
}

void vPutMasked(uint8_t* at, const uint8_t digest[DIGEST_SIZE]) {
    std::memcpy(at, digest, DIGEST_SIZE);
    vApplyGuardMask(at);
}

bool bMaskedEquals(const uint8_t* at, const uint8_t digest[DIGEST_SIZE]) {
    uint8_t unmasked[DIGEST_SIZE];
    std::memcpy(unmasked, at, DIGEST_SIZE);
    vApplyGuardMask(unmasked);
    return std::memcmp(unmasked, digest, DIGEST_SIZE) == 0;
}

// The log length as four little-endian bytes, masked by the mask's first four.
void vMaskedLength(uint32_t length, uint8_t out[SEAL_LENGTH_SIZE]) {
    uint8_t mask[DIGEST_SIZE];
    vGuardMask(mask);
    vPutU32(out, length);
    for (size_t i = 0; i < SEAL_LENGTH_SIZE; ++i) out[i] ^= mask[i];
}

// Feeds the file's bytes from `from` to `to` into one or two running digests.
bool bHashRange(JournalFile& file, uint64_t from, uint64_t to, tSHA1Context* first, tSHA1Context* second) {
    uint8_t piece[HASH_PIECE];
    for (uint64_t at = from; at < to;) {
        const uint16_t n = static_cast<uint16_t>(to - at < HASH_PIECE ? to - at : HASH_PIECE);
        if (!file.bReadAt(at, piece, n)) return false;
        SHA1_Update(first, piece, n);
        if (second != nullptr) SHA1_Update(second, piece, n);
        at += n;
    }
    return true;
}

}  // namespace

void vGuardMask(uint8_t mask[DIGEST_SIZE]) {
    if (!bParseMask(std::getenv(GUARD_MASK_VARIABLE), mask)) std::memcpy(mask, BUILT_IN_MASK, DIGEST_SIZE);
}

void vApplyGuardMask(uint8_t bytes[DIGEST_SIZE]) {
    uint8_t mask[DIGEST_SIZE];
    vGuardMask(mask);
    for (size_t i = 0; i < DIGEST_SIZE; ++i) bytes[i] ^= mask[i];
}

bool bReadGuardBlock(const char* path, uint8_t block[GUARD_SIZE]) {
    std::memset(block, 0, GUARD_SIZE);
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    std::fread(block, 1, GUARD_SIZE, file);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool bWriteGuardBlock(const char* path, const uint8_t block[GUARD_SIZE]) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(block, 1, GUARD_SIZE, file) == GUARD_SIZE;
    if (std::fclose(file) != 0) ok = false;
    return ok;
}

bool bGuardHoldsDigest(const uint8_t block[GUARD_SIZE], const uint8_t digest[DIGEST_SIZE]) {
    return bMaskedEquals(block + GUARD_DIGEST_AT, digest);
}

// ---- Digests ----

JournalDigests::JournalDigests() { vReset(); }

void JournalDigests::vReset() {
    wholeKnown = false;
    std::memset(wholeDigest, 0, sizeof wholeDigest);
    std::memset(frameDigest, 0, sizeof frameDigest);
    frameLength = 0;
    SHA1_Init(&logContext);
    logEnd = LOG_BASE;
}

bool JournalDigests::bHashAll(JournalFile& file) {
    const uint64_t size = file.ullSize();
    const uint64_t newFrameLength = size < LOG_BASE ? size : LOG_BASE;
    tSHA1Context wholeContext;
    tSHA1Context frameContext;
    SHA1_Init(&wholeContext);
    SHA1_Init(&frameContext);
    SHA1_Init(&logContext);
    if (!bHashRange(file, 0, newFrameLength, &wholeContext, &frameContext)) return false;
    if (!bHashRange(file, LOG_BASE, size, &wholeContext, &logContext)) return false;
    vFinish(wholeContext, wholeDigest);
    vFinish(frameContext, frameDigest);
    frameLength = newFrameLength;
    logEnd = size > LOG_BASE ? size : LOG_BASE;
    wholeKnown = true;
    return true;
}

bool JournalDigests::bRefresh(JournalFile& file) {
    const uint64_t size = file.ullSize();
    const uint64_t newFrameLength = size < LOG_BASE ? size : LOG_BASE;
    wholeKnown = false;
    if (file.bWroteBelowBoundary() || newFrameLength != frameLength) {
        tSHA1Context frameContext;
        SHA1_Init(&frameContext);
        if (!bHashRange(file, 0, newFrameLength, &frameContext, nullptr)) return false;
        vFinish(frameContext, frameDigest);
        frameLength = newFrameLength;
    }
    const uint64_t newLogEnd = size > LOG_BASE ? size : LOG_BASE;
    if (file.ullLowestWriteAboveBoundary() < logEnd || newLogEnd < logEnd) {
        SHA1_Init(&logContext);
        logEnd = LOG_BASE;
    }
    if (!bHashRange(file, logEnd, newLogEnd, &logContext, nullptr)) return false;
    logEnd = newLogEnd;
    return true;
}

void JournalDigests::vLogDigest(uint8_t digest[DIGEST_SIZE]) const { vFinish(logContext, digest); }

bool JournalDigests::bVouchedBy(const uint8_t block[GUARD_SIZE]) const {
    if (wholeKnown && bGuardHoldsDigest(block, wholeDigest)) return true;
    uint8_t logDigest[DIGEST_SIZE];
    vLogDigest(logDigest);
    uint8_t length[SEAL_LENGTH_SIZE];
    vMaskedLength(static_cast<uint32_t>(logEnd - LOG_BASE), length);
    return bMaskedEquals(block + SEAL_FRAME_AT, frameDigest) && bMaskedEquals(block + SEAL_LOG_AT, logDigest) &&
           std::memcmp(block + SEAL_LENGTH_AT, length, SEAL_LENGTH_SIZE) == 0;
}

void JournalDigests::vMakeGuard(uint8_t block[GUARD_SIZE]) const {
    RND_RandomGenerateBuffer(block, RANDOM_BEFORE_DIGEST);
    vPutMasked(block + GUARD_DIGEST_AT, wholeDigest);
    RND_RandomGenerateBuffer(block + GUARD_DIGEST_AT + DIGEST_SIZE, RANDOM_AFTER_DIGEST);
    uint8_t logDigest[DIGEST_SIZE];
    vLogDigest(logDigest);
    vPutMasked(block + SEAL_FRAME_AT, frameDigest);
    vPutMasked(block + SEAL_LOG_AT, logDigest);
    vMaskedLength(static_cast<uint32_t>(logEnd - LOG_BASE), block + SEAL_LENGTH_AT);
}

}  // namespace journal
