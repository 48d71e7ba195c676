// Cost of the Sintegra and XML files of a job: coupons of 10 items and a
// payment each over four fiscal days, a quarter as many products as items,
// through both writers from their start to the files on disk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>

#include "writers/DOCSIN.h"
#include "writers/DOCXML.h"

namespace {

constexpr int ITEMS_PER_COUPON = 10;
constexpr int DAYS = 4;
// The fiscal days are consecutive numbers from this one, so the day's offset plus one runs from 1
// to DAYS.
constexpr int FIRST_DAY = 8826;  // 01/03/2024
constexpr char SERIAL[] = "ZA010000000000012345";

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

// Ends one fiscal day: its 60M, 60A, 60D and 60I saves, then vClear60DI, which comes after the
// saves so that the next day does not start with this day's 60D and 60I data.
void closeDay(DOCSIN& sintegra, int day, int firstCOO, int lastCOO) {
    // The fourth argument numbers the day: 1 on FIRST_DAY, 4 on the last day.
    sintegra.vSave60M(day, firstCOO, lastCOO, day - FIRST_DAY + 1, 1, 100000, 1000000);
    sintegra.vSave60A(day, "1800", 100000);
    sintegra.vSave60D();
    sintegra.vSave60I();
    sintegra.vClear60DI();
}

void feedCoupon(DOCSIN& sintegra, DOCXML& xml, int coo, int day, int products) {
    STHEADERDATA header = {};
    std::snprintf(header.szCompanyName, sizeof header.szCompanyName, "PADARIA EXEMPLO LTDA");
    std::snprintf(header.szCNPJ, sizeof header.szCNPJ, "12345678000195");
    STCOUNTERS counters = {};
    counters.iCOO = coo;
    counters.iCCF = coo;
    xml.vPrintHeader(1, &header, nullptr, &counters, day, 36000, false, "");
    char code[16];
    char description[32];
    for (int i = 1; i <= ITEMS_PER_COUPON; ++i) {
        // Spreads the items over the products, so codes repeat across coupons: with 5000 products,
        // coupon 500 item 1 gives 5001 % 5000 = 1.
        const int product = (coo * ITEMS_PER_COUPON + i) % products;
        std::snprintf(code, sizeof code, "%013d", product);
        std::snprintf(description, sizeof description, "PRODUTO %d", product);
        sintegra.iAddItem(day, coo, 0, i, code, 1000, description, "UN", 150, 150, "1800", 27);
        xml.vPrintFiscalItem(coo, i, code, description, 1000, 3, "UN", 150, 2, "T1800", 150);
    }
    xml.vPrintSubTotal(coo, false, 1500);
    xml.vPrintPayment(coo, false, "Dinheiro", "", "", 1500);
}

void writeJob(const std::string& folder, int items) {
    DOCSIN sintegra;
    DOCXML xml;
    sintegra.vStartSINTEGRA((folder + "job_SIN.txt").c_str());
    sintegra.vSaveSintegraData("PADARIA EXEMPLO LTDA", "RUA DAS FLORES", "100", "", "CENTRO", "SAO PAULO", "SP",
                               "01001000", "", "1133334444", "MARIA", "01032024", "04032024");
    sintegra.iSetECFid(SERIAL, "1", "12345678000195", "110042490114");
    sintegra.vSave10();
    sintegra.vSave11();
    xml.iCreateNewFile((folder + "job_.xml").c_str());
    const int coupons = items / ITEMS_PER_COUPON;
    // A quarter as many products as items, 5000 for Arg 20000.
    const int products = items / 4;
    int day = FIRST_DAY;
    int firstCOO = 1;
    for (int coo = 1; coo <= coupons; ++coo) {
        // Spreads the coupons evenly over DAYS: with 2000 coupons, COO 1 to 500 fall on FIRST_DAY
        // and COO 501 gives 500 * 4 / 2000 = 1, the next day.
        const int couponDay = FIRST_DAY + (coo - 1) * DAYS / coupons;
        if (couponDay != day) {
            // The first coupon of a new day closes the previous day with its own COO range,
            // firstCOO to coo - 1.
            closeDay(sintegra, day, firstCOO, coo - 1);
            day = couponDay;
            firstCOO = coo;
        }
        feedCoupon(sintegra, xml, coo, day, products);
    }
    // The loop never closes the last day, so it is closed here with the rest of the COOs.
    closeDay(sintegra, day, firstCOO, coupons);
    sintegra.vSave60R();
    sintegra.vSave75();
    sintegra.vSave90();
    sintegra.vEndSINTEGRA();
    xml.vFlushBuffer();
    // Aborting stops the process, so a run whose files failed reports no time.
    if (sintegra.bFailed() || xml.bFailed()) std::abort();
}

void BM_SintegraAndXmlOfAJob(benchmark::State& state) {
    char pattern[] = "/tmp/zavro_sintegra_xml_bench.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = std::string(pattern) + "/";
    for (auto _ : state) writeJob(folder, static_cast<int>(state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Deletes the temporary folder and both files once, after the last iteration.
    nftw(pattern, removeEntry, 8, FTW_DEPTH | FTW_PHYS);
}
BENCHMARK(BM_SintegraAndXmlOfAJob)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
