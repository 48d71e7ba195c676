// The library's own processor time for each record of a fiscal-memory
// download: ZAVRO_Salvar_Binario_MF of 4000 records (the whole memory, no end
// record) through the frame, against the emulated printer answering at once.
// The CPU column is the caller's thread only; the emulator's thread is not
// counted. "per_record" is that time divided by the records read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_printer.h"
#include "interface/ZavroInterface.h"
#include "link/PrinterCommands.h"
#include "printer_emulator.h"
#include "zavrofiscal.h"

namespace {

using namespace zavrocmd;
using zavrobench::answer;

constexpr int RECORDS = 4000;
constexpr char SERIAL[] = "ZA0109BR000000001234";


// The 4000 records of the memory, of 10 to 40 data bytes each.
std::vector<zavrotest::ReplySpec> memoryRecords() {
    std::vector<zavrotest::ReplySpec> records;
    for (int i = 1; i <= RECORDS; ++i) {
        const std::string data(10 + i % 31, static_cast<char>('a' + i % 26));
        records.push_back(answer({std::to_string(23 + i % 10), std::to_string(4000 + i / 20),
                                  std::to_string(i * 17 % 86400), std::to_string(data.size()), data}));
    }
    return records;
}

void BM_MFDownloadOf4000Records(benchmark::State& state) {
    zavrobench::PrinterSession session;
    zavrotest::PrinterEmulator& printer = session.printer;
    zavrobench::scriptPrinter(printer, SERIAL, "250");
    clsZavroInterface.dwZavroEnableCAT52(0);
    if (!session.open(state)) return;
    const std::vector<zavrotest::ReplySpec> records = memoryRecords();
    char name[] = "mf.bin";
    for (auto _ : state) {
        state.PauseTiming();
        printer.scriptSequence(MF_READING_BINARY.pszCode, "0000", records);
        printer.clearLog();
        state.ResumeTiming();
        if (ZAVRO_Salvar_Binario_MF(name) != 0) {
            state.SkipWithError("the download failed");
            break;
        }
    }
    state.counters["per_record"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * RECORDS,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MFDownloadOf4000Records)->Unit(benchmark::kMillisecond);

}  // namespace
