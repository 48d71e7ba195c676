// The library's own processor time for one sold item: ZAVRO_Fiscal_Vender_Item
// through the whole frame (preparation, decimal places, the sale, the
// rounding query, the closing status query) with the day journal recording
// each item, against the emulated printer answering at once. The CPU column
// is the caller's thread only; the emulator's thread is not counted.
//
// Coupons of 20 items: each new coupon is opened with the timing paused.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_printer.h"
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

void BM_SellItemWithDayJournal(benchmark::State& state) {
    zavrobench::PrinterSession session;
    zavrotest::PrinterEmulator& printer = session.printer;
    setUpPrinter(printer);
    if (!session.open(state)) return;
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
}
BENCHMARK(BM_SellItemWithDayJournal)->Unit(benchmark::kMicrosecond);

}  // namespace
