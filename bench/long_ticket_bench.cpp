// A reading by COO of one ticket of 2,000 items against the same 2,000
// items in 200 tickets of 10, in chunks of 1,100 and 4,256 bytes, with the
// stand-in rebuilder copying every record: a ticket cut by many chunks
// costs about what its items cost in small tickets, since each of its
// records is retrieved once. Counters: records retrieved per item and the
// chunks of one reading.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "journal/ZavroEJInterface_III.h"
#include "journal_day.h"
#include "reading_journal.h"

namespace {

constexpr uint16_t DAY = 9000;
constexpr uint8_t USER = 3;
constexpr uint32_t ITEMS = 2000;

// The items in tickets of the given size, from COO 1 on.
std::vector<journaltest::ReadingDocument> Tickets(uint32_t itemsPerTicket) {
    std::vector<journaltest::ReadingDocument> out;
    for (uint32_t item = 0; item < ITEMS; ++item) {
        if (item % itemsPerTicket == 0) {
            journaltest::ReadingDocument d;
            d.coo = static_cast<uint32_t>(out.size()) + 1;
            d.date = DAY;
            out.push_back(d);
        }
        out.back().items.push_back("ITEM " + std::to_string(item % 300));
    }
    return out;
}

void BM_ReadingItems(benchmark::State& state) {
    const uint32_t itemsPerTicket = static_cast<uint32_t>(state.range(0));
    const uint16_t chunk = static_cast<uint16_t>(state.range(1));
    const auto tickets = Tickets(itemsPerTicket);
    benchday::WorkDirectory dir;
    if (!dir.bReady() ||
        !journaltest::writeJournalImage("items.img", journaltest::ReadingRecipe(3, USER, tickets)).empty()) {
        state.SkipWithError("cannot write the journal");
        return;
    }
    auto reader = std::make_unique<CZavroEJInterface_III>();
    reader->Rebuilders().apDocument[1] = journaltest::CopyDocument<CZavroEJInterface_III>;
    reader->NAND_SetMFDFile("items.img");
    reader->CEJInit_III();
    reader->vSetChunkLimit(chunk);
    uint64_t chunks = 0;
    uint32_t retrieves = 0;
    for (auto _ : state) {
        reader->vBeginReading();
        ejfw::tEJReadBySerialRequest request{};
        request.dwFirstCoo = 1;
        request.dwLastCoo = static_cast<uint32_t>(tickets.size());
        request.uchUser = USER;
        request.uchHeaderKind = ejfw::HEADER_BY_COO;
        request.uchHeaderFlag = 1;
        request.uchFirstCall = 1;
        request.uchCompact = 1;
        const uint32_t before = reader->journal().records().dwRetrieves();
        for (;;) {
            ejfw::tEJReadBySerialReply reply{};
            if (reader->command_ej_read_by_serial(&request, &reply) != 0) {
                state.SkipWithError("the reading failed");
                return;
            }
            ++chunks;
            if (!reply.uchMoreData) break;
            request.uchFirstCall = 0;
        }
        retrieves += reader->journal().records().dwRetrieves() - before;
    }
    const double readings = static_cast<double>(state.iterations());
    state.counters["retrieves_per_item"] = retrieves / readings / ITEMS;
    state.counters["chunks_per_reading"] = static_cast<double>(chunks) / readings;
}

}  // namespace

// {items per ticket, chunk bytes}: one ticket of 2,000 items, or 200 tickets of 10.
BENCHMARK(BM_ReadingItems)
    ->Args({ITEMS, 1100})
    ->Args({10, 1100})
    ->Args({ITEMS, 4256})
    ->Args({10, 4256})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
