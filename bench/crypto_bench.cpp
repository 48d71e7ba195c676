// Cryptography: one 1024-bit RSA private-key operation (as the EAD signature
// makes it, and as M^d mod n), and MD5 over a 64 MiB file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "crypto/md5.h"
#include "crypto/rsa.h"

namespace {

const tRSAKeys& benchKey() {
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
    uint8_t digest[16] = {0x12, 0x34, 0x56};
    tRSASignature sig{};
    for (auto _ : state) {
        operation(&keys, digest, sizeof digest, &sig, true);
        benchmark::DoNotOptimize(sig.value[0]);
        ++digest[15];
    }
}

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
        path_ = std::string(base && *base ? base : "/tmp") + "/zavro_md5_bench.XXXXXX";
        const int fd = mkstemp(&path_[0]);
        if (fd < 0) return;
        std::string piece(1 << 20, '\0');
        for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<char>(i * 131 + (i >> 9));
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
    static BenchFile file(FILE_BYTES);
    uint8_t digest[16];
    for (auto _ : state) {
        MD5_Execute(file.path(), digest);
        benchmark::DoNotOptimize(digest[0]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FILE_BYTES));
    state.counters["MB"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * FILE_BYTES / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Md5File64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
