// MD5 of RFC 1321, on the digest engine.
#include "crypto/md5.h"

using digestengine::Algorithm;

// A null context is ignored here, in MD5_Update and in MD5_End.
void MD5_Init(tMD5Context* ctx) {
    if (ctx != nullptr) ctx->engine.bStart(Algorithm::MD5);
}

void MD5_Update(tMD5Context* ctx, const uint8_t* data, uint16_t len) {
    if (ctx != nullptr) ctx->engine.bFeed(data, len);
}

void MD5_End(tMD5Context* ctx, uint8_t digest[16]) {
    if (ctx != nullptr) ctx->engine.bFinish(digest);
}

int MD5_Execute(const char* path, uint8_t digest[16]) {
    digestengine::bDigestFile(Algorithm::MD5, path, digestengine::NO_LIMIT, digest);
    return 0;
}

int MD5_Execute_Limited(const char* path, uint8_t digest[16], int64_t limit) {
    // Zero or negative limits become 0 before the unsigned conversion, so a negative limit never
    // turns into a huge one.
    digestengine::bDigestFile(Algorithm::MD5, path, limit > 0 ? static_cast<uint64_t>(limit) : 0u, digest);
    return 0;
}

bool MD5_DigestStream(FILE* stream, const uint8_t* tail, size_t tailLength, uint8_t digest[16]) {
    digestengine::RunningDigest running;
    // The && chain stops at the first failing step, so the tail is fed only after the stream has
    // been read, and the digest is written only when every step succeeds.
    return running.bStart(Algorithm::MD5) && digestengine::bFeedStream(running, stream, digestengine::NO_LIMIT) &&
           running.bFeed(tail, tailLength) && running.bFinish(digest);
}
