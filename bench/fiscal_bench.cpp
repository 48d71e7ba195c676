// The library's own processor time for one sold item: ZAVRO_Fiscal_Vender_Item
// through the whole frame (preparation, decimal places, the sale, the
// rounding query, the closing status query) with the day journal recording
// each item, against the emulated printer answering at once. The CPU column
// is the caller's thread only; the emulator's thread is not counted.
//
// Coupons of 20 items: each new coupon is opened with the timing paused.
#include <benchmark/benchmark.h>

#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "crypto/clock.h"
#include "link/PrinterCommands.h"
#include "link/serial_l.h"
#include "printer_emulator.h"
#include "zavrofiscal.h"

namespace {

using namespace zavrocmd;

constexpr int ITEMS_PER_COUPON = 20;
constexpr char SERIAL[] = "ZA0109BR000000001234";

zavrotest::ReplySpec answer(std::vector<std::string> data = {}) {
    zavrotest::ReplySpec scripted;
    scripted.data = std::move(data);
    scripted.fiscalStatus = 1;  // a coupon is open
    return scripted;
}

void setUpPrinter(zavrotest::PrinterEmulator& printer) {
    printer.setDefaultReply(answer());
    printer.script(SERIALIZATION_TABLE.pszCode, "*",
                   answer({SERIAL, "ECF-IF", "ZAVRO", "QR-P31 GXII", "MFD", "01.02.03", "0", "0", "0"}));
    printer.script(DECIMAL_PLACES.pszCode, "*", answer({"3", "2"}));
    printer.script(VAT_TABLE.pszCode, "*", answer({"Ta", "1800", "0", "Tb", "0700", "0"}));
    printer.script(ACCUMULATORS.pszCode, "*", answer(std::vector<std::string>(21, "0")));
    std::vector<std::string> counters(14, "0");
    counters[0] = "123";
    counters[7] = "45";
    printer.script(COUNTERS.pszCode, "*", answer(counters));
    printer.script(REAL_TIME_CLOCK.pszCode, "*", answer({"12122026", "101500"}));
    printer.script(ROUND_TRUNC_MANUFACTURE.pszCode, "*", answer({"S", "N"}));
}

// The item numbers the printer gives the next coupon's sales.
void scriptItemNumbers(zavrotest::PrinterEmulator& printer) {
    std::vector<zavrotest::ReplySpec> numbers;
    for (int item = 1; item <= ITEMS_PER_COUPON; ++item) numbers.push_back(answer({std::to_string(item)}));
    printer.scriptSequence(TICKET_SELL_ITEM.pszCode, "*", numbers);
}

char* text(const char* value) { return const_cast<char*>(value); }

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
    char folder_[32] = "/tmp/zavro_bench.XXXXXX";
    char previous_[4096] = "";
    bool ready_ = false;
};

void BM_SellItemWithDayJournal(benchmark::State& state) {
    WorkFolder work;
    if (!work.ready()) {
        state.SkipWithError("no working folder");
        return;
    }
    zavrotest::PrinterEmulator printer;
    setUpPrinter(printer);
    CLK_Set_Transport_Waits(10, 300);
    if (ZAVRO_Serial_Abrir_Porta_Full_Add(115200, text(printer.devicePath().c_str())) != 0) {
        state.SkipWithError("cannot open the emulated printer");
        return;
    }
    int sold = ITEMS_PER_COUPON;
    for (auto _ : state) {
        if (sold == ITEMS_PER_COUPON) {
            state.PauseTiming();
            scriptItemNumbers(printer);
            ZAVRO_Fiscal_Abrir_Cupom(text(""), text(""), text(""), text(""), 0);
            sold = 0;
            state.ResumeTiming();
        }
        if (ZAVRO_Fiscal_Vender_Item(text("7891234567890"), text("CAFE TORRADO 500G"), text("1500"), 3, text("KG"),
                                     text("1050"), 2, text("1800"), 1) != 0) {
            state.SkipWithError("the sale failed");
            break;
        }
        ++sold;
    }
    state.SetItemsProcessed(state.iterations());
    ZAVRO_Serial_Fechar_Porta();
    CLK_Set_Transport_Waits(-1, -1);
}
BENCHMARK(BM_SellItemWithDayJournal)->Unit(benchmark::kMicrosecond);

}  // namespace
