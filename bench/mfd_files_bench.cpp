// Speed of the MFD analyser turning whole images into every legal file
// (mirror, XML, Ato COTEPE, PAF-ECF, Sintegra) in a temporary folder
// through the real writers: a day of 50,000 coupons of ten items with
// table texts, the same with a settings block before every tenth coupon,
// and receipts of 250 items with subtotal adjustments, each at two sizes to
// show the time linear in the image. Reports image bytes per second of
// wall-clock time, the files' writes included, and the process's peak
// resident set (run one case per process to read it for that case). A
// last case measures the floor the output volume sets: the same files,
// byte counts and flushes to the disk, written in 64 KiB pieces alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "mfd/MFDCORE.h"
#include "mfd_bench_images.h"
#include "writers/DOCGEN.h"

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// The folder of the images and files, in $TMPDIR (or /tmp), removed at
// exit (the removal is registered after the name is made, so it runs while
// the name is there). A case of 100,000 coupons writes about 900 MB.
const std::string& benchFolder() {
    static std::string folder;
    if (folder.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") +
                              "/zavro_mfd_files_bench.XXXXXX";
        if (mkdtemp(&pattern[0]) == nullptr) std::abort();
        folder = pattern + "/";
        std::atexit([] { nftw(folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); });
    }
    return folder;
}

// The legal files of an image through the real writers into files named
// from base; false when the generation did not start, read or end. The
// Ato COTEPE writer keeps the first 200 items of a receipt: leftOut says
// whether the generation left entries out.
bool generate(const std::string& image, const std::string& base, bool& leftOut) {
    DOCGEN generator(DOCGEN::THIRD_GENERATION);
    generator.iSetRange(0, 999999, DOCGEN::RANGE_COO);
    generator.iSetCotepeGenerator(DOCGEN::COTEPE_WHOLE);
    generator.iSetDocumentGenerator(0x00FF);
    generator.iSetXMLGenerator(0xFF00);
    generator.iSetSintegraGenerator(0x7F);
    generator.iSetPAFGenerator(1);
    if (generator.iStartGeneration(base.c_str(), benchFolder().c_str()) != 0) return false;
    auto analyser = std::make_unique<MFDCORE_III>(&generator);
    const bool read = analyser->vStartMFDAnalyzer(image.c_str(), true) == MFDCORE_III::RUN_READ;
    analyser.reset();
    leftOut = generator.bFailed();
    return generator.iEndGeneration(base.c_str()) == 0 && read;
}

void vPeakResidentSet(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

template <class Document>
void files(benchmark::State& state, const char* name, mfdbench::Images images, Document document) {
    const int documents = static_cast<int>(state.range(0));
    const std::string image = benchFolder() + name + std::to_string(documents) + ".bin";
    const long long size = mfdbench::writeImage(image, documents, images, document);
    const std::string base = benchFolder() + "out";
    for (auto _ : state) {
        bool leftOut = false;
        if (!generate(image, base, leftOut)) state.SkipWithError("the image did not become its files");
        state.counters["entries_left_out"] = leftOut ? 1 : 0;
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["image_MB"] = static_cast<double>(size) / 1e6;
    vPeakResidentSet(state);
}

void BM_MfdFilesOfCoupons(benchmark::State& state) {
    files(state, "coupons", mfdbench::Images::COUPONS, mfdbench::coupon);
}
BENCHMARK(BM_MfdFilesOfCoupons)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MfdFilesOfSettingsAndCoupons(benchmark::State& state) {
    files(state, "settings", mfdbench::Images::SETTINGS_AND_COUPONS, mfdbench::coupon);
}
BENCHMARK(BM_MfdFilesOfSettingsAndCoupons)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MfdFilesOfReceipts(benchmark::State& state) {
    files(state, "receipts", mfdbench::Images::RECEIPTS, mfdbench::receipt);
}
BENCHMARK(BM_MfdFilesOfReceipts)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One legal file of the floor: its suffix, whether its writer forces it to
// the disk before renaming it (the mirror is appended to and not forced).
struct FloorFile {
    const char* suffix;
    bool durable;
};
constexpr FloorFile FLOOR_FILES[] = {
    {"_CTP.txt", true}, {"_PAF.txt", true}, {"_ESP.txt", false}, {"_.xml", true}, {"_SIN.txt", true}};

long long llFileSize(const std::string& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

// Writes bytes in 64 KiB pieces under a temporary name beside the path,
// forces them to the disk when durable and renames the file over the path.
bool bWriteInPieces(const std::string& path, long long bytes, bool durable) {
    static const std::vector<char> piece(64 * 1024, 'x');
    const std::string temporary = path + ".floor";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    for (long long left = bytes; ok && left > 0;) {
        const size_t n = left < static_cast<long long>(piece.size()) ? static_cast<size_t>(left) : piece.size();
        ok = ::write(fd, piece.data(), n) == static_cast<ssize_t>(n);
        left -= static_cast<long long>(n);
    }
    ok = (!durable || ::fsync(fd) == 0) && ok;
    ok = ::close(fd) == 0 && ok;
    return ok && std::rename(temporary.c_str(), path.c_str()) == 0;
}

// The floor of the coupons image: its legal files are made once through
// the real writers (not timed) to learn their sizes; each iteration writes
// files of the same sizes into the same folder in 64 KiB pieces, flushing
// to the disk the ones the writers flush (second argument 1) or none of
// them (0: the page cache alone). Bytes per second are of the image, to
// compare with the case of the real writers.
void BM_MfdFilesWriteFloorOfCoupons(benchmark::State& state) {
    const int documents = static_cast<int>(state.range(0));
    const bool flushed = state.range(1) != 0;
    const std::string image = benchFolder() + "floor" + std::to_string(documents) + ".bin";
    const long long size = mfdbench::writeImage(image, documents, mfdbench::Images::COUPONS, mfdbench::coupon);
    const std::string base = benchFolder() + "floor";
    bool leftOut = false;
    if (!generate(image, base, leftOut)) state.SkipWithError("the image did not become its files");
    long long sizes[sizeof FLOOR_FILES / sizeof FLOOR_FILES[0]];
    long long total = 0;
    for (size_t f = 0; f < sizeof FLOOR_FILES / sizeof FLOOR_FILES[0]; ++f) {
        sizes[f] = llFileSize(base + FLOOR_FILES[f].suffix);
        if (sizes[f] < 0) state.SkipWithError("a legal file is missing");
        total += sizes[f];
    }
    for (auto _ : state) {
        for (size_t f = 0; f < sizeof FLOOR_FILES / sizeof FLOOR_FILES[0]; ++f)
            if (!bWriteInPieces(base + FLOOR_FILES[f].suffix, sizes[f], flushed && FLOOR_FILES[f].durable))
                state.SkipWithError("a file could not be written");
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["image_MB"] = static_cast<double>(size) / 1e6;
    state.counters["files_MB"] = static_cast<double>(total) / 1e6;
    vPeakResidentSet(state);
}
BENCHMARK(BM_MfdFilesWriteFloorOfCoupons)
    ->Args({50000, 1})
    ->Args({100000, 1})
    ->Args({50000, 0})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
