// A whole reading by COO of store-built journals of 1,000, 10,000 and 50,000
// tickets (three documents of five records a COO on average), chunk by
// chunk until the last, with the stand-in rebuilder copying every record;
// the journal image is written once per size, the reading runs per
// iteration. The counters show the start-ups of the store, the reads of the
// journal's limits and the silent replays of one reading (one each), and
// the MFD bytes and chunks it produced.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "journal/ZavroEJInterface_III.h"
#include "journal_day.h"
#include "reading_journal.h"

namespace {

constexpr uint16_t DAY = 9000;
constexpr uint8_t USER = 3;

void BM_ReadingByCoo(benchmark::State& state) {
    const uint32_t documents = static_cast<uint32_t>(state.range(0));
    benchday::WorkDirectory dir;
    const auto recipe = journaltest::ReadingRecipe(3, USER, journaltest::ReadingTickets(1, documents, DAY));
    if (!dir.bReady() || !journaltest::writeJournalImage("reading.img", recipe).empty()) {
        state.SkipWithError("cannot write the journal");
        return;
    }
    auto reader = std::make_unique<CZavroEJInterface_III>();
    for (uint16_t type : {1, 3, 8}) reader->Rebuilders().apDocument[type] = journaltest::CopyDocument<CZavroEJInterface_III>;
    uint64_t bytes = 0, chunks = 0;
    CZavroEJInterface_III::tReadingCounts before{};
    for (auto _ : state) {
        reader->NAND_CloseMFDFile();
        reader->vBeginReading();
        reader->NAND_SetMFDFile("reading.img");
        before = reader->ReadingCounts();
        reader->CEJInit_III();
        ejfw::tEJReadBySerialRequest request{};
        request.dwFirstCoo = 1;
        request.dwLastCoo = documents;
        request.uchUser = reader->journal().fEJ_GetUserNumber();
        request.uchHeaderKind = ejfw::HEADER_BY_COO;
        request.uchHeaderFlag = 1;
        request.uchFirstCall = 1;
        for (;;) {
            ejfw::tEJReadBySerialReply reply{};
            if (reader->command_ej_read_by_serial(&request, &reply) != 0) {
                state.SkipWithError("the reading failed");
                return;
            }
            bytes += reply.wChunkLength;
            ++chunks;
            if (!reply.uchMoreData) break;
            request.uchFirstCall = 0;
        }
    }
    const auto& after = reader->ReadingCounts();
    const double readings = static_cast<double>(state.iterations());
    state.counters["store_starts_per_reading"] = after.dwStoreStarts - before.dwStoreStarts;
    state.counters["limit_reads_per_reading"] = after.dwLimitLookups - before.dwLimitLookups;
    state.counters["silent_replays_per_reading"] = after.dwSilentReplays - before.dwSilentReplays;
    state.counters["chunks_per_reading"] = static_cast<double>(chunks) / readings;
    state.counters["mfd_MB_per_s"] = benchmark::Counter(static_cast<double>(bytes) / (1024.0 * 1024.0),
                                                        benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_ReadingByCoo)->Arg(1000)->Arg(10000)->Arg(50000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
