// MD5 of RFC 1321.
#include "crypto/md5.h"

#include <cstring>

#include "crypto/hash_common.h"

namespace {

constexpr uint32_t INITIAL_STATE[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};

// The sine table: floor(2^32 x |sin(i + 1)|).
constexpr uint32_t SINE[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Left rotation of each step, four per round.
constexpr int ROTATION[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

inline uint32_t RotateLeft(uint32_t value, int bits) {
    return (value << bits) | (value >> (32 - bits));
}

inline uint32_t LoadLittleEndian(const uint8_t* bytes) {
    return bytes[0] | (static_cast<uint32_t>(bytes[1]) << 8) | (static_cast<uint32_t>(bytes[2]) << 16) |
           (static_cast<uint32_t>(bytes[3]) << 24);
}

// Auxiliary function of the step's round and the message word it takes.
inline uint32_t RoundMix(int step, uint32_t b, uint32_t c, uint32_t d, int* word) {
    switch (step / 16) {
    case 0:
        *word = step;
        return (b & c) | (~b & d);
    case 1:
        *word = (5 * step + 1) % 16;
        return (b & d) | (c & ~d);
    case 2:
        *word = (3 * step + 5) % 16;
        return b ^ c ^ d;
    default:
        *word = (7 * step) % 16;
        return c ^ (b | ~d);
    }
}

void _Hash_MD5_ProcessBlock(tMD5Context* ctx) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLittleEndian(ctx->block + 4 * i);

    uint32_t a = ctx->state[0], b = ctx->state[1], c = ctx->state[2], d = ctx->state[3];
    for (int step = 0; step < 64; ++step) {
        int word = 0;
        const uint32_t mix = RoundMix(step, b, c, d, &word);
        const uint32_t rotated = RotateLeft(a + mix + x[word] + SINE[step], ROTATION[step / 16][step % 4]);
        a = d;
        d = c;
        c = b;
        b += rotated;
    }
    ctx->state[0] += a;
    ctx->state[1] += b;
    ctx->state[2] += c;
    ctx->state[3] += d;
}

void _Hash_MD5_Reset(tMD5Context* ctx) {
    std::memcpy(ctx->state, INITIAL_STATE, sizeof ctx->state);
    ctx->bitCount = 0;
    ctx->fill = 0;
    std::memset(ctx->block, 0, sizeof ctx->block);
}

void _Hash_MD5_MakePadding(tMD5Context* ctx) {
    hashcommon::Pad<tMD5Context, _Hash_MD5_ProcessBlock>(ctx, false);
}

}  // namespace

void MD5_Init(tMD5Context* ctx) {
    if (ctx != nullptr) _Hash_MD5_Reset(ctx);
}

void MD5_Update(tMD5Context* ctx, const uint8_t* data, uint16_t len) {
    hashcommon::Update<tMD5Context, _Hash_MD5_ProcessBlock>(ctx, data, len);
}

void MD5_End(tMD5Context* ctx, uint8_t digest[16]) {
    if (ctx == nullptr || digest == nullptr) return;
    _Hash_MD5_MakePadding(ctx);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) digest[4 * i + k] = static_cast<uint8_t>(ctx->state[i] >> (8 * k));
}

constexpr hashcommon::Algorithm<tMD5Context> MD5_ALGORITHM = {MD5_Init, MD5_Update, MD5_End};

int MD5_Execute(const char* path, uint8_t digest[16]) {
    hashcommon::DigestFile(path, digest, MD5_ALGORITHM, hashcommon::NO_LIMIT);
    return 0;
}

int MD5_Execute_Limited(const char* path, uint8_t digest[16], int64_t limit) {
    hashcommon::DigestFile(path, digest, MD5_ALGORITHM, limit > 0 ? static_cast<uint64_t>(limit) : 0u);
    return 0;
}
