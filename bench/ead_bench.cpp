// The EAD line of a 64 MiB file with the built-in key: the file hashed in one
// pass, the line signed, checked and appended (dwInsertDS). The file is cut
// back to its 64 MiB between runs with the timing paused. Wall time: the
// work is mostly reading the file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "interface/ZavroInterface.h"

namespace {

constexpr off_t FILE_BYTES = 64 * 1024 * 1024;

// A file of FILE_BYTES bytes in the temporary folder, removed at the end.
class SignedFile {
public:
    SignedFile() {
        const char* base = getenv("TMPDIR");
        path_ = std::string(base && *base ? base : "/tmp") + "/zavro_ead_bench.XXXXXX";
        const int fd = mkstemp(&path_[0]);
        if (fd < 0) return;
        std::string piece(1 << 20, '\0');
        for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<char>(i % 97 == 96 ? '\n' : 'A' + i % 26);
        bool written = true;
        for (off_t at = 0; at < FILE_BYTES && written; at += static_cast<off_t>(piece.size()))
            written = ::write(fd, piece.data(), piece.size()) == static_cast<ssize_t>(piece.size());
        ready_ = ::close(fd) == 0 && written;
    }
    ~SignedFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    bool ready() const { return ready_; }
    bool cutBack() const { return ::truncate(path_.c_str(), FILE_BYTES) == 0; }
    const char* path() const { return path_.c_str(); }

private:
    std::string path_;
    bool ready_ = false;
};

void BM_EADLineOf64MiBFile(benchmark::State& state) {
    SignedFile file;
    if (!file.ready()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    for (auto _ : state) {
        if (clsZavroInterface.dwInsertDS(EAD_SIGN, file.path()) != 0) {
            state.SkipWithError("the signature failed");
            break;
        }
        state.PauseTiming();
        file.cutBack();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * FILE_BYTES);
}
BENCHMARK(BM_EADLineOf64MiBFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
