// The journal's guard across operations and processes, changes made outside
// the journal, and file uses that fail.
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>

#include "journal_fixture.h"
#include "writers/JournalGuard.h"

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
    EXPECT_TRUE(guardHoldsJournal());

    C_COTEPE_MFD_IND next;
    bind(next);
    EXPECT_TRUE(next.bGuardMatched());
    recordTicket(next, 8);
    EXPECT_TRUE(guardHoldsJournal());
}

// After each operation that changes the journal the guard holds the digest
// of the whole file, by the built-in mask or by one the environment sets.
TEST_F(DayJournalTest, GuardHoldsTheWholeJournalAfterEveryChange) {
    const struct {
        const char* what;
        void (*operation)(C_COTEPE_MFD_IND&);
    } steps[] = {
        {"header data", [](C_COTEPE_MFD_IND& j) { j.iSetJournalDate("20240131"); }},
        {"ticket opened", [](C_COTEPE_MFD_IND& j) { j.iSetTicketHeaderData(2, 2, 0, "20240131"); }},
        {"item", [](C_COTEPE_MFD_IND& j) { j.iSetItemData(1, "1", "ITEM", 1000, "UN", 250, "01T1800", 'A', '3', '2'); }},
        {"item discount", [](C_COTEPE_MFD_IND& j) { j.iSetItemDiscountData(1, 10, '$'); }},
        {"item void", [](C_COTEPE_MFD_IND& j) { j.iSetItemVoided(1, 0, 3); }},
        {"payment", [](C_COTEPE_MFD_IND& j) { j.iSetPayment("Dinheiro", 240); }},
        {"payment reversal", [](C_COTEPE_MFD_IND& j) { j.iSetPaymentVoid("Dinheiro", 40); }},
        {"ticket logged", [](C_COTEPE_MFD_IND& j) { j.iSetTicketHeaderData(3, 0, 7, "20240131"); }},
        {"other document", [](C_COTEPE_MFD_IND& j) { j.iSaveOtherDoc(4, 8, 1, 0, 0, "RG", "20240131", "101010"); }},
        {"Z record rewritten in place",
         [](C_COTEPE_MFD_IND& j) {
             j.iSaveOtherDoc(5, 0, 0, 0, 9, "RZ", "20240131", "220000");
             j.iSaveOtherDoc(5, 0, 0, 0, 9, "RZ", "20240131", "220100");
         }},
        {"totalizer", [](C_COTEPE_MFD_IND& j) { j.iSavePayTotalizer(9, "Dinheiro", 200); }},
        {"last ticket logged", [](C_COTEPE_MFD_IND& j) { j.iSaveTicket(); }},
    };
    for (const char* mask : {BUILT_IN_MASK_HEX, "00112233445566778899aabbccddeeff01234567"}) {
        std::remove(JOURNAL);
        std::remove(GUARD);
        ASSERT_EQ(setenv("ZAVRO_JOURNAL_MASK", mask, 1), 0);
        C_COTEPE_MFD_IND j;
        bind(j);
        EXPECT_TRUE(guardHoldsJournal(mask)) << "new journal, mask " << mask;
        for (const auto& step : steps) {
            step.operation(j);
            EXPECT_TRUE(guardHoldsJournal(mask)) << step.what << ", mask " << mask;
        }
        EXPECT_TRUE(j.bGuardMatched());
    }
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

// The guard is replaced whole or not at all: a write that fails part way or
// a rename that fails leaves the old guard as it was and no temporary file.
TEST_F(DayJournalTest, GuardThatCannotBeReplacedStaysAsItWas) {
    uint8_t oldBlock[journal::GUARD_SIZE];
    uint8_t newBlock[journal::GUARD_SIZE];
    for (size_t i = 0; i < journal::GUARD_SIZE; ++i) {
        oldBlock[i] = static_cast<uint8_t>(i);
        newBlock[i] = static_cast<uint8_t>(255 - i);
    }
    ASSERT_TRUE(journal::bWriteGuardBlock(GUARD, oldBlock));
    const std::string old = readFile(GUARD);
    ASSERT_EQ(old, std::string(reinterpret_cast<char*>(oldBlock), sizeof oldBlock));

    // Files may not grow past 100 bytes: the new block is cut short.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limit = saved;
    limit.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool written = journal::bWriteGuardBlock(GUARD, newBlock);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(GUARD), old);
    EXPECT_EQ(zavrotest::listDir(WORK_FOLDER), std::vector<std::string>{"temp_jornal_info.dat"});

    // A folder in the guard's place cannot be renamed over.
    const std::string folder = std::string(WORK_FOLDER) + "blocked";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    writeFile(folder + "/inside", "x");
    EXPECT_FALSE(journal::bWriteGuardBlock(folder.c_str(), newBlock));
    EXPECT_EQ(readFile(folder + "/inside"), "x");
    EXPECT_EQ(zavrotest::listDir(WORK_FOLDER), (std::vector<std::string>{"blocked", "temp_jornal_info.dat"}));
}
