// SHA-1 (FIPS 180-1) over memory, over files and over open streams, and the
// SHA-1-based generator function G of the DSA standard (FIPS 186-2).
#pragma once

#include <cstdint>
#include <cstdio>

#include "crypto/digest_engine.h"

constexpr uint16_t SHA1_DIGEST_BYTES = 20;
constexpr uint16_t SHA1_SEED_MAX_BYTES = 64;

// A running digest: start it with SHA1_Init, feed it with SHA1_Update and
// finish it with SHA1_End (start it again before reuse). It owns its engine
// state; declare it on the stack or as a member, and copy it to fork a
// message.
struct tSHA1Context {
    digestengine::RunningDigest engine;
};

void SHA1_Init(tSHA1Context* ctx);
void SHA1_Update(tSHA1Context* ctx, const uint8_t* data, uint16_t len);
// Pads, finishes the message and writes the 20-byte digest.
void SHA1_End(tSHA1Context* ctx, uint8_t digest[20]);

// Digest of the whole file at path; a file that cannot be opened leaves the
// digest as the caller had it. Returns 0 either way.
int SHA1_Execute(const char* path, uint8_t digest[20]);
// Digest of a whole open stream: rewinds it, reads it to its end and leaves it
// open there. A null stream leaves the digest untouched.
void SHA1_Execute(FILE* file, uint8_t digest[20]);
// The same, telling whether the whole stream could be read: on a read error
// the result is false and the digest is left untouched.
bool SHA1_ExecuteChecked(FILE* file, uint8_t digest[20]);

// G(t, seed) of FIPS 186-2: one SHA-1 compression, without padding, of the
// seed (at most 64 bytes, zero-filled to a block) from the standard initial
// state, or from that state rotated by one word when rotated is true.
void SHA1_RandomGenerator(bool rotated, const uint8_t* seed, uint16_t len, uint8_t out[20]);
