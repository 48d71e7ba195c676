// What MD5 and SHA-1 share: the 64-byte block buffer that feeds the
// compression function, the final padding with the 64-bit message length, and
// the reading of a file in large pieces.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace hashcommon {

constexpr uint16_t BLOCK_BYTES = 64;
constexpr uint16_t LENGTH_OFFSET = 56;  // the message length fills bytes 56..63
// Files are read in pieces of this size; each piece is hashed in two updates,
// as an update takes at most 65535 bytes.
constexpr size_t FILE_PIECE_BYTES = 64 * 1024;
constexpr uint64_t NO_LIMIT = UINT64_MAX;

// Appends len bytes to the context's block, compressing each block the moment
// it is complete, so at most 63 bytes stay pending between calls.
template <class Context, void (*ProcessBlock)(Context*)>
void Update(Context* ctx, const uint8_t* data, uint16_t len) {
    if (ctx == nullptr || data == nullptr) return;
    while (len > 0) {
        const uint16_t room = static_cast<uint16_t>(BLOCK_BYTES - ctx->fill);
        const uint16_t take = len < room ? len : room;
        std::memcpy(ctx->block + ctx->fill, data, take);
        ctx->fill = static_cast<uint8_t>(ctx->fill + take);
        ctx->bitCount += static_cast<uint64_t>(take) * 8u;
        data += take;
        len = static_cast<uint16_t>(len - take);
        if (ctx->fill == BLOCK_BYTES) {
            ProcessBlock(ctx);
            ctx->fill = 0;
        }
    }
}

// Writes the 64-bit value into eight bytes, most or least significant first.
inline void StoreLength(uint8_t* out, uint64_t value, bool bigEndian) {
    for (int i = 0; i < 8; ++i) {
        const int shift = bigEndian ? 8 * (7 - i) : 8 * i;
        out[i] = static_cast<uint8_t>(value >> shift);
    }
}

// The closing padding: 0x80, zeros up to byte 56 (spilling into one more block
// when fewer than nine bytes are free), and the message length in bits.
template <class Context, void (*ProcessBlock)(Context*)>
void Pad(Context* ctx, bool bigEndianLength) {
    ctx->block[ctx->fill++] = 0x80;
    if (ctx->fill > LENGTH_OFFSET) {
        std::memset(ctx->block + ctx->fill, 0, BLOCK_BYTES - ctx->fill);
        ProcessBlock(ctx);
        ctx->fill = 0;
    }
    std::memset(ctx->block + ctx->fill, 0, LENGTH_OFFSET - ctx->fill);
    StoreLength(ctx->block + LENGTH_OFFSET, ctx->bitCount, bigEndianLength);
    ProcessBlock(ctx);
    ctx->fill = 0;
}

// The three steps of a digest, so the file readers serve both algorithms.
template <class Context>
struct Algorithm {
    void (*init)(Context*);
    void (*update)(Context*, const uint8_t*, uint16_t);
    void (*end)(Context*, uint8_t*);
};

// Digest of the stream from its current position to its end, or of its next
// limit bytes when the stream is longer.
template <class Context>
void DigestStream(FILE* file, uint8_t* digest, const Algorithm<Context>& algorithm, uint64_t limit) {
    constexpr size_t HALF = FILE_PIECE_BYTES / 2;
    uint8_t piece[FILE_PIECE_BYTES];
    Context ctx;
    algorithm.init(&ctx);
    uint64_t hashed = 0;
    while (hashed < limit) {
        const uint64_t wanted = limit - hashed;
        const size_t ask = wanted < FILE_PIECE_BYTES ? static_cast<size_t>(wanted) : FILE_PIECE_BYTES;
        const size_t got = std::fread(piece, 1, ask, file);
        for (size_t at = 0; at < got; at += HALF) {
            const size_t part = got - at < HALF ? got - at : HALF;
            algorithm.update(&ctx, piece + at, static_cast<uint16_t>(part));
        }
        hashed += got;
        if (got < ask) break;
    }
    algorithm.end(&ctx, digest);
}

// Digest of (at most limit bytes of) the file at path, opened in binary mode;
// the digest is left as the caller had it when the file cannot be opened.
template <class Context>
void DigestFile(const char* path, uint8_t* digest, const Algorithm<Context>& algorithm, uint64_t limit) {
    if (path == nullptr || digest == nullptr) return;
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return;
    DigestStream(file, digest, algorithm, limit);
    std::fclose(file);
}

}  // namespace hashcommon
