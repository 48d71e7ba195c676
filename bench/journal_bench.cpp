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

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "link/utils.h"
#include "writers/CotepeMfdInd.h"
#include "writers/JournalGuard.h"
#include "writers/JournalLayout.h"

namespace {

constexpr int ITEMS_PER_TICKET = 20;
constexpr int PAYMENTS_PER_TICKET = 2;
constexpr char WORK[] = "PRN/Temp/";
constexpr char JOURNAL[] = "PRN/Temp/temp_ctp.dat";
constexpr char GUARD[] = "PRN/Temp/temp_jornal_info.dat";

template <class Record>
void append(std::vector<uint8_t>& out, char tag, const Record& record, size_t size) {
    uint8_t bytes[journal::TICKET_SIZE];
    journal::vEncode(record, bytes);
    out.push_back(static_cast<uint8_t>(tag));
    out.insert(out.end(), bytes, bytes + size);
}

// The log of a day of `items` items.
std::vector<uint8_t> busyDayLog(int items) {
    std::vector<uint8_t> log;
    for (int coo = 1, sold = 0; sold < items; ++coo) {
        journal::TicketRecord ticket;
        std::memset(&ticket, 0, sizeof ticket);
        ticket.coo = coo;
        ticket.ccf = coo;
        std::memcpy(ticket.date, "20240131", 8);
        ticket.voided = 'N';
        append(log, journal::TAG_COUPON, ticket, journal::TICKET_SIZE);
        for (int n = 1; n <= ITEMS_PER_TICKET && sold < items; ++n, ++sold) {
            journal::ItemRecord item;
            std::memset(&item, 0, sizeof item);
            item.number = n;
            journal::vCopyField(item.description, sizeof item.description, "PRODUTO DE TESTE");
            item.quantity = 1000;
            item.unitPrice = 199;
            item.total = 199;
            item.status = 'N';
            append(log, journal::TAG_COUPON_ITEM, item, journal::ITEM_SIZE);
        }
        for (int p = 0; p < PAYMENTS_PER_TICKET; ++p) {
            journal::PaymentRecord payment;
            std::memset(&payment, 0, sizeof payment);
            journal::vCopyField(payment.name, sizeof payment.name, "Dinheiro");
            payment.amount = 1000;
            payment.status = 'N';
            append(log, journal::TAG_PAYMENT, payment, journal::PAYMENT_SIZE);
        }
    }
    return log;
}

bool writeBusyJournal(int items) {
    const std::vector<uint8_t> log = busyDayLog(items);
    journal::JournalHeader header;
    header.vInitialise("03.01.00");
    header.vSetText(journal::header::JOURNAL_DATE, "20240131");
    header.vSetU32(journal::header::LOG_END, static_cast<uint32_t>(journal::LOG_BASE + log.size()));
    std::vector<uint8_t> image(journal::LOG_BASE, 0);
    std::memcpy(image.data(), header.bytes(), journal::HEADER_SIZE);
    image.insert(image.end(), log.begin(), log.end());
    FILE* f = std::fopen(JOURNAL, "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(image.data(), 1, image.size(), f) == image.size();
    if (std::fclose(f) != 0 || !written) return false;

    // The guard the journal itself would have left: the masked digest of
    // the whole file between random bytes.
    uint8_t digest[journal::DIGEST_SIZE];
    uint8_t block[journal::GUARD_SIZE];
    journal::JournalFile file;
    if (!file.bOpen(JOURNAL, false) || !file.bDigest(digest)) return false;
    journal::vMakeGuardBlock(digest, block);
    return journal::bWriteGuardBlock(GUARD, block);
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

// A temporary working directory for one benchmark run.
class WorkDirectory {
public:
    WorkDirectory() {
        char pattern[] = "/tmp/journal_bench.XXXXXX";
        if (mkdtemp(pattern) == nullptr || getcwd(previous, sizeof previous) == nullptr || chdir(pattern) != 0)
            return;
        path = pattern;
        ready = iCreatePath(WORK) == 0;
    }
    ~WorkDirectory() {
        if (path.empty()) return;
        if (chdir(previous) == 0) nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    bool bReady() const { return ready; }

private:
    char previous[4096] = "";
    std::string path;
    bool ready = false;
};

void BM_RecordOneItem(benchmark::State& state) {
    const int dayItems = static_cast<int>(state.range(0));
    WorkDirectory dir;
    if (!dir.bReady() || !writeBusyJournal(dayItems)) {
        state.SkipWithError("cannot lay down the busy day");
        return;
    }
    C_COTEPE_MFD_IND journal;
    journal.iSetPathsAndFile("./", "PRN/", WORK, JOURNAL);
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
        static_cast<double>(journal::LOG_BASE + busyDayLog(dayItems).size()) / (1024.0 * 1024.0);
}

BENCHMARK(BM_RecordOneItem)->Arg(0)->Arg(5000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
