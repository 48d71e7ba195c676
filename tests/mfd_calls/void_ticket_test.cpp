// The void template: the cancellation of the last coupon or receipt, the
// payment reversal with and without its amount, the slip-eligible payments
// it moves, a reading of kind 3, the kind that prints only a footer, means
// numbers out of range and the older form.
#include <gtest/gtest.h>

#include "documents_fixture.h"

using mfdimage::ImageBuilder;

namespace mfdcalls {
namespace {

// Payment-means numbers as the image writes them, counted from 1. The analyser's arrays are
// indexed from 0, so cash (1) lands in astPaymentMeans[0], cheque (2) in [1] and card (3) in [2],
// as the assertions below read them.
constexpr int CASH = 1, CHEQUE = 2, CARD = 3;
// Start time shared by every void below. Its end is VOID_START + 60, and the slip after a reversal
// runs from VOID_START + 100 to + 160, so each document's times stay in order.
constexpr int VOID_START = 39000;

// Opens a void of the given kind right after the document already in the builder. It returns the
// builder so that reversal records can be chained in before voidEnd closes it.
ImageBuilder& voidOf(ImageBuilder& image, uint8_t kind) {
    return image.voidStart(COUPON_DATE, VOID_START, kind);
}

// Closes the void 60 after its start; TheVoidOfNothingPrintsOnlyAFooter checks that this end time
// reaches the footer.
ImageBuilder& voidEnd(ImageBuilder& image) { return image.voidEnd(COUPON_DATE, VOID_START + 60); }

// Sales total 6000 + 4000 = 10000, and the discount takes 1000 off, leaving 9000 due. The two
// payments total 10000, so 1000 comes back as change. The cancellation must undo every one of
// these figures.
TEST_F(DocumentTest, ACouponsCancellationTakesItsAmountsOutOfTheDay) {
    // ICMS sales of 100.00 with 10.00 off, paid 50.00 cash and 50.00 by
    // card against 90.00: a change of 10.00.
    ImageBuilder image;
    image.couponStart(COUPON_DATE, START_TIME)
        .sale(sale(6000))
        .sale(sale(4000))
        .adjustment(false, false, true, 1000)
        .payment(CASH, 5000)
        .payment(CARD, 5000)
        .couponEnd(COUPON_DATE, END_TIME);
    voidEnd(voidOf(image, mfdimage::CANCEL_COUPON));
    EXPECT_EQ(runThirdWith(thirdImage(image)), 0);
    const MFDCORE_III& a = third();
    // The cancel totaliser takes the sales before the discount, 10000, while the discount
    // totaliser drops back to 0.
    EXPECT_EQ(a.stDaily.llCancelIcms, 10000);
    EXPECT_EQ(a.stDaily.llDiscountIcms, 0);
    // Gross sale keeps the 10000: the cancel is recorded beside it, not subtracted from it.
    EXPECT_EQ(a.stDaily.llGrossSale, 10000);
    EXPECT_EQ(a.astVat[0].llDayTotal, 0);
    EXPECT_EQ(a.astPaymentMeans[0].llAmount, 0);
    EXPECT_EQ(a.astPaymentMeans[2].llAmount, 0);
    EXPECT_EQ(a.stDaily.llChange, 0);
    // Items are numbered from 1, so both sales, 1 and 2, must be marked voided.
    for (int n = 1; n <= 2; ++n) EXPECT_TRUE(a.astItems[n].bVoided) << n;
    // The printed cancellation carries the net 9000 (10000 - 1000) and the 1000 discount as
    // separate amounts.
    EXPECT_EQ(argsOf("vESPPrintVoidFiscalTicket").at(0),
              (std::vector<std::string>{"8420", "2", "1", "1", "1", "9000LL", "1000LL", "0"}));
    EXPECT_EQ(argsOf("vXMLPrintVoidFiscalTicket").size(), 1u);
    const auto headers = argsOf("vESPPrintHeader");
    // Entry 0 of the printed headers and footers belongs to the coupon and entry 1 to the void, so
    // the void's fields are read at index 1.
    EXPECT_EQ(headers.at(1)[3], "6");
    EXPECT_EQ(argsOf("vESPPrintFooter").at(1)[3], "6");
    EXPECT_EQ(docgendouble::callsNamed("vCTPSetRegisterE14Void").size(), 1u);
    EXPECT_EQ(docgendouble::callsNamed("vPAFSetRegisterR04Void").size(), 1u);
    // Cancelling a coupon saves no E16 register; cancelling a receipt does, as the next test
    // shows.
    EXPECT_TRUE(argsOf("vCTPSaveRegisterE16").empty());
}

// A receiving of 3000 with 500 off, paid 3000 in cash: 2500 is due and 500 is change. The cancel
// takes back the item's full 3000.
TEST_F(DocumentTest, AReceiptsCancellationTakesItsAmountsOutOfTheDay) {
    ImageBuilder image;
    image.receiptStart(COUPON_DATE, START_TIME)
        .nonFiscalItem(RECEIVING, 3000)
        .adjustment(false, false, false, 500)
        .itemDesignation(1)
        .payment(CASH, 3000)
        .receiptEnd(COUPON_DATE, END_TIME);
    voidEnd(voidOf(image, mfdimage::CANCEL_RECEIPT));
    EXPECT_EQ(runThirdWith(thirdImage(image)), 0);
    const MFDCORE_III& a = third();
    EXPECT_EQ(a.stDaily.llCancelNonFiscal, 3000);
    EXPECT_EQ(a.stDaily.llDiscountNonFiscal, 0);
    EXPECT_EQ(a.stDaily.llChange, 0);
    EXPECT_EQ(a.astNonFiscalTotalizers[2].llAmount, 0);
    EXPECT_EQ(a.astPaymentMeans[0].llAmount, 0);
    EXPECT_EQ(argsOf("vESPPrintVoidNonFiscalTicket").at(0),
              (std::vector<std::string>{"8420", "2", "128", "1", "1", "2500LL", "500LL", "0"}));
    EXPECT_EQ(argsOf("vESPPrintHeader").at(1)[3], "7");
    // "NC" is what a cancellation saves in E16 and R06; a payment reversal saves "CN" instead.
    EXPECT_EQ(argsOf("vCTPSaveRegisterE16").at(1)[10], "\"NC\"");
    EXPECT_EQ(argsOf("vPAFSaveRegisterR06").at(1)[9], "\"NC\"");
    EXPECT_EQ(docgendouble::callsNamed("vCTPSetRegisterE19Void").size(), 1u);
    // A cancellation adds one to iNFC, and the reversals below leave it at 0.
    EXPECT_EQ(a.stCounters.iNFC, 1);
}

TEST_F(DocumentTest, APaymentReversal) {
    struct Case {
        const char* name;
        ImageBuilder payments;
        ImageBuilder reversal;
        // The amount moved. It is printed on both sides of the reversal and ends up as the card's
        // day amount.
        long long amount;
        std::vector<int> slotMeans;  // the first slots' means, from 0
        std::vector<long long> slotAmounts;
        long long chequeLeft;  // the cheque's day amount after it
    };
    ImageBuilder twiceInCheque, chequeAndCash, reverseAll, reverseAmount;
    twiceInCheque.payment(CHEQUE, 600).payment(CHEQUE, 400);
    chequeAndCash.payment(CHEQUE, 600).payment(CASH, 400);
    // With no amount record, the reversal moves everything paid in cheque. The second builder adds
    // a non-fiscal item of 250, which the reversal reads as its amount.
    reverseAll.paymentReversal(CHEQUE, CARD);
    reverseAmount.paymentReversal(CHEQUE, CARD).nonFiscalItem(0, 250);
    // First case: both cheque slots, 600 and 400, turn into card, so the cheque's day amount falls
    // to 0. Second case: only 250 of the 600 moves, so slot 0 keeps 350 of cheque, cash keeps its
    // 400, and a third slot opens for card with 250. The cheque's day amount drops to 350.
    const Case cases[] = {
        {"without an amount", twiceInCheque, reverseAll, 1000, {2, 2, 0}, {600, 400, 0}, 0},
        {"with an amount, to a means not used", chequeAndCash, reverseAmount, 250, {1, 0, 2}, {350, 400, 250}, 350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuilder image;
        image.receiptStart(COUPON_DATE, START_TIME)
            .nonFiscalItem(RECEIVING, 1000)
            .raw(c.payments.str())
            .receiptEnd(COUPON_DATE, END_TIME);
        // The reversal records have to come between the void's start and its end.
        voidOf(image, mfdimage::REVERSE_PAYMENT).raw(c.reversal.str());
        voidEnd(image);
        EXPECT_EQ(runThirdWith(thirdImage(image)), 0);
        const std::string amount = std::to_string(c.amount) + "LL";
        EXPECT_EQ(argsOf("vESPPrintPaymentVoid").at(0),
                  (std::vector<std::string>{"8420", "2", "128", "1", "\"Cheque\"", amount, "\"Cartao\"", amount}));
        EXPECT_EQ(argsOf("vESPPrintHeader").at(1)[10], "\"ESTORNO MEIO DE PAGAMENTO\"");
        const MFDCORE_III& a = third();
        EXPECT_EQ(a.astPaymentMeans[1].llAmount, c.chequeLeft);
        EXPECT_EQ(a.astPaymentMeans[2].llAmount, c.amount);
        for (size_t i = 0; i < c.slotMeans.size(); ++i) {
            EXPECT_EQ(a.stDocPayments.aiPaymentMeans[i], c.slotMeans[i]) << i;
            EXPECT_EQ(a.stDocPayments.allPaymentAmounts[i], c.slotAmounts[i]) << i;
        }
        EXPECT_EQ(argsOf("vCTPSetRegisterE21Void").at(0), (std::vector<std::string>{"'P'", "\"Cheque\"", amount}));
        // The last E21 added is the target means' line; only its fields from index 5 on are
        // compared.
        const auto e21 = argsOf("vCTPAddRegisterE21").back();
        EXPECT_EQ(std::vector<std::string>(e21.begin() + 5, e21.end()),
                  (std::vector<std::string>{"1", "0", "1", "\"Cartao\"", amount, "'N'", "0LL"}));
        // A receipt's reversal writes no PAF-ECF payment line.
        EXPECT_TRUE(argsOf("vPAFAddRegisterR07").empty());
        EXPECT_EQ(argsOf("vCTPSaveRegisterE16").at(1)[10], "\"CN\"");
        EXPECT_EQ(a.stCounters.iNFC, 0);
    }
}

// Card admits slips and cheque does not. So the coupon's one slip-eligible payment either becomes
// card (700 in slot 0) or stays counted while its slot is blanked to means -1 and amount 0.
TEST_F(DocumentTest, AReversalMovesTheSlipEligiblePayments) {
    struct Case {
        const char* name;
        int from;
        int to;
        int payments;  // slip-eligible payments after it
        int firstMeans;
        long long firstAmount;
    };
    const Case cases[] = {
        {"only to admits slips", CHEQUE, CARD, 1, 2, 700},
        {"only from admits slips", CARD, CHEQUE, 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuilder image;
        image.couponStart(COUPON_DATE, START_TIME)
            .sale(sale(700))
            .payment(c.from, 700)
            .couponEnd(COUPON_DATE, END_TIME);
        voidOf(image, mfdimage::REVERSE_PAYMENT).paymentReversal(c.from, c.to);
        voidEnd(image);
        EXPECT_EQ(runThirdWith(thirdImage(image)), 0);
        const STMFDDOCPAYMENTS& d = third().stDocPayments;
        EXPECT_EQ(d.iCcdPayments, c.payments);
        EXPECT_EQ(d.aiCcdPaymentMeans[0], c.firstMeans);
        EXPECT_EQ(d.allCcdPaymentAmounts[0], c.firstAmount);
        // A coupon's reversal writes its PAF-ECF payment lines.
        EXPECT_EQ(argsOf("vPAFSetRegisterR07Void").size(), 1u);
        EXPECT_EQ(argsOf("vPAFAddRegisterR07").back()[5], "2");
    }
    // A slip for the blanked payment names none.
    ImageBuilder image;
    image.couponStart(COUPON_DATE, START_TIME).sale(sale(700)).payment(CARD, 700).couponEnd(COUPON_DATE, END_TIME);
    voidOf(image, mfdimage::REVERSE_PAYMENT).paymentReversal(CARD, CHEQUE);
    voidEnd(image).slipStart(COUPON_DATE, VOID_START + 100, 0, 1, 1).slipEnd(COUPON_DATE, VOID_START + 160);
    EXPECT_EQ(runThirdWith(thirdImage(image)), 0);
    EXPECT_EQ(argsOf("vESPPrintHeader").back()[10], "\"\"");
    EXPECT_EQ(argsOf("vESPPrintCCD").at(0)[8], "0LL");
}

// Means 0 and 21 fall on either side of the numbers the other tests accept. Each pair puts one of
// them as source or target, and the whole reversal is then dropped.
TEST_F(DocumentTest, ReversalMeansOutOfRangeChangeNothing) {
    for (const auto& means : std::vector<std::pair<int, int>>{{0, CARD}, {CHEQUE, 0}, {CHEQUE, 21}, {21, CASH}}) {
        SCOPED_TRACE(std::to_string(means.first) + " to " + std::to_string(means.second));
        ImageBuilder image;
        image.receiptStart(COUPON_DATE, START_TIME)
            .nonFiscalItem(RECEIVING, 1000)
            .payment(CHEQUE, 1000)
            .receiptEnd(COUPON_DATE, END_TIME);
        voidOf(image, mfdimage::REVERSE_PAYMENT).paymentReversal(means.first, means.second);
        voidEnd(image);
        EXPECT_EQ(runThirdWith(thirdImage(image)), 0);
        EXPECT_TRUE(argsOf("vESPPrintPaymentVoid").empty());
        EXPECT_TRUE(argsOf("vCTPSetRegisterE21Void").empty());
        // The cheque keeps its 1000, and slot 0 still holds means 1 (cheque counted from 0).
        EXPECT_EQ(third().astPaymentMeans[1].llAmount, 1000);
        EXPECT_EQ(third().stDocPayments.aiPaymentMeans[0], 1);
        // The document itself is read and registered.
        EXPECT_EQ(argsOf("vESPPrintFooter").size(), 2u);
        EXPECT_EQ(argsOf("vCTPSaveRegisterE16").at(1)[10], "\"CN\"");
    }
}

// The reading opens with a kind-3 header, a serialization and a fiscalization, and the void
// carries no reversal record. Payments, iNFC and the reversal print stay as they were, yet both
// documents still print and register as "CN".
TEST_F(DocumentTest, AReversalInAReadingOfKind3ChangesNoPayment) {
    ImageBuilder image;
    image.readingHeader('3').serialization(mfdimage::Serialization()).fiscalization(mfdimage::Fiscalization());
    image.receiptStart(COUPON_DATE, START_TIME)
        .nonFiscalItem(RECEIVING, 1000)
        .payment(CHEQUE, 1000)
        .receiptEnd(COUPON_DATE, END_TIME);
    voidEnd(voidOf(image, mfdimage::REVERSE_PAYMENT));
    // This image ends through endTables with its last flag set rather than through thirdImage.
    EXPECT_EQ(runThirdWith(image.endTables({}, {}, true).str()), 0);
    const MFDCORE_III& a = third();
    EXPECT_EQ(a.stCounters.iNFC, 0);
    EXPECT_EQ(a.astPaymentMeans[1].llAmount, 1000);
    EXPECT_EQ(a.stDocPayments.aiPaymentMeans[0], 1);
    EXPECT_TRUE(argsOf("vESPPrintPaymentVoid").empty());
    EXPECT_EQ(argsOf("vESPPrintHeader").size(), 2u);
    EXPECT_EQ(argsOf("vESPPrintFooter").size(), 2u);
    EXPECT_EQ(argsOf("vCTPSaveRegisterE16").at(1)[10], "\"CN\"");
    EXPECT_EQ(argsOf("vPAFSaveRegisterR06").at(1)[9], "\"CN\"");
}

// The analyser prints no header for this void, only a footer carrying kind "6", the void's date
// and its end time. The coupon's document total resets to 0 while its 700 stays in the day.
TEST_F(DocumentTest, TheVoidOfNothingPrintsOnlyAFooter) {
    // After a coupon of 7.00: its document amounts are emptied, the day's stay.
    ImageBuilder image;
    image.couponStart(COUPON_DATE, START_TIME).sale(sale(700)).payment(CASH, 700).couponEnd(COUPON_DATE, END_TIME);
    voidEnd(voidOf(image, mfdimage::CANCEL_NOTHING));
    EXPECT_EQ(runThirdWith(thirdImage(image)), 0);
    EXPECT_EQ(argsOf("vESPPrintHeader").size(), 1u);
    const auto footers = argsOf("vESPPrintFooter");
    ASSERT_EQ(footers.size(), 2u);
    EXPECT_EQ(footers[1][3], "6");
    EXPECT_EQ(footers[1][6], std::to_string(COUPON_DATE));
    EXPECT_EQ(footers[1][7], std::to_string(VOID_START + 60));
    EXPECT_EQ(third().astVat[0].llDocTotal, 0);
    EXPECT_EQ(third().astVat[0].llDayTotal, 700);
    EXPECT_EQ(third().stDaily.llCancelIcms, 0);
}

TEST_F(DocumentTest, AnOlderVoidReadsItsReversalBeforeItsHeader) {
    ImageBuilder image;
    image.olderReceiptStart(START_TIME, 0, COUPON_DATE)
        .nonFiscalItem(RECEIVING, 1000)
        .payment(CHEQUE, 1000)
        .olderReceiptEnd(END_TIME, 0, COUPON_DATE);
    // In this form the reversal record sits inside the void, between olderVoidStart and
    // olderVoidEnd. The kind byte is combined with 0x80.
    image.olderVoidStart(VOID_START, mfdimage::REVERSE_PAYMENT | 0x80)
        .paymentReversal(CHEQUE, CASH)
        .olderVoidEnd(VOID_START + 60, 0x20);
    EXPECT_EQ(runOlderWith(olderImage(image)), 0);
    EXPECT_EQ(argsOf("vESPPrintPaymentVoid").at(0)[5], "1000LL");
    const auto header = argsOf("vESPPrintHeader").at(1);
    EXPECT_EQ(header[7], std::to_string(JOURNAL_DATE));
    // The header's time is VOID_START + 43200 and its date JOURNAL_DATE. The footer has the next
    // journal date and the void's end time.
    EXPECT_EQ(header[8], std::to_string(VOID_START + 43200));
    const auto footer = argsOf("vESPPrintFooter").at(1);
    EXPECT_EQ(footer[6], std::to_string(JOURNAL_DATE + 1));
    EXPECT_EQ(footer[7], std::to_string(VOID_START + 60));
    // With no amount record, the whole 1000 of cheque moves to cash, slot [0].
    EXPECT_EQ(older().astPaymentMeans[0].llAmount, 1000);
}

}  // namespace
}  // namespace mfdcalls
