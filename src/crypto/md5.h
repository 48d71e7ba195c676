// MD5 (RFC 1321) over memory and over files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "crypto/digest_engine.h"

constexpr uint16_t MD5_DIGEST_BYTES = 16;

// A running digest: start it with MD5_Init, feed it with MD5_Update and finish
// it with MD5_End (start it again before reuse). It owns its engine state;
// declare it on the stack or as a member, and copy it to fork a message.
struct tMD5Context {
    digestengine::RunningDigest engine;
};

void MD5_Init(tMD5Context* ctx);
void MD5_Update(tMD5Context* ctx, const uint8_t* data, uint16_t len);
// Pads, finishes the message and writes the 16-byte digest.
void MD5_End(tMD5Context* ctx, uint8_t digest[16]);

// Digest of the whole file at path; a file that cannot be opened leaves the
// digest as the caller had it. Returns 0 either way.
int MD5_Execute(const char* path, uint8_t digest[16]);
// Digest of the first limit bytes of the file (the whole file when it is
// shorter; nothing of it when limit is 0 or negative). Returns 0.
int MD5_Execute_Limited(const char* path, uint8_t digest[16], int64_t limit);
// Digest of the stream from its current position to its end, followed by
// the tail bytes (none when tailLength is 0). False, with the digest
// untouched, when a read fails.
bool MD5_DigestStream(FILE* stream, const uint8_t* tail, size_t tailLength, uint8_t digest[16]);
