// MD5 and SHA-1 on OpenSSL's libcrypto. The library works in a library
// context of its own, so that neither the program's OpenSSL configuration
// nor its providers change what the digests are; OpenSSL is told not to tear
// itself down at exit, as the library's own global objects may still hash
// when they are destroyed.
#include "crypto/digest_engine.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

namespace digestengine {

namespace {

OSSL_LIB_CTX* pLibraryContext() {
    static OSSL_LIB_CTX* const context = [] {
        OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
        return OSSL_LIB_CTX_new();
    }();
    return context;
}

EVP_MD* pFetch(const char* name) {
    OSSL_LIB_CTX* context = pLibraryContext();
    return context != nullptr ? EVP_MD_fetch(context, name, nullptr) : nullptr;
}

// The algorithm's engine, fetched at its first use and kept for the life of
// the process.
const EVP_MD* pEngineOf(Algorithm algorithm) {
    if (algorithm == Algorithm::MD5) {
        static EVP_MD* const md5 = pFetch("MD5");
        return md5;
    }
    static EVP_MD* const sha1 = pFetch("SHA1");
    return sha1;
}

}  // namespace

RunningDigest::RunningDigest(const RunningDigest& other) { *this = other; }

RunningDigest& RunningDigest::operator=(const RunningDigest& other) {
    if (this == &other) return *this;
    started = false;
    if (!other.started) return *this;
    if (context == nullptr) context = EVP_MD_CTX_new();
    started = context != nullptr && EVP_MD_CTX_copy_ex(context, other.context) == 1;
    return *this;
}

RunningDigest::~RunningDigest() { EVP_MD_CTX_free(context); }

bool RunningDigest::bStart(Algorithm algorithm) {
    if (context == nullptr) context = EVP_MD_CTX_new();
    const EVP_MD* engine = pEngineOf(algorithm);
    started = context != nullptr && engine != nullptr && EVP_DigestInit_ex(context, engine, nullptr) == 1;
    return started;
}

bool RunningDigest::bFeed(const void* data, size_t length) {
    if (!started || (data == nullptr && length > 0)) return false;
    return length == 0 || EVP_DigestUpdate(context, data, length) == 1;
}

bool RunningDigest::bFinish(uint8_t* digest) {
    if (!started || digest == nullptr) return false;
    started = false;
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, out, &length) != 1) return false;
    for (unsigned int i = 0; i < length; ++i) digest[i] = out[i];
    return true;
}

bool bFeedStream(RunningDigest& running, FILE* stream, uint64_t limit) {
    if (stream == nullptr) return false;
    const std::unique_ptr<uint8_t[]> piece(new uint8_t[READ_PIECE_BYTES]);
    for (uint64_t hashed = 0; hashed < limit;) {
        const uint64_t wanted = limit - hashed;
        const size_t ask = wanted < READ_PIECE_BYTES ? static_cast<size_t>(wanted) : READ_PIECE_BYTES;
        const size_t got = std::fread(piece.get(), 1, ask, stream);
        if (!running.bFeed(piece.get(), got)) return false;
        hashed += got;
        if (got < ask) break;
    }
    if (std::ferror(stream)) {
        std::clearerr(stream);
        return false;
    }
    return true;
}

bool bDigestStream(Algorithm algorithm, FILE* stream, uint64_t limit, uint8_t* digest) {
    if (stream == nullptr || digest == nullptr) return false;
    RunningDigest running;
    return running.bStart(algorithm) && bFeedStream(running, stream, limit) && running.bFinish(digest);
}

bool bDigestFile(Algorithm algorithm, const char* path, uint64_t limit, uint8_t* digest) {
    if (path == nullptr || digest == nullptr) return false;
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    const bool digested = bDigestStream(algorithm, file, limit, digest);
    std::fclose(file);
    return digested;
}

}  // namespace digestengine
