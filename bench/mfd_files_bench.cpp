// Speed of the MFD analyser turning whole images into every legal file
// (mirror, XML, Ato COTEPE, PAF-ECF, Sintegra) in a temporary folder
// through the real writers: a day of 50,000 coupons of ten items with
// table texts, the same with a settings block before every tenth coupon,
// and receipts of 250 items with subtotal adjustments, each at two sizes to
// show the time linear in the image. Reports image bytes per second of
// wall-clock time, the files' writes included, and the process's peak
// resident set (run one case per process to read it for that case).
#include <benchmark/benchmark.h>
#include <ftw.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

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

template <class Document>
void files(benchmark::State& state, const char* name, mfdbench::Images images, Document document) {
    const int documents = static_cast<int>(state.range(0));
    const std::string image = benchFolder() + name + std::to_string(documents) + ".bin";
    const long long size = mfdbench::writeImage(image, documents, images, document);
    const std::string base = benchFolder() + "out";
    for (auto _ : state) {
        DOCGEN generator(DOCGEN::THIRD_GENERATION);
        generator.iSetRange(0, 999999, DOCGEN::RANGE_COO);
        generator.iSetCotepeGenerator(DOCGEN::COTEPE_WHOLE);
        generator.iSetDocumentGenerator(0x00FF);
        generator.iSetXMLGenerator(0xFF00);
        generator.iSetSintegraGenerator(0x7F);
        generator.iSetPAFGenerator(1);
        if (generator.iStartGeneration(base.c_str(), benchFolder().c_str()) != 0) state.SkipWithError("no start");
        auto analyser = std::make_unique<MFDCORE_III>(&generator);
        if (analyser->vStartMFDAnalyzer(image.c_str(), true) != MFDCORE_III::RUN_READ)
            state.SkipWithError("the image did not read to its end");
        analyser.reset();
        if (generator.iEndGeneration(base.c_str()) != 0) state.SkipWithError("no files");
        // The Ato COTEPE writer keeps the first 200 items of a receipt;
        // the generation says when it left entries out.
        state.counters["entries_left_out"] = generator.bFailed() ? 1 : 0;
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["image_MB"] = static_cast<double>(size) / 1e6;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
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

}  // namespace
