// SHA-1 of FIPS 180-1 on the digest engine, and the generator function G of
// FIPS 186-2: a single raw compression from a chosen initial state, which the
// engine does not offer, so it is computed here.
#include "crypto/sha1.h"

#include <cstring>

using digestengine::Algorithm;

namespace {

constexpr size_t BLOCK_BYTES = 64;
// The standard SHA-1 initial chaining words; SHA1_RandomGenerator reads them either in order or
// shifted by one position.
constexpr uint32_t INITIAL_STATE[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u,
                                       0xC3D2E1F0u};

// bits must lie in 1..31: at 0 the right shift would be by 32, which C++ leaves undefined. This
// file uses 1, 5 and 30.
inline uint32_t RotateLeft(uint32_t value, int bits) {
    return (value << bits) | (value >> (32 - bits));
}

// Most significant byte first: bytes 01 02 03 04 give 0x01020304.
inline uint32_t LoadBigEndian(const uint8_t* bytes) {
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
}

inline void StoreBigEndian(uint8_t* bytes, uint32_t value) {
    // i = 0 shifts by 24, so the top byte lands in bytes[0], mirroring LoadBigEndian.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Round function and constant of each group of twenty steps.
inline uint32_t RoundMix(int step, uint32_t b, uint32_t c, uint32_t d, uint32_t* constant) {
    // Steps 0..19 use the choose function, 20..39 and 60..79 parity, 40..59 majority; each group
    // also sets its own additive constant.
    if (step < 20) {
        *constant = 0x5A827999u;
        return (b & c) | (~b & d);
    }
    if (step < 40) {
        *constant = 0x6ED9EBA1u;
        return b ^ c ^ d;
    }
    if (step < 60) {
        *constant = 0x8F1BBCDCu;
        return (b & c) | (b & d) | (c & d);
    }
    *constant = 0xCA62C1D6u;
    return b ^ c ^ d;
}

// One compression of a 64-byte block into the five state words.
void CompressBlock(uint32_t state[5], const uint8_t block[64]) {
    uint32_t w[80];
    for (int t = 0; t < 16; ++t) w[t] = LoadBigEndian(block + 4 * t);
    // Expands the 16 loaded words to 80, each the XOR of four earlier words rotated left by one.
    for (int t = 16; t < 80; ++t) w[t] = RotateLeft(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

    // The steps work on copies; state changes only after all 80 steps, when each word adds its
    // copy back, wrapping modulo 2^32.
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t constant = 0;
        const uint32_t mix = RoundMix(t, b, c, d, &constant);
        const uint32_t next = RotateLeft(a, 5) + mix + e + w[t] + constant;
        e = d;
        d = c;
        c = RotateLeft(b, 30);
        b = a;
        a = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

void WriteState(const uint32_t state[5], uint8_t digest[20]) {
    for (int i = 0; i < 5; ++i) StoreBigEndian(digest + 4 * i, state[i]);
}

}  // namespace

void SHA1_Init(tSHA1Context* ctx) {
    // A null context is ignored here, as in SHA1_Update and SHA1_End, which forward to the same
    // engine.
    if (ctx != nullptr) ctx->engine.bStart(Algorithm::SHA1);
}

void SHA1_Update(tSHA1Context* ctx, const uint8_t* data, uint16_t len) {
    if (ctx != nullptr) ctx->engine.bFeed(data, len);
}

void SHA1_End(tSHA1Context* ctx, uint8_t digest[20]) {
    if (ctx != nullptr) ctx->engine.bFinish(digest);
}

int SHA1_Execute(const char* path, uint8_t digest[20]) {
    // bDigestFile's result is discarded, so a failed open still returns 0.
    digestengine::bDigestFile(Algorithm::SHA1, path, digestengine::NO_LIMIT, digest);
    return 0;
}

void SHA1_Execute(FILE* file, uint8_t digest[20]) { SHA1_ExecuteChecked(file, digest); }

bool SHA1_ExecuteChecked(FILE* file, uint8_t digest[20]) {
    if (file == nullptr || digest == nullptr) return false;
    // Rewinding makes the digest cover the whole stream whatever position the caller left.
    std::rewind(file);
    return digestengine::bDigestStream(Algorithm::SHA1, file, digestengine::NO_LIMIT, digest);
}

void SHA1_RandomGenerator(bool rotated, const uint8_t* seed, uint16_t len, uint8_t out[20]) {
    if (out == nullptr) return;
    uint32_t state[5];
    // Rotated, state[0] takes INITIAL_STATE[1] and state[4] takes INITIAL_STATE[0].
    for (int i = 0; i < 5; ++i) state[i] = INITIAL_STATE[rotated ? (i + 1) % 5 : i];
    // Zero-filled, so a short or null seed compresses zeros in the remaining bytes; no padding or
    // length is added.
    uint8_t block[BLOCK_BYTES] = {};
    // A len above 64, say 100, copies only 64 bytes.
    if (seed != nullptr) std::memcpy(block, seed, len < SHA1_SEED_MAX_BYTES ? len : SHA1_SEED_MAX_BYTES);
    CompressBlock(state, block);
    WriteState(state, out);
}
