// The data-file chain from files: ZAVRO_Obter_Dados_Arquivos_MF_MFD over the
// journal-memory image of a day of 2,000 coupons of ten items (20,000
// items), writing the Ato COTEPE file's journal part, the mirror, the XML
// file and the Sintegra file, the COTEPE file and the mirror signed with the
// EAD line. The time is the whole job's: identification, the analyser, the
// writers and the signatures.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_printer.h"
#include "mfd_bench_images.h"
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
    mfdbench::writeImage("day.mfd", COUPONS, false, mfdbench::coupon, READING_KIND);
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
}
BENCHMARK(BM_DataFileChainOfADayOf20000Items)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
