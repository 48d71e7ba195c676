// The busy day journal of the benchmarks and their working directory.
#include "journal_day.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <unistd.h>

#include "link/utils.h"
#include "writers/JournalFile.h"
#include "writers/JournalGuard.h"

namespace benchday {

// Builds tickets until `sold` reaches `items`, each ticket holding up to ITEMS_PER_TICKET items
// numbered from 1, with COO and CCF equal. For example, items = 45 gives COOs 1, 2 and 3 with 20,
// 20 and 5 items, while items <= 0 gives an empty log.
std::vector<uint8_t> busyDayLog(int items, const char* date) {
    std::vector<uint8_t> log;
    for (int coo = 1, sold = 0; sold < items; ++coo) {
        journal::TicketRecord ticket;
        // Zeroing first leaves every field not set below at zero.
        std::memset(&ticket, 0, sizeof ticket);
        ticket.coo = coo;
        ticket.ccf = coo;
        std::memcpy(ticket.date, date, 8);
        ticket.voided = 'N';
        ticket.discountKind = ticket.increaseKind = ticket.adjustmentOrder = ' ';
        std::memcpy(ticket.customer.document, "00000000000000", 14);
        vAppend(log, journal::TAG_COUPON, ticket, journal::TICKET_SIZE);
        for (int n = 1; n <= ITEMS_PER_TICKET && sold < items; ++n, ++sold) {
            journal::ItemRecord item;
            std::memset(&item, 0, sizeof item);
            item.number = n;
            journal::vCopyField(item.code, sizeof item.code, "7890000000000");
            journal::vCopyField(item.description, sizeof item.description, "PRODUTO DE TESTE");
            journal::vCopyField(item.unit, sizeof item.unit, "UN");
            journal::vCopyField(item.taxCode, sizeof item.taxCode, "01T1800");
            item.quantity = 1000;
            item.unitPrice = 199;
            item.total = 199;
            item.status = 'N';
            item.rounding = 'A';
            item.quantityDecimals = '3';
            item.priceDecimals = '2';
            vAppend(log, journal::TAG_COUPON_ITEM, item, journal::ITEM_SIZE);
        }
        // Every ticket, including a short last one, gets PAYMENTS_PER_TICKET payments of the same
        // fixed amount, whatever its items total.
        for (int p = 0; p < PAYMENTS_PER_TICKET; ++p) {
            journal::PaymentRecord payment;
            std::memset(&payment, 0, sizeof payment);
            journal::vCopyField(payment.name, sizeof payment.name, "Dinheiro");
            payment.amount = 1000;
            payment.status = 'N';
            vAppend(log, journal::TAG_PAYMENT, payment, journal::PAYMENT_SIZE);
        }
    }
    return log;
}

bool bWriteJournal(journal::JournalHeader header, const std::vector<uint8_t>& log) {
    // Log end is set on the by-value copy before it is copied into the image, so the file's header
    // holds LOG_BASE + log.size().
    header.vSetU32(journal::header::LOG_END, static_cast<uint32_t>(journal::LOG_BASE + log.size()));
    std::vector<uint8_t> image(journal::LOG_BASE, 0);
    std::memcpy(image.data(), header.bytes(), journal::HEADER_SIZE);
    image.insert(image.end(), log.begin(), log.end());
    FILE* f = std::fopen(JOURNAL, "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(image.data(), 1, image.size(), f) == image.size();
    // fclose is checked even after a short write, and either failure returns false.
    if (std::fclose(f) != 0 || !written) return false;

    // The guard the journal itself would have left: the masked digest of
    // the whole file between random bytes.
    uint8_t digest[journal::DIGEST_SIZE];
    uint8_t block[journal::GUARD_SIZE];
    journal::JournalFile file;
    // The digest is taken from the file read back after closing, so the guard covers the bytes on
    // disk.
    if (!file.bOpen(JOURNAL, false) || !file.bDigest(digest)) return false;
    journal::vMakeGuardBlock(digest, block);
    return journal::bWriteGuardBlock(GUARD, block);
}

namespace {

// A nonzero return from remove stops the nftw walk.
int iRemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

}  // namespace

WorkDirectory::WorkDirectory() {
    char pattern[] = "/tmp/zavro_bench.XXXXXX";
    // The working directory is saved before chdir so the destructor can return to it; on any
    // failure `path` stays empty, leaving `ready` false.
    if (mkdtemp(pattern) == nullptr || getcwd(previous, sizeof previous) == nullptr || chdir(pattern) != 0) return;
    path = pattern;
    // WORK is relative, so it is created inside the temporary directory.
    ready = iCreatePath(WORK) == 0;
}

WorkDirectory::~WorkDirectory() {
    if (path.empty()) return;
    // FTW_DEPTH removes entries before their directory, and FTW_PHYS keeps the walk from following
    // symbolic links.
    if (chdir(previous) == 0) nftw(path.c_str(), iRemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace benchday
