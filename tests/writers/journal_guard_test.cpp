// The journal's guard across operations and processes, changes made outside
// the journal, and file uses that fail.
#include <csignal>
#include <cstdio>
#include <sys/resource.h>

#include "journal_fixture.h"

using namespace journaltest;
using zavrotest::fileExists;
using zavrotest::readFile;
using zavrotest::writeFile;

namespace {

// Records a small ticket with items and payments.
void recordTicket(C_COTEPE_MFD_IND& j, int coo) {
    j.iSetTicketHeaderData(coo, coo, 0, "20240131");
    for (int n = 1; n <= 3; ++n) j.iSetItemData(n, "1", "ITEM", 1000, "UN", 250, "01T1800", 'A', '3', '2');
    j.iSetPayment("Dinheiro", 750);
}

// Overwrites one byte of a file in place.
void changeByte(const char* path, size_t at) {
    std::string b = readFile(path);
    b.at(at) = static_cast<char>(b.at(at) ^ 0x5A);
    writeFile(path, b);
}

}  // namespace

TEST_F(DayJournalTest, JournalRecordedByOneObjectIsVouchedForInTheNext) {
    bind();
    for (int coo = 2; coo < 6; ++coo) recordTicket(journal, coo);
    journal.iSaveOtherDoc(6, 0, 0, 0, 0, "RZ", "20240131", "235959");
    journal.iSaveOtherDoc(7, 0, 0, 0, 0, "RZ", "20240131", "235959");  // rewrites the log in place
    EXPECT_TRUE(journal.bGuardMatched());

    C_COTEPE_MFD_IND next;
    bind(next);
    EXPECT_TRUE(next.bGuardMatched());
    // Its full check wrote the whole-journal digest back into the guard.
    uint8_t digest[20];
    SHA1_Execute(JOURNAL, digest);
    EXPECT_TRUE(next.bCompareHash(digest));
}

TEST_F(DayJournalTest, ChangeMadeOutsideTheJournalBreaksTheGuardForGood) {
    const struct {
        size_t offset;
        const char* what;
    } changes[] = {
        {844 + 152, "the total of an item of the current ticket"},
        {LOG_BASE + 1 + 8, "the COO of a logged ticket"},
    };
    for (const auto& change : changes) {
        std::remove(JOURNAL);
        C_COTEPE_MFD_IND first;
        bind(first);
        recordTicket(first, 2);
        recordTicket(first, 3);
        changeByte(JOURNAL, change.offset);
        C_COTEPE_MFD_IND next;
        bind(next);
        EXPECT_FALSE(next.bGuardMatched()) << change.what;
        // Recording goes on, the guard is no longer refreshed.
        const std::string guard = readFile(GUARD);
        recordTicket(next, 4);
        EXPECT_FALSE(next.bGuardMatched()) << change.what;
        EXPECT_EQ(readFile(GUARD), guard);
        C_COTEPE_MFD_IND third;
        bind(third);
        EXPECT_FALSE(third.bGuardMatched()) << change.what;
    }
}

TEST_F(DayJournalTest, ChangeMadeOutsideIsSeenByTheObjectThatRecords) {
    bind();
    recordTicket(journal, 2);
    std::string b = bytes();
    b += 'M';  // a record slipped into the log
    writeFile(JOURNAL, b);
    journal.iSetPayment("Cheque", 100);
    EXPECT_FALSE(journal.bGuardMatched());
}

TEST_F(DayJournalTest, MissingGuardIsNotRecreated) {
    bind();
    ASSERT_EQ(std::remove(GUARD), 0);
    C_COTEPE_MFD_IND next;
    bind(next);
    recordTicket(next, 2);
    EXPECT_FALSE(next.bGuardMatched());
    EXPECT_FALSE(fileExists(GUARD));
}

TEST_F(DayJournalTest, WriteThatFailsMarksTheJournalInconsistent) {
    bind();
    journal.iSetTicketHeaderData(2, 2, 0, "20240131");
    journal.iSetItemData(1, "1", "ITEM", 1000, "UN", 250, "01T1800", 'A', '3', '2');
    ASSERT_FALSE(inconsistent());

    // Files may not grow past the frame: moving the ticket into the log fails.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit limit = old;
    limit.rlim_cur = bytes().size();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const int result = journal.iSetTicketHeaderData(3, 3, 0, "20240131");
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);

    EXPECT_EQ(result, 0) << "the sale does not fail because of the journal";
    EXPECT_TRUE(inconsistent());
    EXPECT_TRUE(parseLog(bytes()).empty());
    // What could not be logged stays in the frame.
    EXPECT_EQ(currentTicket().coo, 2);
    EXPECT_EQ(itemSlot(1).number, 1);
}
