// Each recording operation of the day journal, checked in the file's bytes.
#include <cstdio>
#include <cstring>

#include "journal_fixture.h"

using namespace journaltest;
using zavrotest::readFile;
using zavrotest::writeFile;

namespace {

// Offset of an item's 64-bit total inside its 192-byte slot; slots start at 844, so item n lies at
// 844 + 192 × (n − 1), and 1000 slots end at 192844, where payments begin.
constexpr size_t ITEM_TOTAL = 152;
// Twenty-one payment slots of 36 bytes start here and end at 193600, where the next region starts.
constexpr size_t PAYMENT_REGION = 192844;
constexpr size_t NF_REGION = 193600;
// Start of the payment totalizers; the 21 that fit fill the 609 bytes checked below.
constexpr size_t PAY_TOTALIZER_REGION = 194209;

// Fixed-width fields are compared up to their first NUL or their whole width, so a field filled
// without a terminator still reads right.
std::string text(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }

}  // namespace

TEST_F(DayJournalTest, FirstRecordsGoToTheStartOfTheirRegions) {
    bind();
    journal.iSetTicketHeaderData(10, 5, 0, "20240131");
    sellItem(1, 1000, 100);
    journal.iSetPayment("Dinheiro", 100);
    journal.iSaveOtherDoc(9, 0, 0, 0, 0, "LX", "20240131", "080000");
    const std::string b = bytes();
    EXPECT_EQ(u32At(b, 844), 1u) << "item 1 in the first slot";
    EXPECT_EQ(b.substr(PAYMENT_REGION, 8), "Dinheiro");
    EXPECT_EQ(b.at(LOG_BASE), 'T');
    // The document's log record, 37 bytes starting with its tag, is the first thing at LOG_BASE;
    // writing it extends the file with zeros from the journal's 193424 bytes up to LOG_BASE.
    EXPECT_EQ(b.size(), LOG_BASE + 37);
    EXPECT_EQ(b.substr(193424, LOG_BASE - 193424), std::string(LOG_BASE - 193424, '\0'));
    // Each write position in the header moved past one record: log end at 440, next item slot at
    // 444, next payment slot at 448.
    EXPECT_EQ(u32At(b, 440), LOG_BASE + 37);
    EXPECT_EQ(u32At(b, 444), 844u + 192);
    EXPECT_EQ(u32At(b, 448), PAYMENT_REGION + 36);
}

TEST_F(DayJournalTest, ItemRecordAndItsTotals) {
    bind();
    journal.iSetTicketHeaderData(10, 5, 0, "20240131");
    // Expected totals are quantity × price divided by 10^(qd + pd − 2), in cents, with 'A' taking
    // a tie to the even cent and 'T' cutting it: 1500 × 333 = 499500, / 1000 = 499.5, so 500 with
    // 'A' and 499 with 'T'; 2500 × 101 gives 252.5 and so 252; 1000 × 1235 with three and three
    // decimals gives 123.5 and so 124.
    const struct {
        int quantity;
        long long price;
        char rounding, qd, pd;
        int64_t total;
    } items[] = {
        {1500, 333, 'A', '3', '2', 500}, {1500, 333, 'T', '3', '2', 499}, {2500, 101, 'A', '3', '2', 252},
        {1234, 100, 'A', '3', '2', 123}, {1000, 1235, 'A', '3', '3', 124}, {150, 3330, 'A', '2', '3', 500},
    };
    int n = 0;
    for (const auto& i : items)
        journal.iSetItemData(++n, "7891234567890123", "DESCRICAO", i.quantity, "KGS", i.price, "01T1800",
                             i.rounding, i.qd, i.pd);
    const std::string b = bytes();
    n = 0;
    for (const auto& i : items) {
        const size_t slot = 844 + 192 * n++;
        EXPECT_EQ(i64At(b, slot + ITEM_TOTAL), i.total) << "item " << n;
        EXPECT_EQ(u32At(b, slot), static_cast<uint32_t>(n));
        EXPECT_EQ(b.substr(slot + 4, 14), "78912345678901") << "code cut to 14";
        EXPECT_EQ(b.substr(slot + 18, 10), std::string("DESCRICAO\0", 10));
        EXPECT_EQ(u32At(b, slot + 120), static_cast<uint32_t>(i.quantity));
        EXPECT_EQ(b.substr(slot + 124, 4), std::string("KGS\0", 4));
        EXPECT_EQ(i64At(b, slot + 128), i.price);
        EXPECT_EQ(b.substr(slot + 160, 7), "01T1800");
        EXPECT_EQ(b.at(slot + 167), 'N');
        EXPECT_EQ(b.at(slot + 188), i.rounding);
        EXPECT_EQ(b.at(slot + 189), i.qd);
        EXPECT_EQ(b.at(slot + 190), i.pd);
    }
    EXPECT_FALSE(inconsistent());
}

TEST_F(DayJournalTest, ItemDiscountsAndIncreasesAndTheirCancellations) {
    bind();
    journal.iSetTicketHeaderData(10, 5, 0, "20240131");
    sellItem(1, 1000, 2500);
    sellItem(2, 1000, 1000);

    // Percentages carry two decimals: 1000 with '%' is 10.00%, so 2500 loses 250; an amount of -1
    // cancels the discount and gives the total back.
    journal.iSetItemDiscountData(1, 1000, '%');
    EXPECT_EQ(itemSlot(1).discount, 250);
    EXPECT_EQ(itemSlot(1).total, 2250);
    journal.iSetItemDiscountData(1, -1, 'x');
    EXPECT_EQ(itemSlot(1).discount, 0);
    EXPECT_EQ(itemSlot(1).total, 2500);

    journal.iSetItemIncreaseData(1, 120, '$');
    EXPECT_EQ(itemSlot(1).total, 2620);
    journal.iSetItemIncreaseData(1, -1, 'x');
    // An increase is cancelled by -1 or by 0, and each cancelled amount adds to cancelledIncrease:
    // 120, then 10.00% of 2500, or 250, for 370.
    journal.iSetItemIncreaseData(1, 1000, '%');
    journal.iSetItemIncreaseData(1, 0, 'x');
    EXPECT_EQ(itemSlot(1).total, 2500);
    EXPECT_EQ(itemSlot(1).increase, 0);
    EXPECT_EQ(itemSlot(1).cancelledIncrease, 120 + 250);

    // Item 0 is the item written last.
    journal.iSetItemDiscountData(0, 100, '$');
    EXPECT_EQ(itemSlot(2).total, 900);
    EXPECT_EQ(itemSlot(1).total, 2500);
    EXPECT_FALSE(inconsistent());
}

TEST_F(DayJournalTest, WholeAndPartialVoids) {
    bind();
    journal.iSetTicketHeaderData(10, 5, 0, "20240131");
    sellItem(1, 1000, 500);
    sellItem(2, 3000, 300);  // 3.000 x 3.00 = 9.00

    // Voiding 1.000 of 3.000 units takes the same share of the total: 900 × 1000 / 3000 = 300,
    // leaving 600 with status 'P'.
    journal.iSetItemVoided(2, 1000, 3);
    journal::ItemRecord item = itemSlot(2);
    EXPECT_EQ(item.status, 'P');
    EXPECT_EQ(item.voidedQuantity, 1000);
    EXPECT_EQ(item.voidedTotal, 300);
    EXPECT_EQ(item.total, 600);

    // A second partial void, in two decimals: taken from the reduced total.
    journal.iSetItemVoided(2, 100, 2);
    // The 1.00 unit, 1000 in three decimals, is taken from the reduced total against the original
    // quantity: 600 × 1000 / 3000 = 200, so 500 voided in all and 400 left.
    item = itemSlot(2);
    EXPECT_EQ(item.voidedQuantity, 1000);
    EXPECT_EQ(item.voidedTotal, 500);
    EXPECT_EQ(item.total, 400);

    // A quantity of 0 voids the whole item: status 'S', while total and voidedTotal stay as they
    // were.
    journal.iSetItemVoided(1, 0, 3);
    item = itemSlot(1);
    EXPECT_EQ(item.status, 'S');
    EXPECT_EQ(item.total, 500);
    EXPECT_EQ(item.voidedTotal, 0);
    EXPECT_FALSE(inconsistent());
}

TEST_F(DayJournalTest, PartialVoidOfAnItemWithoutQuantityDoesNotDivide) {
    bind();
    journal.iSetTicketHeaderData(10, 0, 3, "20240131");
    // Item number 0 takes the next free slot, here slot 1; with no quantity the partial void only
    // sets 'P' and moves no amount.
    journal.iSetItemData(0, "", "SUPRIMENTO     ", 0, "", 5000, "", 'T', 0, 0);
    journal.iSetItemVoided(0, 1000, 3);
    const journal::ItemRecord item = itemSlot(1);
    EXPECT_EQ(item.status, 'P');
    EXPECT_EQ(item.total, 5000);
    EXPECT_EQ(item.voidedTotal, 0);
}

TEST_F(DayJournalTest, ItemsWithoutASlotAreRefused) {
    bind();
    journal.iSetTicketHeaderData(10, 5, 0, "20240131");
    sellItem(1, 1000, 100);
    const std::string before = bytes();
    // Numbers past 1000 and below 1, an empty slot and a void of a missing item change no byte of
    // the frame, but the mark is set.
    sellItem(1001, 1000, 100);
    sellItem(-1, 1000, 100);
    journal.iSetItemDiscountData(7, 100, '$');  // slot 7 holds no item
    journal.iSetItemVoided(1001, 0, 3);
    const std::string after = bytes();
    EXPECT_EQ(after.substr(PAYMENT_REGION, 756), before.substr(PAYMENT_REGION, 756)) << "payments untouched";
    EXPECT_EQ(after.substr(468, 376), before.substr(468, 376)) << "PAF-ECF block and ticket untouched";
    EXPECT_EQ(after.substr(844, 192 * 1000), before.substr(844, 192 * 1000));
    EXPECT_TRUE(inconsistent());
}

TEST_F(DayJournalTest, NonFiscalItemPastTheLastSlotIsRefused) {
    bind();
    journal.iSetTicketHeaderData(10, 0, 3, "20240131");
    // Item number 0 appends to the next free slot; a thousand of them fill slots 1 to 1000 without
    // a mark.
    for (int n = 0; n < 1000; ++n) journal.iSetItemData(0, "", "TOTALIZADOR    ", 0, "", 100, "", 'T', 0, 0);
    EXPECT_EQ(itemSlot(1000).number, 1000);
    EXPECT_FALSE(inconsistent());
    journal.iSetItemData(0, "", "TOTALIZADOR    ", 0, "", 100, "", 'T', 0, 0);
    EXPECT_TRUE(inconsistent());
    // The refused item does not spill into the first payment slot, which starts right after slot
    // 1000.
    EXPECT_EQ(bytes().substr(PAYMENT_REGION, 36), std::string(36, '\0'));
}

TEST_F(DayJournalTest, ItemOutOfSequenceIsStoredAndMarked) {
    bind();
    journal.iSetTicketHeaderData(10, 5, 0, "20240131");
    sellItem(1, 1000, 100);
    sellItem(2, 1000, 100);
    EXPECT_FALSE(inconsistent());
    // Item 4 after item 2 is stored in slot 4 but marks the journal, since 3 was skipped.
    sellItem(4, 1000, 100);
    EXPECT_TRUE(inconsistent());
    EXPECT_EQ(itemSlot(4).number, 4);
    // The slot skipped stays free, and item 0 names the item written last.
    journal.iSetItemDiscountData(0, 10, '$');
    // 100 − 10 = 90 on item 4, the one written last, not on the free slot 3.
    EXPECT_EQ(itemSlot(4).total, 90);
    // Every item in use is logged with its ticket and cleared.
    journal.iSetTicketHeaderData(11, 6, 0, "20240131");
    // Opening ticket 11 logs ticket 10 as 'M' with one 'A' per item in use, 1, 2 and 4, then
    // clears their slots.
    EXPECT_EQ(tagsOf(parseLog(bytes())), "MAAA");
    EXPECT_EQ(itemSlot(4).description[0], '\0');
}

TEST_F(DayJournalTest, PaymentsAndTheirReversals) {
    bind();
    journal.iSetTicketHeaderData(10, 5, 0, "20240131");
    journal.iSetPayment("Dinheiro", 5000);
    journal.iSetPayment("Cartao Credito", 3000);

    // Reversing part of a payment sets 'P' and adds the amount to reversed.
    journal.iSetPaymentVoid("Dinheiro", 2000);
    EXPECT_EQ(paymentSlot(1).status, 'P');
    EXPECT_EQ(paymentSlot(1).reversed, 2000);

    const std::string before = bytes();
    journal.iSetPaymentVoid("Dinheiro", 6000);  // more than was paid
    journal.iSetPaymentVoid("Dinheir", 100);    // another name
    // A reversal above the amount paid, or under a name that is only a prefix of one, changes no
    // byte of the file.
    EXPECT_EQ(bytes(), before);

    // Reversing the whole amount sets 'S'.
    journal.iSetPaymentVoid("Cartao Credito", 3000);
    EXPECT_EQ(paymentSlot(2).status, 'S');
    EXPECT_EQ(paymentSlot(2).reversed, 3000);
    EXPECT_EQ(text(paymentSlot(2).name, 15), "Cartao Credito");
}

TEST_F(DayJournalTest, EveryPaymentSlotIsLoggedAndOneMoreIsRefused) {
    bind();
    journal.iSetTicketHeaderData(10, 5, 0, "20240131");
    // Twenty-one payments fill the 756 bytes from PAYMENT_REGION to NF_REGION; the twenty-second
    // is refused and marked.
    for (int i = 1; i <= 21; ++i) journal.iSetPayment("Dinheiro", i);
    EXPECT_FALSE(inconsistent());
    journal.iSetPayment("Dinheiro", 22);
    EXPECT_TRUE(inconsistent());
    EXPECT_LE(bytes().size(), NF_REGION) << "nothing written past the payment slots";

    // Opening the next ticket logs the old one with its 21 payments as 'L', the last holding 21 at
    // record offset 16, then zeroes the slots and sets the payment position at 448 back to the
    // region's start.
    journal.iSetTicketHeaderData(11, 6, 0, "20240131");
    const auto log = parseLog(bytes());
    ASSERT_EQ(tagsOf(log), "M" + std::string(21, 'L'));
    EXPECT_EQ(i64At(log.back().record, 16), 21);
    EXPECT_EQ(bytes().substr(PAYMENT_REGION, 756), std::string(756, '\0'));
    EXPECT_EQ(u32At(bytes(), 448), PAYMENT_REGION);
}

TEST_F(DayJournalTest, SubtotalAndAdjustments) {
    bind();
    journal.iSetTicketHeaderData(10, 5, 0, "20240131");
    journal.iSetTicketSubtotal(10000);
    journal.iSetTicketSubtotal(20000);
    journal.iSetTicketLiquidTotal(9450);
    journal.iSetTicketLiquidTotal(1);
    EXPECT_EQ(currentTicket().grossSubtotal, 10000) << "the first value wins";
    EXPECT_EQ(currentTicket().liquidTotal, 9450);

    journal.iSetTicketDiscountData(1000, 'V');
    // The discount came first, so the order is 'D'; 500 with 'P' is 5.00% of the discounted
    // subtotal, (10000 − 1000) × 5% = 450, which moves to cancelledIncrease when -1 cancels it.
    journal.iSetTicketIncreaseData(500, 'P');
    EXPECT_EQ(currentTicket().adjustmentOrder, 'D');
    journal.iSetTicketIncreaseData(-1, 'x');
    journal::TicketRecord t = currentTicket();
    EXPECT_EQ(t.cancelledIncrease, 450);
    EXPECT_EQ(t.increase, 0);
    EXPECT_EQ(t.increaseKind, ' ');
    EXPECT_EQ(t.adjustmentOrder, 'D');
    // While the discount stays the order stays 'D'; cancelling the discount with 0 clears its kind
    // and the order.
    journal.iSetTicketDiscountData(0, 'x');
    t = currentTicket();
    EXPECT_EQ(t.discount, 0);
    EXPECT_EQ(t.discountKind, ' ');
    EXPECT_EQ(t.adjustmentOrder, ' ');

    // With only an increase the order is 'A'; cancelling it adds 300 to the 450 already cancelled,
    // for 750.
    journal.iSetTicketIncreaseData(300, 'V');
    EXPECT_EQ(currentTicket().adjustmentOrder, 'A');
    journal.iSetTicketIncreaseData(-1, 'x');
    t = currentTicket();
    EXPECT_EQ(t.cancelledIncrease, 750);
    EXPECT_EQ(t.adjustmentOrder, ' ');
}

TEST_F(DayJournalTest, CustomerDataRules) {
    bind();
    journal.iSetTicketHeaderData(10, 5, 0, "20240131");
    const struct {
        const char* name;
        const char* document;
        const char* storedDocument;
    } documents[] = {
        {"Fulano", "123.456.789-09", "00012345678909"},
        {"Fulano", "12.345.678/0001-95", "12345678000195"},
        {"Fulano", "123456789012345678", "56789012345678"},  // more than 14 digits: the last 14
        {nullptr, nullptr, "00000000000000"},
    };
    // Only a document's digits are kept, right-aligned in 14 with leading zeros: "123.456.789-09"
    // gives 12345678909, stored as 00012345678909; a null name and document give an empty name and
    // fourteen zeros.
    for (const auto& d : documents) {
        journal.iSetCurrentTicketCustomerData(d.name, d.document, 10, 2);
        const journal::CustomerData c = currentTicket().customer;
        EXPECT_EQ(std::string(c.document, 15), std::string(d.storedDocument) + '\0') << d.storedDocument;
        EXPECT_EQ(text(c.name, 40), d.name != nullptr ? d.name : "");
        EXPECT_EQ(c.coo, 10);
        EXPECT_EQ(c.type, 2);
    }

    journal.iSetCurrentTicketCustomerData(nullptr, nullptr, 0, 4);  // stored type 2: stays
    EXPECT_EQ(currentTicket().customer.type, 2);
    journal.iSetCurrentTicketCustomerData("Beltrano", "1", 10, 3);
    journal.iSetCurrentTicketCustomerData(nullptr, nullptr, 0, 4);  // stored type 3: cleared
    journal::CustomerData c = currentTicket().customer;
    // Clearing a stored type 3 resets the customer to type 1 with COO 0, an empty name and a zero
    // document.
    EXPECT_EQ(c.type, 1);
    EXPECT_EQ(c.coo, 0);
    EXPECT_EQ(text(c.name, 40), "");
    EXPECT_EQ(text(c.document, 15), "00000000000000");

    // New-ticket data go to the pending record under the same digit rule; type 1 stores a zero
    // document even when one is given.
    journal.iSetNewTicketCustomerData("Ciclano", "987", 11, 2);
    EXPECT_EQ(text(currentTicket().pending.document, 15), "00000000000987");
    journal.iSetNewTicketCustomerData("x", "1", 0, 1);
    c = currentTicket().pending;
    EXPECT_EQ(c.type, 1);
    EXPECT_EQ(text(c.document, 15), "00000000000000");
}

TEST_F(DayJournalTest, CustomerDataAreLoggedOnlyWithTheirTicket) {
    bind();
    journal.iSetTicketHeaderData(10, 5, 0, "20240131");
    journal.iSetNewTicketCustomerData("Fulano", "12345678909", 11, 2);
    journal.iSetTicketHeaderData(11, 6, 0, "20240131");  // takes the pending data
    EXPECT_EQ(text(currentTicket().customer.name, 40), "Fulano");
    journal.iSetNewTicketCustomerData("Outro", "55", 99, 2);  // a COO no ticket will carry
    // Ticket 12 does not carry the pending COO 99, so it gets no name or document; opening 13 logs
    // 10, 11 and 12.
    journal.iSetTicketHeaderData(12, 7, 0, "20240131");
    journal.iSetTicketHeaderData(13, 8, 0, "20240131");

    const auto log = parseLog(bytes());
    ASSERT_EQ(tagsOf(log), "MMM");
    journal::TicketRecord logged;
    // A log record after its tag decodes directly as a TicketRecord.
    journal::vDecode(reinterpret_cast<const uint8_t*>(log[1].record.data()), logged);
    EXPECT_EQ(logged.coo, 11);
    EXPECT_EQ(text(logged.customer.name, 40), "Fulano");
    EXPECT_EQ(text(logged.customer.document, 15), "00012345678909");
    journal::vDecode(reinterpret_cast<const uint8_t*>(log[2].record.data()), logged);
    EXPECT_EQ(logged.coo, 12);
    EXPECT_EQ(text(logged.customer.name, 40), "");
    EXPECT_EQ(text(logged.customer.document, 15), "00000000000000");
    EXPECT_EQ(logged.customer.coo, 99) << "customer COO and type stay as they were";
}

TEST_F(DayJournalTest, NonFiscalDocumentLeavesOutCustomerOfTypeThree) {
    bind();
    // No CCF and GNF 3 make a non-fiscal ticket, logged as 'S' when ticket 11 opens.
    journal.iSetTicketHeaderData(10, 0, 3, "20240131");
    journal.iSetCurrentTicketCustomerData("Fulano", "12345678909", 10, 3);
    journal.iSetTicketHeaderData(11, 0, 4, "20240131");
    const auto log = parseLog(bytes());
    ASSERT_EQ(tagsOf(log), "S");
    journal::TicketRecord logged;
    journal::vDecode(reinterpret_cast<const uint8_t*>(log[0].record.data()), logged);
    // Its type-3 customer is logged with the name left out but the type kept.
    EXPECT_EQ(text(logged.customer.name, 40), "");
    EXPECT_EQ(logged.customer.type, 3);
}

TEST_F(DayJournalTest, OtherDocumentsAndTheOneZReduction) {
    bind();
    // LX, NC and RZ are each logged as a 'T' record; ticket 2 stays open and unlogged.
    journal.iSaveOtherDoc(1, 0, 0, 0, 0, "LX", "20240131", "080000");
    journal.iSetTicketHeaderData(2, 0, 1, "20240131");
    journal.iSaveOtherDoc(3, 2, 1, 0, 0, "NC", "20240131", "090000");
    EXPECT_EQ(currentTicket().voided, 'S') << "NC voids the current ticket";
    journal.iSaveOtherDoc(4, 0, 0, 0, 7, "RZ", "20240131", "230000");
    const uint32_t logEnd = u32At(bytes(), 440);
    // A second RZ rewrites the first record in place, so the log end at 440 does not move and the
    // log keeps one RZ.
    journal.iSaveOtherDoc(5, 0, 0, 0, 8, "RZ", "20240131", "235900");
    EXPECT_EQ(u32At(bytes(), 440), logEnd) << "the second RZ replaces the first";

    const auto log = parseLog(bytes());
    ASSERT_EQ(tagsOf(log), "TTT");
    journal::OtherDocRecord doc;
    journal::vDecode(reinterpret_cast<const uint8_t*>(log[1].record.data()), doc);
    EXPECT_EQ(std::string(doc.type, 2), "NC");
    EXPECT_EQ(doc.gnf, 2);
    EXPECT_EQ(doc.grg, 1);
    journal::vDecode(reinterpret_cast<const uint8_t*>(log[2].record.data()), doc);
    EXPECT_EQ(doc.coo, 5);
    EXPECT_EQ(doc.crz, 8);
    EXPECT_EQ(std::string(doc.time, 6), "235900");
    // Type, date and time lie side by side from record offset 20.
    EXPECT_EQ(log[2].record.substr(20, 16), "RZ20240131235900");
}

TEST_F(DayJournalTest, TotalizersAreReplacedByNameAndKeptInTheirRegion) {
    bind();
    // NF totalizers are matched by name: the third call replaces SANGRIA's value and CRZ in its
    // first place rather than adding a record.
    journal.iSaveNFTotalizer(7, "SANGRIA        ", 100);
    journal.iSaveNFTotalizer(7, "SUPRIMENTO     ", 200);
    journal.iSaveNFTotalizer(8, "SANGRIA        ", 300);
    // The walk returns 'E' for each record and 0 after the last.
    ASSERT_EQ(journal.iGetFirstNFTotalizerRegister(), 'E');
    EXPECT_EQ(text(journal.nfTotalizer().name, 15), "SANGRIA        ");
    EXPECT_EQ(journal.nfTotalizer().value, 300);
    EXPECT_EQ(journal.nfTotalizer().crz, 8);
    ASSERT_EQ(journal.iGetNextNFTotalizerRegister(), 'E');
    EXPECT_EQ(journal.nfTotalizer().value, 200);
    EXPECT_EQ(journal.iGetNextNFTotalizerRegister(), 0);

    for (int i = 0; i < 21; ++i) {
        const std::string name = "MEIO " + std::to_string(i);
        journal.iSavePayTotalizer(7, name.c_str(), i);
    }
    EXPECT_FALSE(inconsistent());
    const std::string before = bytes();
    // A twenty-second payment totalizer name finds no free record: refused and marked, with the
    // file size and the region's 609 bytes unchanged.
    journal.iSavePayTotalizer(7, "TROCO          ", 5);
    EXPECT_TRUE(inconsistent());
    EXPECT_EQ(bytes().size(), before.size()) << "nothing written past the region";
    EXPECT_EQ(bytes().substr(PAY_TOTALIZER_REGION, 609), before.substr(PAY_TOTALIZER_REGION, 609));
    // Counts every record returned with 'U', first and next together; all 21 are there.
    int walked = journal.iGetFirstPayTotalizerRegister() == 'U' ? 1 : 0;
    while (journal.iGetNextPayTotalizerRegister() == 'U') ++walked;
    EXPECT_EQ(walked, 21);
}

TEST_F(DayJournalTest, CounterCheck) {
    // COO and CCF must match the current ticket; the GNF is compared only when the ticket has no
    // CCF, so CCF 5 with GNF 9 checked against 1 still agrees.
    const struct {
        int ccf, gnf;  // of the current ticket, COO 10
        int checkCoo, checkCcf, checkGnf;
        bool disagree;
    } cases[] = {
        {5, 0, 10, 5, 0, false}, {5, 0, 11, 5, 0, true}, {5, 0, 10, 6, 0, true},
        {0, 7, 10, 0, 7, false}, {0, 7, 10, 0, 8, true}, {5, 9, 10, 5, 1, false},  // the GNF counts only without CCF
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh journal so a mark from one case cannot carry into the
        // next.
        std::remove(JOURNAL);
        C_COTEPE_MFD_IND j;
        bind(j);
        j.iSetTicketHeaderData(10, c.ccf, c.gnf, "20240131");
        j.iCheckCounters(c.checkCoo, c.checkCcf, c.checkGnf);
        EXPECT_EQ(inconsistent(), c.disagree) << c.checkCoo << "/" << c.checkCcf << "/" << c.checkGnf;
        // Once set, the mark survives everything that follows.
        j.iSetTicketHeaderData(11, 0, 1, "20240131");
        j.iCheckCounters(11, 0, 1);
        j.iSaveOtherDoc(12, 0, 0, 0, 1, "RZ", "20240131", "235900");
        EXPECT_EQ(inconsistent(), c.disagree);
    }
}

TEST_F(DayJournalTest, HeaderData) {
    bind();
    // A 22-character serial is cut to 20 with a terminator at 28, "ECF-IF-LONG" to 7 characters,
    // and a 50-character name to its 40 bytes with no terminator.
    journal.iSetInitialData("ZV0123456789ABCDEFGHIJ", 0, "ECF-IF-LONG", "ZAVRO", "ZP-1000", "01.00.00", "        ",
                            "000000", "001", "12345678000195", "123456789", std::string(50, 'N').c_str(), "RUA A",
                            "20240131", "000000", "000000", "01");
    journal.iSetJournalDate("20240131");
    // iSetFinalData copies its values into the header, the gross sale right-aligned in 24
    // characters at 335 and the last value in 6 at 360.
    journal.iSetFinalData("123", "2", "1234", "12");
    journal.iSetCRZHeader(13);
    const std::string b = bytes();
    EXPECT_EQ(b.substr(8, 21), std::string("ZV0123456789ABCDEFGH\0", 21));
    EXPECT_EQ(b.at(29), ' ');
    EXPECT_EQ(b.substr(30, 7), "ECF-IF-");
    EXPECT_EQ(b.substr(37, 6), std::string("ZAVRO\0", 6));
    EXPECT_EQ(b.substr(57, 7), "ZP-1000");
    EXPECT_EQ(b.substr(77, 8), "01.00.00");
    EXPECT_EQ(b.substr(87, 4), std::string("001\0", 4));
    EXPECT_EQ(b.substr(91, 15), std::string("12345678000195\0", 15));
    EXPECT_EQ(b.substr(106, 10), std::string("123456789\0", 10));
    EXPECT_EQ(b.substr(121, 40), std::string(40, 'N'));
    EXPECT_EQ(b.substr(161, 6), std::string("RUA A\0", 6));
    EXPECT_EQ(b.substr(281, 9), std::string("20240131\0", 9));
    EXPECT_EQ(b.substr(290, 7), std::string("000000\0", 7));
    EXPECT_EQ(b.substr(323, 3), std::string("01\0", 3));
    EXPECT_EQ(b.substr(326, 9), std::string("20240131\0", 9));
    EXPECT_EQ(b.substr(297, 4), std::string("123\0", 4)) << "grand total copied";
    EXPECT_EQ(b.substr(316, 2), std::string("2\0", 2)) << "counter 2 copied";
    EXPECT_EQ(b.substr(335, 25), std::string(20, ' ') + "1234" + '\0') << "gross sale right-aligned";
    EXPECT_EQ(b.substr(360, 7), std::string("    12\0", 7));
    // The CRZ is stored as a 32-bit value at 464.
    EXPECT_EQ(u32At(b, 464), 13u);
}

TEST_F(DayJournalTest, RegisterE11GoesIntoTheHeaderAndComesBack) {
    bind();
    // E11 counters are right-aligned in 6 characters and a longer one keeps its first 6; the grand
    // total is right-aligned in 18.
    journal.iSetCounterToRegisterE11("12", "3", "1234567", "4", "5", "6", "7", "8", "9", "10",
                                     "1234567890", "20240131", "235959");
    const std::string b = bytes();
    EXPECT_EQ(b.substr(360, 7), std::string("    12\0", 7));
    EXPECT_EQ(b.substr(316, 7), std::string("     3\0", 7));
    EXPECT_EQ(b.substr(367, 7), std::string("123456\0", 7)) << "cut to 6";
    EXPECT_EQ(b.substr(416, 7), std::string("    10\0", 7));
    EXPECT_EQ(b.substr(297, 19), std::string(8, ' ') + "1234567890" + '\0');
    EXPECT_EQ(b.substr(423, 9), std::string("20240131\0", 9));
    EXPECT_EQ(b.substr(432, 7), std::string("235959\0", 7));
    EXPECT_STREQ(journal.e11().counters[2], "123456");

    C_COTEPE_MFD_IND other;
    bind(other);
    // A second object rebuilds E11 from the header alone, getting back the padded strings stored
    // there.
    other.iSetHeaderToRegisterE11();
    EXPECT_STREQ(other.e11().counters[0], "    12");
    EXPECT_STREQ(other.e11().counters[9], "    10");
    EXPECT_STREQ(other.e11().grandTotal, "        1234567890");
    EXPECT_STREQ(other.e11().date, "20240131");
    EXPECT_STREQ(other.e11().time, "235959");
}

TEST_F(DayJournalTest, DeveloperDataOfThePafEcfBlock) {
    bind();
    // The PAF-ECF block is 176 bytes from 468, each field at a fixed offset with its terminator.
    journal.iConfigPAFECFData("11111111000111", "222", "333", "Software House", "PDV", "1.0.0",
                              "0123456789abcdef0123456789abcdef", "0107");
    const std::string b = bytes();
    EXPECT_EQ(b.substr(468, 15), std::string("11111111000111\0", 15));
    EXPECT_EQ(b.substr(483, 4), std::string("222\0", 4));
    EXPECT_EQ(b.substr(498, 4), std::string("333\0", 4));
    EXPECT_EQ(b.substr(513, 15), std::string("Software House\0", 15));
    EXPECT_EQ(b.substr(554, 4), std::string("PDV\0", 4));
    EXPECT_EQ(b.substr(595, 6), std::string("1.0.0\0", 6));
    EXPECT_EQ(b.substr(606, 33), std::string("0123456789abcdef0123456789abcdef\0", 33));
    EXPECT_EQ(b.substr(639, 5), std::string("0107\0", 5));

    C_COTEPE_MFD_IND other;
    bind(other);
    // Reading the block into another object gives back the same 176 bytes.
    other.iReadPAFECFData();
    EXPECT_EQ(std::memcmp(other.pafBlock(), b.data() + 468, 176), 0);
}

TEST_F(DayJournalTest, SettingsKeptInMemoryOnly) {
    bind();
    const std::string before = bytes();
    // The firmware date arrives as DDMMYYYY and is kept as YYYYMMDD: 25122023 becomes 20231225.
    journal.vSetFirmwareDateTime("25122023", "101112");
    journal.vSetUserDateTime("01022024", "080910", "12345");
    // A seven-character code is kept as its first six.
    journal.iSetNationalECFCode("1234567");
    journal.iSetNationalECFCode("");
    journal.iConfigSintegraData("Loja", "Rua", "10", "", "Centro", "Cidade", "01234567", "SP", "", "1133334444",
                                "Contato");
    EXPECT_STREQ(journal.szFirmwareDate(), "20231225");
    EXPECT_STREQ(journal.szFirmwareTime(), "101112");
    EXPECT_STREQ(journal.szUserDate(), "20240201");
    EXPECT_STREQ(journal.szUserTime1(), "080910");
    EXPECT_STREQ(journal.szUserTime2(), "") << "not 6 characters";
    EXPECT_STREQ(journal.szNationalECFCode(), "123456") << "an empty code keeps the previous one";
    EXPECT_STREQ(journal.sintegra().postalCode, "01234567");
    EXPECT_STREQ(journal.sintegra().state, "SP");
    EXPECT_EQ(bytes(), before);
}

TEST_F(DayJournalTest, DamagedWritePositionsAreMarkedAndNotFollowed) {
    bind();
    std::string b = bytes();
    journal::vPutU32(reinterpret_cast<uint8_t*>(&b[444]), 845);     // not on a slot boundary
    journal::vPutU32(reinterpret_cast<uint8_t*>(&b[448]), 193636);  // past the payment slots
    journal::vPutU32(reinterpret_cast<uint8_t*>(&b[440]), 100);     // inside the frame
    writeFile(JOURNAL, b);
    C_COTEPE_MFD_IND other;
    bind(other);
    // Binding finds the write positions out of place and marks the journal.
    EXPECT_TRUE(inconsistent());
    // Recording then starts each region at its beginning: ticket 10, with no CCF, is logged as 'S'
    // at LOG_BASE, its item as 'P' and its payment as 'L'.
    other.iSetTicketHeaderData(10, 0, 1, "20240131");
    other.iSetItemData(0, "", "X", 0, "", 100, "", 'T', 0, 0);
    other.iSetPayment("Dinheiro", 100);
    other.iSetTicketHeaderData(11, 0, 2, "20240131");
    const auto log = parseLog(bytes());
    ASSERT_EQ(tagsOf(log), "SPL");
    EXPECT_EQ(log[0].offset, LOG_BASE) << "the log is not written into the frame";
    EXPECT_EQ(u32At(log[1].record, 0), 1u) << "the item took the first slot";
}
