// A reading by COO, through the dump reading bridge with the library's
// rebuilders, of one ticket of 2,000 items against the same 2,000 items in
// 200 tickets of 10, from flat dumps of generation 3 (chunks of 1,100 and
// 4,256 bytes) and generation 2 (its 2,048-byte chunk): a ticket cut by
// many chunks costs about what its items cost in small tickets, since each
// of its records is retrieved a bounded number of times. Counters: records
// retrieved per item (generation 3) and the chunks of one reading. The last
// benchmark fails the run when the long ticket costs over 3 times its items
// in small tickets (processor time of the reading thread).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "bench_reading.h"
#include "journal/DumpInformation.h"
#include "mixed_journal.h"

namespace {

constexpr uint8_t USER = 3;
constexpr uint32_t ITEMS = 2000;

// Processor seconds of one reading by generation, chunk and ticket size.
std::map<std::tuple<int, int, int>, double>& Seconds() {
    static std::map<std::tuple<int, int, int>, double> seconds;
    return seconds;
}

void BM_ReadingItems(benchmark::State& state) {
    const auto generation = static_cast<uint8_t>(state.range(0));
    const auto itemsPerTicket = static_cast<uint32_t>(state.range(1));
    const auto chunk = static_cast<uint16_t>(state.range(2));
    static benchreading::LastDump last;
    uint32_t tickets = 0;
    auto make = [&](void* out) {
        *static_cast<uint32_t*>(out) = (ITEMS + itemsPerTicket - 1) / itemsPerTicket;
        return journaltest::TicketJournalOf(generation, USER, ITEMS, itemsPerTicket);
    };
    const std::string key = std::to_string(generation) + "/" + std::to_string(itemsPerTicket);
    const benchreading::Dump* dump = last.pGet(key, generation, make, &tickets, sizeof tickets);
    if (dump == nullptr) return benchreading::vFail(state, "cannot build the journal");
    if (generation == 3) cEJ_III.vSetChunkLimit(chunk);
    const benchreading::Range range{DUMP_RANGE_COO, "1", std::to_string(tickets)};
    const benchreading::Counts counts(generation);
    const uint32_t before = cEJ_III.journal().records().dwRetrieves();
    benchreading::Totals totals;
    const bool read = benchreading::bReadings(state, *dump, false, range, &totals);
    const uint32_t retrieves = cEJ_III.journal().records().dwRetrieves() - before;
    cEJ_III.vSetChunkLimit(4256);
    if (!read || !counts.bOncePerReading(state, state.iterations())) return;
    const double readings = static_cast<double>(state.iterations());
    if (generation == 3) state.counters["retrieves_per_item"] = static_cast<double>(retrieves) / readings / ITEMS;
    state.counters["chunks_per_reading"] = static_cast<double>(totals.chunks) / readings;
    Seconds()[{generation, chunk, static_cast<int>(itemsPerTicket)}] = totals.seconds / readings;
}

// The long ticket's reading against the small tickets' of the same
// generation and chunk: at most 3 times.
void BM_LongTicketCostsAtMostThreeTimesItsItems(benchmark::State& state) {
    for (auto _ : state) {
    }
    double worst = 0;
    int pairs = 0;
    for (const auto& [key, seconds] : Seconds()) {
        const auto small = Seconds().find({std::get<0>(key), std::get<1>(key), 10});
        if (std::get<2>(key) != ITEMS || small == Seconds().end()) continue;
        worst = std::max(worst, seconds / small->second);
        ++pairs;
    }
    state.counters["pairs"] = pairs;
    state.counters["worst_ratio"] = worst;
    if (pairs == 0) state.SkipWithError("no readings of both ticket sizes ran before");
    if (worst > 3) benchreading::vFail(state, "the long ticket costs over 3 times its items in small tickets");
}

}  // namespace

// {generation, items per ticket, chunk bytes}: one ticket of 2,000 items, or 200 tickets of 10.
BENCHMARK(BM_ReadingItems)
    ->ArgNames({"generation", "items_per_ticket", "chunk"})
    ->Args({3, ITEMS, 1100})
    ->Args({3, 10, 1100})
    ->Args({3, ITEMS, 4256})
    ->Args({3, 10, 4256})
    ->Args({2, ITEMS, 2048})
    ->Args({2, 10, 2048})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongTicketCostsAtMostThreeTimesItsItems)->Iterations(1);
