// Cost of turning a fiscal memory into its work files: a full third-generation
// raw image (3,500 Z reductions and the other records of a printer's life,
// every tenth entry escaped, data across the image's gaps) and record streams
// of 4,000 and 40,000 records. Besides the time, "peak_growth_kB" is how far
// the process's peak resident size rose above its size before the first
// generation of the file (Linux: the peak is reset through
// /proc/self/clear_refs first; -1 where it cannot be, or when that
// generation failed).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ftw.h>
#include <malloc.h>
#include <string>
#include <sys/stat.h>

#include "mf_files.h"
#include "mfreaders/GenMFtemps_III.h"

namespace {

using namespace mftest;

constexpr uint64_t FULL_IMAGE = 524352;
constexpr uint32_t FIRST_DATA_ADDRESS = 90000;  // past a directory of about 4,100 entries

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

// The n-th record of a printer's life: mostly Z reductions, with MFD
// readings, restarts and the odd user registration, GT and MFD serial.
std::pair<uint32_t, std::string> lifeRecord(uint32_t n) {
    if (n == 0) return {SERIALIZATION, serializationPayload(std::string(88, 'a'), std::string(31, 'b'),
                                                            "ZA0102030405060708AB", 0, "ZAVRO FS-700", "ECF-IF", "ZAVRO")};
    if (n % 1000 == 1) return {FISCALIZATION, fiscalizationPayload("12345678000195", "110042490114", "12345",
                                                                  "ABCDEFGHIJ", 0x32, 0)};
    if (n % 1000 == 2) return {GT, gtPayload(1000000ULL * n)};
    if (n % 1000 == 3) return {MFD_SERIAL, mfdSerialPayload("ZA0102030405060708MF", 0)};
    if (n % 50 == 4) return {INTERVENTION_EXIT, interventionPayload(0, 1, static_cast<uint16_t>(n / 50))};
    if (n % 8 == 5) return {MFD_READING, mfdReadingPayload(n / 8, 0, n * 100, n * 100 + 99, "12345678000195")};
    ZReduction z;
    z.crz = n;
    z.coo = n * 120;
    z.cooPlain = n >= 9999;
    z.cro = 1 + n / 50;
    z.gross = 1500000 + n;
    z.rates = {{0x0700, 900000 + n}, {0x0480, 300000}, {0x0C00, 200000}, {0x8200, 50000}, {0x8300, 50000}};
    z.specials = {{0, 12345}, {1, 2345}, {2, 345}, {6, 1000}, {9, 500}, {15, 7000}};
    return {Z_REDUCTION, zPayload(z)};
}

std::string fullImage() {
    MFImage image(0xFFFFFFFF, FULL_IMAGE);
    uint32_t address = FIRST_DATA_ADDRESS;
    uint32_t entries = 0;
    for (uint32_t n = 0, z = 0; z < 3500; ++n, ++entries) {
        const auto record = lifeRecord(n);
        RawEntry entry;
        entry.type = static_cast<uint8_t>(record.first);
        entry.time = 36000 + n % 40000;
        entry.date = static_cast<uint16_t>(8000 + n);
        entry.address = address;
        entry.data = record.second;
        entry.escaped = n % 10 == 0;
        image.add(entry);
        address += static_cast<uint32_t>(MFImage::storedData(entry).size());
        z += record.first == Z_REDUCTION ? 1 : 0;
    }
    // The directory, its end entry included, lies before the first data.
    if (DIRECTORY_START + 20 * (entries + 1) > dataOffset(FIRST_DATA_ADDRESS)) std::abort();
    const std::string bytes = image.end().bytes();
    if (bytes.size() != FULL_IMAGE) std::abort();
    return bytes;
}

std::string stream(uint32_t records) {
    MFStream s(true);
    for (uint32_t n = 0; n < records; ++n) {
        const auto record = lifeRecord(n);
        s.record(record.first, 8000 + n, 36000 + n % 40000, record.second);
    }
    return s.bytes();
}

long kilobytesOf(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, std::strlen(field), field) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

// How far the peak resident size rises above the current size during one
// generation, freed heap memory given back first so that reusing it does
// not hide what the generation takes.
long peakGrowthKilobytes(const std::string& path, const std::string& folder) {
    malloc_trim(0);
    std::ofstream reset("/proc/self/clear_refs");
    if (!(reset << "5" << std::flush)) return -1;
    const long before = kilobytesOf("VmRSS:");
    if (CGenMFtemps_III().iGenerateTempFiles(path.c_str(), folder.c_str()) != 0) return -1;
    const long peak = kilobytesOf("VmHWM:");
    return before < 0 || peak < 0 ? -1 : peak - before;
}

void runGeneration(benchmark::State& state, std::string (*make)(uint32_t), uint32_t argument) {
    char pattern[] = "/tmp/zavro_mf_bench.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = std::string(pattern) + "/";
    const std::string path = folder + "input.bin";
    uint64_t bytes = 0;
    {
        const std::string file = make(argument);
        bytes = file.size();
        std::ofstream(path, std::ios::binary) << file;
    }
    // The first generation of the file, measured for its memory.
    const long growth = peakGrowthKilobytes(path, folder);
    for (auto _ : state) {
        if (CGenMFtemps_III().iGenerateTempFiles(path.c_str(), folder.c_str()) != 0) {
            state.SkipWithError("generation failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["peak_growth_kB"] = static_cast<double>(growth);
    nftw(pattern, removeEntry, 8, FTW_DEPTH | FTW_PHYS);
}

void BM_WorkFilesOfAFullRawImageIII(benchmark::State& state) {
    runGeneration(state, [](uint32_t) { return fullImage(); }, 0);
}
BENCHMARK(BM_WorkFilesOfAFullRawImageIII)->Unit(benchmark::kMillisecond);

void BM_WorkFilesOfARecordStreamIII(benchmark::State& state) {
    runGeneration(state, stream, static_cast<uint32_t>(state.range(0)));
}
BENCHMARK(BM_WorkFilesOfARecordStreamIII)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
