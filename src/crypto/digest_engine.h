// The engine behind MD5 and SHA-1: OpenSSL's libcrypto through its EVP
// interface, in a library context of this library's own, each algorithm
// fetched once; and the reading of files and streams in large pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct evp_md_ctx_st;

namespace digestengine {

enum class Algorithm { MD5, SHA1 };

// Pieces in which files and streams are read; each piece is one update.
constexpr size_t READ_PIECE_BYTES = 256 * 1024;
constexpr uint64_t NO_LIMIT = UINT64_MAX;

// A running digest owning one engine context. A copy carries the engine
// state along, so both go on from the same point.
class RunningDigest {
public:
    RunningDigest() = default;
    RunningDigest(const RunningDigest& other);
    RunningDigest& operator=(const RunningDigest& other);
    ~RunningDigest();

    // Starts a new message; false when the engine cannot run it.
    bool bStart(Algorithm algorithm);
    // Feeds bytes to a started message; false when none is started.
    bool bFeed(const void* data, size_t length);
    // Pads, finishes the message and writes its digest (16 or 20 bytes);
    // false, with the digest untouched, when no message was started.
    bool bFinish(uint8_t* digest);

private:
    evp_md_ctx_st* context = nullptr;
    bool started = false;
};

// Feeds the stream from its current position to its end, or its next limit
// bytes when it is longer, to a started message. False when a read fails or
// the message was not started.
bool bFeedStream(RunningDigest& running, FILE* stream, uint64_t limit);
// Digest of the stream from its current position to its end, or of its next
// limit bytes when it is longer. False, with the digest untouched, when a
// read fails or the engine cannot run.
bool bDigestStream(Algorithm algorithm, FILE* stream, uint64_t limit, uint8_t* digest);
// The same for the file at path, opened for binary reading; false also when
// it cannot be opened.
bool bDigestFile(Algorithm algorithm, const char* path, uint64_t limit, uint8_t* digest);

}  // namespace digestengine
