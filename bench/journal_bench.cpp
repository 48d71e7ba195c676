// Cost of recording one item into the day journal while the journal already
// holds a day of a given number of items.
//
// The day is laid down directly in the journal's layout: tickets of 20
// items and 2 payments each (an item slot region holds at most 1000 items
// of one ticket, so a busy day is many tickets), followed by a guard that
// vouches for it, as the journal itself would have left it. The journal is
// then bound as a new process would bind it, a ticket is opened, and each
// iteration records one more item of that ticket.
#include <benchmark/benchmark.h>

#include "journal_day.h"
#include "writers/CotepeMfdInd.h"
#include "writers/JournalLayout.h"

namespace {

using namespace benchday;

bool writeBusyJournal(int items) {
    journal::JournalHeader header;
    header.vInitialise("03.01.00");
    header.vSetText(journal::header::JOURNAL_DATE, "20240131");
    return bWriteJournal(header, busyDayLog(items, "20240131"));
}

void BM_RecordOneItem(benchmark::State& state) {
    const int dayItems = static_cast<int>(state.range(0));
    WorkDirectory dir;
    if (!dir.bReady() || !writeBusyJournal(dayItems)) {
        state.SkipWithError("cannot lay down the busy day");
        return;
    }
    C_COTEPE_MFD_IND journal;
    journal.iSetPathsAndFile("./", PRINTER, WORK, JOURNAL);
    if (!journal.bGuardMatched()) {
        state.SkipWithError("the busy day is not vouched for by its guard");
        return;
    }
    int coo = 100000;
    journal.iSetTicketHeaderData(coo, coo, 0, "20240131");
    int itemNo = 0;
    for (auto _ : state) {
        if (itemNo == ITEMS_PER_TICKET) {
            state.PauseTiming();
            ++coo;
            journal.iSetTicketHeaderData(coo, coo, 0, "20240131");
            itemNo = 0;
            state.ResumeTiming();
        }
        journal.iSetItemData(++itemNo, "7890000000000", "PRODUTO DE TESTE", 1000, "UN", 199, "01T1800", 'A', '3',
                             '2');
    }
    if (!journal.bGuardMatched() || journal.header().bInconsistent()) state.SkipWithError("journal damaged");
    state.counters["journal_MB"] =
        static_cast<double>(journal::LOG_BASE + busyDayLog(dayItems, "20240131").size()) / (1024.0 * 1024.0);
}

BENCHMARK(BM_RecordOneItem)->Arg(0)->Arg(5000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
