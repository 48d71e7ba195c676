// The library's own processor time for each block of a journal-memory dump:
// ZAVRO_Obter_Arquivo_Binario_MFD of 64 MiB of 4224-byte blocks (build 300)
// against the emulated printer answering at once. The CPU column is the
// caller's thread only; the emulator's thread is not counted. "per_block" is
// that time divided by the blocks dumped.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_printer.h"
#include "link/PrinterCommands.h"
#include "printer_emulator.h"
#include "zavrofiscal.h"

namespace {

using namespace zavrocmd;
using zavrobench::answer;

constexpr int BLOCK = 4224;
constexpr int BLOCKS = 64 * 1024 * 1024 / BLOCK;
constexpr char SERIAL[] = "ZA0109BR000000001234";

// A block of the journal with its flag and its number.
zavrotest::ReplySpec blockReply(int number, bool more) {
    std::string data(BLOCK, '\0');
    for (int i = 0; i < BLOCK; ++i) data[static_cast<size_t>(i)] = static_cast<char>((i + number) * 13);
    char position[8];
    std::snprintf(position, sizeof position, "%06d", number);
    return answer({data, more ? "S" : "N", position});
}

void BM_JournalDumpOf64MiB(benchmark::State& state) {
    zavrobench::PrinterSession session;
    zavrotest::PrinterEmulator& printer = session.printer;
    zavrobench::scriptPrinter(printer, SERIAL, "300");
    std::vector<std::string> internal(17, "0");
    internal[13] = "000100000";
    internal.push_back("300");
    printer.script(INTERNAL_DATA.pszCode, "*", answer(internal));
    printer.script(DAYLIGHT_SAVING_MODE.pszCode, "*", answer({"N"}));
    printer.script(DUMP_MFD.pszCode, "0003", answer({"x", std::string(404, 'c')}));
    printer.script(DUMP_MFD.pszCode, "0000", blockReply(0, true));
    if (!session.open(state)) return;
    std::vector<zavrotest::ReplySpec> further;
    for (int n = 1; n < BLOCKS; ++n) further.push_back(blockReply(n, n + 1 < BLOCKS));
    char name[] = "mfd.bin";
    for (auto _ : state) {
        state.PauseTiming();
        printer.scriptSequence(DUMP_MFD.pszCode, "0001", further);
        printer.clearLog();
        state.ResumeTiming();
        if (ZAVRO_Obter_Arquivo_Binario_MFD(name) != 0) {
            state.SkipWithError("the dump failed");
            break;
        }
    }
    state.counters["per_block"] = benchmark::Counter(static_cast<double>(state.iterations()) * BLOCKS,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_JournalDumpOf64MiB)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
