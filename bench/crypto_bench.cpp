// Cryptography: one 1024-bit RSA private-key operation (as the EAD signature
// makes it, and as M^d mod n), MD5 over a 64 MiB file, and the library's
// SHA-1 and MD5 of a 64 MiB buffer beside libcrypto's own one-shot digest of
// the same buffer.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "crypto/md5.h"
#include "crypto/rsa.h"
#include "crypto/sha1.h"

namespace {

const tRSAKeys& benchKey() {
    // The key is generated once, on first use. Callers fetch it before their timed loops, so
    // generating it is never timed.
    static tRSAKeys keys = [] {
        tRSAKeys k{};
        RSA_GenerateKeys(&k, 1024, 0);
        return k;
    }();
    return keys;
}

// One private-key operation on the EAD block (16 bytes behind a length
// prefix), through the given entry.
void RsaPrivateKeyOperation(benchmark::State& state,
                            void (*operation)(const tRSAKeys*, const uint8_t*, uint16_t, tRSASignature*, bool)) {
    const tRSAKeys& keys = benchKey();
    // The bytes after the first three start at zero.
    uint8_t digest[16] = {0x12, 0x34, 0x56};
    tRSASignature sig{};
    for (auto _ : state) {
        operation(&keys, digest, sizeof digest, &sig, true);
        benchmark::DoNotOptimize(sig.value[0]);
        // Changing the last byte gives each operation a different input; the byte wraps after 256
        // iterations.
        ++digest[15];
    }
}

// The two benchmarks differ only in the entry point passed to RsaPrivateKeyOperation.
void BM_Rsa1024PrivateKeyOperationCrt(benchmark::State& state) { RsaPrivateKeyOperation(state, RSA_EncryptBuffer); }
BENCHMARK(BM_Rsa1024PrivateKeyOperationCrt)->Unit(benchmark::kMillisecond);

void BM_Rsa1024PrivateKeyOperationPlain(benchmark::State& state) {
    RsaPrivateKeyOperation(state, RSA_EncryptBufferNew);
}
BENCHMARK(BM_Rsa1024PrivateKeyOperationPlain)->Unit(benchmark::kMillisecond);

// A 64 MiB file in the temporary folder, removed at exit.
class BenchFile {
public:
    explicit BenchFile(size_t bytes) {
        const char* base = getenv("TMPDIR");
        // TMPDIR is used when it is set and not empty, otherwise /tmp. mkstemp replaces the X's in
        // path_ in place.
        path_ = std::string(base && *base ? base : "/tmp") + "/zavro_md5_bench.XXXXXX";
        const int fd = mkstemp(&path_[0]);
        if (fd < 0) return;
        std::string piece(1 << 20, '\0');
        for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<char>(i * 131 + (i >> 9));
        // Whole 1 MiB pieces are written, 64 of them for 64 MiB. A write error stops the filling
        // early.
        for (size_t written = 0; written < bytes; written += piece.size())
            if (write(fd, piece.data(), piece.size()) < 0) break;
        close(fd);
    }
    ~BenchFile() { remove(path_.c_str()); }
    const char* path() const { return path_.c_str(); }

private:
    std::string path_;
};

void BM_Md5File64MiB(benchmark::State& state) {
    constexpr size_t FILE_BYTES = size_t{64} << 20;
    // A static, so the file is written once on first use and removed by its destructor when the
    // program exits.
    static BenchFile file(FILE_BYTES);
    uint8_t digest[16];
    for (auto _ : state) {
        MD5_Execute(file.path(), digest);
        benchmark::DoNotOptimize(digest[0]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FILE_BYTES));
    // The rate is in decimal megabytes per second: the bytes read over all iterations, divided by
    // 1e6, divided by the time.
    state.counters["MB"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * FILE_BYTES / 1e6, benchmark::Counter::kIsRate);
}
// Real time is reported, so time spent blocked reading the file counts.
BENCHMARK(BM_Md5File64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr size_t BUFFER_BYTES = size_t{64} << 20;
// The update length is a uint16_t, which limits one update to 65535 bytes.
constexpr size_t UPDATE_BYTES = 65535;  // the most one update takes

const std::vector<uint8_t>& benchBuffer() {
    static const std::vector<uint8_t> buffer = [] {
        std::vector<uint8_t> b(BUFFER_BYTES);
        for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 131 + (i >> 11));
        return b;
    }();
    return buffer;
}

void countBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BUFFER_BYTES));
}

// The library's digest of the buffer: start, updates of 65535 bytes, end.
template <class Context, void (*Init)(Context*), void (*Update)(Context*, const uint8_t*, uint16_t),
          void (*End)(Context*, uint8_t*)>
void LibraryDigest(benchmark::State& state) {
    const std::vector<uint8_t>& buffer = benchBuffer();
    // 20 bytes hold either digest: 20 for SHA-1, 16 for MD5.
    uint8_t digest[20];
    for (auto _ : state) {
        Context ctx;
        Init(&ctx);
        // 64 MiB is 1024 full updates of 65535 bytes plus a last update of the remaining 1024
        // bytes.
        for (size_t at = 0; at < buffer.size(); at += UPDATE_BYTES) {
            const size_t n = buffer.size() - at < UPDATE_BYTES ? buffer.size() - at : UPDATE_BYTES;
            Update(&ctx, buffer.data() + at, static_cast<uint16_t>(n));
        }
        End(&ctx, digest);
        benchmark::DoNotOptimize(digest[0]);
    }
    countBytes(state);
}

// libcrypto's one-shot digest of the same buffer, its algorithm fetched once.
void LibcryptoDigest(benchmark::State& state, const char* name) {
    const std::vector<uint8_t>& buffer = benchBuffer();
    // The algorithm is fetched before the timed loop and freed after it, so the lookup is never
    // timed.
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    if (md == nullptr) {
        state.SkipWithError("libcrypto does not offer the digest");
        return;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        EVP_Digest(buffer.data(), buffer.size(), digest, &length, md, nullptr);
        benchmark::DoNotOptimize(digest[0]);
    }
    EVP_MD_free(md);
    countBytes(state);
}

// These wrappers give the End step the exact signature the template's End parameter requires.
void sha1End(tSHA1Context* ctx, uint8_t* digest) { SHA1_End(ctx, digest); }
void md5End(tMD5Context* ctx, uint8_t* digest) { MD5_End(ctx, digest); }

void BM_Sha1Buffer64MiB_Library(benchmark::State& state) {
    LibraryDigest<tSHA1Context, SHA1_Init, SHA1_Update, sha1End>(state);
}
void BM_Sha1Buffer64MiB_Libcrypto(benchmark::State& state) { LibcryptoDigest(state, "SHA1"); }
void BM_Md5Buffer64MiB_Library(benchmark::State& state) {
    LibraryDigest<tMD5Context, MD5_Init, MD5_Update, md5End>(state);
}
void BM_Md5Buffer64MiB_Libcrypto(benchmark::State& state) { LibcryptoDigest(state, "MD5"); }
BENCHMARK(BM_Sha1Buffer64MiB_Library)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sha1Buffer64MiB_Libcrypto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Md5Buffer64MiB_Library)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Md5Buffer64MiB_Libcrypto)->Unit(benchmark::kMillisecond);

}  // namespace
