// Cost of writing both register files (Ato COTEPE and PAF-ECF) of a busy
// day: coupons of 10 items and 2 payments each, every item a line of E15 and
// R05, from the writers' construction to the joined files on disk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>

#include "writers/DOCCTP.h"
#include "writers/DOCPAF.h"

namespace {

// Splits the benchmark argument into coupons: Arg 20000 gives 2000 coupons and Arg 80000 gives
// 8000.
constexpr int ITEMS_PER_COUPON = 10;
constexpr char SERIAL[] = "ZA010000000000012345";
constexpr char MODEL[] = "ZAVRO FS-700";

// Callback for nftw below; with FTW_DEPTH each file is visited before its folder, so std::remove
// empties the folder before it deletes the folder itself.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

// Adds one coupon to both writers: the coupon header, ten item lines and two payment lines, then
// saves each register group; ten items of 1500 and two payments of 7500 both come to the header's
// 15000.
void feedCoupon(DOCCTP& ctp, DOCPAF& paf, int coupon) {
    char coo[16];
    char item[16];
    // Six zero-padded digits, so coupon 42 becomes "000042" and the item lines carry the coupon's
    // number as text.
    std::snprintf(coo, sizeof coo, "%06d", coupon);
    ctp.vAddRegisterE14(nullptr, 0, nullptr, coupon, coupon, "20240302", 15000, 0, 'V', 0, 'V', 15000, 'N', 0, 0,
                        "", "");
    paf.vAddRegisterR04(nullptr, 0, nullptr, coupon, coupon, "20240302", 15000, 0, 'V', 0, 'V', 15000, 'N', 0, 0,
                        "", "");
    for (int i = 1; i <= ITEMS_PER_COUPON; ++i) {
        std::snprintf(item, sizeof item, "%03d", i);
        ctp.vAddRegisterE15(nullptr, 0, nullptr, coo, coo, item, "7891000100101", "CAFE TORRADO 500G", 1000, "UN",
                            1500, 0, 0, 1500, "01T1800", 'N', nullptr, nullptr, nullptr, false, '3', '2');
        paf.vAddRegisterR05(nullptr, 0, nullptr, coo, coo, item, "7891000100101", "CAFE TORRADO 500G", 1000, "UN",
                            1500, 0, 0, 1500, "01T1800", 'N', nullptr, nullptr, 'T', nullptr, '3', '2');
    }
    for (const char* method : {"Dinheiro", "Cartao Debito"}) {
        ctp.vAddRegisterE21(SERIAL, 0, MODEL, coupon, coupon, 0, method, 7500, 'N', 0);
        paf.vAddRegisterR07(SERIAL, 0, MODEL, coupon, coupon, 0, method, 7500, 'N', 0);
    }
    // The save calls come after every add of this coupon, so each coupon's E14, E15 and E21 lines
    // and R04, R05 and R07 lines are saved before the next coupon starts.
    ctp.vSaveRegisterE14();
    ctp.vSaveRegisterE15();
    ctp.vSaveRegisterE21();
    paf.vSaveRegisterR04();
    paf.vSaveRegisterR05();
    paf.vSaveRegisterR07();
}

// Runs one whole day from construction to closed files; each run writes day_CTP.txt and
// day_PAF.txt in the same folder again.
void writeDay(const std::string& folder, int items) {
    DOCCTP ctp(3000);
    DOCPAF paf(3000);
    ctp.vInitializeInterface(0, 0, 1);
    paf.vInitializeInterface(0, 0, 1);
    ctp.vSetPrinterData(SERIAL, 0, MODEL);
    paf.vSetPrinterData(SERIAL, 0, MODEL);
    // The folder ends in "/", so plain concatenation gives a name inside the temporary folder.
    ctp.vSetFile((folder + "day_CTP.txt").c_str(), folder.c_str());
    paf.vSetFile((folder + "day_PAF.txt").c_str(), folder.c_str());
    ctp.vSetRegisterE01(SERIAL, 0, "ECF-IF", "ZAVRO", MODEL, "010203", "20230115", "101500", "1", "12345678000195",
                        "MFD");
    paf.vSetRegisterR01(SERIAL, 0, "ECF-IF", "ZAVRO", MODEL, "010203", "20230115", "101500", "1", "12345678000195",
                        "110042490114", "", "", "", "", "", "", "", "", "", "");
    // Items that do not fill a coupon are dropped: 20005 items still give 2000 coupons.
    for (int coupon = 1; coupon <= items / ITEMS_PER_COUPON; ++coupon) feedCoupon(ctp, paf, coupon);
    // The closing register gets the coupon count plus one, 2001 for 20000 items: the number after
    // the last coupon.
    ctp.vSaveRegisterE16(nullptr, 0, nullptr, items / ITEMS_PER_COUPON + 1, 0, 0, 0, 16, "RZ", "20240302", "220500");
    paf.vSaveRegisterR06(nullptr, 0, nullptr, items / ITEMS_PER_COUPON + 1, 0, 0, 0, "RZ", "20240302", "220500", 8827);
    ctp.vSaveRegisterE01();
    ctp.vSaveRegisterE02();
    ctp.vCheckRegisterExistence('M');
    ctp.vCloseFile();
    paf.vSaveRegisterR01();
    paf.vSaveAllRegisterR02();
    paf.vSaveAllRegisterR03();
    paf.vCheckRegisterExistence('F');
    paf.vCloseFile();
    paf.vVerifyR06RZRegisterExist();
    // Aborting ends the whole run, so a failed write never reports a time.
    if (ctp.bFailed() || paf.bFailed()) std::abort();
}

void BM_RegisterFilesOfADay(benchmark::State& state) {
    char pattern[] = "/tmp/zavro_register_bench.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = std::string(pattern) + "/";
    for (auto _ : state) writeDay(folder, static_cast<int>(state.range(0)));
    // Reports items, not coupons, per second, from the argument as given.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The folder and the files of every run are deleted once, after the last iteration.
    nftw(pattern, removeEntry, 8, FTW_DEPTH | FTW_PHYS);
}
BENCHMARK(BM_RegisterFilesOfADay)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
