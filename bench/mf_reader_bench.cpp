// Cost of the fiscal-memory readers on a full third-generation fiscal memory
// (3,500 Z reductions of 10 users, each with five rate totalizers and the
// special totalizers, with the restarts, MFD readings, GT and MFD serial
// records of a printer's life): the registers of a job of the fiscal-memory
// part with PAF-ECF (E01 to E13, R01 to R03 written to their files), and the
// complete fiscal-memory reading mirror. Each iteration times the job from
// its start to its files on disk; the work files it reads are made again
// from the record stream outside the timing, since the reader deletes them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "mf_files.h"
#include "mfreaders/MFMFDCoreControllers.h"
#include "writers/DOCGEN.h"

namespace {

using namespace mftest;

constexpr uint32_t REDUCTIONS = 3500;
constexpr uint32_t USERS = 10;
constexpr uint32_t FIRST_DAY = 4000;

std::string lifeStream() {
    MFStream stream(true);
    stream.record(SERIALIZATION, FIRST_DAY, 28800,
                  serializationPayload(std::string(88, 'a'), std::string(31, 'b'), "ZA0102030405060708AB", 0,
                                       "ZAVRO FS-700", "ECF-IF", "ZAVRO"));
    stream.record(FIRMWARE_VERSION, FIRST_DAY, 28900, firmwarePayload(0, 1, 2, 3));
    stream.record(CURRENCY_SYMBOL, FIRST_DAY, 29000, currencyPayload("R$"));
    for (uint32_t n = 0; n < REDUCTIONS; ++n) {
        const uint32_t day = FIRST_DAY + 1 + n;
        if (n % (REDUCTIONS / USERS) == 0) {
            const uint32_t user = n / (REDUCTIONS / USERS);
            stream.record(INTERVENTION_EXIT, day, 30000, interventionPayload(0, 1, static_cast<uint16_t>(user + 1)));
            stream.record(FISCALIZATION, day, 30100,
                          fiscalizationPayload("12.345.678/0001-95", "110.042.490.114", "ISS-5555", "ABCDEFGHIJ",
                                               0x32, 0));
            stream.record(GT, day, 30200, gtPayload(1000000ULL * n));
            stream.record(MFD_SERIAL, day, 30300, mfdSerialPayload("ZM0100000000000001", 0x40));
        }
        if (n % 50 == 25) stream.record(MFD_READING, day, 30400, mfdReadingPayload(n / 50 + 1, 0, n, n + 99, "1"));
        ZReduction z;
        z.crz = n + 1;
        z.coo = 120 * (n + 1);
        z.cooPlain = z.crz >= 9999;
        z.cro = 1 + n / (REDUCTIONS / USERS);
        z.gross = 1500000 + n;
        z.rates = {{0x0708, 900000 + n}, {0x04B0, 300000}, {0x02BC, 200000}, {0x81F4, 50000}, {0x80C8, 50000}};
        z.specials = {{0, 12345}, {1, 2345}, {2, 345}, {6, 1000}, {9, 500}, {10, 20}, {15, 7000}};
        stream.record(Z_REDUCTION, day, 79200, zPayload(z));
    }
    return stream.bytes();
}

class ReaderBench {
public:
    ReaderBench() {
        char pattern[] = "/tmp/zavro_mf_reader_bench.XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        folder = std::string(pattern) + "/";
        work = folder + "work/";
        mkdir(work.c_str(), 0777);
        mkdir((folder + "Temp/").c_str(), 0777);
        input = folder + "mf.bin";
        std::ofstream(input, std::ios::binary) << lifeStream();
    }
    ~ReaderBench() {
        for (const char* name : {"mf.bin", "job_CTP.txt", "job_PAF.txt", "job_ESP.txt"}) std::remove((folder + name).c_str());
        rmdir((folder + "Temp/").c_str());
        rmdir(work.c_str());
        rmdir(folder.c_str());
    }
    bool bReady() const { return !folder.empty(); }
    bool bWorkFiles() const {
        return MFMFDCoreControllers::CGenMFtemps_IIIController().iGenerateTempFiles(input.c_str(), work.c_str()) == 0;
    }
    // One job: configured, started, fed by the reader, ended. False when the reader or the job failed.
    template <class Feed>
    bool bJob(int cotepeMode, int paf, int documents, Feed feed) const {
        DOCGEN docgen(DOCGEN::THIRD_GENERATION);
        docgen.iSetRange(0, 13880, DOCGEN::RANGE_DATE);
        docgen.iSetCotepeGenerator(cotepeMode);
        docgen.iSetPAFGenerator(paf);
        docgen.iSetDocumentGenerator(documents);
        docgen.iSetXMLGenerator(0xFFFF);
        docgen.iSetSintegraGenerator(0);
        const std::string base = folder + "job";
        docgen.iStartGeneration(base.c_str(), (folder + "Temp/").c_str());
        const int result = feed(docgen);
        docgen.iEndGeneration(base.c_str());
        return result == 0 && !docgen.bFailed();
    }
    const std::string& workFolder() const { return work; }

private:
    std::string folder;
    std::string work;
    std::string input;
};

template <class Run>
void runReader(benchmark::State& state, Run run) {
    ReaderBench bench;
    if (!bench.bReady()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const bool made = bench.bWorkFiles();
        state.ResumeTiming();
        if (!made || !run(bench)) {
            state.SkipWithError("the reader failed");
            break;
        }
    }
}

void BM_RegistersOf3500Reductions(benchmark::State& state) {
    runReader(state, [](const ReaderBench& bench) {
        return bench.bJob(DOCGEN::COTEPE_MF, 1, 0, [&](DOCGEN& docgen) {
            return MFMFDCoreControllers::CMFCore_IIIController().vParseData(&docgen, bench.workFolder().c_str());
        });
    });
}
BENCHMARK(BM_RegistersOf3500Reductions)->Unit(benchmark::kMillisecond);

void BM_ReadingMirrorOf3500ReductionsOf10Users(benchmark::State& state) {
    runReader(state, [](const ReaderBench& bench) {
        return bench.bJob(DOCGEN::COTEPE_NONE, 0, 0xFFFF, [&](DOCGEN& docgen) {
            return MFMFDCoreControllers::CMFCore_IIIController().vParseDataMirror(&docgen, bench.workFolder().c_str(),
                                                                                   0);
        });
    });
}
BENCHMARK(BM_ReadingMirrorOf3500ReductionsOf10Users)->Unit(benchmark::kMillisecond);

}  // namespace
