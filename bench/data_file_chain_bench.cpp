// The data-file chain from files: ZAVRO_Obter_Dados_Arquivos_MF_MFD over the
// journal-memory image of a day of 2,000 coupons of ten items (20,000
// items), writing the Ato COTEPE file's journal part, the mirror, the XML
// file and the Sintegra file, the COTEPE file and the mirror signed with the
// EAD line. The time is the whole job's: identification, the analyser, the
// writers and the signatures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_printer.h"
#include "mfd_bench_images.h"
#include "binary_files.h"
#include "zavrofiscal.h"

namespace {

constexpr int COUPONS = 2000;
constexpr int ITEMS = COUPONS * mfdbench::COUPON_ITEMS;
// The reading header's kind digit of a journal reading.
constexpr char READING_KIND = '2';

void BM_DataFileChainOfADayOf20000Items(benchmark::State& state) {
    zavrobench::WorkFolder work;
    if (!work.ready()) {
        state.SkipWithError("no working folder");
        return;
    }
    mfdbench::writeImage("day.mfd", COUPONS, mfdbench::Images::COUPONS, mfdbench::coupon, READING_KIND);
    // The printer's reading header in full, which identifies the file as a
    // third-generation journal reading of the printer it names.
    const std::string header = binaryfiles::readingHeader(READING_KIND);
    FILE* image = std::fopen("day.mfd", "r+b");
    const bool headed = image != nullptr && std::fwrite(header.data(), 1, header.size(), image) == header.size();
    if (image != nullptr) std::fclose(image);
    if (!headed) {
        state.SkipWithError("no image");
        return;
    }
    char start[] = "01012000";
    char end[] = "01012038";
    char base[] = "day";
    char mfd[] = "day.mfd";
    char mf[] = "";
    for (auto _ : state) {
        if (ZAVRO_Obter_Dados_Arquivos_MF_MFD(start, end, 0, 0x80FF, 2, 0x7F, base, mf, mfd) != 0) {
            state.SkipWithError("the chain failed");
            break;
        }
    }
    state.counters["items"] = ITEMS;
    // What the job wrote: the mirror and the XML file, in kilobytes.
    for (const char* name : {"day_ESP.txt", "day_.xml"}) {
        FILE* file = std::fopen(name, "rb");
        long size = 0;
        if (file != nullptr && std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
        if (file != nullptr) std::fclose(file);
        state.counters[std::string(name) + "_KB"] = static_cast<double>(size) / 1024.0;
    }
}
BENCHMARK(BM_DataFileChainOfADayOf20000Items)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
