// Speed of the expansion of compressed journal dumps into their flat images,
// file to file, in bytes of image per second: a generation-III dump with one
// page in four present and a generation-II dump with one sector pair in four.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "journal/dumpexpand.h"
#include "journal_dump.h"

namespace {

using journal_dump::Generation;

std::string benchFile(const char* name) {
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/zavro_dump_bench.XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        folder = pattern;
    }
    return folder + "/" + name;
}

void expandDump(benchmark::State& state, Generation g) {
    const uint32_t records = static_cast<uint32_t>(state.range(0));
    std::vector<journal_dump::Unit> units;
    const uint32_t step = g == Generation::III ? 4 : 8;
    for (uint32_t i = 0; i < records; ++i) units.push_back(journal_dump::unitOf(g, i * step, static_cast<uint8_t>(i), true));
    const std::vector<uint8_t> dump = journal_dump::compressed(g, units);
    const std::string dumpPath = benchFile("dump.bin");
    const std::string imagePath = benchFile("temp_dmp.dat");
    FILE* f = std::fopen(dumpPath.c_str(), "wb");
    if (f == nullptr || std::fwrite(dump.data(), 1, dump.size(), f) != dump.size()) std::abort();
    std::fclose(f);
    const size_t imageBytes = journal_dump::flat(g, units).size();
    for (auto _ : state) {
        if (ejfw::eExpandDumpFile(dumpPath.c_str(), imagePath.c_str()) != ejfw::DumpExpansion::Done) std::abort();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * imageBytes));
    std::remove(imagePath.c_str());
    std::remove(dumpPath.c_str());
}

void BM_ExpandGenerationIIIDump(benchmark::State& state) { expandDump(state, Generation::III); }
void BM_ExpandGenerationIIDump(benchmark::State& state) { expandDump(state, Generation::II); }

BENCHMARK(BM_ExpandGenerationIIIDump)->Arg(2048)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandGenerationIIDump)->Arg(8192)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
