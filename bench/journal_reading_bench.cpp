// Readings through the dump reading bridge, with the library's rebuilders,
// of store-built journals of a shop's days (1,000, 10,000 and 50,000
// documents, generations 3 and 2, one 2,000-item ticket), joined into an
// MFD image file as the fiscal printer interface joins them. Readings: the
// whole journal by COO from the compressed dump (which the bridge expands)
// and from the flat dump, and a late small range (the last day's six
// documents) by COO and by journal date from the flat dump.
//
// Each journal is built once, in a child process, so that the building's
// memory never counts here. Counters: documents/s, MB/s of the compressed
// dump and of the MFD image, the sizes of both, the peak RSS of the
// readings (the high-water mark reset before them), and per reading the
// store start-ups and the silent replays (generation 3) or start walks
// (generation 2): a reading without exactly one of each fails the run
// (exit status 1). The peak RSS is bounded by the image reader's window
// cache (24 windows of about 1 MB), which large journals fill. The last
// benchmark fails the run when, between two sizes, doubling the journal's
// documents costs more than 2.3 times in processor time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>

#include "bench_reading.h"
#include "journal/DumpInformation.h"
#include "journal/calendar.h"
#include "mixed_journal.h"

namespace {

constexpr uint8_t USER = 3;
constexpr uint32_t LONG_TICKET_ITEMS = 2000;

enum Reading : int { WHOLE_COMPRESSED = 0, WHOLE_FLAT = 1, LATE_BY_COO = 2, LATE_BY_DATE = 3 };
const char* const READING_NAMES[] = {"whole by COO, compressed dump", "whole by COO, flat dump",
                                     "last day by COO, flat dump", "last day by journal date, flat dump"};

// The journal's facts without its recipe.
struct Facts {
    uint32_t lastCoo, lastDayFirstCoo, longTicketCoo;
    uint16_t lastDay;
};

// The journal of the generation and size, built when another was built last.
const benchreading::Dump* pBuilt(uint8_t generation, uint32_t documents, Facts* facts) {
    static benchreading::LastDump last;
    auto make = [&](void* out) {
        journaltest::MixedJournal j = journaltest::MixedJournalOf(generation, USER, documents, LONG_TICKET_ITEMS);
        *static_cast<Facts*>(out) = {j.lastCoo, j.lastDayFirstCoo, j.longTicketCoo, j.lastDay};
        return std::move(j.recipe);
    };
    const std::string key = std::to_string(generation) + "/" + std::to_string(documents);
    return last.pGet(key, generation, make, facts, sizeof *facts);
}

// A day number as DDMMYYYY.
std::string DayText(uint16_t day) {
    uint16_t d = 0, m = 0, y = 0;
    ejfw::CAL_DateToDMY(day, &d, &m, &y);
    char text[16];
    std::snprintf(text, sizeof text, "%02u%02u%04u", d, m, y);
    return text;
}

benchreading::Range RangeOf(Reading reading, const Facts& f) {
    switch (reading) {
        case LATE_BY_COO: return {DUMP_RANGE_COO, std::to_string(f.lastDayFirstCoo), std::to_string(f.lastCoo)};
        case LATE_BY_DATE: return {DUMP_RANGE_DATES, DayText(f.lastDay), DayText(f.lastDay)};
        default: return {DUMP_RANGE_COO, "1", std::to_string(f.lastCoo)};
    }
}

// Processor seconds of one reading (of this thread: the machine's load does
// not change them), the compressed dump's MiB and the journal's documents,
// by generation, reading and size, for the linearity check.
struct Timing {
    double seconds;
    double dumpMiB;
    double documents;
};
std::map<std::tuple<int, int, int>, Timing>& Timings() {
    static std::map<std::tuple<int, int, int>, Timing> timings;
    return timings;
}

void BM_DumpReading(benchmark::State& state) {
    const auto generation = static_cast<uint8_t>(state.range(0));
    const auto documents = static_cast<uint32_t>(state.range(1));
    const auto reading = static_cast<Reading>(state.range(2));
    Facts f{};
    const benchreading::Dump* dump = pBuilt(generation, documents, &f);
    if (dump == nullptr) return benchreading::vFail(state, "cannot build the journal");
    const benchreading::Range range = RangeOf(reading, f);
    const benchreading::Counts counts(generation);
    benchreading::vResetPeakRss();
    benchreading::Totals totals;
    if (!benchreading::bReadings(state, *dump, reading == WHOLE_COMPRESSED, range, &totals)) return;
    const double peak = benchreading::dPeakRssMiB();
    if (!counts.bOncePerReading(state, state.iterations())) return;
    const double readings = static_cast<double>(state.iterations());
    const bool late = reading == LATE_BY_COO || reading == LATE_BY_DATE;
    const double rangeDocuments = late ? f.lastCoo - f.lastDayFirstCoo + 1 : f.lastCoo;
    const double dumpMiB = dump->dCompressedMiB();
    const double imageMiB = static_cast<double>(totals.imageBytes) / readings / (1024.0 * 1024.0);
    using benchmark::Counter;
    state.counters["documents_per_s"] = Counter(rangeDocuments * readings, Counter::kIsRate);
    state.counters["dump_MB_per_s"] = Counter(dumpMiB * readings, Counter::kIsRate);
    state.counters["image_MB_per_s"] = Counter(imageMiB * readings, Counter::kIsRate);
    state.counters["dump_MB"] = dumpMiB;
    state.counters["image_MB"] = imageMiB;
    state.counters["peak_RSS_MB"] = peak;
    state.SetLabel(READING_NAMES[reading]);
    Timings()[{generation, reading, static_cast<int>(documents)}] = {totals.seconds / readings, dumpMiB,
                                                                     static_cast<double>(documents)};
}

// The cost of doubling the size, 2^e for time ~ size^e, between two sizes.
double dDoublingCost(const Timing& small, const Timing& large, double Timing::*size) {
    return std::pow(2.0, std::log(large.seconds / small.seconds) / std::log(large.*size / small.*size));
}

// Between consecutive sizes of each generation and reading, the cost of
// doubling the journal's documents, which may be at most 2.3 times, and of
// doubling the compressed dump. Every dump holds about 0.2 MB of the
// store's own tables besides its documents, which the readings never walk:
// from 1,000 to 10,000 documents the dump grows 5.5 times, the documents 10.
void BM_ReadingTimeIsLinearInTheDump(benchmark::State& state) {
    for (auto _ : state) {
    }
    double byDump = 0, byDocuments = 0;
    int pairs = 0;
    for (auto at = Timings().begin(); at != Timings().end(); ++at) {
        const auto next = std::next(at);
        if (next == Timings().end() || std::get<0>(next->first) != std::get<0>(at->first) ||
            std::get<1>(next->first) != std::get<1>(at->first))
            continue;
        byDump = std::max(byDump, dDoublingCost(at->second, next->second, &Timing::dumpMiB));
        byDocuments = std::max(byDocuments, dDoublingCost(at->second, next->second, &Timing::documents));
        ++pairs;
    }
    state.counters["size_pairs"] = pairs;
    state.counters["worst_doubling_cost_by_dump"] = byDump;
    state.counters["worst_doubling_cost_by_documents"] = byDocuments;
    if (pairs == 0) state.SkipWithError("no readings of two sizes ran before");
    if (byDocuments > 2.3) benchreading::vFail(state, "doubling the documents costs over 2.3 times");
}

// The readings of each journal one after the other, so that each is built once.
void vJournalsInTurn(benchmark::internal::Benchmark* b) {
    for (int generation : {3, 2})
        for (int documents : {1000, 10000, 50000})
            for (int reading : {WHOLE_COMPRESSED, WHOLE_FLAT, LATE_BY_COO, LATE_BY_DATE})
                b->Args({generation, documents, reading});
}

}  // namespace

BENCHMARK(BM_DumpReading)
    ->ArgNames({"generation", "documents", "reading"})
    ->Apply(vJournalsInTurn)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadingTimeIsLinearInTheDump)->Iterations(1);
