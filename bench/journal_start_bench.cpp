// Cost of bringing a generation-3 journal store up with ejmain_init, as the
// journal reader pays it: on an empty file (formatted on the way), on a
// formatted image, on images written by the store with a given number of
// document records (50,000 bring the index log round once), and again and
// again on the same open image, as the reader starts the store for every
// chunk of a reading. Images are opened read-only, as the reading road opens
// a dump; the store's writes stay in memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "crypto/clock.h"
#include "flash_image.h"
#include "flashstore/FlashStatus.h"
#include "flashstore/ZavroBios.h"

namespace {

using flashstore::ImageMode;

constexpr uint32_t TEMPLATES = 60;
constexpr uint32_t RECORDS_PER_STRUCTURE = 5;  // a shared structure and its index key every 5 records

time_t pinnedClock() { return 1718447400; }

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

const std::string& benchFolder() {
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/zavro_start_bench.XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        folder = pattern;
        std::atexit([] { nftw(folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); });
    }
    return folder;
}

uint8_t append(flashstore::CJournalSide& j, uint32_t stream, uint32_t type, const std::string& data, bool close) {
    flashstore::record* r = j.ejfile_open(stream);
    return j.ejfile_writerec(r, type, reinterpret_cast<const uint8_t*>(data.data()),
                             static_cast<uint16_t>(data.size()), close ? 1 : 0);
}

// A shared structure of stream 128, stored and keyed in index tree 0 as the
// journal operations store one that is new.
bool storeStructure(CZavroBiosHIII& store, const std::string& data) {
    flashstore::CJournalSide& j = store.journal();
    const uint32_t address = j.dwStreamEnd(flashstore::FILE_SHARED);
    if (append(j, flashstore::FILE_SHARED, 0, data, false) != 0) return false;
    store.vRaiseDataHighWater(j.dwStreamEnd(flashstore::FILE_SHARED));
    const uint16_t key = store.ejhash_hash16(reinterpret_cast<const uint8_t*>(data.data()), static_cast<int>(data.size()));
    flashstore::CJournalIndex& index = store.index();
    uint32_t found = 0;
    uint8_t status = index.ejindex_search(key, &found, 0);
    while (status == flashstore::JOURNAL_DONE) status = index.ejindex_next(key, &found);
    return status == flashstore::EJ_NO_KEY && index.ejindex_insert(key, address) == flashstore::JOURNAL_DONE;
}

// An image written by the store: templates, then `records` document records
// of 40 to 103 bytes in transactions of 5, a shared structure with its index
// key after every fifth. Built once per size.
std::string writtenImage(uint32_t records) {
    const std::string path = benchFolder() + "/written_" + std::to_string(records) + ".img";
    if (access(path.c_str(), F_OK) == 0) return path;
    std::fclose(std::fopen(path.c_str(), "wb"));
    CLK_Set_Now(pinnedClock);
    auto store = std::make_unique<CZavroBiosHIII>();
    store->NAND_SetMFDFile(path.c_str(), ImageMode::CreateIfMissing);
    bool ok = store->ejmain_init() == flashstore::JOURNAL_DONE;
    flashstore::CJournalSide& j = store->journal();
    for (uint32_t t = 0; ok && t < TEMPLATES; ++t) {
        std::string bytes(48, static_cast<char>(t));
        bytes[0] = static_cast<char>(t);
        bytes[1] = 0x01;
        ok = append(j, 8 + t % 7, 0, bytes, false) == 0;
    }
    for (uint32_t n = 0; ok && n < records; ++n) {
        std::string record(40 + n % 64, static_cast<char>(n));
        record[0] = static_cast<char>(n >> 8);
        ok = append(j, flashstore::FILE_RECORDS, 10, record, n % RECORDS_PER_STRUCTURE == RECORDS_PER_STRUCTURE - 1) == 0;
        if (ok && n % RECORDS_PER_STRUCTURE == RECORDS_PER_STRUCTURE - 1)
            ok = storeStructure(*store, "structure " + std::to_string(n));
    }
    store->NAND_CloseMFDFile();
    if (!ok) std::abort();
    return path;
}

// What one start read of the image file.
void report(benchmark::State& state, double kilobytes, double reads) {
    state.counters["read_KB"] = kilobytes;
    state.counters["file_reads"] = reads;
}

// A fresh store object for every start, as for every journal image.
void startOnce(benchmark::State& state, const std::string& path, uint8_t expected) {
    flashstore::ImageCounters last;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<CZavroBiosHIII>();
        store->NAND_SetMFDFile(path.c_str(), ImageMode::ReadOnly);
        CLK_Set_Now(pinnedClock);
        state.ResumeTiming();
        if (store->ejmain_init() != expected) state.SkipWithError("unexpected start status");
        state.PauseTiming();
        last = store->module().image().counters();
        store.reset();
        state.ResumeTiming();
    }
    report(state, static_cast<double>(last.qwBytesRead) / 1024.0, last.dwFileReads);
}

void BM_StartEmptyFile(benchmark::State& state) {
    const std::string path = benchFolder() + "/empty.img";
    std::fclose(std::fopen(path.c_str(), "wb"));
    startOnce(state, path, flashstore::JOURNAL_DONE);
}

void BM_StartFormattedImage(benchmark::State& state) {
    const std::string path = benchFolder() + "/formatted.img";
    if (access(path.c_str(), F_OK) != 0) flashtest::formattedImageIII().write(path);
    startOnce(state, path, flashstore::JOURNAL_DONE);
}

void BM_StartWrittenImage(benchmark::State& state) {
    startOnce(state, writtenImage(static_cast<uint32_t>(state.range(0))), flashstore::JOURNAL_DONE);
}

// The same store started again and again on its open image.
void BM_RestartOpenImage(benchmark::State& state) {
    const std::string path = writtenImage(static_cast<uint32_t>(state.range(0)));
    CZavroBiosHIII store;
    store.NAND_SetMFDFile(path.c_str(), ImageMode::ReadOnly);
    CLK_Set_Now(pinnedClock);
    store.ejmain_init();
    store.ejmain_init();
    const flashstore::ImageCounters before = store.module().image().counters();
    for (auto _ : state)
        if (store.ejmain_init() != flashstore::JOURNAL_DONE) state.SkipWithError("unexpected start status");
    const flashstore::ImageCounters after = store.module().image().counters();
    const double n = static_cast<double>(state.iterations());
    report(state, static_cast<double>(after.qwBytesRead - before.qwBytesRead) / 1024.0 / n,
           (after.dwFileReads - before.dwFileReads) / n);
    state.counters["index_nodes"] = store.index().wNodeCount();
    state.counters["index_head"] = store.index().wWritePos();
    store.NAND_CloseMFDFile();
}

}  // namespace

BENCHMARK(BM_StartEmptyFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartFormattedImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartWrittenImage)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestartOpenImage)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
