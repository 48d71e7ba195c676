// Cost of the journal's records as the journal reader pays it, on
// generation-3 journals of 2,000, 8,000 and 32,000 documents written by the
// journal builder into image files (each about 548 MB, as long as a full
// dump up to stream 192) and opened read-only, as the reading road opens a
// dump: the forward walk over every record (records a second, image bytes
// read a record with the store's start, record-cache hits), the search of a document by its key
// (sector reads a search) and, in memory, the writing of documents whose
// items share their fixed fields (documents a second, shared structures
// written). A document is a start, an item (one of 16 products, stored
// once each), a serial and a note; every tenth has a data block.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "crypto/clock.h"
#include "flashstore/ZavroBios.h"
#include "journal_builder.h"

namespace {

using flashstore::ImageMode;
using journaltest::JournalRecipe;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

const std::string& benchFolder() {
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/zavro_records_bench.XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        folder = pattern;
        std::atexit([] { nftw(folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); });
    }
    return folder;
}

time_t tFixedClock() { return 1718447400; }

JournalRecipe recipeOf(uint32_t documents) {
    JournalRecipe r;
    std::string error;
    if (!journaltest::parseRecipe(R"(
template 0 100 6:0:3 5:0:16
template 1 200 0:0:24 4:0:2 7:0:4
template 2 300 6:0:4
template 3 400 5:0:40
)",
                                  &r, &error))
        std::abort();
    for (uint32_t i = 0; i < documents; ++i) {
        const std::string n{static_cast<char>(i), static_cast<char>(i >> 8), static_cast<char>(i >> 16), 0};
        journaltest::RecipeDocument d;
        d.records = {{0, 100, {journaltest::documentKey(0, i + 1), "CUPOM " + std::to_string(i)}},
                     {1, 200, {"PRODUTO " + std::to_string(i % 16), std::string(1, static_cast<char>(i % 16)), n}},
                     {2, 300, {n}},
                     {3, 400, {"volte sempre, documento " + std::to_string(i)}}};
        r.documents.push_back(d);
        if (i % 10 == 0) r.blocks.push_back("mensagem promocional " + std::to_string(i));
    }
    return r;
}

// The image of a journal of that many documents, written once.
const std::string& imageOf(uint32_t documents) {
    static std::map<uint32_t, std::string> images;
    auto it = images.find(documents);
    if (it != images.end()) return it->second;
    CLK_Set_Now(tFixedClock);
    const std::string path = benchFolder() + "/journal_" + std::to_string(documents) + ".img";
    if (!journaltest::writeJournalImage(path, recipeOf(documents)).empty()) std::abort();
    return images.emplace(documents, path).first->second;
}

std::unique_ptr<CZavroBiosHIII> started(const std::string& path) {
    auto store = std::make_unique<CZavroBiosHIII>();
    store->NAND_SetMFDFile(path.c_str(), ImageMode::ReadOnly);
    if (store->ejmain_init() != 0) std::abort();
    return store;
}

void BM_ForwardWalk(benchmark::State& state) {
    const uint32_t documents = static_cast<uint32_t>(state.range(0));
    const std::string& path = imageOf(documents);
    uint64_t records = 0, bytes = 0, hits = 0, lookups = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = started(path);  // the image's counters run from its open: the start's reads count too
        const uint32_t hitsBefore = store->cache().dwHits(), missesBefore = store->cache().dwMisses();
        state.ResumeTiming();
        store->reset_to_first_record();
        uint8_t buffer[512];
        uint16_t number = 0;
        uint8_t kind = 0;
        uint64_t walked = 0;
        while (store->get_next_record_type(&number, &kind) == 0) {
            if (store->retrieve_next_record(buffer, sizeof buffer) != 0) state.SkipWithError("a record did not read");
            ++walked;
        }
        state.PauseTiming();
        if (walked != 4ull * documents) state.SkipWithError("not every record was walked");
        records += walked;
        bytes += store->module().image().counters().qwBytesRead;
        hits += store->cache().dwHits() - hitsBefore;
        lookups += store->cache().dwHits() - hitsBefore + store->cache().dwMisses() - missesBefore;
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(records));
    state.counters["image_bytes_per_record"] = records ? static_cast<double>(bytes) / static_cast<double>(records) : 0;
    state.counters["cache_hit_share"] = lookups ? static_cast<double>(hits) / static_cast<double>(lookups) : 0;
}

void BM_Search(benchmark::State& state) {
    const uint32_t documents = static_cast<uint32_t>(state.range(0));
    auto store = started(imageOf(documents));
    const uint32_t sectorsBefore = store->journal().dwSectorReads();
    uint32_t probe = 12345;
    uint64_t searches = 0;
    for (auto _ : state) {
        probe = probe * 1103515245u + 12345u;
        const std::string key = journaltest::documentKey(0, 1 + probe % documents);
        if (store->search_for_record(reinterpret_cast<const uint8_t*>(key.data())) != 0)
            state.SkipWithError("a key was not found");
        ++searches;
    }
    state.counters["sector_reads_per_search"] =
        static_cast<double>(store->journal().dwSectorReads() - sectorsBefore) / static_cast<double>(searches);
}

void BM_WriteDocuments(benchmark::State& state) {
    const uint32_t documents = static_cast<uint32_t>(state.range(0));
    const JournalRecipe recipe = recipeOf(documents);
    const std::string base = benchFolder() + "/empty.img";
    std::FILE* f = std::fopen(base.c_str(), "wb");
    if (f == nullptr) std::abort();
    std::fclose(f);
    uint64_t shared = 0;
    CLK_Set_Now(tFixedClock);
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<CZavroBiosHIII>();
        store->NAND_SetMFDFile(base.c_str(), ImageMode::ReadOnly);
        if (store->ejmain_init() != 0) state.SkipWithError("no start");
        state.ResumeTiming();
        if (!journaltest::buildJournal(*store, recipe).empty()) state.SkipWithError("a write failed");
        state.PauseTiming();
        shared = store->journal().dwStreamEnd(flashstore::FILE_SHARED) -
                 store->journal().dwStreamStart(flashstore::FILE_SHARED);
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * documents);
    state.counters["stream128_bytes"] = static_cast<double>(shared);
}

}  // namespace

BENCHMARK(BM_ForwardWalk)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteDocuments)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Iterations(2);
