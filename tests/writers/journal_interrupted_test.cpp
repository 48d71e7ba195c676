// Journals left by a process killed part way through a recording: the next
// process finishes the move of a ticket into the log without logging it
// twice, drops what the move left in the frame, and keeps a record that was
// written whole before the header could point past it.
#include "journal_fixture.h"

using namespace journaltest;
using zavrotest::writeFile;

namespace {

constexpr size_t HEADER_END = 468;
constexpr size_t TICKET_AT = 644;
constexpr size_t TICKET_END = 844;
constexpr size_t LOG_END_AT = 440;

// The COOs of the tickets in the log, in order.
std::vector<uint32_t> loggedCoos(const std::string& bytes) {
    std::vector<uint32_t> coos;
    for (const LogEntry& e : parseLog(bytes))
        if (e.tag == 'M' || e.tag == 'S') coos.push_back(u32At(e.record, 8));
    return coos;
}

class InterruptedRecordingTest : public DayJournalTest {
protected:
    // Coupon 2 with three items and a payment, then coupon 3 opened: the
    // journal before and after coupon 2 moved into the log.
    void recordTwoCoupons() {
        bind();
        journal.iSetTicketHeaderData(2, 2, 0, "20240131");
        for (int n = 1; n <= 3; ++n) sellItem(n, 1000, 100 * n);
        journal.iSetPayment("Dinheiro", 600);
        beforeMove = bytes();
        beforeMove.resize(LOG_BASE, '\0');  // the frame reads as zeros up to the log
        journal.iSetTicketHeaderData(3, 3, 0, "20240131");
        afterMove = bytes();
    }

    // The file as the move leaves it when cut short: the header and the log
    // after it, the frame from `frameFrom` on (ticket, slots) before it.
    std::string cutShort(size_t frameFrom) const {
        return afterMove.substr(0, frameFrom) + beforeMove.substr(frameFrom, LOG_BASE - frameFrom) +
               afterMove.substr(LOG_BASE);
    }

    std::string beforeMove;
    std::string afterMove;
};

}  // namespace

// The header already points past the logged coupon, the frame still holds
// it: whether or not another document is logged first, coupon 2 is logged
// once and coupon 3 gets an empty frame.
TEST_F(InterruptedRecordingTest, TicketAlreadyLoggedIsNotLoggedAgain) {
    recordTwoCoupons();
    for (bool documentFirst : {false, true}) {
        writeFile(JOURNAL, cutShort(HEADER_END));
        C_COTEPE_MFD_IND next;
        bind(next);
        if (documentFirst) next.iSaveOtherDoc(3, 9, 1, 0, 0, "RG", "20240131", "101010");
        next.iSetTicketHeaderData(3, 3, 0, "20240131");
        next.iSetItemData(1, "1", "NEXT", 1000, "UN", 50, "01T1800", 'A', '3', '2');
        next.iSaveTicket();
        const std::string b = bytes();
        EXPECT_EQ(loggedCoos(b), (std::vector<uint32_t>{2, 3})) << "document first: " << documentFirst;
        EXPECT_EQ(tagsOf(parseLog(b)), documentFirst ? "MAAALTMA" : "MAAALMA");
        EXPECT_FALSE(inconsistent());
    }
}

// A caller's journal left that way is only read: its walk gives coupon 2
// once, from the log, and not a second time from the frame.
TEST_F(InterruptedRecordingTest, CallersJournalWithTheTicketAlreadyLoggedWalksItOnce) {
    recordTwoCoupons();
    ASSERT_EQ(iCreatePath("caller/"), 0);
    writeFile("caller/day.dat", cutShort(HEADER_END));
    C_COTEPE_MFD_IND reader;
    reader.iSetPathsAndFile("./", PRINTER_FOLDER, WORK_FOLDER, "caller/day.dat");
    reader.iOpenFile();
    std::string tags;
    std::vector<uint32_t> coos;
    for (int t = reader.iGetFirstDataRegister(); t != 0; t = reader.iGetNextDataRegister()) {
        tags += static_cast<char>(t);
        if (t == 'M') coos.push_back(static_cast<uint32_t>(reader.ticket().coo));
    }
    reader.iCloseFile();
    EXPECT_EQ(tags, "MAAAL");
    EXPECT_EQ(coos, std::vector<uint32_t>{2});
}

// The ticket was cleared, its item and payment slots were not: they are not
// taken for the next ticket's.
TEST_F(InterruptedRecordingTest, SlotsLeftInUseAfterTheTicketWasClearedAreDropped) {
    recordTwoCoupons();
    std::string file = cutShort(TICKET_END);
    file.replace(TICKET_AT, TICKET_END - TICKET_AT, std::string(TICKET_END - TICKET_AT, '\0'));
    writeFile(JOURNAL, file);
    C_COTEPE_MFD_IND next;
    bind(next);
    next.iSetTicketHeaderData(3, 3, 0, "20240131");
    next.iSetItemData(1, "1", "NEXT", 1000, "UN", 50, "01T1800", 'A', '3', '2');
    next.iSaveTicket();
    const std::string b = bytes();
    EXPECT_EQ(tagsOf(parseLog(b)), "MAAALMA");
    EXPECT_EQ(loggedCoos(b), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(b.substr(844, 3 * 192), std::string(3 * 192, '\0'));
    EXPECT_EQ(b.substr(192844, 36), std::string(36, '\0'));
}

// A document record that reached the file whole while the header still
// points before it belongs to the log.
TEST_F(DayJournalTest, DocumentWrittenWholeBeforeTheHeaderIsKept) {
    bind();
    journal.iSaveOtherDoc(1, 0, 0, 0, 0, "LX", "20240131", "080000");
    const std::string logEndBefore = bytes().substr(LOG_END_AT, 4);
    journal.iSaveOtherDoc(2, 5, 1, 0, 0, "RG", "20240131", "090000");
    std::string file = bytes();
    file.replace(LOG_END_AT, 4, logEndBefore);
    writeFile(JOURNAL, file);

    C_COTEPE_MFD_IND next;
    bind(next);
    next.iSaveOtherDoc(3, 6, 0, 1, 0, "CC", "20240131", "100000");
    const auto log = parseLog(bytes());
    ASSERT_EQ(tagsOf(log), "TTT");
    EXPECT_EQ(log[1].record.substr(20, 2), "RG");
    EXPECT_EQ(log[2].record.substr(20, 2), "CC");
}

// An item and a payment reached their slots while the header kept the write
// positions before them: the next ones go after them, and the ticket keeps
// all four without a mark.
TEST_F(DayJournalTest, ItemAndPaymentWrittenBeforeTheHeaderAreKept) {
    bind();
    journal.iSetTicketHeaderData(2, 2, 0, "20240131");
    const std::string positionsBefore = bytes().substr(444, 8);
    sellItem(1, 1000, 100);
    journal.iSetPayment("Dinheiro", 100);
    std::string file = bytes();
    file.replace(444, 8, positionsBefore);
    writeFile(JOURNAL, file);

    C_COTEPE_MFD_IND next;
    bind(next);
    next.iSetItemData(2, "1", "SEGUNDO", 1000, "UN", 50, "01T1800", 'A', '3', '2');
    next.iSetPayment("Cartao", 50);
    next.iSaveTicket();
    const auto log = parseLog(bytes());
    ASSERT_EQ(tagsOf(log), "MAALL");
    EXPECT_EQ(u32At(log[1].record, 0), 1u);
    EXPECT_EQ(u32At(log[2].record, 0), 2u);
    EXPECT_EQ(log[3].record.substr(0, 8), "Dinheiro");
    EXPECT_EQ(log[4].record.substr(0, 6), "Cartao");
    EXPECT_FALSE(inconsistent());
}

// The record of a voided receipt ("NC") reached the log, the receipt was not
// marked yet: the next process marks it.
TEST_F(DayJournalTest, VoidOfAReceiptIsFinishedFromItsRecord) {
    bind();
    journal.iSetTicketHeaderData(5, 0, 9, "20240131");
    journal.iSetItemData(0, "", "SANGRIA        ", 0, "", 700, "", 'T', 0, 0);
    const std::string before = bytes();
    journal.iSaveOtherDoc(6, 10, 0, 0, 0, "NC", "20240131", "120000");
    std::string file = bytes();
    ASSERT_EQ(currentTicket().voided, 'S');
    file.replace(LOG_END_AT, 4, before.substr(LOG_END_AT, 4));
    file.replace(TICKET_AT, TICKET_END - TICKET_AT, before.substr(TICKET_AT, TICKET_END - TICKET_AT));
    writeFile(JOURNAL, file);

    C_COTEPE_MFD_IND next;
    bind(next);
    EXPECT_EQ(currentTicket().voided, 'S');
    next.iSaveTicket();
    const auto log = parseLog(bytes());
    ASSERT_EQ(tagsOf(log), "TSP");
    EXPECT_EQ(log[0].record.substr(20, 2), "NC");
    EXPECT_EQ(log[1].record.at(60), 'S');
}
