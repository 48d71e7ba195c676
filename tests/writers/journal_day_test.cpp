// A whole fiscal day recorded in the order the interface records it, read
// back from the file both byte by byte and through the journal's own walk.
#include <cstring>

#include "journal_fixture.h"

using namespace journaltest;

namespace {

constexpr char DAY[] = "20240131";

// Record fields need not end in a NUL; strnlen stops at the width, so a full field is read within
// bounds.
std::string text(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }

// Decodes the record bytes of a log entry, which exclude the tag, into the record type asked for.
template <class Record>
Record decoded(const LogEntry& entry) {
    Record record;
    journal::vDecode(reinterpret_cast<const uint8_t*>(entry.record.data()), record);
    return record;
}

class DayJournalReplayTest : public DayJournalTest {
protected:
    void recordDay() {
        C_COTEPE_MFD_IND& j = journal;
        // Opening of the day.
        j.iSetJournalDate(DAY);
        j.iSetInitialData("ZV0123456789ABCDEFGH", 0, "ECF-IF", "ZAVRO", "ZP-1000", "01.00.00", "        ", "000000",
                          "001", "12345678000195", "123456789", "LOJA MODELO", "RUA A, 1", DAY, "000000", "000000",
                          "01");
        j.iSetCRZHeader(43);
        j.iSaveOtherDoc(100, 0, 0, 0, 42, "LX", DAY, "080000");

        // Coupon 101: three items, an item discount, a subtotal discount, two payments.
        j.iSetTicketHeaderData(101, 51, 0, DAY);
        // The totals are 1.000 × 10.00 = 1000 and 2.000 × 2.50 = 500. The third is 1.500 × 3.33 =
        // 499.5, rounded to 500.
        sellItem(1, 1000, 1000);
        sellItem(2, 2000, 250);
        sellItem(3, 1500, 333);
        // 10 % of item 2's 500 is 50, leaving 450. The subtotal is 1000 + 450 + 500 = 1950, and
        // less the 100 discount it comes to 1850, which the two payments match.
        j.iSetItemDiscountData(2, 1000, '%');
        j.iSetTicketSubtotal(1950);
        j.iSetTicketDiscountData(100, 'V');
        j.iSetPayment("Dinheiro", 1000);
        j.iSetPayment("Cartao", 850);
        j.iSetTicketLiquidTotal(1850);
        j.iCheckCounters(101, 51, 0);
        // The customer is given before coupon 102's header, and the test finds it on coupon 102.
        j.iSetNewTicketCustomerData("Fulano de Tal", "123.456.789-09", 102, 2);

        // Coupon 102: a partial void, a whole void, an increase, a reversal.
        j.iSetTicketHeaderData(102, 52, 0, DAY);
        sellItem(1, 3000, 300);
        sellItem(2, 1000, 2000);
        // The items are 3.000 × 3.00 = 900 and 1.000 × 20.00 = 2000. Voiding 1.000 of item 1 takes
        // 1000 × 900 / 3000 = 300, and the 50 increase brings it to 650. A quantity of 0 voids
        // item 2 whole.
        j.iSetItemVoided(1, 1000, 3);
        j.iSetItemVoided(2, 0, 3);
        j.iSetItemIncreaseData(1, 50, '$');
        j.iSetTicketSubtotal(650);
        // A 10 % increase on 650 is 65, giving 715, which equals the payment of 1000 less the 285
        // reversed.
        j.iSetTicketIncreaseData(1000, 'P');
        j.iSetPayment("Dinheiro", 1000);
        j.iSetPaymentVoid("Dinheiro", 285);
        j.iSetTicketLiquidTotal(715);
        j.iCheckCounters(102, 52, 0);

        // A non-fiscal receipt, and a second one that is voided.
        j.iSetTicketHeaderData(103, 0, 10, DAY);
        j.iSetItemData(0, "", "SUPRIMENTO     ", 0, "", 5000, "", 'T', 0, 0);
        j.iSetPayment("Dinheiro", 5000);
        // Receipt 104 stays the open ticket until iSaveTicket, so its entries come last in the
        // log, after the NC, RG and RZ documents.
        j.iSetTicketHeaderData(104, 0, 11, DAY);
        j.iSetItemData(0, "", "SANGRIA        ", 0, "", 700, "", 'T', 0, 0);
        j.iSaveOtherDoc(105, 12, 0, 0, 42, "NC", DAY, "120000");
        j.iSaveOtherDoc(106, 13, 1, 0, 42, "RG", DAY, "130000");

        // Z reduction.
        j.iSaveNFTotalizer(43, "SUPRIMENTO     ", 5000);
        j.iSaveNFTotalizer(43, "SANGRIA        ", 0);
        j.iSavePayTotalizer(43, "Dinheiro       ", 6715);
        j.iSavePayTotalizer(43, "Cartao         ", 850);
        j.iSavePayTotalizer(43, "TROCO          ", 0);
        j.iSaveOtherDoc(107, 0, 0, 0, 43, "RZ", DAY, "220000");
        j.iSetCounterToRegisterE11("43", "2", "107", "13", "52", "0", "0", "1", "0", "0", "000000000000256500", DAY,
                                   "220000");
        // A second RZ with the same COO replaces the first, so the log holds just one RZ entry,
        // the one timed 220100.
        j.iSaveOtherDoc(107, 0, 0, 0, 43, "RZ", DAY, "220100");
        j.iSetFinalData("000000000000256500", "2", "2565", "43");
        // The generation first moves the last ticket into the log.
        j.iSaveTicket();
    }
};

}  // namespace

TEST_F(DayJournalReplayTest, DayReadBackFromTheFile) {
    bind();
    recordDay();
    const std::string b = bytes();
    const auto log = parseLog(b);
    // The tag groups are: the LX; coupon 101 with three items and two payments; coupon 102;
    // receipt 103; the NC, RG and RZ documents; and receipt 104.
    ASSERT_EQ(tagsOf(log), "T" "MAAALL" "MAAL" "SPL" "TTT" "SP");
    EXPECT_EQ(b.at(461), 0) << "a consistent day";
    // The header's little-endian word at 440 marks where the log ends.
    EXPECT_EQ(static_cast<size_t>(u32At(b, 440)), b.size()) << "the log ends where the file does";

    // Coupon 101.
    const auto coupon1 = decoded<journal::TicketRecord>(log[1]);
    EXPECT_EQ(coupon1.coo, 101);
    EXPECT_EQ(coupon1.ccf, 51);
    EXPECT_EQ(text(coupon1.date, 8), DAY);
    EXPECT_EQ(coupon1.grossSubtotal, 1950);
    EXPECT_EQ(coupon1.discount, 100);
    EXPECT_EQ(coupon1.discountKind, 'V');
    EXPECT_EQ(coupon1.adjustmentOrder, 'D');
    EXPECT_EQ(coupon1.liquidTotal, 1850);
    EXPECT_EQ(coupon1.voided, 'N');
    const int64_t totals1[] = {1000, 450, 500};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(decoded<journal::ItemRecord>(log[2 + i]).total, totals1[i]);
    EXPECT_EQ(decoded<journal::ItemRecord>(log[3]).discount, 50);
    EXPECT_EQ(text(decoded<journal::PaymentRecord>(log[6]).name, 15), "Cartao");

    // Coupon 102, with the customer given before it opened.
    const auto coupon2 = decoded<journal::TicketRecord>(log[7]);
    EXPECT_EQ(coupon2.coo, 102);
    EXPECT_EQ(text(coupon2.customer.name, 40), "Fulano de Tal");
    EXPECT_EQ(text(coupon2.customer.document, 15), "00012345678909");
    EXPECT_EQ(coupon2.increase, 1000);
    EXPECT_EQ(coupon2.increaseKind, 'P');
    EXPECT_EQ(coupon2.adjustmentOrder, 'A');
    const auto partly = decoded<journal::ItemRecord>(log[8]);
    EXPECT_EQ(partly.status, 'P');
    EXPECT_EQ(partly.voidedQuantity, 1000);
    EXPECT_EQ(partly.voidedTotal, 300);
    EXPECT_EQ(partly.increase, 50);
    EXPECT_EQ(partly.total, 650);
    EXPECT_EQ(decoded<journal::ItemRecord>(log[9]).status, 'S');
    const auto reversed = decoded<journal::PaymentRecord>(log[10]);
    EXPECT_EQ(reversed.status, 'P');
    EXPECT_EQ(reversed.reversed, 285);

    // The non-fiscal receipts: items numbered from 1, the second voided.
    const auto receipt = decoded<journal::TicketRecord>(log[11]);
    EXPECT_EQ(receipt.ccf, 0);
    EXPECT_EQ(receipt.gnf, 10);
    EXPECT_EQ(text(receipt.customer.document, 15), "00000000000000") << "no customer of its own";
    const auto nonFiscalItem = decoded<journal::ItemRecord>(log[12]);
    EXPECT_EQ(nonFiscalItem.number, 1);
    EXPECT_EQ(nonFiscalItem.total, 5000);
    EXPECT_EQ(text(nonFiscalItem.description, 100), "SUPRIMENTO     ");
    EXPECT_EQ(decoded<journal::TicketRecord>(log[17]).voided, 'S');
    EXPECT_EQ(decoded<journal::TicketRecord>(log[17]).coo, 104);

    // Other documents: the last RZ replaced the first.
    EXPECT_EQ(log[14].record.substr(20, 2), "NC");
    EXPECT_EQ(log[15].record.substr(20, 2), "RG");
    EXPECT_EQ(log[16].record.substr(20, 16), "RZ20240131220100");
    EXPECT_EQ(decoded<journal::OtherDocRecord>(log[16]).crz, 43);

    // Header and totalizer regions.
    EXPECT_EQ(b.substr(326, 8), DAY);
    EXPECT_EQ(b.substr(360, 6), "    43");
    EXPECT_EQ(b.substr(367, 6), "   107");
    EXPECT_EQ(b.substr(335, 24), std::string(20, ' ') + "2565");
    EXPECT_EQ(u32At(b, 464), 43u);
    // The non-fiscal totalizer records are 29 bytes apart; two were saved, so the third slot
    // starts with a NUL.
    EXPECT_EQ(b.at(193600), 'E');
    EXPECT_EQ(b.at(193600 + 29), 'E');
    EXPECT_EQ(b.at(193600 + 58), '\0');
    // The pay totalizer records also step by 29 bytes. The offset skips two records and then the
    // tag byte and the four-byte CRZ to reach the third name.
    const size_t thirdPayMeansName = 194209 + 2 * 29 + 1 + 4;  // two records on, past tag and CRZ
    EXPECT_EQ(b.substr(thirdPayMeansName, 15), "TROCO          ");

    // The frame is empty again for the next day's first ticket.
    EXPECT_EQ(currentTicket().coo, 0);
    EXPECT_EQ(b.substr(844, 192 * 3), std::string(192 * 3, '\0'));
    EXPECT_EQ(b.substr(192844, 36 * 2), std::string(36 * 2, '\0'));
}

TEST_F(DayJournalReplayTest, JournalsOwnWalkAgreesWithTheFile) {
    bind();
    recordDay();
    const auto log = parseLog(bytes());

    C_COTEPE_MFD_IND replay;
    // The second journal is bound to the same files, and its guard has to match what the first one
    // left.
    bind(replay);
    EXPECT_TRUE(replay.bGuardMatched());
    replay.iOpenFile();
    std::string tags;
    int64_t itemTotals = 0;
    for (int t = replay.iGetFirstDataRegister(); t != 0; t = replay.iGetNextDataRegister()) {
        tags += static_cast<char>(t);
        if (t == 'A') itemTotals += replay.item().total;
        if (t == 'T') {
            EXPECT_GE(replay.otherDoc().crz, 42);
        }
    }
    replay.iCloseFile();
    EXPECT_EQ(tags, tagsOf(log));
    // Item 2 of coupon 102 is counted at its full 2000 even though it was voided whole.
    EXPECT_EQ(itemTotals, 1000 + 450 + 500 + 650 + 2000);

    int payMeans = 0;
    // The walk counts records while the tag is 'U'; the three pay totalizers saved give 3.
    for (int t = replay.iGetFirstPayTotalizerRegister(); t == 'U'; t = replay.iGetNextPayTotalizerRegister())
        ++payMeans;
    EXPECT_EQ(payMeans, 3);
}
