// The integrity guard of the day journal, "temp_jornal_info.dat": a 256-byte
// block whose bytes 150 to 169 hold the SHA-1 digest of the whole journal,
// each byte XORed with a 20-byte mask, the other bytes random.
//
// Hashing a busy day's journal after every recorded item would cost more
// than recording it, so the guard also carries a running seal in bytes 0 to
// 43, masked the same way: the digest of the journal's fixed frame (the
// 194818 bytes before the log), the digest of its log and the log's length.
// Recording rewrites a few frame bytes and appends to the log, so the seal
// is brought up to date by hashing the frame again and only the appended
// log bytes. A journal is vouched for by its guard when either the
// whole-journal digest or the seal matches it; every full hash (a new
// journal, the first opening in a process) writes both.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crypto/sha1.h"
#include "writers/JournalFile.h"

namespace journal {

constexpr size_t GUARD_SIZE = 256;
constexpr size_t GUARD_DIGEST_AT = 150;
constexpr size_t DIGEST_SIZE = 20;

// Name of the environment variable that replaces the built-in mask: 40
// hexadecimal digits. Any other value leaves the built-in mask in force.
constexpr char GUARD_MASK_VARIABLE[] = "ZAVRO_JOURNAL_MASK";

// The mask in force.
void vGuardMask(uint8_t mask[DIGEST_SIZE]);
// XORs the 20 bytes with the mask (masking and unmasking alike).
void vApplyGuardMask(uint8_t bytes[DIGEST_SIZE]);

// Reads up to 256 bytes of the guard file into a zero-filled block; false
// when the file cannot be opened.
bool bReadGuardBlock(const char* path, uint8_t block[GUARD_SIZE]);
// Replaces the guard file with the block; false when it was not all written.
bool bWriteGuardBlock(const char* path, const uint8_t block[GUARD_SIZE]);
// True when the guard block's bytes 150 to 169, unmasked, equal the digest.
bool bGuardHoldsDigest(const uint8_t block[GUARD_SIZE], const uint8_t digest[DIGEST_SIZE]);

// Digests of one journal file, kept between operations so that recording
// rehashes only what changed.
class JournalDigests {
public:
    JournalDigests();
    void vReset();

    // Hashes the whole file in one pass: the whole-file digest, the frame
    // digest and the running log digest. False on a read error.
    bool bHashAll(JournalFile& file);
    // After writes on the file: hashes the frame again when it was written
    // or changed length, extends the log digest with the appended bytes (or
    // rehashes the log when a write landed in its hashed part). The
    // whole-file digest is then no longer known. False on a read error.
    bool bRefresh(JournalFile& file);

    bool bWholeKnown() const { return wholeKnown; }
    const uint8_t* whole() const { return wholeDigest; }

    // True when the guard block vouches for the file as last hashed.
    bool bVouchedBy(const uint8_t block[GUARD_SIZE]) const;
    // A new guard block: random bytes, the seal, and the whole-file digest
    // (the latest one known; stale once the journal changed since).
    void vMakeGuard(uint8_t block[GUARD_SIZE]) const;

private:
    void vLogDigest(uint8_t digest[DIGEST_SIZE]) const;

    bool wholeKnown;
    uint8_t wholeDigest[DIGEST_SIZE];
    uint8_t frameDigest[DIGEST_SIZE];
    uint64_t frameLength;
    tSHA1Context logContext;  // over the log bytes from LOG_BASE to logEnd
    uint64_t logEnd;
};

}  // namespace journal
