// Cost of writing the text mirror of a busy day: coupons of 10 items, an
// item discount, subtotal, total, two payments, the tax-rate list and the
// footer each, between an X report and a Z reduction, from the writer's
// construction to the file on disk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <string>
#include <sys/stat.h>

#include "writers/DOCESP.h"

namespace {

// writeDay divides the item count by this, so 20,000 items make 2,000 coupons; a remainder below
// ten items is dropped.
constexpr int ITEMS_PER_COUPON = 10;
constexpr int DAY = 8827;

// The nftw callback that removes each entry; with FTW_DEPTH a folder's files go before the folder
// itself.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

// snprintf bounded by N truncates long text and always leaves the fixed-size field terminated.
template <size_t N>
void set(char (&field)[N], const char* text) {
    std::snprintf(field, N, "%s", text);
}

// The records that every document of the day reads; feedCoupon rewrites the counters before each
// coupon.
struct DayRecords {
    STHEADERDATA header{};
    STCOUNTERS counters{};
    STCUSTOMERDATA customer{};
    STFOOTERDATA footer{};
    STVATS vats{};
    STREPORTXZ report{};

    DayRecords() {
        set(header.szCompanyName, "PADARIA EXEMPLO LTDA");
        set(header.szAddress, "RUA DAS FLORES 100 - CENTRO");
        set(header.szCNPJ, "12.345.678/0001-95");
        set(header.szIE, "110.042.490.114");
        header.iFirstCOO = 1;
        header.iLastCOO = 999999;
        set(footer.szModel, "FS-700");
        set(footer.szBrand, "ZAVRO");
        set(footer.szType, "ECF-IF");
        set(footer.szECFNumber, "001");
        set(footer.szSerial, "ZA010000000000012345");
        set(vats.aszVat[0], "T1=18,00%");
        set(vats.aszVat[1], "F1");
        report.llGrossSale = 1000;
        report.aiICMSRates[0] = 1800;
        set(report.aszPaymentNames[0], "Dinheiro");
        set(report.aszMFDSerials[0], "ZM0100000000000001");
    }
};

void feedCoupon(DOCESP& mirror, DayRecords& day, int coupon) {
    day.counters.iCOO = coupon;
    day.counters.iCCF = coupon;
    // Seconds since midnight, ten apart: coupon 2,000 starts at 28,800 + 20,000 = 48,800, and its
    // footer five seconds later.
    const int time = 8 * 3600 + coupon * 10;
    mirror.vPrintHeader(DOCESP::FISCAL_COUPON, &day.header, &day.customer, &day.counters, DAY, time, false, "");
    for (int item = 1; item <= ITEMS_PER_COUPON; ++item)
        mirror.vPrintFiscalItem(1, item, "7891000100101", item % 2 == 0 ? "CAFE TORRADO 500G" : "PAO FRANCES", 1000,
                                3, "UN", 1500, 2, "T1", 1500);
    // Ten items at 1,500 make 15,000, less this 150 gives the 14,850 of the subtotal, the total
    // and the two payments (7,500 + 7,350).
    mirror.vPrintDiscountFiscalItem(1, 0, 150);
    mirror.vPrintSubTotal(true, 14850);
    mirror.vPrintTotal(true, 14850);
    mirror.vPrintPayment(true, "Dinheiro", "", "", 7500);
    mirror.vPrintPayment(true, "Cartao Debito", "AUTORIZACAO 123456", "", 7350);
    mirror.vPrintVatList(&day.vats);
    mirror.vPrintFooter(DOCESP::FISCAL_COUPON, &day.footer, &day.customer, DAY, time + 5, false, "JOAO",
                        "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "BCDEFGHIJ");
}

void writeDay(const std::string& file, int items) {
    DOCESP mirror;
    // Without a file no measurement makes sense, so the run stops.
    if (mirror.iCreateNewFile(file.c_str()) != 0) std::abort();
    DayRecords day;
    // The counters are still zero-initialised here, while the Z reduction header gets those of the
    // last coupon.
    mirror.vPrintHeader(DOCESP::X_REPORT, &day.header, nullptr, &day.counters, DAY, 7 * 3600, false, "");
    mirror.vPrintLX(&day.report);
    for (int coupon = 1; coupon <= items / ITEMS_PER_COUPON; ++coupon) feedCoupon(mirror, day, coupon);
    mirror.vPrintHeader(DOCESP::Z_REDUCTION, &day.header, nullptr, &day.counters, DAY, 22 * 3600, false, "");
    mirror.vPrintRZ(&day.report);
    // The buffer is flushed before bFailed is read, so the check comes after the last write.
    mirror.vFlushBuffer();
    if (mirror.bFailed()) std::abort();
}

void BM_MirrorOfADay(benchmark::State& state) {
    char pattern[] = "/tmp/zavro_mirror_bench.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string file = std::string(pattern) + "/day_ESP.txt";
    // Every iteration builds a new writer and rewrites the same file.
    for (auto _ : state) writeDay(file, static_cast<int>(state.range(0)));
    // The rate counts items, not coupons.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    nftw(pattern, removeEntry, 8, FTW_DEPTH | FTW_PHYS);
}
BENCHMARK(BM_MirrorOfADay)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
