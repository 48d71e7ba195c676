// The library's own processor time for each record of a fiscal-memory
// download: ZAVRO_Salvar_Binario_MF of 4000 records (the whole memory, no end
// record) through the frame, against the emulated printer answering at once.
// The CPU column is the caller's thread only; the emulator's thread is not
// counted. "per_record" is that time divided by the records read.
#include <benchmark/benchmark.h>

#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "crypto/clock.h"
#include "interface/ZavroInterface.h"
#include "link/PrinterCommands.h"
#include "printer_emulator.h"
#include "zavrofiscal.h"

namespace {

using namespace zavrocmd;

constexpr int RECORDS = 4000;
constexpr char SERIAL[] = "ZA0109BR000000001234";

zavrotest::ReplySpec answer(std::vector<std::string> data = {}) {
    zavrotest::ReplySpec scripted;
    scripted.data = std::move(data);
    return scripted;
}

void setUpPrinter(zavrotest::PrinterEmulator& printer) {
    printer.setDefaultReply(answer());
    printer.script(SERIALIZATION_TABLE.pszCode, "*",
                   answer({SERIAL, "ECF-IF", "ZAVRO", "QR-P31 GXII", "MFD", "01.02.03", "0", "0", "0"}));
    std::vector<std::string> internal(17, "0");
    internal.push_back("250");
    printer.script(INTERNAL_DATA.pszCode, "*", answer(internal));
}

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

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

// A fresh working folder for the library's files, removed afterwards.
class WorkFolder {
public:
    WorkFolder() {
        ready_ = getcwd(previous_, sizeof previous_) != nullptr && mkdtemp(folder_) != nullptr && chdir(folder_) == 0;
    }
    ~WorkFolder() {
        if (ready_ && chdir(previous_) == 0) nftw(folder_, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    bool ready() const { return ready_; }

private:
    char folder_[32] = "/tmp/zavro_mf_bench.XXXXXX";
    char previous_[4096] = "";
    bool ready_ = false;
};

void BM_MFDownloadOf4000Records(benchmark::State& state) {
    WorkFolder work;
    if (!work.ready()) {
        state.SkipWithError("no working folder");
        return;
    }
    zavrotest::PrinterEmulator printer;
    setUpPrinter(printer);
    CLK_Set_Transport_Waits(10, 300);
    clsZavroInterface.dwZavroEnableCAT52(0);
    std::string device = printer.devicePath();
    if (ZAVRO_Serial_Abrir_Porta_Full_Add(115200, &device[0]) != 0) {
        state.SkipWithError("cannot open the emulated printer");
        return;
    }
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
    ZAVRO_Serial_Fechar_Porta();
    CLK_Set_Transport_Waits(-1, -1);
}
BENCHMARK(BM_MFDownloadOf4000Records)->Unit(benchmark::kMillisecond);

}  // namespace
