// Cost of the receipt search on a first-generation journal card of 65,536
// sectors, as the journal reader pays it to find the first document of a
// reading: searches for keys spread over journals of a growing number of
// receipts (one document each, opening record, ten items, closing record),
// counting the sectors each search reads. The halving keeps that count
// growing with the logarithm of the transaction area's size.
#include <benchmark/benchmark.h>

#include <ftw.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "board1/bios_H1.h"
#include "board1_image.h"

namespace {

constexpr uint32_t CARD_SECTORS = 65536;
constexpr uint32_t AREA_START = 65530;   // the card's last sector less (63 + 1) / 25 + 3
constexpr uint32_t ITEMS = 10;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

const std::string& benchFolder() {
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/zavro_board1_bench.XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        folder = pattern;
        std::atexit([] { nftw(folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); });
    }
    return folder;
}

std::vector<uint8_t> withNul(const std::string& s) {
    std::vector<uint8_t> out(s.begin(), s.end());
    out.push_back(0);
    return out;
}

// The journal of `receipts` documents with keys 2, 4, 6, ...; built once per size.
std::string journalImage(uint32_t receipts) {
    const std::string path = benchFolder() + "/journal_" + std::to_string(receipts) + ".img";
    if (access(path.c_str(), F_OK) == 0) return path;
    cfimage::ImageBuilder image(CARD_SECTORS);
    image.setFormat();
    image.setConfiguration(CARD_SECTORS, AREA_START);
    image.startTransactionArea(AREA_START);
    cfimage::JournalBuilder journal(image);
    const uint16_t opening = journal.addTemplate(0, 1001, {{6, 0, 3}, {5, 0, 20}});
    const uint16_t item = journal.addTemplate(1, 1002, {{0, 0, 20}, {4, 0, 8}, {6, 0, 2}});
    const uint16_t closing = journal.addTemplate(2, 1003, {{7, 0, 8}});
    std::vector<std::vector<uint8_t>> items;
    for (uint8_t i = 0; i < ITEMS; ++i) {
        std::vector<uint8_t> shared = withNul("item " + std::to_string(i));
        shared.insert(shared.end(), {0, 0, 0, 0, 0, 1, i, 0});
        items.push_back(cfimage::JournalBuilder::record(1, item, journal.storeShared(shared), {i, 0}));
    }
    for (uint32_t n = 1; n <= receipts; ++n) {
        const uint32_t coo = 2 * n;
        std::vector<uint8_t> fields{static_cast<uint8_t>(coo >> 16), static_cast<uint8_t>(coo >> 8), static_cast<uint8_t>(coo)};
        const std::vector<uint8_t> name = withNul("document");
        fields.insert(fields.end(), name.begin(), name.end());
        std::vector<std::vector<uint8_t>> records{cfimage::JournalBuilder::record(0, opening, {0}, fields)};
        records.insert(records.end(), items.begin(), items.end());
        records.push_back(cfimage::JournalBuilder::record(2, closing, {0}, std::vector<uint8_t>(8, 7)));
        journal.addReceipt(records);
    }
    image.linkToContent();
    if (!image.save(path)) std::abort();
    return path;
}

void searchJournal(benchmark::State& state) {
    const uint32_t receipts = static_cast<uint32_t>(state.range(0));
    const std::string path = journalImage(receipts);
    auto board = std::make_unique<CZavroBiosHI>();
    board->NAND_SetMFDFile_H1(path.c_str());
    if (board->journal_erase_H1() != 0) {
        state.SkipWithError("the board did not start");
        return;
    }
    uint64_t searches = 0;
    uint64_t reads = 0;
    uint32_t most = 0;
    for (auto _ : state) {
        const uint32_t coo = 2 * (1 + static_cast<uint32_t>((searches * 2654435761ULL) % receipts));
        const uint8_t key[3] = {static_cast<uint8_t>(coo >> 16), static_cast<uint8_t>(coo >> 8), static_cast<uint8_t>(coo)};
        const uint32_t before = board->driver_sector_reads();
        if (board->search_for_record_H1(key) != 0) {
            state.SkipWithError("a key was not found");
            return;
        }
        const uint32_t read = board->driver_sector_reads() - before;
        reads += read;
        most = std::max(most, read);
        ++searches;
    }
    state.counters["area_sectors"] = AREA_START - board->transaction_front() + 1;
    state.counters["reads_per_search"] = searches == 0 ? 0.0 : static_cast<double>(reads) / static_cast<double>(searches);
    state.counters["most_reads"] = most;
}

BENCHMARK(searchJournal)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Arg(256000)->Unit(benchmark::kMicrosecond);

}  // namespace
