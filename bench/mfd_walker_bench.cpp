// Speed of the MFD analyser's walk over a large third-generation image,
// through the DOCGEN double with recording off (no writer work): the image
// holds a reading header, then serializations, fiscalizations and error
// events over many windows. Reports bytes per second and the process's peak
// resident set. The baseline of the end-to-end analyser benchmark.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "mfd/MFDCORE.h"
#include "mfd_image.h"
#include "writers/DOCGEN.h"

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// The image of about `megabytes` MB, written once into a temporary folder.
const std::string& imagePath(int megabytes) {
    static std::string folder;
    static std::string path;
    if (!path.empty()) return path;
    char pattern[] = "/tmp/zavro_mfd_bench.XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    folder = pattern;
    std::atexit([] { nftw(folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); });
    // Written a piece at a time, so that the peak resident set is the walk's.
    path = folder + "/image.bin";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    const size_t target = static_cast<size_t>(megabytes) << 20;
    size_t written = 0;
    for (int i = 0; written < target; ++i) {
        mfdimage::ImageBuilder piece;
        if (i == 0) piece.readingHeader('1');
        piece.serialization(mfdimage::Serialization()).fiscalization(mfdimage::Fiscalization());
        for (int e = 0; e < 20; ++e) piece.powerFail(8400 + e, i).memoryRecover(1).hardwareBlock(1, 2, "ABCD", e);
        if (std::fwrite(piece.bytes().data(), 1, piece.size(), file) != piece.size()) std::abort();
        written += piece.size();
    }
    std::fclose(file);
    return path;
}

long peakResidentKb() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_MfdWalk(benchmark::State& state) {
    const std::string& path = imagePath(64);
    FILE* file = std::fopen(path.c_str(), "rb");
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    for (auto _ : state) {
        DOCGEN generator(DOCGEN::THIRD_GENERATION);
        auto analyser = std::make_unique<MFDCORE_III>(&generator);
        if (analyser->vStartMFDAnalyzer(path.c_str(), true) != MFDCORE_III::RUN_READ)
            state.SkipWithError("the image did not read to its end");
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["peak_rss_kb"] = static_cast<double>(peakResidentKb());
}
BENCHMARK(BM_MfdWalk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
