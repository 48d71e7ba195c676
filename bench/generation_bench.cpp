// Cost of a whole generation job through the output fan-out with every
// output on (Ato COTEPE, PAF-ECF, text mirror, XML, Sintegra): one fiscal
// day of coupons of 10 items and a payment each, every item reaching all
// five writers, from the DOCGEN's construction to the five files in place.
// The peak resident size of the process is reported with each run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

#include "writers/DOCGEN.h"

namespace {

constexpr int ITEMS_IN_COUPON = 10;
constexpr int JOB_DAY = 8827;  // 02/03/2024
constexpr int JOB_CRZ = 16;
constexpr char DAY_DIGITS[] = "20240302";
constexpr char ECF_SERIAL[] = "ZA010000000000012345";
constexpr char ECF_MODEL[] = "ZAVRO FS-700";
constexpr int COUPON = DOCGEN::DOC_FISCAL_COUPON;

// Called by nftw for each entry; with FTW_DEPTH a folder's contents are visited before the folder
// itself, so remove on the folder finds it empty.
int removeTree(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

// The records of every coupon's header and footer.
struct CouponRecords {
    STHEADERDATA establishment{};
    STCOUNTERS counters{};
    STCUSTOMERDATA consumer{};
    STFOOTERDATA printer{};

    // Fields start zeroed from their {} initialisers, so only these four texts are set; snprintf
    // cuts each to its field size and always ends it with a terminator.
    CouponRecords() {
        std::snprintf(establishment.szCompanyName, sizeof establishment.szCompanyName, "PADARIA EXEMPLO LTDA");
        std::snprintf(establishment.szCNPJ, sizeof establishment.szCNPJ, "12.345.678/0001-95");
        std::snprintf(printer.szBrand, sizeof printer.szBrand, "ZAVRO");
        std::snprintf(printer.szSerial, sizeof printer.szSerial, "%s", ECF_SERIAL);
    }
};

// Sends one item to all five writers with the same code, description, quantity 1000 at 3 decimals
// and price 150 at 2 decimals; for coo 42, item 5, product 7 the texts are "000042", "005" and
// "0000000000007", which fit their 16-byte buffers.
void sellItem(DOCGEN& g, int coo, int item, int product) {
    char code[16];
    char description[32];
    char cooText[16];
    char itemText[16];
    std::snprintf(code, sizeof code, "%013d", product);
    std::snprintf(description, sizeof description, "PRODUTO %d", product);
    std::snprintf(cooText, sizeof cooText, "%06d", coo);
    std::snprintf(itemText, sizeof itemText, "%03d", item);
    g.vESPPrintFiscalItem(JOB_DAY, coo, COUPON, 1, item, code, description, 1000, 3, "UN", 150, 2, "T1", 150);
    g.vXMLPrintFiscalItem(JOB_DAY, coo, coo, COUPON, 1, item, code, description, 1000, 3, "UN", 150, 2, "T1", 150);
    g.vCTPAddRegisterE15(JOB_DAY, coo, nullptr, 0, nullptr, cooText, cooText, itemText, code, description, 1000, "UN",
                         150, 0, 0, 150, "01T1800", 'N', nullptr, nullptr, nullptr, false, '3', '2');
    g.vPAFAddRegisterR05(JOB_DAY, JOB_CRZ, nullptr, 0, nullptr, cooText, cooText, itemText, code, description, 1000,
                         "UN", 150, 0, 0, 150, "01T1800", 'N', nullptr, nullptr, 'T', nullptr, '3', '2');
    g.iSINAddItem(JOB_DAY, coo, JOB_CRZ, item, code, 1000, description, "UN", 150, 150, "1800", 27);
}

void sellCoupon(DOCGEN& g, CouponRecords& records, int coo, int products) {
    // Ten items at 150 each give a coupon total of 1500.
    constexpr long long total = 150 * ITEMS_IN_COUPON;
    // COO and CCF are set before the headers because both header calls take a pointer to these
    // counters.
    records.counters.iCOO = coo;
    records.counters.iCCF = coo;
    // For example, coo 1 gives 28801 seconds; the modulo keeps the value below 8*3600 + 36000.
    const int time = 8 * 3600 + coo % 36000;
    g.vESPPrintHeader(JOB_DAY, coo, COUPON, DOCESP::FISCAL_COUPON, &records.establishment, &records.consumer,
                      &records.counters, JOB_DAY, time, false, "");
    g.vXMLPrintHeader(JOB_DAY, coo, COUPON, DOCESP::FISCAL_COUPON, &records.establishment, &records.consumer,
                      &records.counters, JOB_DAY, time, false, "");
    g.vCTPAddRegisterE14(JOB_DAY, coo, nullptr, 0, nullptr, coo, coo, DAY_DIGITS, total, 0, 'V', 0, 'V', total, 'N',
                         0, 0, "", "");
    g.vPAFAddRegisterR04(JOB_DAY, JOB_CRZ, nullptr, 0, nullptr, coo, coo, DAY_DIGITS, total, 0, 'V', 0, 'V', total,
                         'N', 0, 0, "", "");
    // Spreads items over products 1..products; with 20000 items, products is 5000, and coo 1, item
    // 1 gives 11 % 5000 + 1 = 12.
    for (int item = 1; item <= ITEMS_IN_COUPON; ++item)
        sellItem(g, coo, item, (coo * ITEMS_IN_COUPON + item) % products + 1);
    g.vESPPrintTotal(JOB_DAY, coo, COUPON, true, total);
    g.vXMLPrintTotal(coo, JOB_DAY, coo, COUPON, true, total);
    g.vESPPrintPayment(JOB_DAY, coo, COUPON, true, "Dinheiro", "", "", total);
    g.vXMLPrintPayment(coo, JOB_DAY, coo, COUPON, true, "Dinheiro", "", "", total);
    g.vCTPAddRegisterE21(JOB_DAY, coo, ECF_SERIAL, 0, ECF_MODEL, coo, coo, 0, "Dinheiro", total, 'N', 0);
    g.vPAFAddRegisterR07(JOB_DAY, JOB_CRZ, ECF_SERIAL, 0, ECF_MODEL, coo, coo, 0, "Dinheiro", total, 'N', 0);
    g.vESPPrintFooter(JOB_DAY, coo, COUPON, DOCESP::FISCAL_COUPON, &records.printer, &records.consumer, JOB_DAY,
                      time, false, "JOAO", "", "BCDEFGHIJ");
    // These six Save calls come only after every item, total and payment of the coupon has been
    // added.
    g.vCTPSaveRegisterE14();
    g.vCTPSaveRegisterE15();
    g.vCTPSaveRegisterE21();
    g.vPAFSaveRegisterR04();
    g.vPAFSaveRegisterR05();
    g.vPAFSaveRegisterR07();
}

// Closes the day with the reduction registers and the Sintegra 60 records; runJob passes coupons +
// 1 as lastCoo and 150 per item as gross, so 20000 items give 3,000,000 and 30,000,000 as the 10 *
// gross value.
void closeDay(DOCGEN& g, int lastCoo, long long gross) {
    g.vPAFSaveRegisterR06(JOB_DAY, JOB_CRZ, nullptr, 0, nullptr, lastCoo, 0, 0, 0, "RZ", DAY_DIGITS, "220000");
    g.vCTPSaveRegisterE16(JOB_DAY, lastCoo, nullptr, 0, nullptr, lastCoo, 0, 0, 0, JOB_CRZ, "RZ", DAY_DIGITS,
                          "220000");
    g.vSINSave60M(JOB_DAY, 1, lastCoo, JOB_CRZ, 1, gross, 10 * gross);
    g.vSINSave60A(JOB_DAY, JOB_CRZ, "1800", gross);
    g.vSINSave60D();
    g.vSINSave60I();
    g.vSINClear60DI();
}

// Builds a fresh DOCGEN each call, so every iteration pays for the whole job; generators and
// printer data are set before iStartGeneration, the E01 and Sintegra 10/11 records come right
// after it, and iEndGeneration comes last. Any failure aborts the whole benchmark.
void runJob(const std::string& folder, int items) {
    DOCGEN g(2);
    g.iSetRange(JOB_DAY, JOB_DAY, DOCGEN::RANGE_DATE);
    g.iSetCotepeGenerator(DOCGEN::COTEPE_WHOLE);
    g.iSetDocumentGenerator(0x00FF);
    g.iSetXMLGenerator(0xFF00);
    g.iSetSintegraGenerator(0x7F);
    g.iSetPAFGenerator(1);
    g.vCTPSetPrinterData(ECF_SERIAL, 0, ECF_MODEL);
    g.vPAFSetPrinterData(ECF_SERIAL, 0, ECF_MODEL);
    g.iStartGeneration((folder + "day").c_str(), folder.c_str());
    g.vCTPSetRegisterE01(ECF_SERIAL, 0, "ECF-IF", "ZAVRO", ECF_MODEL, "010203", "20230115", "101500", "1",
                         "12345678000195", "MFD");
    g.iSINSetECFid(ECF_SERIAL, "1", "12345678000195", "110042490114");
    g.vSINSave10();
    g.vSINSave11();
    CouponRecords records;
    // Whole coupons only: 20000 items make 2000 coupons, and any remainder below ITEMS_IN_COUPON
    // is dropped.
    const int coupons = items / ITEMS_IN_COUPON;
    for (int coo = 1; coo <= coupons; ++coo) sellCoupon(g, records, coo, items / 4);
    closeDay(g, coupons + 1, 150LL * items);
    g.iEndGeneration((folder + "day").c_str());
    if (g.bFailed()) std::abort();
}

void BM_GenerationOfADayWithEveryOutput(benchmark::State& state) {
    // The folder is made before the timed loop, so its creation is not counted; every iteration
    // writes its files into the same folder.
    char pattern[] = "/tmp/zavro_generation_bench.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = std::string(pattern) + "/";
    for (auto _ : state) runJob(folder, static_cast<int>(state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    rusage usage{};
    // ru_maxrss is the highest resident size the process has reached so far, counted in kilobytes
    // on Linux, so dividing by 1024 gives MiB; it can include memory used by earlier runs.
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    nftw(pattern, removeTree, 8, FTW_DEPTH | FTW_PHYS);
}
// The two sizes are 2000 and 8000 coupons.
BENCHMARK(BM_GenerationOfADayWithEveryOutput)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
