// Speed of the MFD analyser's walk over large third-generation images,
// through the DOCGEN double with recording off (no writer work): one holds
// a reading header, then serializations, fiscalizations and error events
// over many windows; another a day of fiscal coupons with items,
// adjustments, voids and payments; another days of openings, coupons, X
// reports and Z reductions with their report bodies; and the images of the
// end-to-end benchmark. Reports bytes per second and the process's peak
// resident set. The baseline of the end-to-end analyser benchmark.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "mfd/MFDCORE.h"
#include "mfd_bench_images.h"
#include "mfd_image.h"
#include "writers/DOCGEN.h"

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// The records of one piece of an image.
using Piece = void (*)(mfdimage::ImageBuilder&, int);

void eventsPiece(mfdimage::ImageBuilder& piece, int i) {
    piece.serialization(mfdimage::Serialization()).fiscalization(mfdimage::Fiscalization());
    for (int e = 0; e < 20; ++e) piece.powerFail(8400 + e, i).memoryRecover(1).hardwareBlock(1, 2, "ABCD", e);
}

// A coupon of ten items with an item discount, a void, a partial void, a
// subtotal discount and two payments.
void couponPiece(mfdimage::ImageBuilder& piece, int i) {
    if (i == 0) piece.serialization(mfdimage::Serialization()).fiscalization(mfdimage::Fiscalization());
    piece.couponStart(8421, i % 86400).operatorName("MARIA");
    for (int n = 1; n <= 10; ++n) {
        mfdimage::Sale sale;
        sale.text.code = std::to_string(789000 + n);
        sale.unitPrice = static_cast<uint64_t>(100 * n + i % 100);
        piece.sale(sale);
    }
    piece.adjustment(false, true, false, 1000).itemDesignation(3).itemVoid(mfdimage::ITEM_VOID, 5);
    piece.partialVoid(10, 500, 2, true, false, false, 1000, 2).adjustment(false, false, true, 37);
    piece.textLine("VOLTE SEMPRE").payment(1, 3000).payment(2, 3000).couponEnd(8421, i % 86400);
}

// A day: its opening, twenty coupons of one item, an X report and a Z
// reduction, each report with a whole body.
void dayPiece(mfdimage::ImageBuilder& piece, int i) {
    if (i == 0) piece.serialization(mfdimage::Serialization()).fiscalization(mfdimage::Fiscalization());
    const uint32_t coo = static_cast<uint32_t>(i * 23 % 999000 + 1);
    const uint32_t crz = static_cast<uint32_t>(i % 3000);
    const std::vector<uint64_t> totals = {20000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    mfdimage::ReportFrame frame;
    piece.openDay(frame, mfdimage::sampleBodyThird({coo, crz, 1, 0, 0, 0, 0, 0, 0, 0}));
    for (int n = 0; n < 20; ++n) {
        mfdimage::Sale sale;
        sale.unitPrice = 1000;
        piece.couponStart(8421, 36000 + n).sale(sale).payment(1, 1000).couponEnd(8421, 36000 + n);
    }
    piece.xReport(frame, mfdimage::sampleBodyThird({coo + 21, crz, 1, 0, 0, 0, 0, 0, 0, 0}, totals));
    piece.zReduction(frame, mfdimage::sampleBodyThird({coo + 22, crz + 1, 1, 0, 0, 0, 0, 0, 0, 0}, totals));
}

// The image of about `megabytes` MB made of the piece, written once into a
// temporary folder.
std::string imagePath(int megabytes, Piece records, const char* name) {
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/zavro_mfd_bench.XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        folder = pattern;
        std::atexit([] { nftw(folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); });
    }
    const std::string path = folder + "/" + name;
    if (access(path.c_str(), F_OK) == 0) return path;
    // Written a piece at a time, so that the peak resident set is the walk's.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    const size_t target = static_cast<size_t>(megabytes) << 20;
    size_t written = 0;
    for (int i = 0; written < target; ++i) {
        mfdimage::ImageBuilder piece;
        if (i == 0) piece.readingHeader('1');
        records(piece, i);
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

void walk(benchmark::State& state, const std::string& path) {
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

void BM_MfdWalk(benchmark::State& state) { walk(state, imagePath(64, eventsPiece, "events.bin")); }
BENCHMARK(BM_MfdWalk)->Unit(benchmark::kMillisecond);

void BM_MfdCoupons(benchmark::State& state) { walk(state, imagePath(64, couponPiece, "coupons.bin")); }
BENCHMARK(BM_MfdCoupons)->Unit(benchmark::kMillisecond);

// The images of the end-to-end benchmark (mfd_files_bench.cpp) over the
// null fan-out.
template <class Document>
void endToEndImage(benchmark::State& state, const char* name, mfdbench::Images images, Document document) {
    const std::string path = imagePath(0, nullptr, name);
    mfdbench::writeImage(path, static_cast<int>(state.range(0)), images, document);
    walk(state, path);
}

void BM_MfdTableCoupons(benchmark::State& state) {
    endToEndImage(state, "table_coupons.bin", mfdbench::Images::COUPONS, mfdbench::coupon);
}
BENCHMARK(BM_MfdTableCoupons)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MfdSettingsAndCoupons(benchmark::State& state) {
    endToEndImage(state, "settings_coupons.bin", mfdbench::Images::SETTINGS_AND_COUPONS, mfdbench::coupon);
}
BENCHMARK(BM_MfdSettingsAndCoupons)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MfdReceipts(benchmark::State& state) {
    endToEndImage(state, "receipts.bin", mfdbench::Images::RECEIPTS, mfdbench::receipt);
}
BENCHMARK(BM_MfdReceipts)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_MfdDays(benchmark::State& state) { walk(state, imagePath(64, dayPiece, "days.bin")); }
BENCHMARK(BM_MfdDays)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
